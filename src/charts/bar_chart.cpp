/*
 * Implements the histogram: the step table, the edges derived from centre and step, and the
 * binning of buffered and new values. Every control that moves the centre or step goes through
 * Recompute, which sets the outer edges before refilling from the plot buffer. Edge arithmetic
 * saturates at the int64 limits instead of wrapping.
 */
#include "charts/bar_chart.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace lorvex {

namespace {

constexpr int kHalf = BarChart::kBins / 2;

// c + n x step, clamped to the int64 range: a centre shifted far out never
// wraps (n x step itself fits: |n| <= 256 and step <= 200,000,000).
int64_t Offset(int64_t c, int64_t n, int64_t step) {
  int64_t sum = 0;
  // __builtin_add_overflow, a GCC and Clang builtin, reports overflow instead of wrapping; because
  // step is positive, the direction of the overflow follows the sign of n.
  if (!__builtin_add_overflow(c, n * step, &sum)) return sum;
  return n > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// Locale-independent fixed-point text.
std::string Fixed(double v, int decimals) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return std::string(buf, r.ptr);
}

}  // namespace

int64_t BarChartStep(int index) {
  // Example: index 7 takes mantissa 7 % 3 = 1, giving 2, multiplied by 10 twice (7 / 3 = 2),
  // giving 200; index 25 gives 2 x 10^8, the largest step.
  if (index < 0 || index > BarChart::kMaxStepIndex) return 0;
  static constexpr int64_t kMantissa[3] = {1, 2, 5};
  int64_t step = kMantissa[index % 3];
  for (int i = 0; i < index / 3; ++i) step *= 10;
  return step;
}

void BarChart::Open(int64_t centre, int stepIndex, const PlotBuffer* buffer, bool buffered) {
  buffer_ = buffer;
  buffered_ = buffered && buffer != nullptr;
  centre_ = centre;
  if (const int64_t step = BarChartStep(stepIndex); step > 0) {
    stepIndex_ = stepIndex;
    step_ = step;
  }
  ClearCounts();
  highlight_ = -1;
  proportionCleared_ = true;
  Recompute();
}

void BarChart::SetStepIndex(int index) {
  if (const int64_t step = BarChartStep(index); step > 0) {
    stepIndex_ = index;
    step_ = step;
  }
  proportionCleared_ = true;
  Recompute();
}

void BarChart::Shift(int steps) {
  centre_ = Offset(centre_, steps, step_);
  proportionCleared_ = true;
  Recompute();
}

bool BarChart::SetCentreText(std::string_view text) {
  int32_t v = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // std::from_chars accepts a leading '-' but not '+'; a lone "+" leaves first == last and is
  // refused, and parsing into int32_t refuses anything outside 32 bits.
  if (first != last && *first == '+') ++first;  // "+5" is an integer too
  const auto r = std::from_chars(first, last, v);
  if (first == last || r.ec != std::errc() || r.ptr != last) return false;
  centre_ = v;
  proportionCleared_ = true;
  Recompute();
  return true;
}

void BarChart::ResetCounters() {
  bins_.fill(0);
  total_ = 0;
}

void BarChart::SetAutoHeight(bool on) {
  autoHeight_ = on;
  zoom_ = 1;
}

void BarChart::SetZoom(int zoom) {
  zoom_ = zoom < 1 ? 1 : (zoom > kMaxZoom ? kMaxZoom : zoom);
  // The bins are zeroed only by a buffered refill; at zoom 1 the maximum is retaken from them, and
  // at any other zoom it stays, so BarTops scales against maximum / zoom.
  inside_ = 0;
  outside_ = 0;
  total_ = 0;
  proportionCleared_ = true;
  if (buffered_) FillFromBuffer();
  if (zoom_ == 1) {
    maximum_ = 0;
    for (const int64_t c : bins_) maximum_ = c > maximum_ ? c : maximum_;
  }
}

void BarChart::FillFromBuffer() {
  if (!buffered_) return;
  ClearCounts();
  // Add overwrites last_ and lastInside_ for each buffered value, so they are saved before the
  // refill and restored after it.
  const int64_t last = last_;  // only a value added while open is the last value
  const bool lastInside = lastInside_;
  for (std::size_t i = 0; i < PlotBuffer::kPoints; ++i) {
    const PlotPoint& p = (*buffer_)[i];
    if (p.time > 0) Add(p.value);
  }
  highlight_ = -1;  // no value was just added
  last_ = last;
  lastInside_ = lastInside;
  proportionCleared_ = false;
}

void BarChart::Recompute() {
  // Edges first: Add bins against low_ and high_, so refilling before this would use the old
  // edges.
  low_ = Edge(0);
  high_ = Edge(kBins);
  if (buffered_) FillFromBuffer();
}

void BarChart::ClearCounts() {
  bins_.fill(0);
  total_ = 0;
  inside_ = 0;
  outside_ = 0;
}

int64_t BarChart::Edge(int i) const {
  return Offset(centre_, i - kHalf, step_);
}

std::string BarChart::ProportionText() const {
  const int64_t counted = static_cast<int64_t>(inside_) + outside_;
  if (proportionCleared_ || counted == 0) return {};
  return Fixed(static_cast<double>(inside_) * 100.0 / static_cast<double>(counted), 5) + "%";
}

BarProportionColour BarChart::ProportionColour() const {
  if (ProportionText().empty()) return BarProportionColour::kWindow;
  return outside_ == 0 ? BarProportionColour::kLime : BarProportionColour::kYellow;
}

std::string BarChart::StepText() const { return "Step = " + std::to_string(step_); }

int BarChart::BinAt(int x) {
  // Inverts BarX (3 x bin + 5) to the nearest bin: x = 389 gives 385 / 3 = 128.33, which is bin
  // 128; x = 2 gives -0.67, which rounds to -1 and is outside.
  const int b = static_cast<int>(std::nearbyint(static_cast<double>(x - 4) / 3.0));
  return b >= 0 && b < kBins ? b : -1;
}

std::string BarChart::ReadOut(int x) const {
  const int b = BinAt(x);
  if (b < 0) return {};
  const int64_t count = Count(b);
  const double p = total_ == 0 ? 0.0
                               : static_cast<double>(count) * 100.0 / static_cast<double>(total_);
  return "[ " + std::to_string(Edge(b)) + " ; " + std::to_string(Edge(b + 1)) +
         " ) : " + std::to_string(count) + "   " + Fixed(p, 2) + "%";
}

void BarChart::BarTops(int height, std::array<int, kBins>& tops) {
  const int bottom = height - 4;
  if (autoHeight_) {
    maximum_ = 0;
    for (const int64_t c : bins_) maximum_ = c > maximum_ ? c : maximum_;
    zoom_ = 1;
  }
  // With no counts, every bar is drawn empty, and maximum_ becomes 1 so that a later call without
  // automatic height divides by 1, not 0.
  if (maximum_ <= 0) {
    tops.fill(bottom);
    maximum_ = 1;
    return;
  }
  const double unit = static_cast<double>(maximum_) / static_cast<double>(zoom_);
  for (std::size_t i = 0; i < tops.size(); ++i) {
    const double r = static_cast<double>(bins_[i]) / unit;
    // A count above maximum / zoom reaches the top (0); otherwise the bar spans height - 8 pixels:
    // height 108 and r = 0.5 give 108 - 50 - 4 = 54.
    tops[i] = r > 1.0 ? 0 : height - static_cast<int>(std::nearbyint(r * (height - 8))) - 4;
  }
}

}  // namespace lorvex
