/*
 * Turns a track bar position into a horizontal scale, captions it, and sizes the pages a paused
 * plot loads from the plot width. Positions 0..7 give 1..128 columns per point and -1..-7 give
 * 2..128 points per column, with the other factor left at 1.
 */
#include "charts/multigraph_scale.h"

#include <algorithm>
#include <cmath>

namespace lorvex {

MultiGraphScale MultiGraphScaleAt(int p) {
  p = std::clamp(p, kMultiGraphScaleMin, kMultiGraphScaleMax);
  MultiGraphScale s;
  if (p >= 0) {
    // p = 3 gives 8 columns per point; p = -2 gives 4 points per column.
    s.columnsPerPoint = 1 << p;
  } else {
    s.pointsPerColumn = 1 << -p;
  }
  return s;
}

std::string MultiGraphScaleCaption(const MultiGraphScale& scale) {
  if (scale.pointsPerColumn > 1) return "1 : " + std::to_string(scale.pointsPerColumn);
  return std::to_string(scale.columnsPerPoint) + " : 1";
}

MultiGraphPageSpan MultiGraphPageSpanOf(int width, const MultiGraphScale& scale) {
  const double w = width;
  MultiGraphPageSpan span;
  if (scale.pointsPerColumn > 1) {
    const double m = scale.pointsPerColumn;
    // Width 800 and M 4 give r = trunc(3200 / 5 - 5) = 635 and b = 3200 - 635 = 2565, so a page is
    // 3201 points; with N 2 instead, r = 80 and b = 320.
    span.r = static_cast<int>(std::trunc(w * m / 5.0 - 5.0));
    span.b = static_cast<int>(std::trunc(w * m - span.r));
  } else {
    const double n = scale.columnsPerPoint;
    span.r = static_cast<int>(std::trunc(w / 5.0 / n));
    span.b = static_cast<int>(std::trunc(w / n - span.r));
  }
  // A tiny width can make r negative (width 0 with M 2 gives -5), so both are held at zero.
  span.r = std::max(span.r, 0);
  span.b = std::max(span.b, 0);
  return span;
}

int MultiGraphStartPagePoints(int width, const MultiGraphScale& scale) {
  if (scale.pointsPerColumn > 1)
    return std::max(0, static_cast<int>(std::trunc(width * scale.pointsPerColumn - 5.0))) + 1;
  // Integer division: width 800 with N 3 gives 266 + 1 = 267 points.
  return width / scale.columnsPerPoint + 1;
}

}  // namespace lorvex
