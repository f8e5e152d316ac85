// The emulator inside the terminal: a device on a real pty sends a request
// and gets the answer through the send pipeline; the settings session reads
// and writes the emulator's files and modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "terminal/settings_session.h"
#include "core/file_size.h"
#include "emulator/list_editing.h"
#include "support/program_run.h"
#include "support/pty_pair.h"
#include "terminal/main_terminal.h"

namespace lorvex {
namespace {

using std::chrono::milliseconds;

// Opens the terminal's connection on the slave end of a pseudo-terminal pair, so bytes written to
// the other end arrive as received data and whatever the terminal sends can be read back there.
TEST(EmulatorOnAPty, AutoAnswersAtWithOk) {
  test::PtyPair pty;
  ManualClock clock;
  RecordingPrompt prompt;
  MainTerminal terminal(clock, prompt);
  terminal.separation().pauseOn = false;  // the request ends at its CR
  terminal.connection().SetPortName(pty.SlavePath());
  terminal.connection().SetBaudText("115200");
  terminal.ToggleConnection();
  ASSERT_TRUE(terminal.connection().IsPortOpen());

  AnswerEmulator& emulator = terminal.emulator();
  // List 1, request 1 gets the bytes "AT" and is marked used, with answer 1 "OK" enabled; the
  // store must succeed before the flags matter.
  EmulatorList& list = emulator.List(1);
  ASSERT_EQ(StoreRequestText(list.Request(1), "AT"), EditOutcome::kStored);
  list.Request(1).used = true;
  list.Answer(1, 1).text = "OK";
  list.Answer(1, 1).enabled = true;  // tail "$0D", delays 0..0 by default
  emulator.SetWorkMode(EmulatorWorkMode::kAuto);
  emulator.SetPacketInput(true);  // the window is open
  // Auto mode, packet input and running together let a matching received packet trigger an answer.
  emulator.ToggleRunning();

  pty.Write(std::string("AT\r"));
  // Each tick moves the manual clock 1 ms before polling, so time only passes when the test ticks.
  const auto tick = [&] {
    clock.AdvanceMillis(1);
    terminal.ReceiveTick();
  };
  // Keeps ticking until the emulator has counted one read request; WaitUntil gives up if the bytes
  // never arrive through the pty.
  ASSERT_TRUE(test::WaitUntil([&] {
    tick();
    return emulator.Counters(1).read == 1;
  }));
  // At the tick of the match no packet has gone out yet; the answer reaches the send pipeline on
  // the following tick.
  EXPECT_EQ(terminal.send().statistics().packets, 0u);
  tick();  // 1 ms after the match
  EXPECT_EQ(terminal.send().statistics().packets, 1u);
  // Three bytes: "OK" plus the default tail "$0D", which reaches the line as a CR.
  const std::vector<uint8_t> answer = pty.Read(3, milliseconds(2000));
  EXPECT_EQ(std::string(answer.begin(), answer.end()), "OK\r");
  EXPECT_EQ(emulator.ReadCountText(), "Read : 1");
  // One send count per answer slot, sixteen in all, and only answer 1 was sent.
  EXPECT_EQ(emulator.SendCountsText(), "Send : 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
  EXPECT_EQ(terminal.send().history().Entries().front(), "") << "answers stay out of the history";
}

using test::ProgramRun;

// The first run lives in its own block, so its shutdown writes the files before a second run on
// the same folder reads them back.
TEST(EmulatorSettings, FilesAndModesSurviveARun) {
  test::TempDir dir;
  {
    ProgramRun run(dir.Path());
    run.session.StartUp();
    // Startup on an empty folder writes twenty list records of 220128 bytes, the offset where the
    // last field of DistinctListBytes ends (220104 + 24).
    EXPECT_EQ(FileSizeOf(dir.File("CfgEmul")), 20 * 220128);
    EXPECT_EQ(FileSizeOf(dir.File("CfgReplace")), 282700);
    AnswerEmulator& emulator = run.terminal.emulator();
    EXPECT_EQ(emulator.WorkMode(), EmulatorWorkMode::kManual);
    EXPECT_EQ(emulator.ListScope(), EmulatorListScope::kAll);
    EXPECT_EQ(emulator.CurrentListNumber(), 1);
    emulator.List(7).Answer(2, 3).text = "changed";
    emulator.Templates().List(7).Template(1).text = "#";
    emulator.SetWorkMode(EmulatorWorkMode::kAuto);
    emulator.SetListScope(EmulatorListScope::kOnlyThisOne);
    emulator.ShowList(7);
    // Shutdown saves the edits, and the shown list number 7 goes into the global configuration.
    EXPECT_FALSE(run.session.Shutdown().failed());
    EXPECT_EQ(run.session.config().Global().emulatorListNumber, 7);
  }
  ProgramRun run(dir.Path());
  run.session.StartUp();
  const AnswerEmulator& emulator = run.terminal.emulator();
  EXPECT_EQ(emulator.List(7).Answer(2, 3).text, "changed");
  EXPECT_EQ(emulator.Templates().List(7).Template(1).text, "#");
  EXPECT_EQ(emulator.WorkMode(), EmulatorWorkMode::kAuto);
  EXPECT_EQ(emulator.ListScope(), EmulatorListScope::kOnlyThisOne);
  EXPECT_EQ(emulator.CurrentListNumber(), 7);
}

TEST(EmulatorSettings, AShortListsFileIsReportedAsAnEventAtStartUp) {
  test::TempDir dir;
  { std::ofstream(dir.File("CfgEmul"), std::ios::binary) << "short"; }
  ProgramRun run(dir.Path());
  run.session.StartUp();
  const auto& lines = run.terminal.events().Lines();
  const auto kept = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("Settings file CfgEmul could not be read") != std::string::npos;
  });
  EXPECT_NE(kept, lines.end());
  EXPECT_EQ(FileSizeOf(dir.File("CfgEmul.bad")), 5);
  EXPECT_EQ(run.terminal.emulator().List(20).name, "List 20");
}

}  // namespace
}  // namespace lorvex
