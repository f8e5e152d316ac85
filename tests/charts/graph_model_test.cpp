// The graph's decisions without a window: scale steps, rows, value lines,
// zone bands, bound rules, and the sweep (column counting per scale, the new
// sweep, gaps, time lines) including the column reduction of long views,
// which must keep every extreme.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "charts/graph_bounds.h"
#include "charts/graph_scale.h"
#include "charts/graph_sweep.h"

namespace lorvex {
namespace {

// A pen that remembers what it was told.
struct RecordingPen {
  struct Stroke {
    char kind;  // 'M' move, 'L' line, 'T' time line
    int x;
    int y;
    bool operator==(const Stroke&) const = default;
  };
  std::vector<Stroke> strokes;
  void MoveTo(int x, int y) { strokes.push_back({'M', x, y}); }
  void LineTo(int x, int y) { strokes.push_back({'L', x, y}); }
  void TimeLine(int x) { strokes.push_back({'T', x, 0}); }
};

// Marks the pixels the strokes paint (lines are vertical or span columns;
// a column's painted rows are the union of the rows the lines cross there).
struct ColumnPen {
  explicit ColumnPen(int width) : top(width, 1 << 30), bottom(width, -(1 << 30)) {}
  std::vector<int> top;
  std::vector<int> bottom;
  int x0 = 0;
  int y0 = 0;
  int lines = 0;
  void Mark(int x, int y) {
    top[static_cast<std::size_t>(x)] = std::min(top[static_cast<std::size_t>(x)], y);
    bottom[static_cast<std::size_t>(x)] = std::max(bottom[static_cast<std::size_t>(x)], y);
  }
  void MoveTo(int x, int y) { x0 = x, y0 = y; }
  void LineTo(int x, int y) {
    ++lines;
    // Only the end columns matter here: in-column lines and column steps.
    Mark(x0, y0);
    Mark(x, y);
    if (x0 == x) {
      Mark(x, std::min(y0, y));
      Mark(x, std::max(y0, y));
    }
    x0 = x, y0 = y;
  }
  void TimeLine(int) {}
};

TEST(GraphScale, StepsViewSizesAndCaptions) {
  struct Case {
    int p;
    const char* caption;
    const char* hint;
    int viewOf823;
  };
  for (const Case& c : {Case{-2, "1:256", "256 dot per 1 pixel", 823 * 256},
                        Case{4, "1:4", "4 dot per 1 pixel", 823 * 4},
                        Case{6, "1:1", "1 dot per 1 pixel", 823},
                        Case{8, "4:1", "4 pixel by 1 dot", 205},
                        Case{14, "256:1", "256 pixel by 1 dot", 3},
                        Case{20, "256:1", "256 pixel by 1 dot", 3}}) {
    SCOPED_TRACE(c.p);
    EXPECT_EQ(GraphScaleAt(c.p).caption, c.caption);
    EXPECT_EQ(GraphScaleAt(c.p).hint, c.hint);
    EXPECT_EQ(GraphViewSize(823, c.p), c.viewOf823);
  }
}

TEST(GraphScale, RowsRoundHalvesToEven) {
  // u = 2: value 1 is half a row, value 3 one and a half.
  EXPECT_EQ(ValueRow(0, 0, 2.0, 100), 100);
  EXPECT_EQ(ValueRow(1, 0, 2.0, 100), 100);  // 0.5 -> 0
  EXPECT_EQ(ValueRow(3, 0, 2.0, 100), 98);   // 1.5 -> 2
  EXPECT_EQ(ValueRow(200, 0, 2.0, 100), 0);
  EXPECT_EQ(ValueRow(-10, -10, 0.5, 100), 100);
}

TEST(GraphScale, ValueLinesStepDroppedLinesAndCaption) {
  struct Case {
    int64_t upper, lower;
    int height;
    int64_t step;
    int64_t first;
    int64_t second;
    std::size_t count;
    const char* caption;
  };
  for (const Case& c : {
           // f = 50: step 20, 7 pixels apart at H = 370: every second line left out.
           Case{1000, 0, 370, 40, 1000, 960, 25, "VStep: 40  VZoom: 1:3"},
           // Lines 20 pixels apart: all of them, down to the lower bound.
           Case{1000, 0, 1000, 20, 1000, 980, 50, "VStep: 20  VZoom: 1:1"},
           // f = 1: no step below it, step 1; u < 1.
           Case{25, 5, 400, 1, 25, 24, 21, "VStep: 1  VZoom: 20:1"},
           // A negative upper bound: the remainder keeps its sign (-7 - -7 = 0).
           Case{-7, -1007, 1000, 20, 0, -20, 50, "VStep: 20  VZoom: 1:1"},
       }) {
    SCOPED_TRACE(c.upper);
    const GraphValueLines lines =
        ComputeValueLines(c.upper, c.lower, UnitsPerPixel(c.upper, c.lower, c.height));
    EXPECT_EQ(lines.step, c.step);
    ASSERT_GE(lines.values.size(), 2U);
    EXPECT_EQ(lines.values[0], c.first);
    EXPECT_EQ(lines.values[1], c.second);
    EXPECT_EQ(lines.values.size(), c.count);
    EXPECT_EQ(lines.caption, c.caption);
  }
}

TEST(GraphScale, ZoneBandsForEveryBoundCombination) {
  const std::array<uint32_t, 4> colours = {1, 2, 3, 4};
  // Range 0..100 on 100 rows: u = 1, the row of value v is 100 - v.
  std::array<GraphZone, 4> zones{};
  zones[0] = {true, true, 80, 60};   // both, upper >= lower: one band 20..40
  zones[1] = {true, true, 10, 90};   // both, upper < lower: 1..10 and 90..99
  zones[2] = {true, false, 50, 0};   // only upper: 50..99
  zones[3] = {false, true, 0, 30};   // only lower: 1..70
  const std::vector<GraphZoneBand> bands = ComputeZoneBands(zones, colours, 100, 0, 1.0, 100);
  const std::vector<GraphZoneBand> expected = {
      {20, 40, 1}, {1, 10, 2}, {90, 99, 2}, {50, 99, 3}, {1, 70, 4}};
  EXPECT_EQ(bands, expected);
  EXPECT_TRUE(ComputeZoneBands({}, colours, 100, 0, 1.0, 100).empty());
}

TEST(GraphBounds, EditsZoomShiftAndClose) {
  const GraphRange r{1000, 0};
  // Upper -5 while the lower bound is 0: refused, the range stays.
  for (const char* bad : {"", "-", "-5", "0", "12a", "123456789012"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ApplyUpperText(r, bad));
  }
  EXPECT_EQ(ApplyUpperText(r, "500"), (GraphRange{500, 0}));
  EXPECT_FALSE(ApplyLowerText(r, "1000"));
  EXPECT_EQ(ApplyLowerText(r, "-20"), (GraphRange{1000, -20}));

  EXPECT_EQ(Zoom(r, true), (GraphRange{949, 51}));    // g = 51
  EXPECT_EQ(Zoom(r, false), (GraphRange{1051, -51}));
  EXPECT_FALSE(Zoom(GraphRange{1, 0}, true));         // would cross
  EXPECT_EQ(Zoom(GraphRange{kGraphBoundLimit, 0}, false)->upper, kGraphBoundLimit);
  EXPECT_EQ(Shift(r, true), (GraphRange{949, -51}));
  EXPECT_EQ(Shift(r, false), (GraphRange{1051, 51}));
  EXPECT_EQ(CentreOn(r, 7), (GraphRange{507, -493}));
  EXPECT_EQ(AutoscaleRange(r, 100, 20), (GraphRange{110, 10}));
  EXPECT_EQ(AutoscaleRange(r, 7, 7), (GraphRange{7, 7}));  // widened when drawn
  // Nothing recorded since the oscilloscope reset them: the range stays.
  EXPECT_EQ(AutoscaleRange(r, -kGraphBoundLimit, kGraphBoundLimit), r);
  EXPECT_EQ(FollowValue(GraphRange{160, 0}, 200), (GraphRange{215, 0}));
  EXPECT_EQ(FollowValue(GraphRange{160, 0}, -1), (GraphRange{160, -16}));
  EXPECT_EQ(WidenEmptyRange(GraphRange{5, 5}), (GraphRange{6, 4}));
  EXPECT_EQ(ClampRange(GraphRange{-2147483647LL * 3, 2147483647LL * 2}),
            (GraphRange{-kGraphBoundLimit, kGraphBoundLimit}));
  // Closing leaves 1000 and 0, but the upper bound stays when the lower was 1000 or more.
  EXPECT_EQ(RangeAfterClose(GraphRange{50, -50}), (GraphRange{1000, 0}));
  EXPECT_EQ(RangeAfterClose(GraphRange{5000, 2000}), (GraphRange{5000, 0}));
}

// The columns the points of one sweep land in, per scale.
TEST(GraphSweep, ColumnsPerScaleAndNewSweep) {
  struct Case {
    int p;
    int points;
    std::vector<int> columnAfterEach;  // the column counter after each point
  };
  for (const Case& c : {
           Case{6, 3, {1, 2, 3}},
           Case{8, 2, {4, 8}},                       // "4:1": a point fills four columns
           Case{4, 7, {0, 0, 1, 1, 1, 1, 2}},        // "1:4": 3 points, then 4 per column
           Case{5, 5, {1, 1, 2, 2, 3}},              // "1:2": 1 point, then 2
       }) {
    SCOPED_TRACE(c.p);
    GraphSweep sweep;
    sweep.Reset(823, c.p);
    RecordingPen pen;
    for (int i = 0; i < c.points; ++i) {
      sweep.Draw(1.0 + i, i, 10 + i, pen);
      EXPECT_EQ(sweep.ColumnCounter(), c.columnAfterEach[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(pen.strokes.front(), (RecordingPen::Stroke{'M', 0, 10}));
  }
  // "1:1" on 823 columns: the 824th point finds the plot full and, after
  // the clear the window does, lands at column 0.
  GraphSweep sweep;
  sweep.Reset(823, 6);
  RecordingPen pen;
  for (int i = 0; i < 823; ++i) sweep.Draw(1.0, i, 5, pen);
  EXPECT_TRUE(sweep.Full());
  EXPECT_EQ(sweep.ColumnAt(822).value, 822);
  sweep.Reset(823, 6);
  pen.strokes.clear();
  sweep.Draw(2.0, 823, 7, pen);
  EXPECT_EQ(pen.strokes, (std::vector<RecordingPen::Stroke>{{'M', 0, 7}}));
  EXPECT_EQ(sweep.ColumnAt(0).value, 823);
}

TEST(GraphSweep, EmptyEntriesAreZeroAndLeaveGapsAtSeveralPointsPerColumn) {
  GraphSweep sweep;
  sweep.Reset(100, 5);  // "1:2"
  RecordingPen pen;
  sweep.Draw(1.0, 5, 50, pen);   // column 0: move
  sweep.Draw(0.0, 99, 60, pen);  // empty: value 0, only a move
  sweep.Draw(1.0, 5, 50, pen);   // previous time 0: only a move
  sweep.Draw(1.0, 5, 40, pen);   // a line
  const std::vector<RecordingPen::Stroke> expected = {
      {'M', 0, 50}, {'M', 1, 60}, {'M', 1, 50}, {'L', 2, 40}};
  EXPECT_EQ(pen.strokes, expected);
  EXPECT_EQ(sweep.ColumnAt(1).value, 5);
  EXPECT_EQ(sweep.LastValue(), 5);
}

TEST(GraphSweep, TimeLinesWhenTheIntervalHasPassed) {
  GraphSweep sweep;
  sweep.Reset(100, 6);
  sweep.SetTimeLines(GraphTimeLines::kSecond);
  sweep.SetLastTimeLine(0.0);  // the first drawn column after a re-rendering carries one
  RecordingPen pen;
  const double ms = 1.0 / 86'400'000.0;
  sweep.Draw(1000 * ms, 1, 5, pen);  // column 0: no line
  sweep.Draw(1500 * ms, 1, 5, pen);  // first later column: due (1500 > 999)
  sweep.Draw(2400 * ms, 1, 5, pen);  // 900 ms later: not due
  sweep.Draw(2600 * ms, 1, 5, pen);  // 1100 ms later: due
  int lines = 0;
  for (const auto& s : pen.strokes) lines += s.kind == 'T' ? 1 : 0;
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(pen.strokes[1], (RecordingPen::Stroke{'T', 1, 0}));
}

// A long view drawn with column reduction paints the same column extents as
// the point-by-point drawing, so no extreme is lost; the sweep state after it
// is the same too.
TEST(GraphSweep, ReducedViewKeepsEveryExtreme) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> value(-1000, 1000);
  for (const int p : {-2, 0, 4, 5, 6, 8}) {
    SCOPED_TRACE(p);
    const int width = 200;
    std::vector<PlotPoint> view(static_cast<std::size_t>(GraphViewSize(width, p)));
    for (std::size_t i = 0; i < view.size(); ++i) {
      // Sharp single spikes, and an empty entry now and then.
      const bool empty = i % 997 == 13;
      view[i] = PlotPoint{empty ? 0.0 : 1.0 + static_cast<double>(i),
                          i % 101 == 0 ? 5000 : value(random)};
    }
    auto rowOf = [](int64_t v) { return ValueRow(v, -1000, 10.0, 600); };
    GraphSweep reduced;
    reduced.Reset(width, p);
    ColumnPen a(width + 1);
    reduced.DrawView(view.data(), view.size(), rowOf, a);
    GraphSweep single;
    single.Reset(width, p);
    ColumnPen b(width + 1);
    for (const PlotPoint& pt : view) {
      const int64_t v = pt.time == 0.0 ? 0 : pt.value;
      single.Draw(pt.time, v, rowOf(v), b);
    }
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.bottom, b.bottom);
    EXPECT_EQ(reduced.ColumnCounter(), single.ColumnCounter());
    if (GraphScaleAt(p).pointsPerColumn >= 16) {
      EXPECT_LT(a.lines * 3, b.lines);  // the reduction did happen
    }
    for (int x = 0; x < width; ++x) {
      EXPECT_EQ(reduced.ColumnAt(x).value, single.ColumnAt(x).value) << x;
    }
  }
}

}  // namespace
}  // namespace lorvex

namespace lorvex {
namespace {

TEST(GraphSweep, GoToTimeStepsUntilTheEntryAfterTheViewIsLater) {
  auto buffer = std::make_unique<PlotBuffer>();
  for (int i = 0; i < 1000; ++i) buffer->Append(1.0 + i, i);
  // View of 160 points, step 10: stop at the first start whose entry after
  // the view (start + 160) has a time later than the go-to time.
  EXPECT_EQ(GoToViewStart(*buffer, 1.0 + 500, 160, false), 350U);  // entry 510 > 501
  EXPECT_EQ(GoToViewStart(*buffer, 1.0 + 500, 160, true), 360U);
  EXPECT_EQ(GoToViewStart(*buffer, 0.5, 160, false), 0U);
}

}  // namespace
}  // namespace lorvex
