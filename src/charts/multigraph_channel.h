#pragma once
// One trace of the multigraph (a channel: one parameter of the HEX parser's
// current list) and the rules of its row of controls: the vertical range
// with its edits, "+" and "-", "For all", the shift and "Auto-pos. vert.",
// and the settings the channel takes from its parameter and gives back.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/time_stamp.h"
#include "parsers/hex_param_settings.h"

namespace lorvex {

inline constexpr int64_t kMultiGraphBoundLimit = 2147483647;
inline constexpr int kMultiGraphShiftLimit = 1000;  // the shift up-down's range

struct MultiGraphBounds {
  int64_t lower = -2'000'000'000;
  int64_t upper = 2'000'000'000;
  bool operator==(const MultiGraphBounds&) const = default;
};

// The last point drawn in a column (time 0: nothing drawn there).
struct MultiGraphColumn {
  TimeStamp time = 0.0;
  int64_t value = 0;
};

struct MultiGraphPoint {
  int x = 0;
  int y = 0;
  bool operator==(const MultiGraphPoint&) const = default;
};

struct MultiGraphChannel {
  static constexpr int kColumns = 1600;
  static constexpr int kEnvelopePoints = 2 * kColumns + 1;

  // Settings.
  bool checked = false;   // the row's check box
  bool enabled = false;   // the parameter is enabled
  bool bold = false;      // "Bold line": width 3
  uint32_t colour = 0;    // 0x00BBGGRR
  MultiGraphBounds bounds;
  double pixelsPerUnit = 0.0;  // H / (upper - lower); 0 for equal bounds
  int32_t shift = 0;           // pixels
  bool Shown() const { return checked && enabled; }
  int Width() const { return bold ? 3 : 1; }

  // Drawing state.
  int column = 0;  // column counter
  int points = 0;  // point counter (several points per column)
  int lastY = 0;
  TimeStamp previousTime = 0.0;
  TimeStamp lastTimeLine = 0.0;
  std::array<MultiGraphColumn, kColumns> columns{};

  // The decimated page: per column the pair (2x: lowest point on screen,
  // 2x + 1: highest), and which columns received points.
  std::array<MultiGraphPoint, kEnvelopePoints> envelope{};
  std::array<bool, kColumns> envelopeUsed{};
  int envelopeLast = -1;

  // The live value labels (live-value mode): the last value passed in.
  TimeStamp liveTime = 0.0;
  int64_t liveValue = 0;
  bool liveFresh = false;
};

// A colour with its high byte set is a system colour code (the window
// colour of a fresh row), not a colour of its own.
inline bool IsSystemColour(uint32_t colour) { return (colour & 0xFF000000u) != 0; }

// The channel as its parameter opens it: shown state, bold, bounds (equal
// bounds, 0 and 0 among them, give the full range), colour (0: the row
// colour; black for a row in the system window colour), shift; a disabled
// parameter's channel is never drawn.
void OpenChannel(MultiGraphChannel& channel, const HexParamSettings& parameter);
// What the channel leaves in its parameter when the window closes.
HexMultigraphChannel ClosingChannel(const MultiGraphChannel& channel);

// H / (upper - lower), 0 for equal bounds.
double MultiGraphPixelsPerUnit(const MultiGraphBounds& bounds, int height);
// y = H - trunc((v - lower) x pixels per unit) - shift. Inline: a page
// computes it for every point of every channel.
inline int MultiGraphRow(const MultiGraphChannel& channel, int64_t v, int height) {
  double d = (static_cast<double>(v) - static_cast<double>(channel.bounds.lower)) *
             channel.pixelsPerUnit;
  // Values far outside the range stay far outside the plot, within int.
  d = d < -1e8 ? -1e8 : (d > 1e8 ? 1e8 : d);
  // The cast truncates towards zero; a shift read from a damaged file cannot overflow.
  const int64_t y = int64_t{height} - static_cast<int64_t>(d) - int64_t{channel.shift};
  constexpr int64_t kFar = 1'000'000'000;
  return static_cast<int>(y < -kFar ? -kFar : (y > kFar ? kFar : y));
}

// The text of a bound edit: an optional "-" and digits, within
// -2147483647..2147483647.
std::optional<int64_t> ParseMultiGraphBound(std::string_view text);
// A bound edit's text taken when it is an integer that keeps lower < upper;
// false (the edit turns yellow, nothing changes) otherwise.
bool EditLowerBound(MultiGraphBounds& bounds, std::string_view text);
bool EditUpperBound(MultiGraphBounds& bounds, std::string_view text);
// Leaving a bound edit: reversed bounds are swapped.
MultiGraphBounds LeaveBoundEdit(MultiGraphBounds bounds);
// "+" narrows the range, "-" widens it.
MultiGraphBounds NarrowBounds(const MultiGraphBounds& bounds);
MultiGraphBounds WidenBounds(const MultiGraphBounds& bounds);

// "For all": each edit that is not an integer turns yellow; lower >= upper
// turns both yellow; otherwise every shown channel takes `bounds`.
struct MultiGraphForAll {
  bool lowerYellow = false;
  bool upperYellow = false;
  std::optional<MultiGraphBounds> bounds;
};
MultiGraphForAll ForAllBounds(std::string_view lowerText, std::string_view upperText);

// "Auto-pos. vert.": the shift and the "0" hint of the i-th of k shown
// channels (i = 1..k).
struct MultiGraphPosition {
  int32_t shift = 0;
  int32_t hint = 0;
};
std::vector<MultiGraphPosition> AutoPositions(int height, int shownCount);

}  // namespace lorvex
