/*
 * Turns the scale settings into the numbers the painter uses: the horizontal step of a track-bar
 * position, the vertical units per pixel u, a value's row, the value lines with their caption, and
 * the zone bands. UnitsPerPixel gives the u that ValueRow, ComputeValueLines and ComputeZoneBands
 * all take. Rows count down from the bottom as values grow. Apart from the constant step table
 * there is no shared state.
 */
#include "charts/graph_scale.h"

#include <algorithm>
#include <cmath>

namespace lorvex {

namespace {

// The index is the position minus kGraphScaleMin, so position 6 is index 8, "1:1"; the 17 entries
// match positions -2..14.
constexpr std::array<GraphScaleStep, 17> kSteps = {{
    {"1:256", "256 dot per 1 pixel", 256, 1},
    {"1:128", "128 dot per 1 pixel", 128, 1},
    {"1:64", "64 dot per 1 pixel", 64, 1},
    {"1:32", "32 dot per 1 pixel", 32, 1},
    {"1:16", "16 dot per 1 pixel", 16, 1},
    {"1:8", "8 dot per 1 pixel", 8, 1},
    {"1:4", "4 dot per 1 pixel", 4, 1},
    {"1:2", "2 dot per 1 pixel", 2, 1},
    {"1:1", "1 dot per 1 pixel", 1, 1},
    {"2:1", "2 pixel by 1 dot", 1, 2},
    {"4:1", "4 pixel by 1 dot", 1, 4},
    {"8:1", "8 pixel by 1 dot", 1, 8},
    {"16:1", "16 pixel by 1 dot", 1, 16},
    {"32:1", "32 pixel by 1 dot", 1, 32},
    {"64:1", "64 pixel by 1 dot", 1, 64},
    {"128:1", "128 pixel by 1 dot", 1, 128},
    {"256:1", "256 pixel by 1 dot", 1, 256},
}};

}  // namespace

GraphScaleStep GraphScaleAt(int p) {
  // Out-of-range positions take the nearest end, e.g. 20 reads as 14, "256:1".
  const int clamped = std::clamp(p, kGraphScaleMin, kGraphScaleMax);
  return kSteps[static_cast<std::size_t>(clamped - kGraphScaleMin)];
}

int GraphViewSize(int width, int p) {
  const GraphScaleStep s = GraphScaleAt(p);
  // Example: width 800 shows 3200 points at "1:4" and 200 at "4:1"; the division drops remainders,
  // so 801 columns also give 200.
  return s.pointsPerColumn > 1 ? width * s.pointsPerColumn : width / s.columnsPerPoint;
}

// Halves go to even only under the default rounding mode, e.g. 2.5 gives 2 and 3.5 gives 4.
int64_t RoundEven(double x) { return static_cast<int64_t>(std::nearbyint(x)); }

double UnitsPerPixel(int64_t upper, int64_t lower, int height) {
  // The height is raised to 1 so a zero or negative height cannot divide by zero; reversed bounds
  // give a negative u.
  return static_cast<double>(upper - lower) / static_cast<double>(std::max(height, 1));
}

int ValueRow(int64_t v, int64_t lower, double u, int height) {
  // u of 0 (equal bounds) puts every value on the bottom row.
  const double rows = u != 0.0 ? static_cast<double>(v - lower) / u : 0.0;
  // Far-off values are clamped so that the painter gets sane coordinates.
  const double clamped = std::clamp(rows, -1.0e6, 1.0e6);
  // Example: v 50, lower 0, u 0.5, height 200 gives 100 rows up, row 100.
  return height - static_cast<int>(RoundEven(clamped));
}

GraphValueLines ComputeValueLines(int64_t upper, int64_t lower, double u) {
  GraphValueLines lines;
  // f is about a twentieth of the range; the step is the largest 1-2-5 value below f, at most
  // 200,000,000, or 1 when f is 1 or less. Example: range 0..1000 gives f 50 and step 20, since 50
  // is not below 50.
  const int64_t f = RoundEven(static_cast<double>(upper - lower) / 20.0);
  int64_t step = 1;
  for (int64_t decade = 1; decade <= 100'000'000; decade *= 10) {
    for (const int64_t m : {1, 2, 5}) {
      const int64_t candidate = decade * m;
      if (candidate > 200'000'000) break;
      if (candidate < f) step = candidate;
    }
  }
  // Example: upper 995 with step 20 gives 980; a negative upper rounds towards zero, so -15 with
  // step 10 gives -10.
  const int64_t first = upper - upper % step;  // % keeps the sign of upper
  // Step 20 at u 5 is 4 pixels apart, so every second line is left out and the shown step is 40.
  bool everySecond = u != 0.0 && RoundEven(static_cast<double>(step) / u) <= 15;
  lines.step = everySecond ? step * 2 : step;
  // At most 50 candidate lines; candidates below `lower` are dropped without ending the loop.
  for (int i = 0; i < 50; ++i) {
    if (everySecond && i % 2 == 1) continue;
    const int64_t value = first - step * i;
    if (value >= lower) lines.values.push_back(value);
  }
  lines.caption = "VStep: " + std::to_string(lines.step);
  // Example: u 4 gives "VZoom: 1:4" and u 0.25 gives "VZoom: 4:1"; with u 0 or less no VZoom is
  // added.
  if (u > 1.0) {
    lines.caption += "  VZoom: 1:" + std::to_string(RoundEven(u));
  } else if (u == 1.0) {
    lines.caption += "  VZoom: 1:1";
  } else if (u > 0.0) {
    lines.caption += "  VZoom: " + std::to_string(RoundEven(1.0 / u)) + ":1";
  }
  return lines;
}

std::vector<GraphZoneBand> ComputeZoneBands(const std::array<GraphZone, 4>& zones,
                                            const std::array<uint32_t, 4>& colours,
                                            int64_t upper, int64_t lower, double u, int height) {
  std::vector<GraphZoneBand> bands;
  // Equal bounds give no bands.
  if (u == 0.0) return bands;
  for (std::size_t s = 0; s < zones.size(); ++s) {
    const GraphZone& z = zones[s];
    const int upperRow = static_cast<int>(RoundEven(static_cast<double>(upper - z.upper) / u));
    const int lowerRow =
        height - static_cast<int>(RoundEven(static_cast<double>(z.lower - lower) / u));
    const uint32_t c = colours[s];
    if (z.upperUsed && z.lowerUsed) {
      // A reversed zone (upper below lower) fills two bands, from row 1 down to its lower value
      // and from its upper value to the bottom, leaving the rows between its two values unfilled.
      if (z.upper >= z.lower) {
        bands.push_back({upperRow, lowerRow, c});
      } else {
        bands.push_back({1, lowerRow, c});
        bands.push_back({upperRow, height - 1, c});
      }
    } else if (z.upperUsed) {
      // Only an upper bound fills from its row down to the bottom; only a lower bound fills from
      // row 1 down to its row.
      bands.push_back({upperRow, height - 1, c});
    } else if (z.lowerUsed) {
      bands.push_back({1, lowerRow, c});
    }
  }
  return bands;
}

}  // namespace lorvex
