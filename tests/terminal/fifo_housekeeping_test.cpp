// The housekeeping tick's view of the receive FIFO: a FIFO that became full
// holds the reader back only until the pump has made room, so the tick must
// see the fill level the FIFO reached between two ticks, not only the one it
// finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/clock.h"
#include "core/prompt.h"
#include "terminal/main_terminal.h"

namespace lorvex {
namespace {

TEST(FifoHousekeeping, FullFifoBetweenTwoTicksWritesTheOverflowEventOnce) {
  ManualClock clock{EncodeTimeStamp(2026, 12, 15, 10, 0, 0)};
  RecordingPrompt prompt;
  MainTerminal terminal(clock, prompt);
  auto overflowEvents = [&] {
    const auto& lines = terminal.events().Lines();
    return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("Input buffer overflow") != std::string::npos;
    });
  };
  terminal.HousekeepingTick();
  EXPECT_EQ(overflowEvents(), 0);

  // The reader fills the FIFO, the pump takes a run: at the tick the FIFO is
  // no longer full.
  std::vector<uint8_t> bytes(kMainPortSizes.ringBytes - 1, 'x');
  terminal.fifo().WriteRingBuf(bytes.data(), bytes.size(), clock.Now());
  {
    ReceiveFifo::TakePass pass(terminal.fifo(), kMainPortSizes.resumeRoom);
    pass.Commit(pass.Claimed());
  }
  const HousekeepingView view = terminal.HousekeepingTick();
  EXPECT_EQ(overflowEvents(), 1);
  EXPECT_TRUE(view.statusYellow);
  EXPECT_GT(terminal.counters().MaxFillPercent, 99.999);
  EXPECT_EQ(view.lostDataText, "Lost data: 0");

  terminal.HousekeepingTick();
  EXPECT_EQ(overflowEvents(), 1);
}

}  // namespace
}  // namespace lorvex
