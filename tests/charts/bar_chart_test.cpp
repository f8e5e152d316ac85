// The bar chart's histogram: bins around the centre, the step series,
// filling from the plot buffer, the proportion, the bar heights and the
// centre and step stored back into a parser row.
#include "charts/bar_chart.h"

#include <gtest/gtest.h>

#include <memory>

#include "parsers/hex_parser_settings_store.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

// The bin a single value lands in, or -1 when it is outside.
int BinOf(BarChart& chart, int64_t v) {
  chart.ResetCounters();
  chart.Add(v);
  for (int b = 0; b < BarChart::kBins; ++b)
    if (chart.Count(b) != 0) return b;
  return -1;
}

TEST(BarChart, BinsAroundTheCentre) {
  struct Case {
    int64_t centre;
    int stepIndex;
    int64_t value;
    int bin;  // -1: outside
  };
  const Case cases[] = {
      {0, 0, 0, 128},     {0, 0, 127, 255},   {0, 0, 128, -1},    {0, 0, -128, 0},
      {0, 0, -129, -1},   {0, 0, -1, 127},    {100, 1, 100, 128}, {100, 1, 101, 128},
      {100, 1, 99, 127},  {100, 1, -156, 0},  {100, 1, -157, -1}, {100, 1, 355, 255},
      {100, 1, 356, -1},  {-7, 2, -648, -1},  {-7, 2, -647, 0},   {-7, 2, -642, 1},
      {5, 25, 0, 127},    {5, 25, 5, 128},    {0, 25, INT64_MAX, -1},
      {0, 25, INT64_MIN, -1}, {0, 24, 12'799'999'999, 255}, {0, 24, 12'800'000'000, -1},
  };
  for (const Case& c : cases) {
    BarChart chart;
    chart.Open(c.centre, c.stepIndex, nullptr, false);
    EXPECT_EQ(BinOf(chart, c.value), c.bin) << c.centre << " k" << c.stepIndex << " v" << c.value;
    EXPECT_EQ(chart.HighlightedBin(), c.bin);
    EXPECT_EQ(chart.LastInside(), c.bin >= 0);
    EXPECT_EQ(chart.LastValue(), c.value);
  }
}

TEST(BarChart, StepSeriesAndIndexesOutsideIt) {
  const int64_t expected[] = {1,         2,         5,          10,         20,        50,
                              100,       200,       500,        1000,       2000,      5000,
                              10'000,    20'000,    50'000,     100'000,    200'000,   500'000,
                              1'000'000, 2'000'000, 5'000'000,  10'000'000, 20'000'000,
                              50'000'000, 100'000'000, 200'000'000};
  for (int k = 0; k <= 25; ++k) EXPECT_EQ(BarChartStep(k), expected[k]) << k;
  EXPECT_EQ(BarChartStep(-1), 0);
  EXPECT_EQ(BarChartStep(26), 0);

  BarChart chart;
  chart.Open(0, 3, nullptr, false);
  EXPECT_EQ(chart.Step(), 10);
  EXPECT_EQ(chart.Edge(0), -1280);
  EXPECT_EQ(chart.Edge(256), 1280);
  EXPECT_EQ(chart.StepText(), "Step = 10");
  chart.SetStepIndex(26);  // no step: the chart keeps its own
  EXPECT_EQ(chart.Step(), 10);
  chart.Open(0, 255, nullptr, false);
  EXPECT_EQ(chart.Step(), 10);
  EXPECT_EQ(chart.StepIndex(), 3);
  BarChart fresh;
  fresh.Open(0, 200, nullptr, false);
  EXPECT_EQ(fresh.Step(), 1);
}

TEST(BarChart, ShiftAndCentreText) {
  BarChart chart;
  chart.Open(0, 1, nullptr, false);
  chart.Shift(+1);  // left arrow raises the centre by a step
  EXPECT_EQ(chart.Centre(), 2);
  chart.Shift(-3);
  EXPECT_EQ(chart.Centre(), -4);
  EXPECT_EQ(chart.Edge(0), -260);
  EXPECT_TRUE(chart.SetCentreText("-2147483648"));
  EXPECT_EQ(chart.Centre(), INT32_MIN);
  for (const char* bad : {"", "2147483648", "12a", " 5", "5 ", "0x10", "1.5", "-"}) {
    EXPECT_FALSE(chart.SetCentreText(bad)) << bad;
    EXPECT_EQ(chart.Centre(), INT32_MIN) << bad;
  }
  EXPECT_TRUE(chart.SetCentreText("+7"));
  EXPECT_EQ(chart.Centre(), 7);
}

TEST(BarChart, FillsFromAWrappedBufferCountingOnlyEntriesWithATime) {
  auto buffer = std::make_unique<PlotBuffer>();
  // Wrap the ring: the first 10 entries are overwritten by the last 10.
  for (std::size_t i = 0; i < PlotBuffer::kPoints; ++i) buffer->Append(1.0, 1000);
  for (int i = 0; i < 10; ++i) buffer->Append(2.0, i - 5);  // -5..4, inside
  BarChart chart;
  chart.Open(0, 0, buffer.get(), true);
  EXPECT_EQ(chart.Total(), static_cast<int64_t>(PlotBuffer::kPoints));
  EXPECT_EQ(chart.Inside(), 10);
  EXPECT_EQ(chart.Outside(), static_cast<int32_t>(PlotBuffer::kPoints - 10));
  for (int v = -5; v < 5; ++v) EXPECT_EQ(chart.Count(128 + v), 1) << v;
  EXPECT_EQ(chart.HighlightedBin(), -1);
  EXPECT_EQ(chart.ProportionColour(), BarProportionColour::kYellow);

  // A wider step takes the rest in: refilled, not added on top.
  chart.SetStepIndex(3);  // step 10: 1000 is in bin 228
  EXPECT_EQ(chart.Total(), static_cast<int64_t>(PlotBuffer::kPoints));
  EXPECT_EQ(chart.Count(228), static_cast<int64_t>(PlotBuffer::kPoints - 10));
  EXPECT_EQ(chart.Count(127), 5);
  EXPECT_EQ(chart.Count(128), 5);
  EXPECT_EQ(chart.ProportionText(), "100.00000%");
  EXPECT_EQ(chart.ProportionColour(), BarProportionColour::kLime);
}

TEST(BarChart, EmptyBufferAndUnbufferedChartAreEmpty) {
  auto buffer = std::make_unique<PlotBuffer>();
  for (int i = 0; i < 5; ++i) buffer->Append(0.0, 3);  // no time: not counted
  BarChart chart;
  chart.Open(0, 0, buffer.get(), true);
  EXPECT_EQ(chart.Total(), 0);
  EXPECT_EQ(chart.ProportionText(), "");
  EXPECT_EQ(chart.ProportionColour(), BarProportionColour::kWindow);
  std::array<int, BarChart::kBins> tops{};
  chart.BarTops(100, tops);
  for (int top : tops) EXPECT_EQ(top, 96);

  buffer->Append(1.0, 3);
  BarChart unbuffered;
  unbuffered.Open(0, 0, buffer.get(), false);
  EXPECT_EQ(unbuffered.Total(), 0);
}

TEST(BarChart, ProportionResetAndZoom) {
  BarChart chart;
  chart.Open(0, 0, nullptr, false);
  EXPECT_EQ(chart.ProportionText(), "");
  chart.Add(1);
  chart.Add(2);
  chart.Add(500);
  EXPECT_EQ(chart.ProportionText(), "66.66667%");
  EXPECT_EQ(chart.ProportionColour(), BarProportionColour::kYellow);
  EXPECT_EQ(chart.Total(), 3);
  chart.ResetCounters();  // bins and total only
  EXPECT_EQ(chart.Total(), 0);
  EXPECT_EQ(chart.Count(129), 0);
  EXPECT_EQ(chart.ProportionText(), "66.66667%");
  chart.SetZoom(4);  // counts, total and the box cleared
  EXPECT_EQ(chart.Inside() + chart.Outside(), 0);
  EXPECT_EQ(chart.ProportionText(), "");
}

TEST(BarChart, ReadOutUnderThePointer) {
  BarChart chart;
  chart.Open(0, 1, nullptr, false);
  chart.Add(0);
  chart.Add(1);
  chart.Add(-2);
  chart.Add(1000);
  EXPECT_EQ(BarChart::BinAt(4), 0);
  EXPECT_EQ(BarChart::BinAt(3 * 128 + 5), 128);
  EXPECT_EQ(BarChart::BinAt(3 * 255 + 5), 255);
  EXPECT_EQ(BarChart::BinAt(3 * 256 + 4), -1);
  EXPECT_EQ(BarChart::BinAt(2), -1);
  EXPECT_EQ(chart.ReadOut(3 * 128 + 4), "[ 0 ; 2 ) : 2   50.00%");
  EXPECT_EQ(chart.ReadOut(3 * 127 + 4), "[ -2 ; 0 ) : 1   25.00%");
  EXPECT_EQ(chart.ReadOut(0), "");
  chart.ResetCounters();
  EXPECT_EQ(chart.ReadOut(3 * 128 + 4), "[ 0 ; 2 ) : 0   0.00%");
}

TEST(BarChart, BarHeights) {
  BarChart chart;
  chart.Open(0, 0, nullptr, false);
  for (int i = 0; i < 4; ++i) chart.Add(0);  // bin 128: 4
  chart.Add(-128);                           // bin 0: 1
  chart.Add(-127);
  chart.Add(-127);  // bin 1: 2
  std::array<int, BarChart::kBins> tops{};
  chart.BarTops(108, tops);  // H - 8 = 100 pixels for the largest bin
  EXPECT_EQ(tops[128], 4);
  EXPECT_EQ(tops[0], 108 - 25 - 4);
  EXPECT_EQ(tops[1], 108 - 50 - 4);
  EXPECT_EQ(tops[2], 104);
  EXPECT_EQ(chart.Maximum(), 4);

  // By hand: zoom 2 doubles the heights, and a bar above the maximum reaches the top.
  chart.SetAutoHeight(false);
  chart.SetZoom(2);  // unbuffered: the bins stay
  chart.BarTops(108, tops);
  EXPECT_EQ(tops[128], 0);
  EXPECT_EQ(tops[1], 4);
  EXPECT_EQ(tops[0], 108 - 50 - 4);
}

TEST(BarChart, CentreAndStepGoBackIntoTheRow) {
  test::TempDir dir;
  HexParserSettingsStore store(dir.Path(), 0xC0C0C0);
  (void)store.Load();
  HexParamSettings& before = const_cast<HexParamSettings&>(store.List(3).params[5]);
  before.multigraph[3] = static_cast<int32_t>(0xAB12'3456u);
  before.barCentre = 11;

  store.StoreBarChart(3, 5, -70'000, 25);
  const HexParamSettings& p = store.List(3).params[5];
  EXPECT_EQ(p.barCentre, -70'000);
  EXPECT_EQ(static_cast<uint32_t>(p.multigraph[3]), 0x0019'3456u);  // 0..15 kept, 24..31 cleared
  EXPECT_EQ(StoredBarStepIndex(p), 25);

  // A centre shifted beyond 32 bits is not written; the step still is.
  store.StoreBarChart(3, 5, int64_t{INT32_MAX} + 1, 2);
  EXPECT_EQ(p.barCentre, -70'000);
  EXPECT_EQ(StoredBarStepIndex(p), 2);
  store.StoreBarChart(3, 5, INT32_MIN, 2);
  EXPECT_EQ(p.barCentre, INT32_MIN);

  // The math result keeps both per list, not saved.
  BarChartMathSettings math;
  math.Store(7, int64_t{1} << 40, 9);
  EXPECT_EQ(math.Centre(7), int64_t{1} << 40);
  EXPECT_EQ(math.StepIndex(7), 9);
  EXPECT_EQ(math.Centre(8), 0);
}

}  // namespace
}  // namespace lorvex
