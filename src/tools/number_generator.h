#pragma once
// The number generator of the utilities window: checks the six edits and
// writes Cnt generated integers as text, Col values to a line, each value
// followed by the divider. Used to build test data to send.
//
// Min, Max, Cnt and Sub count as integers when they fit a signed 32-bit value
// (the edits take digits only, so in practice: at most 2147483647); Cnt has at
// most four digits, so at most 9999 values are written, and Col at most 99.

#include <cstdint>
#include <string>

#include "core/random_source.h"

namespace lorvex {

enum class NumberSequence : uint8_t { kRandom, kSequential, kSinusoid, kTriangular };

// The texts of the edits as typed.
struct NumberGeneratorEdits {
  std::string min = "0";
  std::string max = "100";
  std::string cnt = "1";
  std::string sub = "0";
  std::string divider;  // "Tail:"
  std::string col = "1";
};

// Which edits the check turns yellow.
struct NumberGeneratorMarks {
  bool min = false;
  bool max = false;
  bool cnt = false;
  bool sub = false;
  bool col = false;
  bool Any() const { return min || max || cnt || sub || col; }
};

// The edits read as numbers; valid only when no edit is marked.
struct NumberGeneratorInput {
  int64_t min = 0;
  int64_t max = 0;
  int64_t cnt = 0;
  int64_t sub = 0;
  int64_t col = 0;
  std::string divider;
};

struct NumberGeneratorCheck {
  NumberGeneratorMarks yellow;
  NumberGeneratorInput input;
  bool Valid() const { return !yellow.Any(); }
};

NumberGeneratorCheck CheckNumberGeneratorEdits(const NumberGeneratorEdits& edits);

// "Random numbers" is enabled only while these edits all hold some text.
bool RandomNumbersEnabled(const NumberGeneratorEdits& edits);

// The value v_i of the sequence (Sub already subtracted); random draws come
// from random, which only kRandom uses.
class NumberSequenceWriter {
 public:
  NumberSequenceWriter(NumberSequence sequence, const NumberGeneratorInput& input,
                       RandomSource& random);
  int64_t Next();

 private:
  int64_t Raw(int64_t i);
  int64_t Triangular(int64_t i);

  NumberSequence sequence_;
  NumberGeneratorInput in_;
  RandomSource& random_;
  int64_t index_ = 0;
  int64_t previous_;  // the last triangular value, repeated past the fourth quarter
};

// The output text of a checked input: every line, including the last, ends
// with "\n".
std::string GenerateNumbers(NumberSequence sequence, const NumberGeneratorInput& input,
                            RandomSource& random);

}  // namespace lorvex
