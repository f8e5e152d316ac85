#pragma once
// The histogram of one parser parameter's values: 256 equal bins around a
// centre value, filled from the parameter's plot buffer when the chart opens
// (and after every change of centre, step or zoom) and then by every new
// value. It decides everything the bar chart window shows: edges, counts,
// the proportion of values inside the bins, the bar heights and the
// read-out under the pointer. Adding a value never allocates.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "parsers/hex_param_settings.h"
#include "parsers/plot_buffer.h"

namespace lorvex {

// The steps 1, 2, 5, 10, 20, 50, ... by index 0..25; 0 for any other index.
int64_t BarChartStep(int index);

// The step index a HEX row keeps in bits 16..23 of multigraph word 3.
inline int StoredBarStepIndex(const HexParamSettings& p) {
  return static_cast<int>((static_cast<uint32_t>(p.multigraph[3]) >> 16) & 0xFFu);
}

// " (Data buffering disabled)", appended to the title of a chart that is not
// filled from the buffer.
inline constexpr std::string_view kBarChartUnbuffered = " (Data buffering disabled)";

// How the proportion box is shown.
enum class BarProportionColour { kWindow, kLime, kYellow };

class BarChart {
 public:
  static constexpr int kBins = 256;
  static constexpr int kMaxStepIndex = 25;
  static constexpr int kMaxZoom = 10'000;

  // --- Opening ---------------------------------------------------------------
  // Each opening: centre and step index from the opener (an index outside
  // 0..25 keeps the step), shift 0, bins and counts zeroed; filled from the
  // buffer when `buffered` (the buffer is read, never kept beyond the chart).
  void Open(int64_t centre, int stepIndex, const PlotBuffer* buffer, bool buffered);
  bool Buffered() const { return buffered_; }

  // --- Controls ----------------------------------------------------------------
  // The step track bar: a new step, the proportion cleared, refilled.
  void SetStepIndex(int index);
  // The shift up-down: +1 raises the centre by one step (left arrow), -1
  // lowers it (right arrow); then as for the step.
  void Shift(int steps);
  // The centre edit: a 32-bit integer becomes the centre (true); any other
  // text changes nothing (false: the edit turns yellow).
  bool SetCentreText(std::string_view text);
  // "Reset bar chart": bins and total zeroed; the inside and outside counts stay.
  void ResetCounters();
  // "Automatic height calculation": the zoom returns to 1.
  void SetAutoHeight(bool on);
  bool AutoHeight() const { return autoHeight_; }
  // The vertical zoom track bar (1..10,000): counts and proportion cleared,
  // refilled.
  void SetZoom(int zoom);
  int Zoom() const { return zoom_; }

  // --- Values ------------------------------------------------------------------
  // A new value of the parameter: counted, binned, its bin highlighted.
  void Add(int64_t value) {
    ++total_;
    last_ = value;
    proportionCleared_ = false;
    if (value < low_ || value >= high_) {
      ++outside_;
      lastInside_ = false;
      highlight_ = -1;
      return;
    }
    const uint64_t offset = static_cast<uint64_t>(value) - static_cast<uint64_t>(low_);
    uint64_t bin = offset / static_cast<uint64_t>(step_);
    if (bin >= kBins) bin = kBins - 1;  // only when the edges were clamped to the int64 range
    ++bins_[bin];
    ++inside_;
    lastInside_ = true;
    highlight_ = static_cast<int>(bin);
  }
  // Zeroes the bins and counts and adds every buffer entry with a time above 0
  // (only when buffered).
  void FillFromBuffer();

  // --- What the window shows -------------------------------------------------
  int64_t Centre() const { return centre_; }
  int StepIndex() const { return stepIndex_; }
  int64_t Step() const { return step_; }
  int64_t Edge(int i) const;  // e_i = centre + (i - 128) x step, i = 0..256
  int64_t Count(int bin) const { return bins_[static_cast<std::size_t>(bin)]; }
  int64_t Total() const { return total_; }
  int32_t Inside() const { return inside_; }
  int32_t Outside() const { return outside_; }
  int64_t LastValue() const { return last_; }
  bool LastInside() const { return lastInside_; }
  bool ProportionCleared() const { return proportionCleared_; }
  // The bin of the value just added, -1 for none.
  int HighlightedBin() const { return highlight_; }
  // "12.34567%", empty while no value was counted.
  std::string ProportionText() const;
  BarProportionColour ProportionColour() const;
  // "Step = N"
  std::string StepText() const;
  // The bin under the pointer's x, -1 outside the bins.
  static int BinAt(int x);
  // "[ e_b ; e_b+1 ) : count   p%", empty outside the bins.
  std::string ReadOut(int x) const;

  // --- Drawing -----------------------------------------------------------------
  static int BarX(int bin) { return 3 * bin + 5; }
  static constexpr int kBarWidth = 2;
  // The top y of each bar for a plot of the given height (the bar's bottom is
  // height - 4; a top equal to it is an empty bar). With automatic height the
  // maximum becomes the largest count and the zoom 1.
  void BarTops(int height, std::array<int, kBins>& tops);
  int64_t Maximum() const { return maximum_; }

 private:
  void Recompute();  // edges, then refill when buffered
  void ClearCounts();

  int64_t centre_ = 0;
  int stepIndex_ = 0;
  int64_t step_ = 1;
  int64_t low_ = -128;  // e_0
  int64_t high_ = 128;  // e_256
  std::array<int64_t, kBins> bins_{};
  int64_t total_ = 0;
  int32_t inside_ = 0;
  int32_t outside_ = 0;
  int64_t last_ = 0;
  bool lastInside_ = true;
  bool proportionCleared_ = true;
  int highlight_ = -1;
  int64_t maximum_ = 0;
  int zoom_ = 1;
  bool autoHeight_ = true;
  const PlotBuffer* buffer_ = nullptr;
  bool buffered_ = false;
};

// The math transformation's centre and step index, kept per list while the
// program runs (0 at start, never saved).
class BarChartMathSettings {
 public:
  static constexpr int kLists = 200;
  int64_t Centre(int list) const { return centre_[Slot(list)]; }
  int StepIndex(int list) const { return step_[Slot(list)]; }
  void Store(int list, int64_t centre, int stepIndex) {
    centre_[Slot(list)] = centre;
    step_[Slot(list)] = stepIndex;
  }

 private:
  static std::size_t Slot(int list) {
    return static_cast<std::size_t>(list >= 1 && list <= kLists ? list - 1 : 0);
  }
  std::array<int64_t, kLists> centre_{};
  std::array<int, kLists> step_{};
};

}  // namespace lorvex
