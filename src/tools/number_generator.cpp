#include "tools/number_generator.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>

namespace lorvex {
namespace {

// An integer of the edit: optional minus sign and digits that fit 32 bits.
std::optional<int64_t> ParseInteger(const std::string& text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Round to nearest, halves to even: the default rounding mode of nearbyint.
int64_t Round(double x) { return static_cast<int64_t>(std::nearbyint(x)); }

double SinDegrees(double degrees) { return std::sin(degrees * std::numbers::pi / 180.0); }

}  // namespace

NumberGeneratorCheck CheckNumberGeneratorEdits(const NumberGeneratorEdits& edits) {
  NumberGeneratorCheck check;
  NumberGeneratorMarks& m = check.yellow;
  NumberGeneratorInput& in = check.input;
  const auto min = ParseInteger(edits.min);
  const auto max = ParseInteger(edits.max);
  const auto cnt = ParseInteger(edits.cnt);
  const auto sub = ParseInteger(edits.sub);
  const auto col = ParseInteger(edits.col);
  m.min = !min;
  m.max = !max;
  m.cnt = !cnt || *cnt <= 0;
  m.sub = !sub;
  m.col = !col || *col <= 0;
  if (min && max && *min >= *max) m.min = m.max = true;
  in.min = min.value_or(0);
  in.max = max.value_or(0);
  in.cnt = cnt.value_or(0);
  in.sub = sub.value_or(0);
  in.col = col.value_or(0);
  in.divider = edits.divider;
  return check;
}

bool RandomNumbersEnabled(const NumberGeneratorEdits& e) {
  return !e.min.empty() && !e.max.empty() && !e.cnt.empty() && !e.sub.empty() && !e.col.empty();
}

NumberSequenceWriter::NumberSequenceWriter(NumberSequence sequence,
                                           const NumberGeneratorInput& input,
                                           RandomSource& random)
    : sequence_(sequence), in_(input), random_(random) {
  // Too few values for a quarter wave (Cnt below 3): the wave stays at its middle.
  previous_ = in_.min + Round(static_cast<double>(in_.max - in_.min) / 2.0);
}

int64_t NumberSequenceWriter::Next() { return Raw(index_++) - in_.sub; }

int64_t NumberSequenceWriter::Raw(int64_t i) {
  const double a = static_cast<double>(in_.max - in_.min);
  const double cnt = static_cast<double>(in_.cnt);
  switch (sequence_) {
    case NumberSequence::kRandom:
      return in_.min + random_.Below(static_cast<uint32_t>(in_.max - in_.min));
    case NumberSequence::kSequential:
      return Round(static_cast<double>(i) * a / cnt) + in_.min;
    case NumberSequence::kSinusoid:
      return Round(a / 2.0) + in_.min +
             Round(SinDegrees(static_cast<double>(i) * 360.0 / cnt) * a / 2.0);
    case NumberSequence::kTriangular:
      return Triangular(i);
  }
  return 0;
}

// Rises from the middle to the top in the first quarter, falls to the bottom
// over the next two and rises again in the fourth; what is left repeats.
int64_t NumberSequenceWriter::Triangular(int64_t i) {
  const double a = static_cast<double>(in_.max - in_.min);
  const int64_t q = Round(static_cast<double>(in_.cnt) / 4.0);
  const double s = a / static_cast<double>(in_.cnt);
  const int64_t h = Round(a / 2.0);
  const auto steps = [&](int64_t n) { return 2.0 * s * static_cast<double>(n); };
  if (i < q) {
    previous_ = Round(steps(i)) + in_.min + h;
  } else if (i < 3 * q) {
    previous_ = Round(static_cast<double>(in_.max) - steps(i - q));
  } else if (i < 4 * q) {
    previous_ = Round(steps(i - 3 * q)) + in_.min;
  }
  return previous_;
}

std::string GenerateNumbers(NumberSequence sequence, const NumberGeneratorInput& input,
                            RandomSource& random) {
  NumberSequenceWriter writer(sequence, input, random);
  std::string text;
  for (int64_t i = 0; i < input.cnt; ++i) {
    text += std::to_string(writer.Next());
    text += input.divider;
    const bool lineFull = (i + 1) % input.col == 0;
    if (lineFull || i + 1 == input.cnt) text += '\n';
  }
  return text;
}

}  // namespace lorvex
