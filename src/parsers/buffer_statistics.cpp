/*
 * Computes Min, Max, Average or Max - Min over the plot-buffer entries whose time is above 0 and
 * strictly inside the window, and shows the result per enabled parameter. ComputeStatistic scans
 * the buffer once, tracking the extremes and a sum that moves to long double if it would overflow
 * int64. ShowStatistic writes each result, or "---", into its row and then turns the live display
 * off.
 */
#include "parsers/buffer_statistics.h"

#include <algorithm>
#include <limits>
#include <string>

namespace lorvex {

std::string_view StatisticName(BufferStatistic statistic) {
  switch (statistic) {
    case BufferStatistic::kMin:
      return "Min";
    case BufferStatistic::kMax:
      return "Max";
    case BufferStatistic::kAverage:
      return "Average";
    case BufferStatistic::kMaxMin:
      return "Max - Min";
  }
  // A value outside the four cases gives an empty name.
  return {};
}

std::optional<int64_t> ComputeStatistic(const PlotBuffer& buffer, const BufferTimeWindow& window,
                                        BufferStatistic statistic) {
  int64_t lo = std::numeric_limits<int64_t>::max();
  int64_t hi = std::numeric_limits<int64_t>::min();
  // The sum in 64 bits while it fits, in long double beyond.
  int64_t sum = 0;
  long double wideSum = 0;
  bool wide = false;
  int64_t count = 0;
  for (std::size_t i = 0; i < buffer.Extent(); ++i) {
    const PlotPoint& p = buffer[i];
    // Times not above 0 are skipped even when the window would contain them.
    if (p.time <= 0.0 || !window.Contains(p.time)) continue;
    lo = std::min(lo, p.value);
    hi = std::max(hi, p.value);
    int64_t next = 0;
    if (wide) {
      wideSum += static_cast<long double>(p.value);
    } else if (__builtin_add_overflow(sum, p.value, &next)) {
      wide = true;
      wideSum = static_cast<long double>(sum) + static_cast<long double>(p.value);
    } else {
      sum = next;
    }
    ++count;
  }
  if (count == 0) return std::nullopt;
  switch (statistic) {
    case BufferStatistic::kMin:
      return lo;
    case BufferStatistic::kMax:
      return hi;
    case BufferStatistic::kAverage:
      // The long double quotient is converted to int64, which also truncates towards zero.
      if (wide) return static_cast<int64_t>(wideSum / static_cast<long double>(count));
      return sum / count;  // integer division truncates towards zero
    case BufferStatistic::kMaxMin: {
      int64_t range = 0;
      // For example, hi = INT64_MAX and lo = -1 overflow, and the result saturates to INT64_MAX.
      if (__builtin_sub_overflow(hi, lo, &range)) return std::numeric_limits<int64_t>::max();
      return range;
    }
  }
  return std::nullopt;
}

void ShowStatistic(HexParser& engine, const HexListSettings& list, const BufferTimeWindow& window,
                   BufferStatistic statistic) {
  for (int j = 0; j < HexParser::kParamCount; ++j) {
    if (!list.params[static_cast<std::size_t>(j)].enabled) continue;
    const std::optional<int64_t> v = ComputeStatistic(engine.Buffer(j), window, statistic);
    if (v) {
      engine.ShowRowResult(j, StatisticName(statistic), std::to_string(*v));
    } else {
      engine.ShowRowResult(j, "---", "---");
    }
  }
  // Called once, after all rows are filled.
  engine.SetLiveDisplay(false);
}

}  // namespace lorvex
