#pragma once
// The multigraph's 16 traces on one plot: each new value of a channel is
// drawn as the channel's next segment of a sweep from left to right, with N
// columns per point or M points per column; a channel whose sweep passed the
// right edge asks for a redraw, which restarts all traces together. While a
// page of the plot buffers loads with decimation on, the points are not
// drawn one by one but kept as an envelope per column (the lowest and the
// highest point of each column), drawn afterwards as one polyline per
// channel: every extreme of the page stays visible.
//
// The sweep only decides; a Pen draws. A Pen has
//   void Use(uint32_t colour, int width);   // 0x00BBGGRR
//   void MoveTo(int x, int y);
//   void LineTo(int x, int y);
//   void TimeLine(int x, int top, int bottom, uint32_t colour);  // width 1
//   void Polyline(const MultiGraphPoint* points, int count);
// Filling the bitmap with the background is the window's; Clear() resets
// what the sweep keeps of the plot.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "charts/multigraph_channel.h"
#include "charts/multigraph_scale.h"
#include "parsers/plot_buffer.h"
#include "core/time_stamp.h"

namespace lorvex {

// The vertical time lines: "NO", "Sec", "Min", "Hour".
enum class MultiGraphTimeLines { kNone = 0, kSecond, kMinute, kHour };
int64_t MultiGraphTimeLineInterval(MultiGraphTimeLines lines);  // 0, 999, 59,999, 3,599,999 ms
uint32_t MultiGraphTimeLineColour(MultiGraphTimeLines lines);   // 0x00BBGGRR

class MultiGraph {
 public:
  static constexpr int kChannels = 16;

  MultiGraph();

  // The plot area; the column records cover at most 1,600 columns.
  void SetSize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

  MultiGraphChannel& Channel(int c) { return (*channels_)[static_cast<std::size_t>(c)]; }
  const MultiGraphChannel& Channel(int c) const {
    return (*channels_)[static_cast<std::size_t>(c)];
  }

  void SetScale(const MultiGraphScale& scale) { scale_ = scale; }
  const MultiGraphScale& Scale() const { return scale_; }
  void SetTimeLines(MultiGraphTimeLines lines);
  MultiGraphTimeLines TimeLines() const { return timeLines_; }
  // "||": live values are no longer drawn (their labels still follow).
  void SetPaused(bool paused) { paused_ = paused; }
  bool Paused() const { return paused_; }
  void SetDecimation(bool on) { decimation_ = on; }
  bool Decimation() const { return decimation_; }
  // The labels show live values (false: the pointer's column).
  void SetLiveLabels(bool on) { liveLabels_ = on; }
  bool LiveLabels() const { return liveLabels_; }

  // Clearing: every channel's column records zeroed, its last y at the
  // bottom, its pixels per unit recomputed; with `resetCounters` the column
  // and point counters restart too (every clear the window does resets).
  void Clear(bool resetCounters = true);
  // A channel's bounds changed: its pixels per unit again.
  void RecomputeScale(int c);

  // A live value of channel c; true when the channel's sweep is full (the
  // caller then redraws: clears and restarts every trace).
  template <typename Pen>
  bool AddPoint(int c, TimeStamp t, int64_t v, Pen& pen);

  // --- Page loads (while paused) ---
  // Starts a page: clear with counters reset is the caller's; the envelopes
  // are emptied when decimation is on.
  void BeginPage();
  template <typename Pen>
  void PagePoint(int c, TimeStamp t, int64_t v, Pen& pen) {
    (void)Draw(c, t, v, pen);
  }
  // The entries points[0..n) of channel c in a row, as n PagePoint calls would
  // take them. Decimated at several points per column without time lines,
  // a column's run is reduced to its lowest and highest value (the row rule
  // is monotonic, so their rows are the envelope's) and its last point.
  template <typename Pen>
  void PageRun(int c, const PlotPoint* points, std::size_t n, Pen& pen);
  // Ends a page: with decimation, each shown channel's envelope as one polyline.
  template <typename Pen>
  void EndPage(Pen& pen);
  bool Loading() const { return loading_; }

 private:
  template <typename Pen>
  bool Draw(int c, TimeStamp t, int64_t v, Pen& pen);
  void Envelope(MultiGraphChannel& ch, int x, int y) const;
  // The pairs that received nothing take the middle of the last one that did.
  int FinishEnvelope(MultiGraphChannel& ch) const;

  std::unique_ptr<std::array<MultiGraphChannel, kChannels>> channels_;
  MultiGraphScale scale_;
  MultiGraphTimeLines timeLines_ = MultiGraphTimeLines::kNone;
  int64_t interval_ = 0;
  uint32_t timeLineColour_ = 0;
  int width_ = 800;
  int height_ = 400;
  bool paused_ = false;
  bool loading_ = false;
  bool decimation_ = true;
  bool liveLabels_ = false;
};

template <typename Pen>
bool MultiGraph::AddPoint(int c, TimeStamp t, int64_t v, Pen& pen) {
  if (c < 0 || c >= kChannels) return false;
  if (liveLabels_) {
    MultiGraphChannel& ch = Channel(c);
    ch.liveTime = t;
    ch.liveValue = t == 0.0 ? 0 : v;
    ch.liveFresh = true;
  }
  return Draw(c, t, v, pen);
}

template <typename Pen>
bool MultiGraph::Draw(int c, TimeStamp t, int64_t v, Pen& pen) {
  if (t == 0.0) v = 0;
  MultiGraphChannel& ch = Channel(c);
  if ((paused_ && !loading_) || !ch.Shown()) return false;
  const int y = MultiGraphRow(ch, v, height_);
  // An empty entry is a gap when drawn point by point; the envelope leaves
  // it out.
  const bool envelope = loading_ && decimation_;
  const bool record = envelope && t != 0.0;
  if (!envelope) pen.Use(ch.colour, ch.Width());
  const bool gap = t == 0.0 || ch.previousTime == 0.0;
  int x = ch.column;
  if (scale_.pointsPerColumn <= 1) {
    for (int i = 0; i < scale_.columnsPerPoint; ++i) {
      const int from = ch.column;
      ++ch.column;
      x = ch.column;
      if (envelope) {
        if (record) Envelope(ch, x, y);
      } else {
        pen.MoveTo(from, ch.lastY);
        if (x < 2 || gap) {
          pen.MoveTo(x, y);
        } else {
          pen.LineTo(x, y);
        }
      }
      ch.lastY = y;
      if (ch.column > width_) break;
    }
  } else {
    const int from = ch.column;
    x = ch.points / scale_.pointsPerColumn;
    ch.column = x;
    ++ch.points;
    if (envelope) {
      if (record) Envelope(ch, x, y);
    } else {
      pen.MoveTo(from, ch.lastY);
      if (x > 1 && !gap) {
        pen.LineTo(x, y);
      } else if (x != from || y != ch.lastY) {
        pen.MoveTo(x, y);
      }
    }
    ch.lastY = y;
  }
  ch.previousTime = t;
  if (interval_ != 0 &&
      static_cast<int64_t>(std::trunc((t - ch.lastTimeLine) * static_cast<double>(kMillisPerDay))) >
          interval_) {
    pen.TimeLine(x, 1, height_ - 1, timeLineColour_);
    if (!envelope) {
      pen.Use(ch.colour, ch.Width());
      pen.MoveTo(x, y);
    }
    ch.lastTimeLine = t;
  }
  if (x > 0 && x < MultiGraphChannel::kColumns)
    ch.columns[static_cast<std::size_t>(x)] = MultiGraphColumn{t, v};
  if (ch.column > width_) {
    if (scale_.pointsPerColumn > 1) ch.points = 0;
    return true;
  }
  return false;
}

template <typename Pen>
void MultiGraph::PageRun(int c, const PlotPoint* points, std::size_t n, Pen& pen) {
  if (c < 0 || c >= kChannels) return;
  MultiGraphChannel& ch = Channel(c);
  if (!loading_ || !decimation_ || interval_ != 0 || scale_.pointsPerColumn <= 1 || !ch.Shown()) {
    for (std::size_t i = 0; i < n; ++i) (void)Draw(c, points[i].time, points[i].value, pen);
    return;
  }
  const auto perColumn = static_cast<std::size_t>(scale_.pointsPerColumn);
  std::size_t i = 0;
  while (i < n) {
    const int x = ch.points / scale_.pointsPerColumn;
    // Past the right edge a single point ends the sweep.
    const std::size_t inColumn =
        x > width_ ? 1
                   : std::min(n - i, (static_cast<std::size_t>(x) + 1) * perColumn -
                                         static_cast<std::size_t>(ch.points));
    int64_t lowest = 0;
    int64_t highest = 0;
    bool any = false;
    for (std::size_t k = i; k < i + inColumn; ++k) {
      if (points[k].time == 0.0) continue;
      const int64_t v = points[k].value;
      if (!any || v < lowest) lowest = v;
      if (!any || v > highest) highest = v;
      any = true;
    }
    const PlotPoint& last = points[i + inColumn - 1];
    const int64_t lastValue = last.time == 0.0 ? 0 : last.value;
    ch.column = x;
    ch.points += static_cast<int>(inColumn);
    if (any) {
      Envelope(ch, x, MultiGraphRow(ch, highest, height_));
      Envelope(ch, x, MultiGraphRow(ch, lowest, height_));
    }
    ch.lastY = MultiGraphRow(ch, lastValue, height_);
    ch.previousTime = last.time;
    if (x > 0 && x < MultiGraphChannel::kColumns)
      ch.columns[static_cast<std::size_t>(x)] = MultiGraphColumn{last.time, lastValue};
    if (ch.column > width_) ch.points = 0;
    i += inColumn;
  }
}

template <typename Pen>
void MultiGraph::EndPage(Pen& pen) {
  if (loading_ && decimation_) {
    for (int c = 0; c < kChannels; ++c) {
      MultiGraphChannel& ch = Channel(c);
      if (!ch.Shown()) continue;
      const int first = FinishEnvelope(ch);
      if (first < 0) continue;
      pen.Use(ch.colour, ch.Width());
      pen.Polyline(ch.envelope.data() + 2 * first, 2 * (ch.envelopeLast - first + 1));
    }
  }
  loading_ = false;
}

}  // namespace lorvex
