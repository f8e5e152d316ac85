#include "receive/auto_clean.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log_rules_bench.h"

namespace lorvex {
namespace {

using test::RulesBench;

// A second log that only counts characters.
class CountingSecondLog : public SecondLogSink {
 public:
  void WriteSecondLog(const MemoUpdCall& call, const LineDecision&) override {
    chars += static_cast<int64_t>(call.text.size());
  }
  void Clear() override {
    chars = 0;
    ++clears;
  }
  int64_t CharCount() const override { return chars; }
  int64_t chars = 0;
  int clears = 0;
};

TEST(AutoClean, BySizeOnTheHousekeepingTick) {
  RulesBench bench;
  CountingSecondLog second;
  bench.log.SetSecondLog(&second);
  bench.set().autoCleanLimit = 10;

  bench.Received("12345");
  bench.Received("67890");  // exactly the limit: kept
  bench.rules.HousekeepingTick();
  EXPECT_EQ(bench.LogLines().size(), 2u);
  bench.Received("x");
  bench.rules.HousekeepingTick();
  EXPECT_TRUE(bench.LogLines().empty());
  EXPECT_EQ(bench.log.CharCount(), 0);
  EXPECT_EQ(second.clears, 1);  // clearing the logs empties both

  // The second log over the limit on its own is emptied alone.
  bench.Received("abc");
  second.chars = 11;
  bench.rules.HousekeepingTick();
  EXPECT_EQ(second.clears, 2);
  EXPECT_EQ(bench.LogLines(), std::vector<std::string>{"abc"});
  EXPECT_TRUE(bench.Events().empty());  // the size rule writes no event
}

TEST(AutoClean, ByTextWritesTheEventAndKeepsTheTriggeringLineFirst) {
  struct Case {
    ReadMode mode;
    bool asciiOn;
    bool hexOn;
    const char* bytes;
    const char* event;  // nullptr: no clear
  };
  const Case cases[] = {
      {ReadMode::kAscii, true, false, "MSG clr\n", "AutoClrASCII ( clr )"},
      {ReadMode::kHex, false, true, "A\r\nB", "AutoClrHEX ( 0D 0A )"},
      // Each rule applies in its own read mode only.
      {ReadMode::kHex, true, false, "MSG clr\n", nullptr},
      {ReadMode::kAscii, false, true, "A\r\nB", nullptr},
      {ReadMode::kDec, true, true, "clr\r\n", nullptr},
      // The HEX text is matched against the form as shown.
      {ReadMode::kHex, false, true, "A\r", nullptr},
  };
  for (const Case& c : cases) {
    RulesBench bench;
    bench.display.readMode = c.mode;
    bench.set().autoCleanAsciiOn = c.asciiOn;
    bench.set().autoCleanAscii = "clr";
    bench.set().autoCleanHexOn = c.hexOn;
    bench.set().autoCleanHex = "0D 0A";
    bench.separation.byteCountOn = true;  // one packet per test line in any mode
    bench.Received("older line");
    const std::string bytes = c.bytes;
    bench.separation.byteCount = static_cast<int32_t>(bytes.size());
    const TimeStamp packetTime = bench.clock.Now();
    bench.Arrive(bytes);
    bench.Tick();
    const std::vector<std::string> lines = bench.LogLines();
    ASSERT_EQ(lines.size(), c.event != nullptr ? 1u : 2u) << c.bytes;
    EXPECT_EQ(lines.back(), bench.pump.Texts().ForMode(c.mode));
    if (c.event != nullptr) {
      EXPECT_EQ(bench.Events(), std::vector<std::string>{RulesBench::EventLine(c.event, packetTime)});
      EXPECT_EQ(bench.log.CharCount(), static_cast<int64_t>(lines[0].size()));
    } else {
      EXPECT_TRUE(bench.Events().empty());
    }
  }
}

TEST(AutoClean, BeforeEachSendOnlyWhenTicked) {
  RulesBench bench;
  bench.Received("a");
  bench.rules.autoClean().ClearBeforeSend();
  EXPECT_EQ(bench.LogLines().size(), 1u);
  bench.set().clearBeforeSend = true;
  bench.rules.autoClean().ClearBeforeSend();
  EXPECT_TRUE(bench.LogLines().empty());
}

}  // namespace
}  // namespace lorvex
