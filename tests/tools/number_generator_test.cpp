// The number generator: which edits the check turns yellow, and the text the
// four sequences write.
#include "tools/number_generator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorvex {
namespace {

// Hands out the scripted draws in turn, each taken modulo the bound.
class ScriptedDraws final : public RandomSource {
 public:
  // Scripted draws are consumed strictly in order; at() throws std::out_of_range once the script
  // runs out, so a generator that asks for more draws than scripted fails the test.
  explicit ScriptedDraws(std::vector<uint32_t> draws) : draws_(std::move(draws)) {}
  // Each call first records the bound it was asked for, then returns the next draw reduced modulo
  // that bound, e.g. draw 19 with bound 10 gives 9.
  uint32_t Below(uint32_t bound) override {
    bounds.push_back(bound);
    return draws_.at(next_++) % bound;
  }
  // Every bound passed to Below, in call order; tests compare it to check the range the generator
  // requests.
  std::vector<uint32_t> bounds;

 private:
  std::vector<uint32_t> draws_;
  // Index of the next scripted draw to hand out.
  std::size_t next_ = 0;
};

// Fields go in the order min, max, cnt, sub, divider, col, so each table row below reads in that
// order.
NumberGeneratorEdits Edits(std::string min, std::string max, std::string cnt, std::string sub,
                           std::string divider, std::string col) {
  return {std::move(min), std::move(max), std::move(cnt),
          std::move(sub), std::move(divider), std::move(col)};
}

// Runs the check, expects it to pass, and generates from its parsed input with an empty script, so
// any call to Below throws; this helper only fits the sequences that draw nothing.
std::string Generate(NumberSequence sequence, const NumberGeneratorEdits& edits) {
  const NumberGeneratorCheck check = CheckNumberGeneratorEdits(edits);
  EXPECT_TRUE(check.Valid());
  ScriptedDraws none({});
  return GenerateNumbers(sequence, check.input, none);
}

TEST(NumberGeneratorCheck, MarksTheEditsThatTurnYellow) {
  // Each row pairs the six edits with the expected yellow mark of every edit but the divider,
  // which has no mark; "any text" as divider leaves everything white.
  const struct {
    NumberGeneratorEdits edits;
    bool min, max, cnt, sub, col;
  } cases[] = {
      {Edits("0", "100", "1", "0", "", "1"), false, false, false, false, false},
      {Edits("", "100", "1", "0", "", "1"), true, false, false, false, false},
      {Edits("0", "", "1", "0", "", "1"), false, true, false, false, false},
      {Edits("0", "100", "", "0", "", "1"), false, false, true, false, false},
      {Edits("0", "100", "1", "", "", "1"), false, false, false, true, false},
      {Edits("0", "100", "0", "0", "", "0"), false, false, true, false, true},
      {Edits("0", "100", "1", "0", "", ""), false, false, false, false, true},
      {Edits("1x", "100", "1", "0", "", "1"), true, false, false, false, false},
      {Edits("50", "10", "1", "0", "", "1"), true, true, false, false, false},
      {Edits("0", "2147483648", "1", "0", "", "1"), false, true, false, false, false},
      {Edits("0", "100", "1", "0", "any text", "1"), false, false, false, false, false},
      // Min equal to Max: both yellow, nothing is generated.
      {Edits("7", "7", "1", "0", "", "1"), true, true, false, false, false},
  };
  // Rows cover an empty edit, trailing junk ("1x"), Min above Max (both marked), Max one past the
  // largest int32 value, and Cnt and Col of 0.
  for (const auto& c : cases) {
    const NumberGeneratorMarks m = CheckNumberGeneratorEdits(c.edits).yellow;
    // Names the failing row by its Min, Max, Cnt and Col text.
    SCOPED_TRACE(c.edits.min + " " + c.edits.max + " " + c.edits.cnt + " " + c.edits.col);
    EXPECT_EQ(m.min, c.min);
    EXPECT_EQ(m.max, c.max);
    EXPECT_EQ(m.cnt, c.cnt);
    EXPECT_EQ(m.sub, c.sub);
    EXPECT_EQ(m.col, c.col);
  }
}

TEST(NumberGeneratorCheck, RandomNeedsEveryEditButTheDivider) {
  // An empty Col, Sub or Min each disables random numbers; the empty divider of the first row does
  // not.
  EXPECT_TRUE(RandomNumbersEnabled(Edits("0", "100", "1", "0", "", "1")));
  EXPECT_FALSE(RandomNumbersEnabled(Edits("0", "100", "1", "0", "", "")));
  EXPECT_FALSE(RandomNumbersEnabled(Edits("0", "100", "1", "", ";", "1")));
  EXPECT_FALSE(RandomNumbersEnabled(Edits("", "100", "1", "0", ";", "1")));
}

TEST(NumberGenerator, WritesTheSequences) {
  const struct {
    NumberSequence sequence;
    NumberGeneratorEdits edits;
    std::string text;
  } cases[] = {
      {NumberSequence::kSequential, Edits("0", "100", "5", "0", ",", "5"), "0,20,40,60,80,\n"},
      {NumberSequence::kSequential, Edits("10", "20", "3", "4", " ", "1"), "6 \n9 \n13 \n"},
      // 100 / 8 = 12.5 rounds to 12, 3 x 100 / 8 = 37.5 to 38.
      {NumberSequence::kSequential, Edits("0", "100", "8", "0", ",", "8"),
       "0,12,25,38,50,62,75,88,\n"},
      {NumberSequence::kSinusoid, Edits("0", "100", "4", "0", ";", "4"), "50;100;50;0;\n"},
      // A = 5: the half amplitude 2.5 rounds to 2, -2.5 to -2.
      {NumberSequence::kSinusoid, Edits("0", "5", "4", "0", ";", "4"), "2;4;2;0;\n"},
      {NumberSequence::kSinusoid, Edits("0", "100", "4", "10", ";", "4"), "40;90;40;-10;\n"},
      {NumberSequence::kTriangular, Edits("0", "100", "8", "0", ";", "8"),
       "50;75;100;75;50;25;0;25;\n"},
      // Cnt 10: a quarter is round(2.5) = 2 values; the last two repeat.
      {NumberSequence::kTriangular, Edits("0", "100", "10", "0", ";", "10"),
       "50;70;100;80;60;40;0;20;20;20;\n"},
      {NumberSequence::kTriangular, Edits("0", "100", "8", "50", ";", "8"),
       "0;25;50;25;0;-25;-50;-25;\n"},
      // Too few values for a quarter: the middle.
      {NumberSequence::kTriangular, Edits("0", "100", "2", "0", ";", "2"), "50;50;\n"},
      // A line ends after Col values or after the last value.
      {NumberSequence::kSequential, Edits("0", "100", "5", "0", ";", "2"),
       "0;20;\n40;60;\n80;\n"},
      {NumberSequence::kSequential, Edits("0", "100", "1", "0", "", "99"), "0\n"},
      {NumberSequence::kSequential, Edits("0", "100", "4", "0", ";", "2"), "0;25;\n50;75;\n"},
  };
  // The expected text is the trace, so a failure shows which row broke.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Generate(c.sequence, c.edits), c.text);
  }
}

TEST(NumberGenerator, RandomDrawsFromMinToBelowMaxMinusSub) {
  // Min 10 and Max 20 make every bound 10; each value is Min plus the draw minus Sub: 10+0-3=7,
  // 10+9-3=16, 10+5-3=12, and 19 becomes 9, so 10+9-3=16, two per line for Col 2.
  const NumberGeneratorInput in = CheckNumberGeneratorEdits(Edits("10", "20", "4", "3", ";", "2")).input;
  ScriptedDraws draws({0, 9, 5, 19});
  EXPECT_EQ(GenerateNumbers(NumberSequence::kRandom, in, draws), "7;16;\n12;16;\n");
  EXPECT_EQ(draws.bounds, (std::vector<uint32_t>{10, 10, 10, 10}));
}

TEST(NumberGenerator, RandomOverTheWholeIntegerRange) {
  // Max minus Min is 4294967295, which still fits the uint32 bound; draw 4294967294 stays as is
  // and plus Min -2147483648 gives 2147483646.
  const NumberGeneratorInput in =
      CheckNumberGeneratorEdits(Edits("-2147483648", "2147483647", "1", "0", "", "1")).input;
  ScriptedDraws draws({4294967294u});
  EXPECT_EQ(GenerateNumbers(NumberSequence::kRandom, in, draws), "2147483646\n");
  EXPECT_EQ(draws.bounds, (std::vector<uint32_t>{4294967295u}));
}

TEST(NumberGenerator, SeededSourceStaysInRange) {
  const NumberGeneratorInput in = CheckNumberGeneratorEdits(Edits("5", "8", "9999", "0", "", "1")).input;
  // A real source seeded with 1; the writer yields one value per Next, and ASSERT stops at the
  // first value outside 5 to 7.
  MersenneRandomSource random(1);
  NumberSequenceWriter writer(NumberSequence::kRandom, in, random);
  for (int i = 0; i < 9999; ++i) {
    const int64_t v = writer.Next();
    ASSERT_GE(v, 5);
    ASSERT_LT(v, 8);
  }
}

}  // namespace
}  // namespace lorvex
