/*
 * Each test runs the session in a fresh temporary directory through ProgramRun, using its session,
 * terminal and prompt together. StartUp reads or creates the settings files, the test changes
 * state through the terminal, and Shutdown writes that state back. Persistence is checked by
 * ending the first run with its block and starting a second ProgramRun on the same directory.
 * Besides defaults and round trips, the tests cover the events file, the leftovers of a save
 * killed half-way, damaged parser files kept aside as .bad, files that are not regular files, and
 * a corrupted baud rate.
 */
#include "terminal/settings_session.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "config/config_test_bytes.h"
#include "core/file_size.h"
#include "core/safe_file.h"
#include "support/program_run.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using test::ProgramRun;

// On an empty directory StartUp reports that the sets were created and shows exactly one prompt
// message; set 1 and the separation values checked here are what a first start gives.
TEST(SettingsSession, FirstStartCreatesTheFilesWithDefaults) {
  test::TempDir dir;
  {
    ProgramRun run(dir.Path());
    const LoadReport report = run.session.StartUp();
    EXPECT_TRUE(report.setsCreated);
    ASSERT_EQ(run.prompt.messages.size(), 1u);
    EXPECT_EQ(run.prompt.messages[0], "A new configuration file has been created");
    EXPECT_EQ(run.session.CurrentSet(), 1);
    EXPECT_EQ(run.session.Current().name, "Terminal 1");
    EXPECT_FALSE(run.session.MonitorMode());
    EXPECT_TRUE(run.terminal.separation().pauseOn);
    EXPECT_EQ(run.terminal.separation().pauseMs, 100);
    EXPECT_EQ(run.terminal.events().Lines().back(), " [12:00:00:000] : Start terminal");
    EXPECT_FALSE(run.session.Shutdown().failed());
  }
  // The sizes are read after the block has ended the run, so they are what the first start and
  // Shutdown left behind; an exact byte count pins each file's layout.
  EXPECT_EQ(FileSizeOf(dir.File("ListConfig")), 11303200);
  EXPECT_EQ(FileSizeOf(dir.File("OldCmdList")), 128000);
  EXPECT_EQ(FileSizeOf(dir.File("CnfgLVX")), 5224);
}

TEST(SettingsSession, ChangedSettingsComeBackAtTheNextStart) {
  test::TempDir dir;
  {
    ProgramRun run(dir.Path());
    run.session.StartUp();
    MainTerminal& t = run.terminal;
    // Each change below touches a different part of the terminal, and each one is checked again
    // after the second start.
    t.separation().pauseMs = 250;
    t.separation().byteCountOn = true;
    t.separation().after[SeparationSettings::kSequence2] = {true, {0x55, 0xAA, 0x01, 0}, 3};
    t.display().readMode = ReadMode::kHex;
    t.display().prefix.time = true;
    t.display().addDate = true;
    t.windowSettings().fontSize = 14;
    t.tables().SetHideNonPrinting(true);
    // The settings come back as a local copy, so the edits take effect only once LoadSettings
    // hands them back.
    MainPortSettings port = t.connection().Settings();
    port.portName = "ttyUSB3";
    port.baudText = "250000";
    port.parity = Parity::kEven;
    port.autoConnect = true;
    t.connection().LoadSettings(port);
    t.connection().SetSavedPortName("ttyUSB3");  // as a successful connect does
    run.session.SetMonitorMode(true);
    t.rules().filter().SetFilterText("ERR");
    t.rules().settings().global.filterMode = 1;
    t.rules().settings().set.noDataAlert = true;
    // Entry(1) below is expected to be the first string loaded, so history entries are read back
    // numbered from 1 in load order.
    t.send().history().Load({"AT+GMR", "AT"});
    EXPECT_FALSE(run.session.Shutdown().failed());
  }
  // A second run on the same directory reads what the first one wrote at Shutdown.
  ProgramRun run(dir.Path());
  const LoadReport report = run.session.StartUp();
  // This time nothing is created and no prompt message appears.
  EXPECT_FALSE(report.setsCreated);
  EXPECT_TRUE(run.prompt.messages.empty());
  MainTerminal& t = run.terminal;
  EXPECT_EQ(t.separation().pauseMs, 250);
  EXPECT_TRUE(t.separation().byteCountOn);
  EXPECT_TRUE(t.separation().after[SeparationSettings::kSequence2].on);
  EXPECT_EQ(t.separation().after[SeparationSettings::kSequence2].bytes[1], 0xAA);
  EXPECT_EQ(t.display().readMode, ReadMode::kHex);
  EXPECT_TRUE(t.display().prefix.time);
  EXPECT_TRUE(t.display().addDate);
  EXPECT_EQ(t.windowSettings().fontSize, 14);
  EXPECT_TRUE(t.tables().HideNonPrinting());
  EXPECT_EQ(t.connection().Settings().portName, "ttyUSB3");
  EXPECT_EQ(t.connection().Settings().baudText, "250000");
  EXPECT_EQ(t.connection().Settings().parity, Parity::kEven);
  EXPECT_TRUE(t.connection().Settings().autoConnect);
  EXPECT_TRUE(run.session.MonitorMode());
  EXPECT_EQ(t.rules().filter().FilterText(), "ERR");
  EXPECT_EQ(t.rules().settings().global.filterMode, 1);
  EXPECT_TRUE(t.rules().settings().set.noDataAlert);
  EXPECT_EQ(t.send().history().Entry(1), "AT+GMR");
  EXPECT_EQ(t.send().history().Entry(2), "AT");
}

TEST(SettingsSession, EventsFileFollowsWriteInFile) {
  test::TempDir dir;
  {
    ProgramRun run(dir.Path());
    run.session.StartUp();
    // The switch is kept with the other settings, because the second start finds it on again.
    EXPECT_TRUE(run.session.SetEventLogWriteInFile(true));
    (void)run.session.Shutdown();
  }
  // Measured after the first run has ended; a size above zero shows that the file was written.
  const int64_t sizeAfterFirst = FileSizeOf(dir.File("Events.txt"));
  EXPECT_GT(sizeAfterFirst, 0);
  {
    ProgramRun run(dir.Path());
    run.session.StartUp();  // opens it again by itself
    EXPECT_TRUE(run.session.EventLogWriteInFile());
    (void)run.session.Shutdown();
  }
  // A larger file after the second run shows that this run added to the file.
  EXPECT_GT(FileSizeOf(dir.File("Events.txt")), sizeAfterFirst);
}

// A save killed half-way (kill -9 in a child that is writing "ListConfig"):
// the next start removes what it left, and says so.
TEST(SettingsSession, AStartRemovesWhatAKilledSaveLeftBehind) {
  test::TempDir dir;
  // The pipe lets the parent wait until the child has written its megabyte, so the kill lands
  // while the save is still open.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  // Only the child runs this branch; it opens the writer for ListConfig and writes 1 MiB without
  // finishing the save.
  if (child == 0) {
    ::close(ready[0]);
    SafeFileWriter writer(dir.File("ListConfig"));
    const std::vector<uint8_t> bytes(1 << 20, 0x55);
    // On failure the child leaves with _exit so it does not go on into the test code; the byte
    // then never reaches the pipe and the read below fails.
    if (writer.Open().failed() || writer.Write(bytes).failed()) ::_exit(1);
    const char done = 'x';
    if (::write(ready[1], &done, 1) != 1) ::_exit(1);
    for (;;) ::pause();  // in the middle of the save
  }
  ::close(ready[1]);
  char done = 0;
  // This read blocks until the child's byte arrives, that is, until the 1 MiB is written.
  ASSERT_EQ(::read(ready[0], &done, 1), 1);
  ::close(ready[0]);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // The killed writer left its data in ListConfig.tmp, all 1 MiB of it.
  ASSERT_EQ(FileSizeOf(dir.File("ListConfig.tmp")), 1 << 20);
  // A .tmp named after another settings file, and one named after no settings file, check that
  // start-up removes only its own leftovers.
  std::ofstream(dir.File("CfgEmul.tmp")) << "half";
  std::ofstream(dir.File("Unknown.tmp")) << "not ours";

  ProgramRun run(dir.Path());
  run.session.StartUp();
  EXPECT_EQ(FileSizeOf(dir.File("ListConfig.tmp")), -1);
  EXPECT_EQ(FileSizeOf(dir.File("CfgEmul.tmp")), -1);
  // Unknown.tmp keeps its 8 bytes, "not ours", while the two leftovers are gone; FileSizeOf gives
  // -1 for a missing file.
  EXPECT_EQ(FileSizeOf(dir.File("Unknown.tmp")), 8);
  const auto& lines = run.terminal.events().Lines();
  // The expected event names the settings file and the full path of its removed .tmp.
  const auto told = [&](const std::string& name) {
    const std::string text = "Settings file " + name + ": the unfinished " + dir.File(name) +
                             ".tmp of an interrupted save was removed";
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(told("ListConfig"));
  EXPECT_TRUE(told("CfgEmul"));
}

// The HEX parser's lists: a damaged file is kept aside with an event line at
// start-up, and what changed during the run is in the file the next start reads.
TEST(SettingsSession, HexParserListsAreReadAtStartAndWrittenAtExit) {
  test::TempDir dir;
  // A file of 1000 zero bytes is put in place of ParserCfgHex before the first start.
  std::ofstream(dir.File("ParserCfgHex"), std::ios::binary) << std::string(1000, '\0');
  {
    ProgramRun run(dir.Path());
    run.session.StartUp();
    // Start-up moves the damaged file aside under .bad with its 1000 bytes, logs an event naming
    // it, and writes a fresh file in its place.
    EXPECT_EQ(FileSizeOf(dir.File("ParserCfgHex.bad")), 1000);
    const auto& lines = run.terminal.events().Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("ParserCfgHex") != std::string::npos;
    }));
    EXPECT_EQ(FileSizeOf(dir.File("ParserCfgHex")), 1141608);
    // These change the current list, which the next start is expected to give back as List(1).
    run.session.hexParser().SetCurrentListName("Boiler");
    run.session.hexParser().SetCurrentListEnabled(false);
    EXPECT_FALSE(run.session.Shutdown().failed());
  }
  ProgramRun next(dir.Path());
  next.session.StartUp();
  EXPECT_EQ(next.session.hexParser().List(1).name, "Boiler");
  EXPECT_FALSE(next.session.hexParser().CurrentListEnabled());
}

// The TEXT parser's lists: made at the first start and handed to the
// terminal's parser; what the parser holds is written when asked.
TEST(SettingsSession, TextParserListsAreReadAtStartAndWrittenWhenAsked) {
  test::TempDir dir;
  {
    ProgramRun run(dir.Path());
    run.session.StartUp();
    // The first start has already written this file.
    EXPECT_EQ(FileSizeOf(dir.File("CfgParsASCII")), 3056000);
    // Lists() is indexed from 0 while SetList numbers lists from 1: the copy of Lists()[4] is set
    // back as list 5, and the next start finds the new name at Lists()[4].
    TextListSettings list = run.terminal.textParser().Lists()[4];
    ASSERT_FALSE(list.SetName("Boiler").failed());
    run.terminal.textParser().SetList(5, list);
    // The lists are written by this call, and the next start reads them from the file.
    EXPECT_FALSE(run.session.SaveTextParserLists().failed());
    EXPECT_FALSE(run.session.Shutdown().failed());
  }
  ProgramRun next(dir.Path());
  next.session.StartUp();
  EXPECT_EQ(next.terminal.textParser().Lists()[4].name, "Boiler");
}

// The files of the emulator and the CUSTOM table are saved the same way: a
// FIFO or a link to nothing in their place stays as it is, and says so.
TEST(SettingsSession, NoSaveReplacesWhatIsNoRegularFile) {
  test::TempDir dir;
  // A FIFO and a dangling symbolic link take the places of two settings files before the first
  // start.
  ASSERT_EQ(::mkfifo(dir.File("CfgEmul").c_str(), 0644), 0);
  ASSERT_EQ(::symlink(dir.File("nowhere").c_str(), dir.File("CfgCustom").c_str()), 0);
  {
    ProgramRun run(dir.Path());
    run.session.StartUp();
    (void)run.session.Shutdown();
    const auto& lines = run.terminal.events().Lines();
    for (const char* told : {"CfgEmul\": a FIFO, not a regular file",
                             "CfgCustom\": a link to nothing, not a regular file"}) {
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(told) != std::string::npos;
      })) << told;
    }
  }
  // lstat examines the link itself instead of following it, so the mode shows whether it is still
  // a link.
  struct stat st {};
  ASSERT_EQ(::lstat(dir.File("CfgEmul").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(::lstat(dir.File("CfgCustom").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  // The link's target was never created, so nothing was written through the link.
  EXPECT_EQ(FileSizeOf(dir.File("nowhere")), -1);
}

TEST(SettingsSession, AGarbledStoredBaudRateIsReplacedWithAnEvent) {
  test::TempDir dir;
  {
    ProgramRun run(dir.Path());
    run.session.StartUp();
    MainPortSettings port = run.terminal.connection().Settings();
    // A known four-digit baud text makes the stored bytes predictable for the edit below.
    port.baudText = "9600";
    run.terminal.connection().LoadSettings(port);
    ASSERT_FALSE(run.session.Shutdown().failed());
  }
  std::vector<uint8_t> bytes = test::ReadBytes(dir.File("CnfgLVX"));
  bytes[798] = 6;  // the length byte of the baud rate text: "9600" and two bytes more
  // This is one of the two bytes that the longer length takes in, so the text is no longer all
  // digits.
  bytes[803] = 'x';
  test::WriteBytes(dir.File("CnfgLVX"), bytes);

  ProgramRun run(dir.Path());
  run.session.StartUp();
  // The garbled rate is replaced by 1200, and an event says so.
  EXPECT_EQ(run.terminal.connection().Settings().baudText, "1200");
  const auto& lines = run.terminal.events().Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("Settings file CnfgLVX: the stored baud rate is not a number of 1 to 7 digits, "
                  "1200 used") != std::string::npos;
  }));
}

}  // namespace
}  // namespace lorvex
