/*
 * Pure functions that turn the graph's bound pair into the pair after one control acts. The edit
 * and zoom rules refuse a result whose lower bound is not below the upper one. Zoom and shift
 * leave a bound unmoved rather than push it past plus or minus kGraphBoundLimit.
 */
#include "charts/graph_bounds.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "charts/graph_scale.h"

namespace lorvex {

namespace {

std::optional<int64_t> ParseBound(std::string_view text) {
  // At most 11 characters, room for a sign and ten digits; from_chars refuses a leading '+'.
  if (text.empty() || text == "-" || text.size() > 11) return std::nullopt;
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool InLimits(int64_t v) { return v >= -kGraphBoundLimit && v <= kGraphBoundLimit; }

}  // namespace

std::optional<GraphRange> ApplyUpperText(const GraphRange& range, std::string_view text) {
  const std::optional<int64_t> v = ParseBound(text);
  if (!v || *v <= range.lower) return std::nullopt;
  return GraphRange{*v, range.lower};
}

std::optional<GraphRange> ApplyLowerText(const GraphRange& range, std::string_view text) {
  const std::optional<int64_t> v = ParseBound(text);
  if (!v || *v >= range.upper) return std::nullopt;
  return GraphRange{range.upper, *v};
}

GraphRange ClampRange(GraphRange range) {
  range.upper = std::clamp(range.upper, -kGraphBoundLimit, kGraphBoundLimit);
  range.lower = std::clamp(range.lower, -kGraphBoundLimit, kGraphBoundLimit);
  return range;
}

GraphRange WidenEmptyRange(GraphRange range) {
  if (range.upper == range.lower) {
    ++range.upper;
    --range.lower;
  }
  return range;
}

std::optional<GraphRange> Zoom(const GraphRange& range, bool narrow) {
  // The step is a twentieth of the width plus one, so even a narrow range moves; each bound moves
  // only if it stays within the limits.
  const int64_t g = RoundEven(static_cast<double>(range.upper - range.lower) / 20.0) + 1;
  GraphRange r = range;
  const int64_t upper = narrow ? r.upper - g : r.upper + g;
  const int64_t lower = narrow ? r.lower + g : r.lower - g;
  if (InLimits(upper)) r.upper = upper;
  if (InLimits(lower)) r.lower = lower;
  if (r.lower >= r.upper) return std::nullopt;
  return r;
}

GraphRange Shift(const GraphRange& range, bool up) {
  const int64_t e = RoundEven(static_cast<double>(range.upper - range.lower) / 20.0) + 1;
  const int64_t d = up ? -e : e;
  GraphRange r = range;
  // The upper bound moves first, and the lower bound's check uses the moved upper one, so each
  // bound moves only if the pair stays ordered.
  if (InLimits(r.upper + d) && r.lower < r.upper + d) r.upper += d;
  if (InLimits(r.lower + d) && r.lower + d < r.upper) r.lower += d;
  return r;
}

GraphRange CentreOn(const GraphRange& range, int64_t f) {
  const int64_t h = RoundEven(static_cast<double>(range.upper - range.lower) / 2.0);
  return GraphRange{std::min(f + h, kGraphBoundLimit), std::max(f - h, -kGraphBoundLimit)};
}

GraphRange AutoscaleRange(const GraphRange& range, int64_t plotMaximum, int64_t plotMinimum) {
  if (plotMaximum < plotMinimum) return range;
  // Adds a margin of one eighth of the value span on each side; a plotted maximum equal to the
  // minimum leaves a margin of 0.
  const int64_t g = std::llabs(plotMaximum - plotMinimum + 1) / 8;
  return GraphRange{plotMaximum + g, plotMinimum - g};
}

GraphRange FollowValue(const GraphRange& range, int64_t v) {
  const int64_t g = std::llabs(range.upper - range.lower) / 16;
  GraphRange r = range;
  // Example: range 1000..0 gives a margin of 62, and a value of 1200 makes the upper bound 1267.
  if (v >= r.upper) r.upper = v + g + 5;
  if (v <= r.lower) r.lower = v - g - 5;
  return r;
}

GraphRange RangeAfterClose(const GraphRange& range) {
  GraphRange r = range;
  // Each edit is applied only if it keeps the order: from 3000..2000, "1000" is refused as not
  // above 2000, and then "0" gives 3000..0.
  if (const auto upper = ApplyUpperText(r, "1000")) r = *upper;
  if (const auto lower = ApplyLowerText(r, "0")) r = *lower;
  return r;
}

}  // namespace lorvex
