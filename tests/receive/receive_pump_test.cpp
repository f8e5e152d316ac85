/*
 * Tests ReceivePump by playing the reader thread: bytes are written into the FIFO and a matching
 * read report is set, and each Tick runs one pump tick and then moves the clock on 1 ms.
 * RecordingConsumers logs every hand-off in order together with the tick on which it happened. The
 * cases cover the separation rules, both with one pass per tick and with many, and with bytes that
 * run across the end of the ring. They also cover pause cuts across the weekly wrap, the largest
 * packet size, the hand-off order and read-mode forms, how read reports feed counters and clocks,
 * the alert hooks and the per-tick time budget.
 */
#include "receive/receive_pump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/clock.h"
#include "support/receive_path.h"

namespace lorvex {
namespace {

using Bytes = std::vector<uint8_t>;

// AppendHexText writes each byte as two hex digits followed by a space, so three bytes give eight
// characters once the last space is removed.
std::string Hex(const uint8_t* bytes, std::size_t n) {
  std::string out;
  AppendHexText(out, bytes, n);
  if (!out.empty()) out.pop_back();  // "41 0D" reads better in tables than "41 0D "
  return out;
}

// The tick records when a packet was handed on, so tests can check timing as well as content. The
// defaulted == lets whole vectors be compared.
struct CutPacket {
  std::string hex;
  int tick;
  bool operator==(const CutPacket&) const = default;
};

// Records every hand-off in order, and the cut packets with their tick.
class RecordingConsumers : public ReceiveConsumers {
 public:
  // This keeps a reference to the bench's tick counter, so each packet records the tick current at
  // hand-off rather than at construction.
  explicit RecordingConsumers(const int& tick) : tick_(tick) {}

  void EmulatorRawPacket(const uint8_t* bytes, std::size_t n) override {
    // Only this hand-off adds to packets, so packets holds each cut packet exactly once.
    packets.push_back({Hex(bytes, n), tick_});
    calls.push_back("emulator raw");
  }
  void BinaryLogPacket(const uint8_t*, std::size_t) override { calls.push_back("binary log"); }
  void PacketStatistics(TimeStamp) override { calls.push_back("statistics"); }
  void CountPacket(PortNumber port, std::string_view prefix, Direction direction,
                   std::string_view text) override {
    calls.push_back("counter " + std::to_string(port) + " " +
                    std::to_string(static_cast<int>(direction)) + " [" + std::string(prefix) +
                    "][" + std::string(text) + "]");
  }
  void EmulatorTextPacket(std::string_view prefix, std::string_view text, ReadMode) override {
    calls.push_back("emulator text " + std::string(prefix) + std::string(text));
  }
  void HexParserPacket(PortNumber, std::string_view hexText, TimeStamp, bool hexMode) override {
    calls.push_back("hex parser " + std::string(hexText) + (hexMode ? "hex" : "other"));
  }
  void TextParserPacket(PortNumber, std::string_view, std::size_t length, TimeStamp,
                        bool) override {
    calls.push_back("text parser " + std::to_string(length));
  }
  void AfterAnswer() override { calls.push_back("after answer"); }

  std::vector<CutPacket> packets;
  std::vector<std::string> calls;

 private:
  const int& tick_;
};

// MemoUpd shows up in the hand-off order through the filter check it makes.
class MemoRecorder : public LogLineChecks {
 public:
  explicit MemoRecorder(std::vector<std::string>& calls) : calls_(calls) {}
  LineDecision Decide(std::string_view text) override {
    calls_.push_back("memo " + std::string(text));
    // The default decision is returned as is; this recorder only logs that MemoUpd consulted the
    // filter.
    return {};
  }

 private:
  std::vector<std::string>& calls_;
};

// The pump with its shared state; the test plays the reader thread by writing
// the FIFO and handing the pump the matching read report. Each tick advances
// the clock by 1 ms, as the 1 ms receive timer would.
struct PumpBench : test::ReceivePath {
  explicit PumpBench(const ReceiverSizes& sizes = kMainPortSizes) : ReceivePath(sizes) {
    // Pause cutting is turned off so that only the rules a test sets cause cuts.
    separation.pauseOn = false;
    pump.SetConsumers(&consumers);
  }

  void SetMaxPasses(int32_t passes) {
    options.maxPassesPerTick = passes;
    // options is edited here and then handed over again, because changes reach the pump only
    // through SetOptions.
    pump.SetOptions(options);
  }

  void Tick(bool portOpen = true) {
    PumpTick(portOpen);
    // The pump runs before the clock advances, so bytes that arrive before tick t are handled at
    // the clock time of tick t, t ms after the start.
    clock.AdvanceMillis(1);
    ++tick;
  }

  void Ticks(int n) {
    for (int i = 0; i < n; ++i) Tick();
  }

  int tick = 0;
  RecordingConsumers consumers{tick};
};

void AllRulesOff(SeparationSettings& s) {
  s.pauseOn = false;
  s.byteCountOn = false;
  s.lineEnd0D = s.lineEnd0A = s.lineEnd00 = s.lineEnd0D0A = false;
  for (SeparatorSequence& rule : s.after) rule.on = false;
  s.beforeByte1On = s.beforeByte2On = false;
}

void SetRule(SeparationSettings& s, SeparationSettings::AfterRule rule, Bytes bytes) {
  SeparatorSequence& r = s.after[rule];
  // A sequence rule has a fixed length, so bytes of a different count fail the test instead of
  // leaving part of the rule unset.
  ASSERT_EQ(bytes.size(), r.length);
  r.on = true;
  std::copy(bytes.begin(), bytes.end(), r.bytes.begin());
}

struct Arrival {
  int tick;
  Bytes bytes;
};

struct SeparationCase {
  const char* name;
  ReadMode mode;
  std::function<void(SeparationSettings&)> rules;
  std::vector<Arrival> arrivals;
  int ticks;
  std::vector<std::string> lines;  // packets cut, as hex
  std::size_t pending;             // bytes left in the PacketBuffer
};

// Runs the case with its first byte at ring position startIndex.
std::vector<CutPacket> RunCase(const ReceiverSizes& sizes, const SeparationCase& c,
                               int32_t maxPasses, std::size_t* pending,
                               uint32_t startIndex = 0) {
  PumpBench bench(sizes);
  // With a start index of ringBytes - 3, any arrival longer than three bytes wraps past the end of
  // the ring.
  bench.StartFifoAt(startIndex);
  AllRulesOff(bench.separation);
  c.rules(bench.separation);
  bench.display.readMode = c.mode;
  bench.SetMaxPasses(maxPasses);
  std::size_t next = 0;
  for (int t = 0; t < c.ticks; ++t) {
    while (next < c.arrivals.size() && c.arrivals[next].tick == t) bench.Arrive(c.arrivals[next++].bytes);
    bench.Tick();
  }
  *pending = bench.pump.PacketLength();
  return bench.consumers.packets;
}

// The cutting rules and the pump's sizes, for the main port's sizes and for a
// small port's.
class ReceivePumpSizes : public ::testing::TestWithParam<test::NamedSizes> {
 protected:
  const ReceiverSizes& Sizes() const { return GetParam().sizes; }
};

INSTANTIATE_TEST_SUITE_P(Ports, ReceivePumpSizes, ::testing::ValuesIn(test::kPortSizes),
                         [](const ::testing::TestParamInfo<test::NamedSizes>& sizes) {
                           return std::string(sizes.param.name);
                         });

TEST_P(ReceivePumpSizes, SeparationRulesCutTheStreamIntoPackets) {
  using S = SeparationSettings;
  // For example, in the first case 0D followed by 0A does not cut, 0A does, and 42 waits, giving
  // one packet and one byte pending. With N=4 and ten bytes, two packets are cut and 09 0A remain.
  const SeparationCase cases[] = {
      {"ASCII $0D+$0A arriving at once: 0D followed by 0A does not cut", ReadMode::kAscii,
       [](S& s) { s.lineEnd0D = s.lineEnd0A = true; }, {{0, {0x41, 0x0D, 0x0A, 0x42}}}, 3,
       {"41 0D 0A"}, 1},
      {"ASCII only $0D, 41 0D alone: the end-of-packet test cuts", ReadMode::kAscii,
       [](S& s) { s.lineEnd0D = true; }, {{0, {0x41, 0x0D}}}, 2, {"41 0D"}, 0},
      {"ASCII $0D at the end of a read, 0A in the next", ReadMode::kAscii,
       [](S& s) { s.lineEnd0D = s.lineEnd0A = true; }, {{0, {0x41, 0x0D}}, {1, {0x0A}}}, 3,
       {"41 0D", "0A"}, 0},
      {"ASCII $0D+$0A alone: 0A after 0D cuts, a lone 0A does not", ReadMode::kAscii,
       [](S& s) { s.lineEnd0D0A = true; }, {{0, {0x41, 0x0A, 0x42, 0x0D, 0x0A, 0x43}}}, 3,
       {"41 0A 42 0D 0A"}, 1},
      {"ASCII $00", ReadMode::kAscii, [](S& s) { s.lineEnd00 = true; },
       {{0, {0x41, 0x00, 0x42}}}, 3, {"41 00"}, 1},
      {"HEX mode: line ends do not cut", ReadMode::kHex,
       [](S& s) { s.lineEnd0A = s.lineEnd0D = s.lineEnd00 = s.lineEnd0D0A = true; },
       {{0, {0x41, 0x0A, 0x0D, 0x00, 0x42}}}, 3, {}, 5},
      {"Bytes rec N=4, 10 bytes at once", ReadMode::kHex,
       [](S& s) {
         s.byteCountOn = true;
         s.byteCount = 4;
       },
       {{0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}}, 5, {"01 02 03 04", "05 06 07 08"}, 2},
      {"Bytes rec N=4 completed by a later read", ReadMode::kHex,
       [](S& s) {
         s.byteCountOn = true;
         s.byteCount = 4;
       },
       {{0, {1, 2, 3}}, {5, {4, 5}}}, 8, {"01 02 03 04"}, 1},
      {"Bytes rec N=0: every byte is a line", ReadMode::kHex,
       [](S& s) {
         s.byteCountOn = true;
         s.byteCount = 0;
       },
       {{0, {7, 8, 9}}}, 4, {"07", "08", "09"}, 0},
      {"sequence 2 = 55 AA 01", ReadMode::kHex,
       [](S& s) { SetRule(s, S::kSequence2, {0x55, 0xAA, 0x01}); },
       {{0, {0x10, 0x55, 0xAA, 0x01, 0x20}}}, 3, {"10 55 AA 01"}, 1},
      {"a sequence split between two reads is not recognised", ReadMode::kHex,
       [](S& s) { SetRule(s, S::kSequence2, {0x55, 0xAA, 0x01}); },
       {{0, {0x10, 0x55, 0xAA}}, {1, {0x01, 0x20}}}, 3, {}, 5},
      {"sequences and single bytes, each in its edits' order", ReadMode::kHex,
       [](S& s) {
         SetRule(s, S::kSequence1, {1, 2, 3, 4});
         SetRule(s, S::kSequence3, {0xA0, 0xA1});
         SetRule(s, S::kSingleByte1, {0x0D});
         SetRule(s, S::kSequence4, {5, 6, 7, 8});
         SetRule(s, S::kSequence5, {0xB0, 0xB1, 0xB2});
         SetRule(s, S::kSequence6, {0xC0, 0xC1});
         SetRule(s, S::kSingleByte2, {0xEE});
       },
       {{0, {0, 1, 2, 3, 4, 0xA1, 0xA0, 0xA1, 4, 3, 2, 1, 0x0D, 5, 6, 7, 8, 0xB0, 0xB1, 0xB2,
             0xC1, 0xC0, 0xC1, 0xEE, 0x99}}},
       10,
       {"00 01 02 03 04", "A1 A0 A1", "04 03 02 01 0D", "05 06 07 08", "B0 B1 B2",
        "C1 C0 C1", "EE"},
       1},
      {"a sequence in ASCII mode too", ReadMode::kAscii,
       [](S& s) { SetRule(s, S::kSequence6, {0x3B, 0x3B}); }, {{0, {0x41, 0x3B, 0x3B, 0x42}}},
       3, {"41 3B 3B"}, 1},
      {"HEX, before byte 1 = 7E: the marker opens the next line", ReadMode::kHex,
       [](S& s) {
         s.beforeByte1On = true;
         s.beforeByte1 = 0x7E;
       },
       {{0, {0x01, 0x02, 0x7E, 0x03}}}, 3, {"01 02", "7E 03"}, 0},
      {"HEX, before byte 2 = 7E arriving alone ends the line it joins", ReadMode::kHex,
       [](S& s) {
         s.beforeByte2On = true;
         s.beforeByte2 = 0x7E;
       },
       {{0, {0x01}}, {1, {0x7E}}, {2, {0x03}}}, 4, {"01 7E"}, 1},
      {"ASCII mode: a before byte splits passes but ends no line", ReadMode::kAscii,
       [](S& s) {
         s.beforeByte1On = true;
         s.beforeByte1 = 0x7E;
       },
       {{0, {0x01, 0x02, 0x7E, 0x03}}}, 3, {}, 4},
  };
  // From the ring's start, and with the bytes running across its end.
  const uint32_t starts[] = {0, Sizes().ringBytes - 3};
  for (const SeparationCase& c : cases) {
    // 1 allows one pass per tick, while 0 lets a tick make many passes, as the trace text says.
    for (int32_t maxPasses : {1, 0}) {
      for (uint32_t start : starts) {
        SCOPED_TRACE(std::string(c.name) + (maxPasses == 1 ? ", one pass per tick" : ", many passes") +
                     ", from ring index " + std::to_string(start));
        std::size_t pending = 0;
        const std::vector<CutPacket> packets = RunCase(Sizes(), c, maxPasses, &pending, start);
        std::vector<std::string> lines;
        for (const CutPacket& p : packets) lines.push_back(p.hex);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(pending, c.pending);
      }
    }
  }
}

TEST_P(ReceivePumpSizes, OnePassPerTickRendersOneCutPerTickManyPassesAllAtOnce) {
  for (int32_t maxPasses : {1, 0}) {
    PumpBench bench(Sizes());
    AllRulesOff(bench.separation);
    bench.display.readMode = ReadMode::kHex;
    bench.separation.byteCountOn = true;
    bench.separation.byteCount = 4;
    bench.SetMaxPasses(maxPasses);
    bench.Arrive({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    bench.Ticks(3);
    // With one pass per tick, the second four-byte packet comes one tick later. With many passes,
    // both are cut on tick 0.
    const std::vector<CutPacket> expected =
        maxPasses == 1 ? std::vector<CutPacket>{{"01 02 03 04", 0}, {"05 06 07 08", 1}}
                       : std::vector<CutPacket>{{"01 02 03 04", 0}, {"05 06 07 08", 0}};
    EXPECT_EQ(bench.consumers.packets, expected);
    // Output counts only the 8 bytes handed on in the two packets. Received counts all 10,
    // including the two left over.
    EXPECT_EQ(bench.counters.Output, 8u);
    EXPECT_EQ(bench.counters.Received, 10u);
  }
}

TEST_P(ReceivePumpSizes, PauseCutsEachBurstJustAfterThePause) {
  PumpBench bench(Sizes());
  AllRulesOff(bench.separation);
  bench.display.readMode = ReadMode::kHex;
  bench.separation.pauseOn = true;
  bench.separation.pauseMs = 50;
  for (int t = 0; t < 3000; ++t) {
    if (t % 1000 == 0) bench.Arrive({0x01, 0x02});
    if (t % 1000 == 20) bench.Arrive({0x03});  // within the pause: same line
    bench.Tick();
  }
  // Last read at 20 (+1000k); cut at the first tick with now - last read > 50.
  const std::vector<CutPacket> expected = {
      {"01 02 03", 71}, {"01 02 03", 1071}, {"01 02 03", 2071}};
  // At tick 70 the gap since the read at tick 20 is 50 ms, which is not greater than the pause. At
  // tick 71 it is 51 ms, so the cut happens.
  EXPECT_EQ(bench.consumers.packets, expected);
}

TEST(ReceivePump, PauseClockAbsorbsTheWeeklyWrap) {
  PumpBench bench;
  AllRulesOff(bench.separation);
  bench.display.readMode = ReadMode::kHex;
  bench.separation.pauseOn = true;
  bench.separation.pauseMs = 50;
  // Sunday 23:59:59.980: the week clock jumps back to 0 twenty ticks later.
  bench.clock.Set(EncodeTimeStamp(2026, 12, 20, 23, 59, 59, 980));
  // Day 7 is Sunday, so the start is 20 ms before the end of the week.
  ASSERT_EQ(DecodeTimeStamp(bench.clock.Now()).dayOfWeek, 7);
  bench.Arrive({0x01});
  bench.Ticks(20);
  EXPECT_TRUE(bench.consumers.packets.empty());
  // At the wrap the last read time becomes "now"; the pause then runs afresh
  // rather than ending at once or never.
  bench.Ticks(51);
  EXPECT_TRUE(bench.consumers.packets.empty());
  bench.Ticks(1);
  ASSERT_EQ(bench.consumers.packets.size(), 1u);
  // Ticks 0 to 19 come before the wrap, and the wrap sets the last read time to tick 20. 20 + 51
  // gives the same tick 71 as an ordinary 50 ms pause would.
  EXPECT_EQ(bench.consumers.packets[0].tick, 71);
}

// The main port flushes a packet above 262,144 bytes; a pass takes at most
// one byte more.
TEST_P(ReceivePumpSizes, LongStreamIsCutJustAboveTheLargestPacket) {
  const std::size_t pass = Sizes().MaxPassBytes();
  // Two full passes plus a quarter of maxCollected. The assert checks that the whole stream fits
  // in the ring at once.
  const std::size_t streamSize = 2 * pass + Sizes().maxCollected / 4;
  ASSERT_LT(streamSize, Sizes().ringBytes);
  for (int32_t maxPasses : {1, 0}) {
    PumpBench bench(Sizes());
    AllRulesOff(bench.separation);
    bench.display.readMode = ReadMode::kHex;
    bench.SetMaxPasses(maxPasses);
    Bytes stream(streamSize, 0x33);
    bench.Arrive(stream);
    bench.Ticks(4);
    ASSERT_EQ(bench.consumers.packets.size(), 2u);
    for (const CutPacket& p : bench.consumers.packets) {
      // Three hex characters per byte, less the space removed by Hex, means each packet is exactly
      // one pass of bytes.
      EXPECT_EQ(p.hex.size(), pass * 3 - 1);  // one pass never takes more
    }
    // The bytes beyond the two full passes stay collected and are never handed on.
    EXPECT_EQ(bench.pump.PacketLength(), streamSize - 2 * pass);
    EXPECT_EQ(bench.counters.Output, 2 * pass);
  }
}

TEST_P(ReceivePumpSizes, ManyPassesPerTickCutExactlyLikeOnePassPerTick) {
  using S = SeparationSettings;
  const std::function<void(S&)> ruleSets[] = {
      [](S& s) {
        s.lineEnd0D = s.lineEnd0A = s.lineEnd00 = s.lineEnd0D0A = true;
        s.pauseOn = true;
        s.pauseMs = 90;
      },
      [](S& s) {
        s.lineEnd0D = s.lineEnd0D0A = true;
        SetRule(s, S::kSequence2, {0x55, 0xAA, 0x01});
        SetRule(s, S::kSingleByte2, {0x41});
        s.beforeByte1On = true;
        s.beforeByte1 = 0x7E;
        s.pauseOn = true;
        s.pauseMs = 20;
      },
      [](S& s) {
        s.byteCountOn = true;
        s.byteCount = 7;
        SetRule(s, S::kSequence6, {0x0D, 0x0A});
        s.beforeByte2On = true;
        s.beforeByte2 = 0x00;
      },
      [](S& s) {
        s.byteCountOn = true;
        s.byteCount = 0;
      },
      // A short pause behind a backlog: in ASCII mode a pass that stops in
      // front of a before byte ends no line, and the pause must not either.
      [](S& s) {
        s.lineEnd0A = true;
        s.beforeByte1On = true;
        s.beforeByte1 = 0x7E;
        s.pauseOn = true;
        s.pauseMs = 5;
      },
  };
  // The alphabet covers the bytes the rule sets look for, plus 0x30, which no rule uses.
  const uint8_t alphabet[] = {0x00, 0x0D, 0x0A, 0x41, 0x55, 0xAA, 0x01, 0x7E, 0x30};
  // A fixed seed makes the random arrivals the same on every run, so a failure can be repeated.
  std::mt19937 random(20261215);
  std::vector<Arrival> arrivals;
  // Reads of at most 60 bytes, more than 60 ticks apart: one pass per tick
  // drains each read before the next arrives, as a 1 ms timer keeps up with a
  // slow line. Gaps of 61..120 ms fall on both sides of the pauses.
  int tick = 0;
  for (int read = 0; read < 160; ++read) {
    Bytes chunk(1 + random() % 60);
    for (uint8_t& b : chunk) b = alphabet[random() % sizeof alphabet];
    arrivals.push_back({tick, chunk});
    tick += 61 + static_cast<int>(random() % 60);
  }
  // The 200 extra ticks let the longest pause, 90 ms, run out after the last read.
  const int ticks = tick + 200;
  for (ReadMode mode : {ReadMode::kAscii, ReadMode::kHex}) {
    for (std::size_t r = 0; r < std::size(ruleSets); ++r) {
      SCOPED_TRACE("rule set " + std::to_string(r) + " mode " + std::to_string(static_cast<int>(mode)));
      const SeparationCase c{"mixed", mode, ruleSets[r], arrivals, ticks, {}, 0};
      std::size_t pendingOne = 0;
      std::size_t pendingMany = 0;
      const std::vector<CutPacket> one = RunCase(Sizes(), c, 1, &pendingOne);
      const std::vector<CutPacket> many = RunCase(Sizes(), c, 0, &pendingMany);
      // Requiring more than 40 packets ensures the comparison covers real cutting and not just a
      // few lines.
      ASSERT_GT(one.size(), 40u);
      std::vector<std::string> oneLines;
      std::vector<std::string> manyLines;
      for (const CutPacket& p : one) oneLines.push_back(p.hex);
      for (const CutPacket& p : many) manyLines.push_back(p.hex);
      EXPECT_EQ(oneLines, manyLines);
      EXPECT_EQ(pendingOne, pendingMany);
      // Only sooner: no packet is cut later than with one pass per tick.
      for (std::size_t i = 0; i < std::min(one.size(), many.size()); ++i) {
        // Many passes may hand a packet on earlier, but never later, than one pass per tick.
        ASSERT_LE(many[i].tick, one[i].tick);
      }
    }
  }
}

TEST(ReceivePump, HandsEachPacketOnInOrderAndRendersItsLine) {
  PumpBench bench;
  AllRulesOff(bench.separation);
  bench.separation.lineEnd0A = true;
  bench.display.readMode = ReadMode::kHex;
  bench.display.prefix = {true, true, true, true};
  bench.pump.SetPortName("COM3");
  MemoRecorder memo(bench.consumers.calls);
  bench.log.SetLineChecks(&memo);
  bench.display.readMode = ReadMode::kHex;
  bench.separation.byteCountOn = true;
  bench.separation.byteCount = 4;
  // In HEX mode the 0A line end does not cut, so the count of 4 makes all four bytes into one
  // packet.
  bench.Arrive({0x01, 0x02, 0x0A, 0x0D});
  bench.Tick();

  const std::string prefix = "[    COM3] [14:03:07:052] [004]< ";
  const std::vector<std::string> expected = {
      "emulator raw",
      "binary log",
      "statistics",
      "counter 0 2 [" + prefix + "][01 02 0A 0D ]",
      "memo 01 02 0A 0D ",
      "emulator text " + prefix + "01 02 0A 0D ",
      "hex parser 01 02 0A 0D hex",
      "text parser 4",
      "after answer",
  };
  EXPECT_EQ(bench.consumers.calls, expected);
  ASSERT_EQ(bench.log.Live().LineCount(), 1u);
  EXPECT_EQ(bench.log.Live().Line(0), prefix + "01 02 0A 0D ");
  EXPECT_EQ(bench.log.Live().Colour(0), bench.window.receivedColour);
  // "01 02 0A 0D " is 12 characters, and the count covers the prefix as well.
  EXPECT_EQ(bench.log.CharCount(), static_cast<int64_t>(prefix.size() + 12));
}

TEST(ReceivePump, ShowsTheReadModesForm) {
  struct Case {
    ReadMode mode;
    const char* line;
  };
  // The ASCII form ignores the custom entries, and only the custom form uses "aa" and "CR".
  const Case cases[] = {{ReadMode::kAscii, "A[$0D]"},
                        {ReadMode::kHex, "41 0D "},
                        {ReadMode::kDec, " 65  13 "},
                        {ReadMode::kCustom, "aaCR"}};
  for (const Case& c : cases) {
    PumpBench bench;
    AllRulesOff(bench.separation);
    bench.separation.byteCountOn = true;
    bench.separation.byteCount = 2;
    bench.tables.SetCustomEntry(0x41, "aa");
    bench.tables.SetCustomEntry(0x0D, "CR");
    bench.display.readMode = c.mode;
    bench.Arrive({0x41, 0x0D});
    bench.Tick();
    ASSERT_EQ(bench.log.Live().LineCount(), 1u);
    EXPECT_EQ(bench.log.Live().Line(0), c.line);
  }
}

TEST(ReceivePump, PacketOfHiddenNonPrintingBytesStillReachesTheMainLog) {
  // Empty prefix and an empty ASCII form must not read as a second-log-only call.
  PumpBench bench;
  AllRulesOff(bench.separation);
  bench.separation.byteCountOn = true;
  bench.separation.byteCount = 2;
  bench.tables.SetHideNonPrinting(true);
  bench.display.readMode = ReadMode::kHex;
  bench.Arrive({0x0D, 0x0A});
  bench.Tick();
  ASSERT_EQ(bench.log.Live().LineCount(), 1u);
  // The hex form is shown in full even though hiding non-printing bytes leaves the ASCII form
  // empty.
  EXPECT_EQ(bench.log.Live().Line(0), "0D 0A ");
}

TEST(ReceivePump, TakesTheReadReportIntoCountersAndClocks) {
  PumpBench bench;
  bench.window.quietSeconds = 3;
  const TimeStamp readAt = bench.clock.Now();
  bench.Arrive({1, 2, 3});
  bench.clock.AdvanceMillis(5);  // the tick comes a little after the read
  bench.Tick();
  EXPECT_EQ(bench.counters.Received, 3u);
  EXPECT_EQ(bench.counters.ReceivedTotal, 3u);
  // The read time comes from the report, not from the tick that handled it 5 ms later.
  EXPECT_EQ(bench.pump.LastReadTime(), WeekMillis(readAt));
  EXPECT_EQ(bench.pump.LastDataTime(), WeekMillis(readAt));
  // 3 s at ten housekeeping ticks per second gives 30.
  EXPECT_EQ(bench.log.QuietCountdown(), 30);

  // A read with no bytes counts nothing and leaves the read time.
  bench.Tick();
  EXPECT_EQ(bench.counters.Received, 3u);
  EXPECT_EQ(bench.pump.LastReadTime(), WeekMillis(readAt));

  // Bytes the driver dropped reach the status line's counter.
  bench.report.lostBytes = 4;
  bench.Tick();
  EXPECT_EQ(bench.counters.DriverLost, 4u);

  // With the port closed the last data time follows the clock.
  bench.Tick(false);
  // PumpTick runs before Tick moves the clock on by 1 ms, so the value is the clock time during
  // the pump.
  EXPECT_EQ(bench.pump.LastDataTime(), WeekMillis(bench.clock.Now()) - 1);
  EXPECT_EQ(bench.pump.LastReadTime(), WeekMillis(readAt));
}

TEST_P(ReceivePumpSizes, BytesBroughtAfterTheReportCountAsReadForThePause) {
  // The reader thread may append between the report and the take pass: those
  // bytes must not be cut away from their burst by a stale read time.
  PumpBench bench(Sizes());
  AllRulesOff(bench.separation);
  bench.display.readMode = ReadMode::kHex;
  bench.separation.pauseOn = true;
  bench.separation.pauseMs = 50;
  bench.Arrive({0x01});
  bench.Ticks(100);
  ASSERT_EQ(bench.consumers.packets.size(), 1u);
  const TimeStamp now = bench.clock.Now();
  const uint8_t late[] = {0x02, 0x03};
  // A byte the report does not yet cover. The tick that takes it must treat it as just read, so it
  // is not cut off as the end of the old burst.
  bench.fifo.WriteRingBuf(late, 1, now);  // not reported yet
  bench.Tick();
  EXPECT_EQ(bench.consumers.packets.size(), 1u);
  bench.fifo.WriteRingBuf(late + 1, 1, bench.clock.Now());
  // The report now covers both late bytes as read at this moment. The gap passes 50 ms only on the
  // 52nd tick after, so 02 03 is cut as one packet.
  bench.report = {2, bench.clock.Now()};
  bench.Ticks(51);
  EXPECT_EQ(bench.consumers.packets.size(), 1u);
  bench.Ticks(1);
  ASSERT_EQ(bench.consumers.packets.size(), 2u);
  EXPECT_EQ(bench.consumers.packets[1].hex, "02 03");
}

// Overrides only the alert hooks and writes back to the values passed by reference, so the test
// can see that the pump keeps what the hooks set.
class AlertProbe : public ReceiveConsumers {
 public:
  void CheckByteCountAlert(uint32_t receivedTotal, uint32_t& mark) override {
    totals.push_back(receivedTotal);
    mark = receivedTotal;
  }
  void CheckNoDataAlert(bool portOpen, int64_t now, int64_t& lastDataTime) override {
    ++noDataChecks;
    open = portOpen;
    lastDataTime = now;
  }
  std::vector<uint32_t> totals;
  int noDataChecks = 0;
  bool open = false;
};

TEST(ReceivePump, AlertHooksRunOncePerTick) {
  PumpBench bench;
  AllRulesOff(bench.separation);
  bench.separation.byteCountOn = true;
  bench.separation.byteCount = 1;
  AlertProbe probe;
  bench.pump.SetConsumers(&probe);
  bench.Arrive({1, 2, 3, 4, 5});
  bench.Tick();
  // A byte count of 1 gives one pass per byte, yet each alert hook still runs just once for the
  // tick.
  EXPECT_EQ(bench.pump.PassesInLastTick(), 5u);
  EXPECT_EQ(probe.totals, std::vector<uint32_t>{5});
  EXPECT_EQ(bench.pump.ByteAlertMark(), 5u);
  EXPECT_EQ(probe.noDataChecks, 1);
  EXPECT_TRUE(probe.open);
}

TEST_P(ReceivePumpSizes, TickBudgetLeavesTheRestForTheNextTick) {
  // The size is capped at ringBytes - 1, which is the most the ring can hold.
  const std::size_t bytes = std::min<std::size_t>(100'000, Sizes().ringBytes - 1);
  PumpBench bench(Sizes());
  AllRulesOff(bench.separation);
  bench.separation.byteCountOn = true;
  bench.separation.byteCount = 1;
  bench.options.tickBudget = std::chrono::microseconds(1);
  bench.pump.SetOptions(bench.options);
  bench.Arrive(Bytes(bytes, 0x20));
  bench.Tick();
  // A 1 µs budget stops the tick before every byte is handled and leaves the rest in the FIFO.
  EXPECT_LT(bench.consumers.packets.size(), bytes);
  EXPECT_GT(bench.fifo.Count(), 0u);
  bench.options.tickBudget = std::chrono::microseconds(0);
  bench.pump.SetOptions(bench.options);
  bench.Tick();
  // With the budget set to 0, the next tick hands on every remaining byte.
  EXPECT_EQ(bench.consumers.packets.size(), bytes);
}

}  // namespace
}  // namespace lorvex
