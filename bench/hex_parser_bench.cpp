// ParseHexPacket on 16-byte packets against 20 enabled lists and against all
// 200 lists, every list with 16 enabled parameters that all match.
// Targets: 20 lists >= 300,000 packets/s, 200 lists >= 30,000 packets/s.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "core/clock.h"
#include "parsers/hex_parser.h"

namespace {

using namespace lorvex;

// Each instance creates a folder with a unique name under /tmp, writes a ParserCfgHex file into
// it, loads a settings store from that folder and builds a parser over a manual clock. The
// destructor removes that one file and then the folder, so the folder must hold nothing else.
struct Setup {
  std::string dir;
  std::unique_ptr<HexParserSettingsStore> store;
  std::unique_ptr<HexParser> parser;
  ManualClock clock;

  explicit Setup(int enabledLists) {
    char pattern[] = "/tmp/hex_parser_bench.XXXXXX";
    dir = mkdtemp(pattern);
    HexParserConfig config;
    for (int l = 0; l < HexParserConfig::kListCount; ++l) {
      auto& options = config.options[static_cast<std::size_t>(l)];
      // Only the first enabledLists lists are switched on, but every list gets the same 16 enabled
      // parameters, so the argument alone decides how many lists a packet is checked against.
      options.enabled = l < enabledLists;
      for (std::size_t j = 0; j < 16; ++j) {
        HexParamSettings& p = config.lists[static_cast<std::size_t>(l)].params[j];
        p.enabled = true;
        p.name = "Param" + std::to_string(j);
        p.type = static_cast<uint8_t>(j % 8);
        // Each parameter takes four consecutive positions starting at j % 12. For j = 11 that is
        // 11, 12, 13, 14, and for j = 12 it wraps back to 0, 1, 2, 3.
        p.positions = {static_cast<int32_t>(j % 12), static_cast<int32_t>(j % 12 + 1),
                       static_cast<int32_t>(j % 12 + 2), static_cast<int32_t>(j % 12 + 3)};
        p.multiplier = 1000;
        p.maskUsed[0] = true;
        // Both benchmark packets begin with byte A5, the value held in this mask slot.
        p.mask[0] = 0xA5;
        p.zoneFlags = ZoneBoundBit(0, ZoneBound::kLower) | ZoneBoundBit(0, ZoneBound::kUpper);
        p.zones[0] = {1000, 10};
      }
    }
    const std::vector<uint8_t> bytes = EncodeParserCfgHex(config);
    std::ofstream(dir + "/ParserCfgHex", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    store = std::make_unique<HexParserSettingsStore>(dir, 0xC0C0C0);
    (void)store->Load();  // written just above
    parser = std::make_unique<HexParser>(clock, *store);
  }
  ~Setup() {
    (void)unlink((dir + "/ParserCfgHex").c_str());
    (void)rmdir(dir.c_str());
  }
};

void BM_ParseHexPacket(benchmark::State& state) {
  // state.range(0) is 20 or 200, from the Arg calls on BENCHMARK below.
  Setup setup(static_cast<int>(state.range(0)));
  std::string packets[2] = {"A5 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F ",
                            "A5 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F "};
  // Each packet advances the timestamp by 1/86,400,000 of a day, which is one millisecond, so no
  // two packets share a time.
  TimeStamp t = EncodeTimeStamp(2026, 12, 15, 12, 0, 0);
  std::size_t i = 0;
  for (auto _ : state) {
    // i & 1 alternates between the two packets, so consecutive calls never parse identical text.
    setup.parser->ParseHexPacket(0, packets[i & 1], t, true);
    t += 1.0 / 86'400'000.0;
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
  // One count per iteration is expected. Any shortfall means some packets did not match, and the
  // run is reported as an error instead of a timing.
  if (setup.parser->Count(1, 0) != static_cast<int32_t>(state.iterations()))
    state.SkipWithError("parameters did not match");
}
BENCHMARK(BM_ParseHexPacket)->Arg(20)->Arg(200);

// A fixed number of packets outside the benchmark loop, for counting
// instructions under a profiler: `hex_parser_bench --packets N LISTS`.
int RunFixed(long packets, int lists) {
  Setup setup(lists);
  const std::string packet = "A5 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F ";
  TimeStamp t = EncodeTimeStamp(2026, 12, 15, 12, 0, 0);
  for (long i = 0; i < packets; ++i) {
    setup.parser->ParseHexPacket(0, packet, t, true);
    t += 1.0 / 86'400'000.0;
  }
  // The process exits with 0 only if every packet was counted, so a profiler run can also check
  // the result.
  return setup.parser->Count(1, 0) == packets ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Exactly three arguments starting with --packets bypass the benchmark library. A non-numeric
  // count or list number makes stol or stoi throw.
  if (argc == 4 && std::string(argv[1]) == "--packets")
    return RunFixed(std::stol(argv[2]), std::stoi(argv[3]));
  benchmark::Initialize(&argc, argv);
  // Any argument the library does not know ends the program with status 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
