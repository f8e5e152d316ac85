/*
 * Opens the pager at each buffer's write index and sets the read and view positions a page of each
 * kind starts from, before Load draws it.
 */
#include "charts/multigraph_page.h"

namespace lorvex {

void MultiGraphPager::Open(const Buffers& buffers) {
  buffers_ = buffers;
  for (int c = 0; c < kChannels; ++c) {
    const PlotBuffer* b = buffers_[Index(c)];
    // A channel without a buffer starts at 0.
    opening_[Index(c)] = b != nullptr ? b->WriteIndex() : 0;
  }
  read_ = opening_;
  view_ = opening_;
  lastPoints_ = 0;
  pageDrawn_ = false;
  canForward_ = true;
  canBack_ = true;
}

int MultiGraphPager::Prepare(MultiGraphPageKind kind, int width, const MultiGraphScale& scale) {
  const MultiGraphPageSpan span = MultiGraphPageSpanOf(width, scale);
  const auto back = [this](uint32_t by) {
    for (std::size_t c = 0; c < read_.size(); ++c) {
      // Moving back stops at 0 instead of wrapping, and the view start follows the read position.
      read_[c] = read_[c] > by ? read_[c] - by : 0;
      view_[c] = read_[c];
    }
  };
  switch (kind) {
    case MultiGraphPageKind::kStart:
      read_ = opening_;
      view_ = opening_;
      lastPoints_ = MultiGraphStartPagePoints(width, scale);
      break;
    case MultiGraphPageKind::kForward:
      // Measured back from the read position the previous Load left at that page's end.
      back(static_cast<uint32_t>(span.b + 1));
      lastPoints_ = span.Points();
      break;
    case MultiGraphPageKind::kBack:
      back(static_cast<uint32_t>(span.b + 2 * span.r + 1));
      lastPoints_ = span.Points();
      break;
    case MultiGraphPageKind::kReload:
      // "UPD" before any page draws nothing and leaves the positions; otherwise it redraws from
      // the last view start with the last point count.
      if (!pageDrawn_) return 0;
      read_ = view_;
      break;
  }
  return lastPoints_;
}

}  // namespace lorvex
