#pragma once
// Paging through the plot buffers while the multigraph is paused. Every
// channel has a read position in its buffer; the positions start at the
// write indices the buffers had when the window opened. "0" draws from
// there, ">>" moves the view forward and "<<" back by a fifth of the page,
// "UPD" draws the last page again. A page draws one entry of each buffer
// per step, so the traces keep their common order of arrival.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "charts/multigraph_sweep.h"
#include "parsers/plot_buffer.h"

namespace lorvex {

enum class MultiGraphPageKind {
  kStart,    // "0"
  kForward,  // ">>"
  kBack,     // "<<"
  kReload,   // "UPD", "AUpd", a check box of a channel
};

class MultiGraphPager {
 public:
  static constexpr int kChannels = MultiGraph::kChannels;
  // A read position beyond this index no longer advances.
  static constexpr uint32_t kLastAdvancing = PlotBuffer::kPoints - 2;
  using Buffers = std::array<const PlotBuffer*, kChannels>;

  // The window opens: the opening positions are the buffers' write indices.
  void Open(const Buffers& buffers);
  // Sets the read positions for a page of this kind and answers its number
  // of points per channel (0: nothing to draw, as "UPD" before any page).
  int Prepare(MultiGraphPageKind kind, int width, const MultiGraphScale& scale);
  // Draws the prepared page: BeginPage, one entry of each buffer per step,
  // EndPage. The caller has cleared the plot.
  template <typename Pen>
  void Load(MultiGraph& graph, MultiGraphPageKind kind, int points, Pen& pen);

  bool PageDrawn() const { return pageDrawn_; }
  void ForgetPage() { pageDrawn_ = false; }
  // ">>" is possible while no read position reached the end; "<<" while none
  // reached 0.
  bool CanForward() const { return canForward_; }
  bool CanBack() const { return canBack_; }
  uint32_t OpeningIndex(int c) const { return opening_[Index(c)]; }
  uint32_t ReadIndex(int c) const { return read_[Index(c)]; }
  uint32_t ViewStart(int c) const { return view_[Index(c)]; }

 private:
  static std::size_t Index(int c) { return static_cast<std::size_t>(c); }

  Buffers buffers_{};
  std::array<uint32_t, kChannels> opening_{};
  std::array<uint32_t, kChannels> read_{};
  std::array<uint32_t, kChannels> view_{};
  int lastPoints_ = 0;
  bool pageDrawn_ = false;
  bool canForward_ = true;
  bool canBack_ = true;
};

template <typename Pen>
void MultiGraphPager::Load(MultiGraph& graph, MultiGraphPageKind kind, int points, Pen& pen) {
  const bool skipEnd = kind == MultiGraphPageKind::kForward || kind == MultiGraphPageKind::kBack;
  graph.BeginPage();
  if (graph.Decimation()) {
    // Decimated, a page draws nothing per point (only time lines, one colour
    // for all): channel after channel gives the same envelopes and keeps one
    // channel's state and one buffer in the cache at a time.
    for (int c = 0; c < kChannels; ++c) {
      const PlotBuffer* buffer = buffers_[Index(c)];
      if (buffer == nullptr) continue;
      uint32_t& at = read_[Index(c)];
      const bool shown = graph.Channel(c).Shown();
      // The entries up to the last advancing position lie one after another.
      const auto total = static_cast<uint32_t>(points);
      const uint32_t advancing = at <= kLastAdvancing ? std::min(total, kLastAdvancing + 1 - at) : 0;
      if (shown && advancing > 0) graph.PageRun(c, &(*buffer)[at], advancing, pen);
      at += advancing;
      if (skipEnd) continue;  // a position at the end stays there
      const PlotPoint& end = (*buffer)[at];
      for (uint32_t step = advancing; shown && step < total; ++step)
        graph.PagePoint(c, end.time, end.value, pen);
    }
  } else {
    for (int step = 0; step < points; ++step) {
      for (int c = 0; c < kChannels; ++c) {
        const PlotBuffer* buffer = buffers_[Index(c)];
        if (buffer == nullptr) continue;
        uint32_t& at = read_[Index(c)];
        const bool advancing = at <= kLastAdvancing;
        if (!advancing && skipEnd) continue;
        if (graph.Channel(c).Shown()) {
          const PlotPoint& p = (*buffer)[at];
          graph.PagePoint(c, p.time, p.value, pen);
        }
        if (advancing) ++at;
      }
    }
  }
  graph.EndPage(pen);
  pageDrawn_ = true;
  canForward_ = true;
  for (const uint32_t at : read_)
    if (at > kLastAdvancing) canForward_ = false;
  if (kind == MultiGraphPageKind::kBack) {
    for (const uint32_t at : view_)
      if (at == 0) canBack_ = false;
  } else if (kind != MultiGraphPageKind::kReload) {
    canBack_ = true;
  }
}

}  // namespace lorvex
