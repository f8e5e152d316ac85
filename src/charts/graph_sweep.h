#pragma once
// Where the graph's points go on the plot: the sweep from column 0 to the
// right edge, several columns per point or several points per column, the
// vertical time lines, and the record of each column's last point (the
// read-out and the go-to time read them).
//
// The sweep only decides; a Pen draws. A Pen has
//   void MoveTo(int x, int y);
//   void LineTo(int x, int y);
//   void TimeLine(int x);  // the vertical line of the time-line interval
// A long view is drawn column by column (DrawView): with several points per
// column only the column's extremes and its first and last point are drawn,
// which paints the same pixels as every single segment would.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "charts/graph_scale.h"
#include "core/time_stamp.h"
#include "parsers/plot_buffer.h"

namespace lorvex {

// The vertical time lines: "No", "Second", "Minute", "Hour".
enum class GraphTimeLines { kNone = 0, kSecond, kMinute, kHour };
int64_t GraphTimeLineInterval(GraphTimeLines lines);  // 0, 999, 59,999, 3,599,999 ms

class GraphSweep {
 public:
  static constexpr int kMaxColumns = 1601;

  struct Column {
    TimeStamp time = 0.0;
    int64_t value = 0;
  };

  // A new sweep over `width` columns at scale position p.
  void Reset(int width, int p);
  void SetScale(int p) { scale_ = GraphScaleAt(p); }
  void SetTimeLines(GraphTimeLines lines) { interval_ = GraphTimeLineInterval(lines); }
  void SetLastTimeLine(TimeStamp t) { lastTimeLine_ = t; }
  TimeStamp LastTimeLine() const { return lastTimeLine_; }

  int Width() const { return width_; }
  int ColumnCounter() const { return column_; }
  // The plot is full: the next live point starts a new sweep.
  bool Full() const { return column_ >= width_; }
  const Column& ColumnAt(int x) const { return columns_[static_cast<std::size_t>(x)]; }
  int64_t LastValue() const { return lastValue_; }
  int LastX() const { return lastX_; }
  int LastY() const { return lastY_; }

  // One point at row y (the caller turns the value into a row; an entry of
  // time 0 is drawn as value 0).
  template <typename Pen>
  void Draw(TimeStamp t, int64_t v, int y, Pen& pen);

  // A whole view of `count` points; rowOf(value) gives the row.
  template <typename Pen, typename RowOf>
  void DrawView(const PlotPoint* points, std::size_t count, RowOf rowOf, Pen& pen);

 private:
  template <typename Pen>
  void TimeLineIfDue(TimeStamp t, Pen& pen);
  void Record(TimeStamp t, int64_t v, int y);

  GraphScaleStep scale_ = GraphScaleAt(kGraphScaleDefault);
  int width_ = 0;
  int column_ = 0;
  int sub_ = 0;  // -(N-1) .. 0 with N points per column
  int lastX_ = 0;
  int lastY_ = 0;
  TimeStamp previousTime_ = 0.0;
  int64_t lastValue_ = 0;
  int64_t interval_ = 0;
  TimeStamp lastTimeLine_ = 0.0;
  std::vector<Column> columns_ = std::vector<Column>(kMaxColumns);
};

template <typename Pen>
void GraphSweep::TimeLineIfDue(TimeStamp t, Pen& pen) {
  if (interval_ == 0 || column_ <= 0) return;
  const auto elapsed = static_cast<int64_t>((t - lastTimeLine_) * 86'400'000.0);
  if (elapsed <= interval_) return;
  pen.TimeLine(column_);
  lastTimeLine_ = t;
  pen.MoveTo(lastX_, lastY_);
}

template <typename Pen>
void GraphSweep::Draw(TimeStamp t, int64_t v, int y, Pen& pen) {
  if (t == 0.0) v = 0;
  const int columnsMax = kMaxColumns - 1;
  if (scale_.pointsPerColumn == 1) {
    for (int i = 0; i < scale_.columnsPerPoint; ++i) {
      const int x = std::min(column_, columnsMax);
      if (column_ == 0) {
        pen.MoveTo(0, y);
      } else {
        TimeLineIfDue(t, pen);
        pen.LineTo(x, y);
      }
      Record(t, v, y);
      lastX_ = x;
      ++column_;
    }
  } else {
    const int n = scale_.pointsPerColumn;
    if (sub_ > 0) sub_ = -(n - 1);
    const int x = std::min(column_, columnsMax);
    if (column_ == 0) {
      pen.MoveTo(0, y);
    } else {
      TimeLineIfDue(t, pen);
      if (t == 0.0 || previousTime_ == 0.0) {
        pen.MoveTo(x, y);
      } else {
        pen.LineTo(x, y);
      }
    }
    Record(t, v, y);
    lastX_ = x;
    const bool advance = sub_ == -1 || n == 1;
    ++sub_;
    if (advance) ++column_;
  }
  previousTime_ = t;
  lastValue_ = v;
}

inline void GraphSweep::Record(TimeStamp t, int64_t v, int y) {
  const auto x = static_cast<std::size_t>(std::min(column_, kMaxColumns - 1));
  columns_[x] = Column{t, v};
  lastY_ = y;
}

// Column by column: a column's points are reduced to the line into its
// first point, the vertical span of all its connected points and the pen
// left at its last point. Only a column without time lines and gaps is
// reduced; any other column is drawn point by point.
template <typename Pen, typename RowOf>
void GraphSweep::DrawView(const PlotPoint* points, std::size_t count, RowOf rowOf, Pen& pen) {
  const int n = scale_.pointsPerColumn;
  std::size_t i = 0;
  while (i < count) {
    // The points that go into the current column: N after a column
    // boundary, N - 1 in the first column of a sweep or after the column's
    // first point.
    std::size_t inColumn = 1;
    if (n > 1) {
      inColumn = static_cast<std::size_t>(sub_ == 0 ? n : (sub_ > 0 ? n - 1 : -sub_));
    }
    bool plain = n > 1 && inColumn >= 2 && count - i >= inColumn && column_ > 0 &&
                 interval_ == 0 && previousTime_ != 0.0;
    for (std::size_t k = i; plain && k < i + inColumn; ++k) plain = points[k].time != 0.0;
    if (!plain) {
      const std::size_t end = std::min(count, n > 1 ? i + inColumn : i + 1);
      for (; i < end; ++i) {
        const PlotPoint& p = points[i];
        const int64_t v = p.time == 0.0 ? 0 : p.value;
        Draw(p.time, v, rowOf(v), pen);
      }
      continue;
    }
    const int x = std::min(column_, kMaxColumns - 1);
    const int firstY = rowOf(points[i].value);
    int top = firstY;
    int bottom = firstY;
    for (std::size_t k = i + 1; k < i + inColumn; ++k) {
      const int y = rowOf(points[k].value);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
    const PlotPoint& last = points[i + inColumn - 1];
    const int lastY = rowOf(last.value);
    pen.LineTo(x, firstY);
    if (top != bottom) {
      pen.MoveTo(x, top);
      pen.LineTo(x, bottom);
    }
    pen.MoveTo(x, lastY);
    Record(last.time, last.value, lastY);
    lastX_ = x;
    sub_ = 0;
    ++column_;
    previousTime_ = last.time;
    lastValue_ = last.value;
    i += inColumn;
  }
}

}  // namespace lorvex

namespace lorvex {

// The view start of the go-to time: from index 0, one step (1/16 of the view)
// at a time while the entry just after the view is not later than `goTo`
// (at most one lap of the ring), plus one step when `extraStep`.
inline uint32_t GoToViewStart(const PlotBuffer& buffer, TimeStamp goTo, int viewSize,
                              bool extraStep) {
  const auto size = static_cast<uint32_t>(std::max(viewSize, 1));
  const uint32_t step = std::max<uint32_t>(size / 16, 1);
  uint32_t start = 0;
  for (std::size_t n = 0; n < PlotBuffer::kPoints; ++n) {
    if (goTo < buffer[(start + size) & PlotBuffer::kIndexMask].time) break;
    start = (start + step) & PlotBuffer::kIndexMask;
  }
  if (extraStep) start = (start + step) & PlotBuffer::kIndexMask;
  return start;
}

}  // namespace lorvex
