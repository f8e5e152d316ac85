#pragma once
// The graph's scales: the horizontal scale of the track bar (points per
// column or columns per point), the vertical units per pixel, the row of a
// value, the value lines with their caption and the colour-zone bands.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lorvex {

inline constexpr int kGraphScaleMin = -2;
inline constexpr int kGraphScaleMax = 14;
inline constexpr int kGraphScaleDefault = 6;  // "1:1"
inline constexpr int64_t kGraphBoundLimit = 2147483647;

struct GraphScaleStep {
  std::string_view caption;  // "1:4", "2:1", ...
  std::string_view hint;     // "4 dot per 1 pixel", "2 pixel by 1 dot", ...
  int pointsPerColumn = 1;   // > 1 below position 6
  int columnsPerPoint = 1;   // > 1 above position 6
};

// Position p (clamped into -2..14) of the scale track bar.
GraphScaleStep GraphScaleAt(int p);
// The number of points one view shows on `width` columns.
int GraphViewSize(int width, int p);

// Rounds to the nearest integer, halves to even.
int64_t RoundEven(double x);

// Units per pixel of the vertical range.
double UnitsPerPixel(int64_t upper, int64_t lower, int height);
// The row of value v: H - round((v - lower) / u).
int ValueRow(int64_t v, int64_t lower, double u, int height);

// The dotted value lines: their values (only those not below the lower
// bound, every second one left out when they would be 15 pixels or less
// apart) and the caption "VStep: ..  VZoom: ..".
struct GraphValueLines {
  int64_t step = 1;  // as shown (doubled when every second line is left out)
  std::vector<int64_t> values;
  std::string caption;
};
GraphValueLines ComputeValueLines(int64_t upper, int64_t lower, double u);

// One zone of the parameter, as the graph reads it.
struct GraphZone {
  bool upperUsed = false;
  bool lowerUsed = false;
  int32_t upper = 0;
  int32_t lower = 0;
};

// A band of rows [top, bottom] filled in a zone's colour (columns 1..W-1).
struct GraphZoneBand {
  int top = 0;
  int bottom = 0;
  uint32_t colour = 0;  // 0x00BBGGRR
  bool operator==(const GraphZoneBand&) const = default;
};
// The bands of the four zones in order (later ones paint over earlier ones).
std::vector<GraphZoneBand> ComputeZoneBands(const std::array<GraphZone, 4>& zones,
                                            const std::array<uint32_t, 4>& colours,
                                            int64_t upper, int64_t lower, double u, int height);

}  // namespace lorvex
