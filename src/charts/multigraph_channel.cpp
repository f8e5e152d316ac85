/*
 * Carries a multigraph channel's settings between its HEX parameter and the window, and applies
 * the rules of the bound edits and buttons. OpenChannel reads the stored channel and
 * ClosingChannel writes it back, with its bounds clamped into int32 range. The bound helpers parse
 * text and return new bounds; only the two Edit functions change bounds in place, and only when
 * they succeed. AutoPositions spreads the shown channels evenly.
 */
#include "charts/multigraph_channel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace lorvex {

namespace {

// The limit equals the int32 maximum, so the int32 casts in ClosingChannel cannot overflow.
int64_t ClampBound(int64_t v) {
  return std::clamp(v, -kMultiGraphBoundLimit, kMultiGraphBoundLimit);
}

}  // namespace

void OpenChannel(MultiGraphChannel& channel, const HexParamSettings& parameter) {
  const HexMultigraphChannel stored = MultigraphChannelOf(parameter);
  channel.enabled = parameter.enabled;
  channel.checked = stored.shown;
  channel.bold = stored.bold;
  // Equal stored bounds, such as a fresh 0 and 0, open as the full ±2147483647 range.
  if (stored.lower == stored.upper) {
    channel.bounds = {-kMultiGraphBoundLimit, kMultiGraphBoundLimit};
  } else {
    channel.bounds = {stored.lower, stored.upper};
  }
  const uint32_t row = IsSystemColour(parameter.rowColour) ? 0u : parameter.rowColour;
  // Example: stored 0x01FF0000 opens as 0xFF0000 because the high byte is dropped; stored 0 takes
  // the row colour, or 0 for a system-colour row.
  channel.colour = stored.colour == 0 ? row : stored.colour & 0xFFFFFFu;
  channel.shift = stored.shift;
}

HexMultigraphChannel ClosingChannel(const MultiGraphChannel& channel) {
  HexMultigraphChannel c;
  c.shown = channel.checked;
  c.bold = channel.bold;
  c.lower = static_cast<int32_t>(ClampBound(channel.bounds.lower));
  c.upper = static_cast<int32_t>(ClampBound(channel.bounds.upper));
  c.colour = channel.colour;
  c.shift = channel.shift;
  return c;
}

double MultiGraphPixelsPerUnit(const MultiGraphBounds& bounds, int height) {
  // Equal bounds give 0, so MultiGraphRow puts every value at height minus shift; height 400 over
  // -100..100 gives 2 pixels per unit.
  if (bounds.upper == bounds.lower) return 0.0;
  return static_cast<double>(height) /
         (static_cast<double>(bounds.upper) - static_cast<double>(bounds.lower));
}

std::optional<int64_t> ParseMultiGraphBound(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int64_t v = 0;
  const char* end = text.data() + text.size();
  // from_chars takes a leading "-" but not "+" or spaces; an int64 overflow sets ec.
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // Trailing text such as "12a" leaves ptr short of end and is refused.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  // -2147483648 is refused too; the accepted range is symmetric.
  if (v < -kMultiGraphBoundLimit || v > kMultiGraphBoundLimit) return std::nullopt;
  return v;
}

bool EditLowerBound(MultiGraphBounds& bounds, std::string_view text) {
  const std::optional<int64_t> v = ParseMultiGraphBound(text);
  // Equal values are refused as well, so lower stays strictly below upper.
  if (!v || *v >= bounds.upper) return false;
  bounds.lower = *v;
  return true;
}

bool EditUpperBound(MultiGraphBounds& bounds, std::string_view text) {
  const std::optional<int64_t> v = ParseMultiGraphBound(text);
  if (!v || *v <= bounds.lower) return false;
  bounds.upper = *v;
  return true;
}

MultiGraphBounds LeaveBoundEdit(MultiGraphBounds bounds) {
  if (bounds.upper < bounds.lower) std::swap(bounds.upper, bounds.lower);
  return bounds;
}

namespace {

// The cases "+" and "-" share: reversed or equal bounds.
std::optional<MultiGraphBounds> Unordered(const MultiGraphBounds& b) {
  // Example: {5, 3} gives {5, 5}; {5, 5} gives {4, 6}.
  if (b.upper < b.lower) return MultiGraphBounds{b.lower, b.lower};
  if (b.upper == b.lower) return MultiGraphBounds{b.lower - 1, b.lower + 1};
  return std::nullopt;
}

}  // namespace

MultiGraphBounds NarrowBounds(const MultiGraphBounds& b) {
  MultiGraphBounds n;
  // A reversed range collapses to equal bounds, fails the final check and comes back unchanged;
  // equal bounds come back widened by one on each side.
  if (const auto u = Unordered(b)) {
    n = *u;
    if (n.lower != n.upper) return n;
  } else {
    // Each side moves in by a fiftieth plus 1: 0..1000 gives g 20 and 21..979; 0..2 would give
    // 1..1, so it stays 0..2.
    const int64_t g = (b.upper - b.lower) / 50;
    n = {ClampBound(b.lower + g + 1), ClampBound(b.upper - g - 1)};
  }
  // Never equal (or crossed) bounds: a range too small to narrow stays as it was.
  return n.lower < n.upper ? n : b;
}

MultiGraphBounds WidenBounds(const MultiGraphBounds& b) {
  if (const auto u = Unordered(b)) return *u;
  const int64_t g = (b.upper - b.lower) / 50;
  // Example: 0..1000 widens to -21..1021; each side stops at ±2147483647.
  return {ClampBound(b.lower - g - 1), ClampBound(b.upper + g + 1)};
}

MultiGraphForAll ForAllBounds(std::string_view lowerText, std::string_view upperText) {
  MultiGraphForAll r;
  const std::optional<int64_t> lower = ParseMultiGraphBound(lowerText);
  const std::optional<int64_t> upper = ParseMultiGraphBound(upperText);
  // Each unparsable edit is flagged on its own; `bounds` stays empty whenever any flag is set.
  r.lowerYellow = !lower;
  r.upperYellow = !upper;
  if (!lower || !upper) return r;
  if (*lower >= *upper) {
    r.lowerYellow = r.upperYellow = true;
    return r;
  }
  r.bounds = MultiGraphBounds{*lower, *upper};
  return r;
}

std::vector<MultiGraphPosition> AutoPositions(int height, int shownCount) {
  std::vector<MultiGraphPosition> out;
  if (shownCount <= 0) return out;
  // Example: height 400 with 3 shown channels gives s 100, shifts 300, 200, 100 and hints 100,
  // 200, 300.
  const int s = height / (shownCount + 1);
  for (int i = 1; i <= shownCount; ++i) out.push_back({height - i * s, i * s});
  return out;
}

}  // namespace lorvex
