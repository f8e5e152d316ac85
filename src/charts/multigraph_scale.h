#pragma once
// The multigraph's horizontal scale and the sizes of its pages: the track
// bar position (-7..7) gives N columns per point (p >= 0) or M points per
// column (p < 0); a page of the plot buffers is sized from the plot width.

#include <string>

namespace lorvex {

inline constexpr int kMultiGraphScaleMin = -7;
inline constexpr int kMultiGraphScaleMax = 7;

struct MultiGraphScale {
  int columnsPerPoint = 1;  // N, 1 when there are several points per column
  int pointsPerColumn = 1;  // M, 1 when a point takes one column or more
};

// Position p, clamped into -7..7.
MultiGraphScale MultiGraphScaleAt(int p);
// "N : 1" or "1 : M".
std::string MultiGraphScaleCaption(const MultiGraphScale& scale);

// A ">>" or "<<" page: r + b + 1 points; ">>" moves the view forward by r
// entries, "<<" back by r.
struct MultiGraphPageSpan {
  int r = 0;
  int b = 0;
  int Points() const { return r + b + 1; }
};
MultiGraphPageSpan MultiGraphPageSpanOf(int width, const MultiGraphScale& scale);
// The points of the "0" page: trunc(W / N) + 1, or trunc(W x M - 5) + 1.
int MultiGraphStartPagePoints(int width, const MultiGraphScale& scale);

}  // namespace lorvex
