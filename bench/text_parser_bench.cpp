// ParseTextPacket on 64-character NMEA-like lines against 20 working lists of
// 16 parameters (Int, Float and String fields of the line).
//   BM_TextParserFourSentences: the lists listen to four sentence types, five
//     lists each, so a line gives the values of five lists (80 values).
//   BM_TextParserEveryListMatches: all 20 lists take every line (320 values).
// Target: at least 500,000 lines/s with four sentence types.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "parsers/text_parser.h"

namespace {

using namespace lorvex;

constexpr std::array<const char*, 4> kSentences = {"$GPRMC", "$GPRMB", "$GPRMA", "$GPRMX"};

// Field k of the lines below and how it is read.
constexpr std::array<TextValueType, 11> kFieldTypes = {
    TextValueType::kInt,   TextValueType::kString, TextValueType::kFloat, TextValueType::kString,
    TextValueType::kFloat, TextValueType::kString, TextValueType::kFloat, TextValueType::kFloat,
    TextValueType::kInt,   TextValueType::kFloat,  TextValueType::kString};

TextParserLists Lists(bool everyListMatches) {
  TextParserLists lists = DefaultTextParserLists();
  for (TextListSettings& l : lists) l.enabled = false;
  for (std::size_t n = 0; n < 20; ++n) {
    TextListSettings& l = lists[n];
    l.enabled = true;
    for (std::size_t j = 0; j < 16; ++j) {
      TextParamSettings& p = l.params[j];
      p.enabled = true;
      p.name = "V" + std::to_string(j + 1);
      p.lineBeginning = everyListMatches ? "$GPRM" : kSentences[n % 4];
      p.paramNumber = static_cast<int32_t>(j % 11 + 1);
      p.type = static_cast<uint8_t>(kFieldTypes[j % 11]);
      p.multiplier = 100;
    }
  }
  return lists;
}

std::array<std::string, 4> Lines() {
  std::array<std::string, 4> lines;
  for (std::size_t i = 0; i < 4; ++i) {
    lines[i] = std::string(kSentences[i]) + ",08183" + std::to_string(i) +
               ",A,3751.65,S,14507.36,E,000.5,054.7,191194,20.3,E*6";
  }
  return lines;
}

void Run(benchmark::State& state, bool everyListMatches) {
  DisplayTables tables;
  TextParser parser(tables);
  parser.SetLists(Lists(everyListMatches));
  const std::array<std::string, 4> lines = Lines();
  std::size_t i = 0;
  double t = 46000.0;
  for (auto _ : state) {
    const std::string& line = lines[i++ & 3];
    parser.ParseTextPacket(kMainPort, line, line.size(), t, false);
    t += 1e-8;
  }
  benchmark::DoNotOptimize(parser.Count(1, 0));
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TextParserFourSentences(benchmark::State& state) { Run(state, false); }
void BM_TextParserEveryListMatches(benchmark::State& state) { Run(state, true); }

}  // namespace

BENCHMARK(BM_TextParserFourSentences);
BENCHMARK(BM_TextParserEveryListMatches);
BENCHMARK_MAIN();
