// The packet generator: the odometer order of "Sequential " with gaps and
// inactive positions, "Random" within the allowed sets, the length and period
// rules, sending in "Manual" and "Auto" to a real pty, and the refusals (no
// allowed value anywhere, the port closed).
#include "packettools/packet_generator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/pty_pair.h"
#include "terminal/main_terminal.h"

namespace lorvex {
namespace {

using std::chrono::milliseconds;
using test::PtyPair;
using test::TempDir;

// Hands out the scripted values in turn (each modulo the bound), then 0.
class ScriptedRandom final : public RandomSource {
 public:
  uint32_t Below(uint32_t bound) override {
    if (bound == 0 || next_ >= script.size()) return 0;
    return script[next_++] % bound;
  }
  std::vector<uint32_t> script;

 private:
  std::size_t next_ = 0;
};

using Sets = std::vector<std::vector<uint8_t>>;  // position 1 first

class PacketGeneratorTest : public ::testing::Test {
 protected:
  void Use(const Sets& sets, int minLength, int maxLength) {
    for (std::size_t p = 0; p < sets.size(); ++p) {
      for (const uint8_t v : sets[p]) gen.SetAllowed(static_cast<int>(p + 1), v, true);
    }
    gen.SetMaxLength(maxLength);
    gen.SetMinLength(minLength);
  }

  std::vector<std::string> Build(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.emplace_back(gen.BuildPacket());
    return out;
  }

  void Connect() {
    terminal.connection().SetPortName(pty.SlavePath());
    terminal.connection().SetBaudText("115200");
    terminal.ToggleConnection();
    ASSERT_TRUE(terminal.connection().IsPortOpen());
  }

  // What the device received, as text.
  std::string Received(std::size_t count) {
    const std::vector<uint8_t> bytes = pty.Read(count, milliseconds(5000));
    std::string out;
    for (const uint8_t b : bytes) {
      out += "0123456789ABCDEF"[b >> 4];
      out += "0123456789ABCDEF"[b & 15];
      out += ' ';
    }
    return out;
  }

  bool EventSays(std::string_view text) {
    for (const std::string& line : terminal.events().Lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  TempDir dir;
  GeneratorSettingsStore store{dir.Path()};
  PtyPair pty;
  ManualClock clock;
  RecordingPrompt prompt;
  MainTerminal terminal{clock, prompt};
  ScriptedRandom random;
  PacketGenerator gen{{random, terminal.send(), terminal.events(), clock, store}};
};

// "Sequential ": the last position turns fastest, each position steps to its
// next allowed value, a wrap carries into the position before, inactive
// positions give no byte and pass the carry on, and after the first position
// wraps everything starts over.
TEST_F(PacketGeneratorTest, SequentialWalksLikeAnOdometer) {
  struct Case {
    const char* what;
    Sets sets;
    int length;
    std::vector<std::string> packets;
  };
  const std::vector<Case> cases = {
      {"two positions of two values", {{0x00, 0x01}, {0x10, 0x11}}, 2,
       {"00 10 ", "00 11 ", "01 10 ", "01 11 ", "00 10 "}},
      {"position 2 inactive, length 3", {{0x00, 0x01}, {}, {0xA0, 0xA1}}, 3,
       {"00 A0 ", "00 A1 ", "01 A0 ", "01 A1 ", "00 A0 "}},
      {"gaps and the top value", {{0x05, 0xFE, 0xFF}}, 1, {"05 ", "FE ", "FF ", "05 "}},
      {"one value wraps every time", {{0x7F}, {0x80}}, 2, {"7F 80 ", "7F 80 "}},
      {"positions past the length stay out", {{0x00, 0x01}, {0x10}}, 1, {"00 ", "01 ", "00 "}},
      {"last position inactive", {{0x30, 0x31}, {}}, 2, {"30 ", "31 ", "30 "}},
  };
  for (const Case& c : cases) {
    gen.ClearWorkingCopy();
    for (int p = 1; p <= 32; ++p) gen.SetAllowedValues(p, {});
    gen.Reset();
    Use(c.sets, c.length, c.length);
    EXPECT_EQ(Build(static_cast<int>(c.packets.size())), c.packets) << c.what;
  }
}

// The length is drawn from the range with both ends; the odometer then steps
// the position at the drawn length.
TEST_F(PacketGeneratorTest, DrawnLengthDecidesTheStep) {
  Use({{0x00, 0x01}, {0x10, 0x11}, {0x20, 0x21}}, 1, 3);
  random.script = {0, 2, 1, 2};  // lengths 1, 3, 2, 3
  EXPECT_EQ(Build(4), (std::vector<std::string>{"00 ", "01 10 20 ", "01 10 ", "01 11 21 "}));
  EXPECT_EQ(gen.PacketBytes().size(), 3u);
  EXPECT_EQ(gen.PacketBytes()[2], 0x21);
}

// "Random" draws by rejection over 0..255: only allowed values come out, all
// of them in time; a single allowed value per position gives one packet.
TEST_F(PacketGeneratorTest, RandomStaysInTheAllowedSets) {
  MersenneRandomSource mersenne(20261216);
  PacketGenerator randomGen{{mersenne, terminal.send(), terminal.events(), clock, store}};
  const Sets sets = {{0x00, 0x7F, 0xFF}, {}, {0x42}};
  for (std::size_t p = 0; p < sets.size(); ++p)
    for (const uint8_t v : sets[p]) randomGen.SetAllowed(static_cast<int>(p + 1), v, true);
  randomGen.SetMinLength(3);
  randomGen.SetMaxLength(3);
  randomGen.SetBusting(ByteBusting::kRandom);
  std::set<uint8_t> first;
  for (int i = 0; i < 300; ++i) {
    randomGen.BuildPacket();
    ASSERT_EQ(randomGen.PacketBytes().size(), 2u);
    first.insert(randomGen.PacketBytes()[0]);
    EXPECT_EQ(randomGen.PacketBytes()[1], 0x42);
  }
  EXPECT_EQ(first, (std::set<uint8_t>{0x00, 0x7F, 0xFF}));

  randomGen.SetAllowed(1, 0x00, false);
  randomGen.SetAllowed(1, 0x7F, false);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(randomGen.BuildPacket(), "FF 42 ");
}

// A source that never hits an allowed value cannot hold the program.
TEST_F(PacketGeneratorTest, RandomNeverSpinsOnABadSource) {
  Use({{0xC3}}, 1, 1);
  gen.SetBusting(ByteBusting::kRandom);
  random.script.assign(10000, 7);  // always 07, never allowed
  EXPECT_EQ(gen.BuildPacket(), "C3 ");
}

TEST_F(PacketGeneratorTest, LengthAndPeriodEditsPushTheOtherBound) {
  struct LengthCase {
    int setMin, setMax;  // 0: not set
    int min, max;
  };
  const LengthCase lengths[] = {
      {5, 0, 5, 32},  {0, 4, 4, 4},    {10, 0, 10, 10}, {0, 20, 10, 20},
      {25, 0, 25, 25}, {0, 0, 25, 25}, {0, 99, 25, 32}, {-3, 0, 1, 32},
  };
  for (const LengthCase& c : lengths) {
    if (c.setMin != 0) gen.SetMinLength(c.setMin);
    if (c.setMax != 0) gen.SetMaxLength(c.setMax);
    EXPECT_EQ(gen.MinLength(), c.min) << c.setMin << " " << c.setMax;
    EXPECT_EQ(gen.MaxLength(), c.max) << c.setMin << " " << c.setMax;
    EXPECT_EQ(gen.Config().minLength, c.min);
    EXPECT_EQ(gen.Config().maxLength, c.max);
  }

  struct PeriodCase {
    bool min;  // the minimum's edit, else the maximum's
    const char* text;
    int32_t storedMin, storedMax;
    int64_t interval;
  };
  const PeriodCase periods[] = {
      {true, "100", 100, 1000, 100},
      {false, "50", 50, 50, 50},            // the minimum lowered along
      {true, "2000", 2000, 2000, 2000},     // the maximum raised along
      {false, "", 1000, 1000, 1},           // not a number: 1000 stored, 1 ms
      {true, "123456789", 123456789, 123456789, 100000000},
      {false, "99999999999", 1000, 1000, 100000000},
  };
  for (const PeriodCase& c : periods) {
    if (c.min) {
      gen.SetMinPeriodText(c.text);
    } else {
      gen.SetMaxPeriodText(c.text);
    }
    EXPECT_EQ(gen.MinPeriodMs(), c.storedMin) << c.text;
    EXPECT_EQ(gen.MaxPeriodMs(), c.storedMax) << c.text;
    EXPECT_EQ(gen.IntervalMs(), c.interval) << c.text;
  }
}

// ">" in "Manual" sends one packet as HEX and counts it; "R" starts over.
TEST_F(PacketGeneratorTest, ManualSendsOnePacketPerPress) {
  Connect();
  Use({{0x00, 0x01}, {0x10, 0x11}}, 2, 2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(gen.SendManual(), SendOutcome::kSent);
  EXPECT_EQ(Received(6), "00 10 00 11 01 10 ");
  EXPECT_EQ(gen.SendCount(), 3u);
  EXPECT_TRUE(terminal.send().history().Entry(1).empty()) << "kept out of the history";
  gen.Reset();
  EXPECT_EQ(gen.SendCount(), 0u);
  EXPECT_EQ(gen.SendManual(), SendOutcome::kSent);
  EXPECT_EQ(Received(2), "00 10 ");
}

// "Auto" sends when the drawn interval is over: 100..100 every 100 ms; a
// range draws from its minimum up to, not including, its maximum.
TEST_F(PacketGeneratorTest, AutoSendsAtTheDrawnPeriod) {
  Connect();
  Use({{0x00, 0x01}, {0x10, 0x11}}, 2, 2);
  gen.SetMinPeriodText("100");
  gen.SetMaxPeriodText("100");
  gen.SetSendMode(GeneratorSendMode::kAuto);
  gen.ToggleAuto(0);
  std::vector<int64_t> sentAt;
  for (int64_t ms = 1; ms <= 350; ++ms) {
    if (gen.Tick(ms)) sentAt.push_back(ms);
    terminal.ReceiveTick();  // finishes a write the driver could not take at once
  }
  EXPECT_EQ(sentAt, (std::vector<int64_t>{100, 200, 300}));
  EXPECT_EQ(Received(6), "00 10 00 11 01 10 ");
  gen.ToggleAuto(350);
  EXPECT_FALSE(gen.AutoRunning());
  EXPECT_FALSE(gen.Tick(1000));

  gen.SetMinPeriodText("5");
  gen.SetMaxPeriodText("8");
  random.script = {0, 1, 2, 3, 4, 5, 6, 7, 8};  // also the lengths' draws (one choice)
  gen.StartAuto(1000);
  int64_t last = 1000 + 8;  // the first interval is the one the edit set
  std::set<int64_t> gaps;
  for (int64_t ms = 1001; ms <= 1200; ++ms) {
    if (!gen.Tick(ms)) continue;
    gaps.insert(ms - last);
    last = ms;
    terminal.ReceiveTick();
  }
  gaps.erase(0);  // the first packet, due after the interval the edit set
  EXPECT_EQ(gaps, (std::set<int64_t>{5, 6, 7}));
}

// With no allowed value up to the maximum length nothing is built: ">" and
// "Auto" say so in an event line and nothing is counted or repeated.
TEST_F(PacketGeneratorTest, NoAllowedValueSaysSo) {
  Connect();
  Use({{}, {0x10}}, 1, 1);
  EXPECT_EQ(gen.SendManual(), SendOutcome::kNothingToSend);
  EXPECT_TRUE(EventSays(kGeneratorNothingToSendText));
  EXPECT_EQ(gen.SendCount(), 0u);
  gen.StartAuto(0);
  EXPECT_FALSE(gen.AutoRunning());

  gen.SetMaxLength(2);
  bool stopped = false;
  gen.SetAutoStoppedHook([&] { stopped = true; });
  gen.StartAuto(0);
  ASSERT_TRUE(gen.AutoRunning());
  gen.SetAllowed(2, 0x10, false);  // emptied while running
  EXPECT_FALSE(gen.Tick(5000));
  EXPECT_FALSE(gen.AutoRunning());
  EXPECT_TRUE(stopped);
}

// The port closed: the pipeline's "Open port" question, the packet counted,
// "Auto" stopped; a send from anywhere else with the port closed stops it too.
TEST_F(PacketGeneratorTest, PortClosedStopsAuto) {
  prompt.useDefault = false;  // "Open port" not pressed
  gen.ConnectStopHook();
  bool stopped = false;
  gen.SetAutoStoppedHook([&] { stopped = true; });
  Use({{0x55}}, 1, 1);
  EXPECT_EQ(gen.SendManual(), SendOutcome::kPortClosed);
  EXPECT_EQ(gen.SendCount(), 1u);
  EXPECT_EQ(prompt.questions.size(), 1u);

  gen.SetMinPeriodText("10");
  gen.StartAuto(0);
  EXPECT_FALSE(gen.Tick(10));
  EXPECT_FALSE(gen.AutoRunning());
  EXPECT_TRUE(stopped);
  EXPECT_EQ(gen.SendCount(), 2u);

  stopped = false;
  gen.StartAuto(100);
  terminal.send().SendPortData("AT", "", SendMode::kAscii, true);
  EXPECT_FALSE(gen.AutoRunning());
  EXPECT_TRUE(stopped);
}

// Every change goes into the stored configuration at once; selecting a
// configuration loads its sets with the current values at 0; "Copy" /
// "Paste" carry a position's flags; "Clear cfg" empties the working copy and
// only position 1's stored flags.
TEST_F(PacketGeneratorTest, EditsGoIntoTheStoredConfiguration) {
  gen.SetAllowed(3, 0xAB, true);
  EXPECT_TRUE(store.Config(1).allowed[2][0xAB]);
  EXPECT_EQ(gen.AllowedCount(3), 1);
  ASSERT_FALSE(gen.SetName("Bus sweep").failed());
  EXPECT_EQ(gen.SetName(std::string(65, 'x')).code, ErrorCode::kBadInput);
  EXPECT_EQ(store.Config(1).name, "Bus sweep");

  gen.Copy(3);
  EXPECT_EQ(gen.CopiedPosition(), 3);
  gen.Paste(7);
  EXPECT_TRUE(store.Config(1).allowed[6][0xAB]);
  EXPECT_TRUE(gen.CanPaste());
  gen.SetAllowed(3, 0x01, true);  // the copied position changed
  EXPECT_FALSE(gen.CanPaste());

  store.Config(2).allowed[0].set(0x99);
  gen.SetMinLength(1);
  gen.BuildPacket();
  gen.SelectConfig(2);
  EXPECT_EQ(gen.ConfigNumber(), 2);
  EXPECT_TRUE(gen.Allowed(1)[0x99]);
  EXPECT_FALSE(gen.Active(3));
  gen.SelectConfig(1);
  EXPECT_EQ(gen.Current(3), 0);
  EXPECT_EQ(gen.AllowedCount(3), 2);

  gen.SetAllowed(1, 0x11, true);
  gen.ClearWorkingCopy();
  for (int p = 1; p <= 32; ++p) EXPECT_FALSE(gen.Active(p)) << p;
  EXPECT_TRUE(store.Config(1).allowed[0].none());
  EXPECT_TRUE(store.Config(1).allowed[2][0xAB]) << "other positions stay stored";
}

}  // namespace
}  // namespace lorvex
