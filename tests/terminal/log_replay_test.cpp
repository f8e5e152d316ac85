// A text log written in the delay form is a command file: replayed in the
// "Periodic" mode it sends the same packets with the same pauses.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "terminal/main_terminal.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using namespace std::chrono_literals;

struct Terminal {
  ManualClock clock;
  RecordingPrompt prompt;
  MainTerminal terminal{clock, prompt};
  test::PtyPair pty;

  Terminal() {
    terminal.connection().SetPortName(pty.SlavePath());
    terminal.ToggleConnection();
  }
  // One millisecond of the program's life.
  void Step() {
    clock.AdvanceMillis(1);
    terminal.ReceiveTick();
  }
};

TEST(LogReplay, DelayFormReplaysThePacketsWithTheirPauses) {
  test::TempDir dir;
  const std::string logPath = dir.File("session.txt");
  const std::vector<std::string> packets = {"L1\r\n", "L22\r\n", "L333\r\n"};
  const std::vector<int64_t> pausesMs = {300, 600};

  // Record: HEX lines cut after CR LF, written in the delay form.
  {
    Terminal rec;
    ASSERT_TRUE(rec.terminal.connection().IsPortOpen());
    rec.terminal.display().readMode = ReadMode::kHex;
    rec.terminal.separation().after[SeparationSettings::kSequence3] = {true, {0x0D, 0x0A, 0, 0}, 2};
    RecordingRequest request;
    request.textPath = logPath;
    request.text.saveDelay = true;
    ASSERT_FALSE(rec.terminal.recording().StartRecording(request).failed());
    for (std::size_t i = 0; i < packets.size(); ++i) {
      if (i > 0) rec.clock.AdvanceMillis(pausesMs[i - 1]);
      const std::size_t before = rec.terminal.log().Live().LineCount();
      rec.pty.Write(packets[i]);
      ASSERT_TRUE(test::WaitUntil([&] {
        rec.terminal.ReceiveTick();
        return rec.terminal.log().Live().LineCount() > before;
      }));
    }
    rec.terminal.recording().Stop();
  }

  // Replay in "Periodic" mode, HEX sending without suffix, a 10 ms period.
  Terminal play;
  ASSERT_TRUE(play.terminal.connection().IsPortOpen());
  SendingModes& modes = play.terminal.sendingModes();
  modes.panel().suffix.clear();
  modes.panel().sendMode = SendMode::kHex;
  modes.SetPeriodMs(10);
  modes.SetMode(SendingMode::kPeriodic);
  ASSERT_EQ(modes.LoadCommandFileNow(logPath), CommandFileLoadState::kLoaded);

  std::vector<int64_t> sentAtMs;  // manual-clock time of each packet handed over
  uint32_t sent = play.terminal.counters().Sent;
  for (int64_t ms = 0; ms < 3000 && sentAtMs.size() < packets.size(); ++ms) {
    play.Step();
    if (play.terminal.counters().Sent != sent) {
      sent = play.terminal.counters().Sent;
      sentAtMs.push_back(ms);
    }
  }
  ASSERT_EQ(sentAtMs.size(), packets.size());
  const std::string expected = packets[0] + packets[1] + packets[2];
  const std::vector<uint8_t> wire = play.pty.Read(expected.size(), 5s);
  EXPECT_EQ(std::string(wire.begin(), wire.end()), expected);
  // Each pause comes back within the period and the pause timer's resolution.
  for (std::size_t i = 0; i < pausesMs.size(); ++i) {
    const int64_t gap = sentAtMs[i + 1] - sentAtMs[i];
    EXPECT_NEAR(static_cast<double>(gap), static_cast<double>(pausesMs[i]), 50.0) << i;
  }
}

}  // namespace
}  // namespace lorvex
