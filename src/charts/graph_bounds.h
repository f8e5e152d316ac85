#pragma once
// The graph's vertical range: the upper and lower bound and the rules of the
// bound edits, zoom, shift, "1/2", autoscale and the bounds a closing leaves.

#include <cstdint>
#include <optional>
#include <string_view>

namespace lorvex {

struct GraphRange {
  int64_t upper = 1000;
  int64_t lower = 0;
  bool operator==(const GraphRange&) const = default;
};

// The text of a bound edit as a new upper (or lower) bound: nothing for an
// empty text, "-", a text that is not an integer or a bound not above the
// lower (not below the upper) bound; the edit then turns yellow.
std::optional<GraphRange> ApplyUpperText(const GraphRange& range, std::string_view text);
std::optional<GraphRange> ApplyLowerText(const GraphRange& range, std::string_view text);

// Both bounds clamped into -2147483647..2147483647; a range of zero widened
// to +-1 around the value.
GraphRange ClampRange(GraphRange range);
GraphRange WidenEmptyRange(GraphRange range);

// Zoom "+" (narrow) and "-" (widen); nothing when the result is not a range.
std::optional<GraphRange> Zoom(const GraphRange& range, bool narrow);
// Shift: up lowers both bounds (the curve moves up), down raises them.
GraphRange Shift(const GraphRange& range, bool up);
// "1/2": the range centred on value f.
GraphRange CentreOn(const GraphRange& range, int64_t f);
// Autoscale from the opener's plot maximum and minimum. Switching to the
// oscilloscope sets them to -2147483647 and 2147483647 (nothing recorded):
// until a value has come (maximum below minimum) the range stays as it is,
// where the sum of the two would make a range of +-1.6e9 upside down.
GraphRange AutoscaleRange(const GraphRange& range, int64_t plotMaximum, int64_t plotMinimum);
// Autoscale while drawing: a value on or beyond a bound moves that bound.
GraphRange FollowValue(const GraphRange& range, int64_t v);
// Closing writes "1000" into the upper and then "0" into the lower edit.
GraphRange RangeAfterClose(const GraphRange& range);

}  // namespace lorvex
