// Paths with characters outside the code page ("jürgen") and inside it but not
// ASCII ("Тест") reach the file system unchanged: the settings folder with its
// files and "Events.txt", log files, command files, emulator lists and the
// events file the command line names. Only what is shown of a path is text of
// the code page.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/code_page.h"
#include "logfiles/log_name.h"
#include "support/program_run.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

namespace fs = std::filesystem;
using test::ProgramRun;
using test::TempDir;

struct FolderName {
  const char* utf8;   // the folder's name on the disk
  const char* shown;  // as event lines and the status line show it
};

class NonAsciiPaths : public ::testing::TestWithParam<FolderName> {
 protected:
  // dir/<name>/<sub>, created.
  std::string Folder(const std::string& sub) const {
    const std::string path = dir.Path() + "/" + GetParam().utf8 + sub;
    fs::create_directories(path);
    return path;
  }
  std::string Shown(const std::string& path) const {
    const std::string name = GetParam().utf8;
    std::string shown = path;
    for (auto at = shown.find(name); at != std::string::npos; at = shown.find(name, at)) {
      shown.replace(at, name.size(), GetParam().shown);
    }
    return shown;
  }

  TempDir dir;
};

bool AnyEventContains(const EventLog& events, std::string_view part) {
  for (const std::string& line : events.Lines()) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST_P(NonAsciiPaths, SettingsFolderWithItsFilesAndEventsFile) {
  const std::string folder = Folder("/settings");
  {
    ProgramRun run(folder);
    run.session.StartUp();
    EXPECT_TRUE(run.session.SetEventLogWriteInFile(true));
    EXPECT_EQ(run.prompt.messages,
              std::vector<std::string>{"A new configuration file has been created"});
    EXPECT_FALSE(run.session.Shutdown().failed());
  }
  for (const char* name : {"ListConfig", "CnfgLVX", "OldCmdList", "CfgEmul", "CfgReplace",
                           "CfgCustom", "CfgCustomBuf", "Events.txt"}) {
    EXPECT_TRUE(fs::exists(folder + "/" + name)) << name;
  }
  ProgramRun run(folder);
  run.session.StartUp();  // "Write in file" stored on: opened at start-up
  EXPECT_TRUE(run.prompt.messages.empty());
  EXPECT_TRUE(run.terminal.eventsFile().IsOpen());
  EXPECT_TRUE(run.session.EventLogWriteInFile());
  EXPECT_EQ(run.session.config().Global().eventLogPath, folder + "/Events.txt");
  EXPECT_FALSE(AnyEventContains(run.terminal.events(), "Error"));
  EXPECT_FALSE(AnyEventContains(run.terminal.events(), "Cannot"));
}

TEST_P(NonAsciiPaths, LogFilesCommandFileEmulatorListsAndNamedEventsFile) {
  ProgramRun run(Folder("/settings"));
  run.session.StartUp();
  run.prompt.messages.clear();
  MainTerminal& t = run.terminal;

  std::string logDir = Folder("/logs") + "/";
  LogNameChoice choice;
  choice.prefix = std::string(GetParam().utf8) + "_";  // a file name of the same letters
  choice.binary = choice.binaryRx = choice.binaryTx = true;
  EXPECT_FALSE(t.recording().StartLog(choice, logDir).failed());
  EXPECT_TRUE(run.prompt.messages.empty());  // no "Wrong directory to save log files!"
  EXPECT_EQ(logDir, Folder("/logs") + "/");
  const std::string textPath = logDir + choice.prefix + ".txt";
  EXPECT_EQ(t.recording().TextFileName(), textPath);
  EXPECT_TRUE(fs::exists(textPath));
  EXPECT_TRUE(fs::exists(logDir + choice.prefix + ".bin"));
  EXPECT_EQ(t.events().Lines().back().substr(t.events().Lines().back().find(": ") + 2),
            "Start write text file " + Shown(textPath));
  t.recording().Stop();

  const std::string commandFile = Folder("/cmds") + "/" + GetParam().utf8 + ".txt";
  std::ofstream(commandFile) << "AT\r\nATI\r\n";
  EXPECT_EQ(t.sendingModes().LoadCommandFileNow(commandFile), CommandFileLoadState::kLoaded);
  EXPECT_TRUE(t.sendingModes().CommandFileLoaded());
  EXPECT_EQ(t.sendingModes().CommandFilePath(), commandFile);

  std::string savedAs;
  const std::string lists = Folder("/lists") + "/" + GetParam().utf8;
  EXPECT_FALSE(t.emulatorEditor().SaveConfigFile(lists, savedAs).failed());
  EXPECT_EQ(savedAs, lists + ".ecfg");
  EXPECT_TRUE(fs::exists(savedAs));
  EXPECT_FALSE(t.emulatorEditor().LoadConfigFile(savedAs).failed());

  const std::string named = Folder("/events") + "/events.txt";  // lorvex-cli --events
  EXPECT_FALSE(t.eventsFile().OpenPath(named).failed());
  EXPECT_TRUE(fs::exists(named));
  EXPECT_TRUE(run.prompt.messages.empty());
}

// "jürgen" has no code page form; "Тест" has one.
INSTANTIATE_TEST_SUITE_P(Folders, NonAsciiPaths,
                         ::testing::Values(FolderName{"j\xC3\xBCrgen", "j?rgen"},
                                           FolderName{"\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82",
                                                      "\xD2\xE5\xF1\xF2"}));

TEST(PathTexts, CodePageFormsAndStoredPaths) {
  struct Case {
    std::string utf8;
    bool valid;
    bool hasCodePageForm;
  };
  const Case cases[] = {
      {"/dev/ttyUSB0", true, true},
      {"/tmp/\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82", true, true},  // Тест
      {"/tmp/j\xC3\xBCrgen", true, false},                     // jürgen
      {"/tmp/\xE2\x82\xAC?", true, true},                      // the euro sign and '?'
      {"/tmp/\xD2\xE5\xF1\xF2", false, false},                 // code page bytes
      {"\xC0\x80", false, false},                              // an overlong NUL
      {"\xED\xA0\x80", false, false},                          // a surrogate
      {"a\xE2\x82", false, false},                             // cut short
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidUtf8(c.utf8), c.valid) << c.utf8;
    EXPECT_EQ(HasCp1251Form(c.utf8), c.hasCodePageForm) << c.utf8;
    // A stored path is taken as it is when it is UTF-8, else as code page text.
    EXPECT_EQ(PathFromStoredField(c.utf8), c.valid ? c.utf8 : Cp1251ToUtf8(c.utf8)) << c.utf8;
  }
  EXPECT_EQ(PathText("/tmp/j\xC3\xBCrgen/\xD0\xA2"), "/tmp/j?rgen/\xD2");
}

}  // namespace
}  // namespace lorvex
