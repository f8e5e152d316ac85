/*
 * Compacts the parser's parameter buffers and rebuilds the math buffer from two of them.
 * RemoveUnwrittenBlocks treats a position as empty only when every one of the kBuffers buffers is
 * empty there, and moves each kept position down in all buffers together so they stay aligned.
 * RecalcMathBuffer rewinds the math buffer, then walks both operand buffers position by position
 * through Compute, counting differing times and failed results. RecalcMessages and
 * UnwrittenBlocksText turn those counts into user text.
 */
#include "parsers/buffer_tools.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace lorvex {
namespace {

constexpr int kBuffers = HexParser::kParamCount;

// A position is empty only when its time is 0.0 in every buffer; one non-zero time anywhere keeps
// it.
bool AllEmptyAt(const HexParser& engine, std::size_t i) {
  for (int j = 0; j < kBuffers; ++j) {
    if (engine.Buffer(j)[i].time != 0.0) return false;
  }
  return true;
}

// 10^power for power 0..9.
int64_t PowerOfTen(int power) {
  int64_t f = 1;
  for (int i = 0; i < power; ++i) f *= 10;
  return f;
}

// a op b times 10^(9 - scale index), truncated towards zero; none on failure.
std::optional<int64_t> Compute(int64_t a, int64_t b, int operation, int scaleIndex) {
  // The clamp keeps power in -9..9, so PowerOfTen is only asked for 0..9. Example: scaleIndex 7
  // gives power 2, so 5 + 3 becomes 800; scaleIndex 11 gives power -2, so 850 * 1 becomes 8.
  const int power = 9 - std::clamp(scaleIndex, 0, 18);
  if (operation == 2) {  // the quotient in floating point
    if (b == 0) return std::nullopt;
    // Example at power 0: 7 / 2 is 3.5 and truncates to 3, while -7 / 2 truncates to -3.
    double r = static_cast<double>(a) / static_cast<double>(b);
    r = power >= 0 ? r * static_cast<double>(PowerOfTen(power))
                   : r / static_cast<double>(PowerOfTen(-power));
    r = std::trunc(r);
    // 2^63 is the first double beyond the int64 range.
    if (!std::isfinite(r) || r >= 9.2233720368547758e18 || r < -9.2233720368547758e18)
      return std::nullopt;
    return static_cast<int64_t>(r);
  }
  int64_t r = 0;
  bool overflow = false;
  // Operation 2 has already returned, so any code other than 0 or 1 multiplies.
  switch (operation) {
    case 0:
      overflow = __builtin_add_overflow(a, b, &r);
      break;
    case 1:
      overflow = __builtin_sub_overflow(a, b, &r);
      break;
    default:
      overflow = __builtin_mul_overflow(a, b, &r);
      break;
  }
  if (overflow) return std::nullopt;
  if (power >= 0) {
    // Scaling can overflow even when the operation did not, for example 10^12 scaled by 10^9.
    if (__builtin_mul_overflow(r, PowerOfTen(power), &r)) return std::nullopt;
    return r;
  }
  // Example: -850 at power -2 gives -8, not -9.
  return r / PowerOfTen(-power);  // integer division truncates towards zero
}

}  // namespace

uint32_t RemoveUnwrittenBlocks(HexParser& engine) {
  std::size_t extent = 0;
  // The scan reaches the largest Extent of any buffer, so positions used only by the longest
  // buffer are still covered.
  for (int j = 0; j < kBuffers; ++j) extent = std::max(extent, engine.Buffer(j).Extent());
  // Trailing empty positions are trimmed first and are not counted, so only gaps before the last
  // used position are reported as removed.
  std::size_t last = extent;  // one past the last used position
  while (last > 0 && AllEmptyAt(engine, last - 1)) --last;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < last; ++i) {
    if (AllEmptyAt(engine, i)) continue;
    // Copying is needed only once an earlier gap has opened; every buffer gets the same move, so a
    // position keeps one meaning across buffers.
    if (kept != i) {
      for (int j = 0; j < kBuffers; ++j) {
        PlotBuffer& b = engine.WritableBuffer(j);
        b.Put(kept, b[i]);
      }
    }
    ++kept;
  }
  // The tail left behind by the moves is reset to empty points. Example: 10 used positions with 3
  // gaps clear positions 7..9 and return 3.
  for (std::size_t i = kept; i < last; ++i) {
    for (int j = 0; j < kBuffers; ++j) engine.WritableBuffer(j).Put(i, PlotPoint{});
  }
  return static_cast<uint32_t>(last - kept);
}

std::string UnwrittenBlocksText(uint32_t removed) {
  return std::to_string(removed) + " unwritten blocks removed";
}

RecalcResult RecalcMathBuffer(HexParser& engine) {
  RecalcResult result;
  const HexParser::Math& math = engine.MathSettings();
  PlotBuffer& out = engine.WritableBuffer(HexParser::kMathBuffer);
  // Rewinding happens before the operand check, so invalid operands still return a rewound math
  // buffer with both counts zero.
  out.Rewind();
  const auto valid = [](int p) { return p >= 0 && p < kBuffers; };
  if (!valid(math.operandA) || !valid(math.operandB)) return result;
  const PlotBuffer& a = engine.Buffer(math.operandA);
  const PlotBuffer& b = engine.Buffer(math.operandB);
  // Example: write indices 5 and 8 give n 8, so positions 0..8 are processed, capped at kPoints.
  const std::size_t n = std::max(a.WriteIndex(), b.WriteIndex());
  // Position n is included: it is the next, usually empty, one.
  const std::size_t end = std::min<std::size_t>(n + 1, PlotBuffer::kPoints);
  for (std::size_t k = 0; k < end; ++k) {
    const PlotPoint& pa = a[k];
    const PlotPoint& pb = b[k];
    // Counted before the empty test, so a position that is empty in only one operand counts as
    // unsynchronised and is still computed.
    if (pa.time != pb.time) ++result.unsynchronised;
    if (pa.time == 0.0 && pb.time == 0.0) {  // no data: nothing to compute, no error
      out.Put(k, PlotPoint{});
      continue;
    }
    const std::optional<int64_t> r = Compute(pa.value, pb.value, math.operation, math.scale);
    if (!r) {
      ++result.errors;
      out.Put(k, PlotPoint{});
      continue;
    }
    // The result always takes operand A's time. The write index follows the last successful
    // position, so positions at the end that fail or are empty leave it earlier.
    out.Put(k, PlotPoint{pa.time, *r});
    out.SetWriteIndex(static_cast<uint32_t>(k + 1));
  }
  return result;
}

// Messages come in a fixed order, unsynchronised first; a zero count adds no message.
std::vector<std::string> RecalcMessages(const RecalcResult& result) {
  std::vector<std::string> messages;
  if (result.unsynchronised > 0)
    messages.push_back(std::to_string(result.unsynchronised) + " points are not synchronized");
  if (result.errors > 0)
    messages.push_back(std::to_string(result.errors) + " division errors by 0");
  return messages;
}

}  // namespace lorvex
