// The multigraph's decisions without a window: scale captions and page
// sizes, the row of a value with the channel's shift, the two scale kinds
// with their gaps, the answer at the end of a sweep, the decimated page that
// must keep every extreme, paging through the buffers, the bound rules, the
// read-out and the channel settings kept in the parameter records.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "charts/multigraph_channel.h"
#include "charts/multigraph_page.h"
#include "charts/multigraph_readout.h"
#include "charts/multigraph_scale.h"
#include "charts/multigraph_sweep.h"
#include "parsers/hex_parser_settings_store.h"

namespace lorvex {
namespace {

constexpr double kDay = 46000.0;
constexpr double kMs = 1.0 / 86'400'000.0;

// A pen that remembers what it was told.
struct RecordingPen {
  struct Stroke {
    char kind;  // 'M' move, 'L' line, 'T' time line, 'P' polyline point
    int x;
    int y;
    bool operator==(const Stroke&) const = default;
  };
  std::vector<Stroke> strokes;
  uint32_t colour = 0;
  int width = 0;
  void Use(uint32_t c, int w) {
    colour = c;
    width = w;
  }
  void MoveTo(int x, int y) { strokes.push_back({'M', x, y}); }
  void LineTo(int x, int y) { strokes.push_back({'L', x, y}); }
  void TimeLine(int x, int, int, uint32_t) { strokes.push_back({'T', x, 0}); }
  void Polyline(const MultiGraphPoint* p, int n) {
    for (int i = 0; i < n; ++i) strokes.push_back({'P', p[i].x, p[i].y});
  }
  std::vector<Stroke> Lines() const {
    std::vector<Stroke> out;
    for (const Stroke& s : strokes)
      if (s.kind == 'L') out.push_back(s);
    return out;
  }
};

// The rows each column's strokes cover (lines span their end points' rows).
struct ColumnPen {
  std::map<int, std::pair<int, int>> rows;  // x -> (top, bottom)
  int x0 = 0;
  int y0 = 0;
  void Cover(int x, int y) {
    auto [it, fresh] = rows.try_emplace(x, y, y);
    it->second.first = std::min(it->second.first, y);
    it->second.second = std::max(it->second.second, y);
  }
  void Use(uint32_t, int) {}
  void MoveTo(int x, int y) {
    x0 = x;
    y0 = y;
  }
  void LineTo(int x, int y) {
    Cover(x0, y0);
    Cover(x, y);
    if (x == x0) Cover(x, y0);
    MoveTo(x, y);
  }
  void TimeLine(int, int, int, uint32_t) {}
  void Polyline(const MultiGraphPoint* p, int n) {
    if (n == 0) return;
    MoveTo(p[0].x, p[0].y);
    Cover(p[0].x, p[0].y);
    for (int i = 1; i < n; ++i) LineTo(p[i].x, p[i].y);
  }
};

// One shown channel (0) over 0..1000 on a 10 x 100 plot.
MultiGraph SmallGraph(int p, int width = 10) {
  MultiGraph g;
  g.SetSize(width, 100);
  g.SetScale(MultiGraphScaleAt(p));
  MultiGraphChannel& ch = g.Channel(0);
  ch.checked = ch.enabled = true;
  ch.bounds = {0, 1000};
  ch.colour = 0x0000FF;
  g.Clear();
  return g;
}

TEST(MultiGraphScale, CaptionsAndPageSizes) {
  struct Case {
    int p;
    const char* caption;
    int n, m;
    int r, b, start;  // at W = 1600
  };
  const Case cases[] = {
      {0, "1 : 1", 1, 1, 320, 1280, 1601},
      {1, "2 : 1", 2, 1, 160, 640, 801},
      {7, "128 : 1", 128, 1, 2, 10, 13},
      {9, "128 : 1", 128, 1, 2, 10, 13},  // clamped
      {-1, "1 : 2", 1, 2, 635, 2565, 3196},
      {-7, "1 : 128", 1, 128, 40955, 163845, 204796},
  };
  for (const Case& c : cases) {
    const MultiGraphScale s = MultiGraphScaleAt(c.p);
    EXPECT_EQ(MultiGraphScaleCaption(s), c.caption) << c.p;
    EXPECT_EQ(s.columnsPerPoint, c.n) << c.p;
    EXPECT_EQ(s.pointsPerColumn, c.m) << c.p;
    const MultiGraphPageSpan span = MultiGraphPageSpanOf(1600, s);
    EXPECT_EQ(span.r, c.r) << c.p;
    EXPECT_EQ(span.b, c.b) << c.p;
    EXPECT_EQ(MultiGraphStartPagePoints(1600, s), c.start) << c.p;
  }
}

TEST(MultiGraphChannel, RowRuleWithShiftAndEqualBoundsMeanTheFullRange) {
  struct Case {
    int32_t lower, upper, shift;
    int64_t value;
    int y;  // on a 600-row plot
  };
  const Case cases[] = {
      {0, 600, 0, 0, 600},    {0, 600, 0, 600, 0},     {0, 600, 0, 299, 301},
      {0, 1200, 0, 3, 599},   // trunc, not round: 1.5 px -> 1
      {0, 600, 50, 100, 450}, {0, 600, -20, 600, 20},  {-300, 300, 0, 0, 300},
      {0, 0, 0, 0, 300},      // 0 and 0: -2147483647..2147483647
      {7, 7, 0, 2147483647, 0},
      {0, 600, INT32_MIN, 600, 1'000'000'000},  // a damaged shift: far below, no overflow
  };
  for (const Case& c : cases) {
    HexParamSettings p;
    p.enabled = true;
    p.rowColour = 0x123456;
    SetMultigraphChannel(p, {true, false, c.lower, c.upper, 0, c.shift});
    MultiGraphChannel ch;
    OpenChannel(ch, p);
    EXPECT_EQ(ch.colour, 0x123456u);  // colour 0: the row colour
    ch.pixelsPerUnit = MultiGraphPixelsPerUnit(ch.bounds, 600);
    EXPECT_EQ(MultiGraphRow(ch, c.value, 600), c.y)
        << c.lower << ".." << c.upper << " v" << c.value;
  }
  MultiGraphChannel ch;
  HexParamSettings disabled;
  disabled.rowColour = 0xFF000005;  // the system window colour: a black trace
  OpenChannel(ch, disabled);
  EXPECT_EQ(ch.colour, 0u);
  SetMultigraphChannel(disabled, {true, true, 1, 2, 0xFF, 0});
  OpenChannel(ch, disabled);
  EXPECT_TRUE(ch.checked);
  EXPECT_FALSE(ch.Shown());  // a disabled parameter is never drawn
  EXPECT_EQ(ch.Width(), 3);
}

TEST(MultiGraphSweep, BothScaleKindsWithGaps) {
  using S = RecordingPen::Stroke;
  // Two columns per point: each point steps twice from the channel's last point;
  // the first columns and a point after an empty entry only move.
  {
    MultiGraph g = SmallGraph(1);
    RecordingPen pen;
    g.AddPoint(0, kDay, 500, pen);
    g.AddPoint(0, kDay + kMs, 1000, pen);
    g.AddPoint(0, 0.0, 900, pen);  // empty: value 0, a gap
    g.AddPoint(0, kDay + 3 * kMs, 500, pen);  // after the empty one: moves
    g.AddPoint(0, kDay + 4 * kMs, 600, pen);
    EXPECT_EQ(pen.Lines(),
              (std::vector<S>{{'L', 3, 0}, {'L', 4, 0}, {'L', 9, 40}, {'L', 10, 40}}));
    EXPECT_EQ(pen.colour, 0x0000FFu);
    EXPECT_EQ(g.Channel(0).column, 10);
    EXPECT_EQ(g.Channel(0).columns[6].value, 0);
    EXPECT_EQ(g.Channel(0).columns[8].value, 500);
  }
  // Two points per column: x = trunc(points / 2); column 0 and 1 only move.
  {
    MultiGraph g = SmallGraph(-1);
    RecordingPen pen;
    const int64_t values[] = {100, 200, 300, 400, 500, 600, 700};
    for (int i = 0; i < 7; ++i) g.AddPoint(0, i == 4 ? 0.0 : kDay + i * kMs, values[i], pen);
    // Columns 0 and 1 only move, so do point 4 (empty, at column 2) and
    // point 5 (after the empty one).
    EXPECT_EQ(pen.Lines(), (std::vector<S>{{'L', 3, 30}}));
  }
  // The channel's shift and bold line.
  {
    MultiGraph g = SmallGraph(0);
    g.Channel(0).shift = 10;
    g.Channel(0).bold = true;
    RecordingPen pen;
    g.AddPoint(0, kDay, 0, pen);
    g.AddPoint(0, kDay + kMs, 0, pen);
    EXPECT_EQ(pen.Lines(), (std::vector<S>{{'L', 2, 90}}));
    EXPECT_EQ(pen.width, 3);
  }
}

TEST(MultiGraphSweep, SweepEndAnswersTrueAndHiddenOrPausedChannelsDrawNothing) {
  struct Case {
    int p;
    int trueAt;  // the first point (1-based) that answers true on W = 10
  };
  for (const Case c : {Case{0, 11}, Case{1, 6}, Case{-1, 23}, Case{-2, 45}}) {
    MultiGraph g = SmallGraph(c.p);
    RecordingPen pen;
    int first = 0;
    for (int i = 1; i <= 60 && first == 0; ++i)
      if (g.AddPoint(0, kDay + i * kMs, 10, pen)) first = i;
    EXPECT_EQ(first, c.trueAt) << c.p;
    if (c.p < 0) {
      EXPECT_EQ(g.Channel(0).points, 0) << c.p;  // restarts
    }
    g.Clear();
    EXPECT_EQ(g.Channel(0).column, 0);
    EXPECT_FALSE(g.AddPoint(0, kDay, 10, pen));
  }
  MultiGraph g = SmallGraph(0);
  g.SetLiveLabels(true);
  RecordingPen pen;
  g.AddPoint(1, kDay, 5, pen);  // channel 1 is not shown
  g.SetPaused(true);
  g.AddPoint(0, kDay + kMs, 7, pen);
  EXPECT_TRUE(pen.strokes.empty());
  // The labels still follow a paused channel.
  EXPECT_TRUE(g.Channel(0).liveFresh);
  EXPECT_EQ(g.Channel(0).liveValue, 7);
}

TEST(MultiGraphSweep, TimeLinesWhenTheIntervalHasPassed) {
  MultiGraph g = SmallGraph(0);
  g.SetTimeLines(MultiGraphTimeLines::kSecond);
  RecordingPen pen;
  const double times[] = {kDay, kDay + 500 * kMs, kDay + 999 * kMs, kDay + 1000.5 * kMs,
                          kDay + 1500 * kMs};
  for (const double t : times) g.AddPoint(0, t, 1, pen);
  std::vector<int> lines;
  for (const auto& s : pen.strokes)
    if (s.kind == 'T') lines.push_back(s.x);
  // The first point (its last line at time 0) and the one 1000 ms after it.
  EXPECT_EQ(lines, (std::vector<int>{1, 4}));
}

// A page of 16 channels drawn from buffers, decimated or point by point,
// covers the same rows in every column: every extreme is kept.
TEST(MultiGraphPage, DecimationKeepsEveryExtreme) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> value(-1000, 1000);
  auto buffer = std::make_unique<PlotBuffer>();
  for (int i = 0; i < 5000; ++i) buffer->Append(kDay + i * kMs, i % 97 == 0 ? 5000 : value(random));
  for (const int p : {-3, -1, 0, 2}) {
    std::map<int, std::pair<int, int>> rows[2];
    for (const bool decimation : {false, true}) {
      MultiGraph g;
      g.SetSize(300, 200);
      g.SetScale(MultiGraphScaleAt(p));
      g.Channel(3).checked = g.Channel(3).enabled = true;
      g.Channel(3).bounds = {-1000, 1000};
      g.SetDecimation(decimation);
      g.SetPaused(true);
      g.Clear();
      MultiGraphPager pager;
      MultiGraphPager::Buffers buffers{};
      buffers[3] = buffer.get();
      pager.Open(buffers);
      (void)pager.Prepare(MultiGraphPageKind::kBack, g.Width(), g.Scale());
      ColumnPen pen;
      pager.Load(g, MultiGraphPageKind::kBack, 700, pen);
      rows[decimation ? 1 : 0] = pen.rows;
    }
    // Columns 0 and 1 only move when drawn point by point.
    for (auto it = rows[0].begin(); it != rows[0].end(); ++it) {
      if (it->first < 2) continue;
      ASSERT_TRUE(rows[1].count(it->first)) << "p" << p << " x" << it->first;
      EXPECT_LE(rows[1][it->first].first, it->second.first) << "p" << p << " x" << it->first;
      EXPECT_GE(rows[1][it->first].second, it->second.second) << "p" << p << " x" << it->first;
    }
  }
}

// A page's run of one channel, decimated, leaves the same envelope, column
// records and channel state as its points drawn one by one: at several
// points per column, with empty entries, and past the right edge.
TEST(MultiGraphPage, DecimatedRunEqualsItsPointsOneByOne) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> value(-1500, 1500);
  std::vector<PlotPoint> points(3000);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const bool empty = i % 37 < 3;
    points[i] = PlotPoint{empty ? 0.0 : kDay + static_cast<double>(i) * kMs,
                          empty ? 77 : value(random)};
  }
  for (const int p : {-1, -3, -6}) {
    for (const std::size_t start : {std::size_t{0}, std::size_t{5}}) {
      MultiGraph graphs[2];
      RecordingPen pens[2];
      for (int k = 0; k < 2; ++k) {
        MultiGraph& g = graphs[k];
        g.SetSize(50, 120);
        g.SetScale(MultiGraphScaleAt(p));
        g.Channel(2).checked = g.Channel(2).enabled = true;
        g.Channel(2).bounds = {-1000, 1000};
        g.Channel(2).shift = 7;
        g.SetPaused(true);
        g.Clear();
        g.Channel(2).points = static_cast<int>(start);  // a page may begin inside a column
        g.BeginPage();
      }
      for (const PlotPoint& pt : points) graphs[0].PagePoint(2, pt.time, pt.value, pens[0]);
      graphs[1].PageRun(2, points.data(), points.size(), pens[1]);
      const MultiGraphChannel& a = graphs[0].Channel(2);
      const MultiGraphChannel& b = graphs[1].Channel(2);
      EXPECT_EQ(b.column, a.column) << p;
      EXPECT_EQ(b.points, a.points) << p;
      EXPECT_EQ(b.lastY, a.lastY) << p;
      EXPECT_EQ(b.previousTime, a.previousTime) << p;
      for (std::size_t x = 0; x < a.columns.size(); ++x) {
        ASSERT_EQ(b.columns[x].time, a.columns[x].time) << p << " x" << x;
        ASSERT_EQ(b.columns[x].value, a.columns[x].value) << p << " x" << x;
      }
      for (int k = 0; k < 2; ++k) graphs[k].EndPage(pens[k]);
      EXPECT_EQ(pens[1].strokes, pens[0].strokes) << p;
      EXPECT_FALSE(pens[0].strokes.empty());
    }
  }
}

TEST(MultiGraphPage, PagesMoveThroughTheBuffersAndStopAtTheirEnds) {
  auto buffer = std::make_unique<PlotBuffer>();
  for (int i = 0; i < 10'000; ++i) buffer->Append(kDay + i * kMs, i);
  MultiGraph g;
  g.SetSize(100, 50);
  g.SetScale(MultiGraphScaleAt(0));  // r = 20, b = 80
  g.Channel(0).checked = g.Channel(0).enabled = true;
  g.SetPaused(true);
  MultiGraphPager pager;
  MultiGraphPager::Buffers buffers{};
  buffers.fill(buffer.get());
  pager.Open(buffers);
  RecordingPen pen;
  EXPECT_EQ(pager.Prepare(MultiGraphPageKind::kReload, 100, g.Scale()), 0);  // no page yet
  const auto load = [&](MultiGraphPageKind kind) {
    const int n = pager.Prepare(kind, 100, g.Scale());
    g.Clear();
    pager.Load(g, kind, n, pen);
    return n;
  };
  EXPECT_EQ(load(MultiGraphPageKind::kBack), 101);
  EXPECT_EQ(pager.ViewStart(0), 10'000u - 121);
  EXPECT_EQ(pager.ReadIndex(5), 10'000u - 20);  // every read position moves together
  EXPECT_EQ(load(MultiGraphPageKind::kForward), 101);
  EXPECT_EQ(pager.ViewStart(0), 10'000u - 101);  // forward by r
  EXPECT_EQ(g.Channel(0).columns[5].value, 10'000 - 101 + 4);
  EXPECT_EQ(load(MultiGraphPageKind::kReload), 101);
  EXPECT_EQ(pager.ViewStart(0), 10'000u - 101);
  EXPECT_EQ(load(MultiGraphPageKind::kStart), 101);
  EXPECT_EQ(pager.ViewStart(0), 10'000u);
  for (int i = 0; i < 1000 && pager.CanBack(); ++i) load(MultiGraphPageKind::kBack);
  EXPECT_FALSE(pager.CanBack());
  EXPECT_EQ(pager.ViewStart(0), 0u);
  EXPECT_TRUE(pager.CanForward());

  // At the end of the buffer the read positions stop and ">>" is refused.
  auto full = std::make_unique<PlotBuffer>();
  for (uint32_t i = 0; i < PlotBuffer::kPoints - 50; ++i) full->Append(kDay, 1);
  buffers.fill(full.get());
  pager.Open(buffers);
  load(MultiGraphPageKind::kStart);
  EXPECT_EQ(pager.ReadIndex(0), MultiGraphPager::kLastAdvancing + 1);
  EXPECT_FALSE(pager.CanForward());
}

TEST(MultiGraphChannel, BoundRules) {
  struct Case {
    MultiGraphBounds in;
    MultiGraphBounds narrowed, widened;
  };
  const Case cases[] = {
      {{0, 1000}, {21, 979}, {-21, 1021}},
      {{5, 5}, {4, 6}, {4, 6}},
      {{10, 5}, {10, 5}, {10, 10}},  // reversed: "+" restores, "-" gives the lower bound
      {{0, 1}, {0, 1}, {-1, 2}},     // too small to narrow
      {{-2147483647, 2147483647}, {-2061584301, 2061584301}, {-2147483647, 2147483647}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NarrowBounds(c.in), c.narrowed) << c.in.lower << ".." << c.in.upper;
    EXPECT_EQ(WidenBounds(c.in), c.widened) << c.in.lower << ".." << c.in.upper;
  }
  struct EditCase {
    bool upper;
    const char* text;
    bool taken;
  };
  const EditCase edits[] = {{true, "500", true},   {true, "-10", false}, {true, "0", false},
                            {false, "-5", true},   {false, "100", false}, {false, "-", false},
                            {false, "", false},    {true, "2147483648", false},
                            {true, "12a", false},  {false, "-2147483647", true}};
  for (const EditCase& e : edits) {
    MultiGraphBounds b{0, 100};
    const bool taken = e.upper ? EditUpperBound(b, e.text) : EditLowerBound(b, e.text);
    EXPECT_EQ(taken, e.taken) << e.text;
    if (!taken) {
      EXPECT_EQ(b, (MultiGraphBounds{0, 100})) << e.text;
    }
  }
  EXPECT_EQ(LeaveBoundEdit({9, 3}), (MultiGraphBounds{3, 9}));

  struct ForAllCase {
    const char *lower, *upper;
    bool lowerYellow, upperYellow, applied;
  };
  const ForAllCase all[] = {{"-2000000000", "2000000000", false, false, true},
                            {"5", "5", true, true, false},
                            {"x", "5", true, false, false},
                            {"9", "3", true, true, false}};
  for (const ForAllCase& c : all) {
    const MultiGraphForAll r = ForAllBounds(c.lower, c.upper);
    EXPECT_EQ(r.lowerYellow, c.lowerYellow) << c.lower << " " << c.upper;
    EXPECT_EQ(r.upperYellow, c.upperYellow) << c.lower << " " << c.upper;
    EXPECT_EQ(r.bounds.has_value(), c.applied) << c.lower << " " << c.upper;
  }
  const std::vector<MultiGraphPosition> at = AutoPositions(600, 3);
  ASSERT_EQ(at.size(), 3u);
  EXPECT_EQ(at[0].shift, 450);
  EXPECT_EQ(at[0].hint, 150);
  EXPECT_EQ(at[2].shift, 150);
  EXPECT_EQ(at[2].hint, 450);
}

TEST(MultiGraphReadOut, ColumnUnderThePointer) {
  MultiGraph g = SmallGraph(0);
  g.Channel(1).checked = g.Channel(1).enabled = true;
  g.Clear();
  RecordingPen pen;
  const double t = EncodeTimeStamp(2026, 12, 16, 4, 5, 6, 78);
  g.AddPoint(0, t, 11, pen);
  g.AddPoint(1, t, -22, pen);
  g.AddPoint(0, t + kMs, 12, pen);
  MultiGraphReadOut r = ReadOutAt(g, 1);
  EXPECT_EQ(r.time[0], "26/12/16  04:05:06:078");
  EXPECT_EQ(r.value[1], "-22");
  EXPECT_TRUE(r.sameTime);
  EXPECT_TRUE(r.time[2].empty());  // not shown
  r = ReadOutAt(g, 2);
  EXPECT_EQ(r.value[0], "12");
  EXPECT_EQ(r.time[1], kMultiGraphNoTime);
  EXPECT_EQ(r.value[1], kMultiGraphNoValue);
  EXPECT_FALSE(r.sameTime);
  EXPECT_EQ(MultiGraphClockText(t), "04:05:06:078");
  EXPECT_EQ(MultiGraphClockText(1e300), "ERROR");
}

// Closing writes every channel back through the store: bits 8 and 9 from the
// check box and "Bold line", bits 10..15 cleared, the source port (bits 0..7)
// and the bar chart's step index (bits 16..23 of offset 196) untouched, bits
// 0..15 of offset 196 zero.
TEST(MultiGraphChannel, SettingsRoundTripThroughTheRecords) {
  HexParserSettingsStore store("/nonexistent", 0xFFFFFF);
  struct Case {
    bool shown, bold;
    int32_t lower, upper;
    uint32_t colour;
    int32_t shift;
  };
  const Case cases[] = {{true, false, -5, 70, 0x00FF00, -12},
                        {false, true, -1, 1, 0x0000FF, 999},
                        {true, true, -2147483647, 2147483647, 0x808080, 0}};
  for (const Case& c : cases) {
    // A record as it was read: source port 7, stray multigraph flag bits,
    // a step index 0x17 and junk in the low half of word 196.
    std::array<uint8_t, HexParamSettings::kRecordSize> rec{};
    HexParamSettings before;
    before.enabled = true;
    before.sourcePort = 7;
    before.multigraphFlags = 0xFC;
    before.multigraph[3] = static_cast<int32_t>(0x5A17BEEFu);
    WriteHexParamRecord(before, rec);

    MultiGraphChannel ch;
    OpenChannel(ch, ReadHexParamRecord(rec));
    EXPECT_FALSE(ch.checked);
    ch.checked = c.shown;
    ch.bold = c.bold;
    ch.bounds = {c.lower, c.upper};
    ch.colour = c.colour;
    ch.shift = c.shift;
    HexParamSettings p = ReadHexParamRecord(rec);
    SetMultigraphChannel(p, ClosingChannel(ch));
    WriteHexParamRecord(p, rec);

    const auto word = [&rec](std::size_t at) {
      return static_cast<uint32_t>(rec[at]) | static_cast<uint32_t>(rec[at + 1]) << 8 |
             static_cast<uint32_t>(rec[at + 2]) << 16 | static_cast<uint32_t>(rec[at + 3]) << 24;
    };
    EXPECT_EQ(word(180), 7u | (c.shown ? 0x100u : 0u) | (c.bold ? 0x200u : 0u));
    EXPECT_EQ(static_cast<int32_t>(word(184)), c.lower);
    EXPECT_EQ(static_cast<int32_t>(word(188)), c.upper);
    EXPECT_EQ(word(192), c.colour);
    EXPECT_EQ(word(196), 0x5A170000u);
    EXPECT_EQ(static_cast<int32_t>(word(200)), c.shift);

    MultiGraphChannel again;
    OpenChannel(again, ReadHexParamRecord(rec));
    EXPECT_EQ(ClosingChannel(again), ClosingChannel(ch));
  }
  // The store writes into the list's row, and nowhere else.
  const HexListSettings listBefore = store.List(2);
  store.StoreMultigraphChannel(2, 4, {true, true, 1, 9, 0xABCDEF, 3});
  EXPECT_EQ(MultigraphChannelOf(store.List(2).params[4]),
            (HexMultigraphChannel{true, true, 1, 9, 0xABCDEF, 3}));
  for (std::size_t j = 0; j < 16; ++j)
    if (j != 4) {
      EXPECT_EQ(store.List(2).params[j], listBefore.params[j]) << j;
    }
  store.StoreMultigraphChannel(0, 4, {});   // no such list
  store.StoreMultigraphChannel(2, 16, {});  // no such row
  EXPECT_EQ(store.List(2).params[4].multigraph[0], 1);
}

}  // namespace
}  // namespace lorvex
