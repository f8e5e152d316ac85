/*
 * Maps each time-line choice to its interval and resets a GraphSweep for a new sweep.
 */
#include "charts/graph_sweep.h"

namespace lorvex {

int64_t GraphTimeLineInterval(GraphTimeLines lines) {
  switch (lines) {
    case GraphTimeLines::kSecond: return 999;
    case GraphTimeLines::kMinute: return 59'999;
    case GraphTimeLines::kHour: return 3'599'999;
    case GraphTimeLines::kNone: break;
  }
  return 0;
}

void GraphSweep::Reset(int width, int p) {
  scale_ = GraphScaleAt(p);
  width_ = std::clamp(width, 1, kMaxColumns - 1);
  column_ = 0;
  // Starting at -(N-1) makes the first column take N-1 points, e.g. 3 with 4 per column.
  sub_ = -(scale_.pointsPerColumn - 1);
  lastX_ = 0;
  lastY_ = 0;
  std::fill(columns_.begin(), columns_.end(), Column{});
}

}  // namespace lorvex
