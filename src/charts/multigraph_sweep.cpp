/*
 * Maps the time-line choices to their interval and colour, and keeps the sweep's per-channel
 * state: clearing, the vertical scale, and the decimation envelope. During a decimated page load,
 * Envelope records for each column the greatest and the smallest row. EndPage then has
 * FinishEnvelope fill the unused pairs and draws the pairs from the first used column to
 * envelopeLast as one polyline. BeginPage must come first, because it resets the pairs and their
 * flags.
 */
#include "charts/multigraph_sweep.h"

#include <algorithm>

namespace lorvex {

int64_t MultiGraphTimeLineInterval(MultiGraphTimeLines lines) {
  switch (lines) {
    // Draw compares whole elapsed milliseconds with these, so "> 999" draws a line once a full
    // second has passed.
    case MultiGraphTimeLines::kSecond: return 999;
    case MultiGraphTimeLines::kMinute: return 59'999;
    case MultiGraphTimeLines::kHour: return 3'599'999;
    case MultiGraphTimeLines::kNone: break;
  }
  return 0;
}

uint32_t MultiGraphTimeLineColour(MultiGraphTimeLines lines) {
  switch (lines) {
    case MultiGraphTimeLines::kSecond: return 0xA0A0A0;  // the button-shadow grey
    case MultiGraphTimeLines::kMinute: return 0x00FF00;  // lime
    case MultiGraphTimeLines::kHour: return 0x00FFFF;    // yellow
    case MultiGraphTimeLines::kNone: break;
  }
  return 0;
}

// Clear() here resets the counters as well as the records.
MultiGraph::MultiGraph() : channels_(std::make_unique<std::array<MultiGraphChannel, kChannels>>()) {
  Clear();
}

void MultiGraph::SetSize(int width, int height) {
  // SetSize leaves lastY and pixels per unit alone; the new height reaches them only at the next
  // Clear.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

void MultiGraph::SetTimeLines(MultiGraphTimeLines lines) {
  timeLines_ = lines;
  interval_ = MultiGraphTimeLineInterval(lines);
  timeLineColour_ = MultiGraphTimeLineColour(lines);
}

void MultiGraph::Clear(bool resetCounters) {
  for (MultiGraphChannel& ch : *channels_) {
    ch.columns.fill(MultiGraphColumn{});
    // The next segment of each channel starts from the bottom row.
    ch.lastY = height_;
    ch.pixelsPerUnit = MultiGraphPixelsPerUnit(ch.bounds, height_);
    if (resetCounters) {
      ch.column = 0;
      ch.points = 0;
    }
  }
}

void MultiGraph::RecomputeScale(int c) {
  MultiGraphChannel& ch = Channel(c);
  ch.pixelsPerUnit = MultiGraphPixelsPerUnit(ch.bounds, height_);
}

void MultiGraph::BeginPage() {
  loading_ = true;
  if (!decimation_) return;
  for (MultiGraphChannel& ch : *channels_) {
    if (!ch.Shown()) continue;
    for (std::size_t k = 0; k < ch.envelope.size(); ++k)
      ch.envelope[k] = MultiGraphPoint{width_, k % 2 == 0 ? 0 : height_};
    ch.envelopeUsed.fill(false);
    // With -1 and no recorded point, FinishEnvelope loops over nothing and returns -1, so EndPage
    // skips the channel.
    ch.envelopeLast = -1;
  }
}

void MultiGraph::Envelope(MultiGraphChannel& ch, int x, int y) const {
  if (x < 0 || x >= MultiGraphChannel::kColumns) return;
  const auto k = static_cast<std::size_t>(x);
  MultiGraphPoint& low = ch.envelope[2 * k];       // the greatest y: lowest on screen
  MultiGraphPoint& high = ch.envelope[2 * k + 1];  // the smallest y
  if (!ch.envelopeUsed[k]) {
    ch.envelopeUsed[k] = true;
    low = high = MultiGraphPoint{x, y};
  } else {
    // Rows 120, 80 and 150 in one column leave low.y 150 and high.y 80.
    if (y > low.y) low.y = y;
    if (y < high.y) high.y = y;
  }
  ch.envelopeLast = std::max(ch.envelopeLast, x);
}

int MultiGraph::FinishEnvelope(MultiGraphChannel& ch) const {
  int first = -1;
  int middle = 0;
  for (int k = 0; k <= ch.envelopeLast; ++k) {
    const auto i = static_cast<std::size_t>(k);
    MultiGraphPoint& low = ch.envelope[2 * i];
    MultiGraphPoint& high = ch.envelope[2 * i + 1];
    if (ch.envelopeUsed[i]) {
      if (first < 0) first = k;
      // Low 150 and high 80 give a middle of 115, so a following unused column k becomes two
      // points (k, 115), bridging the gap flat.
      middle = (low.y + high.y) / 2;
    } else {
      low = high = MultiGraphPoint{k, middle};
    }
  }
  return first;
}

}  // namespace lorvex
