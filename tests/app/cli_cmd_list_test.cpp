// lorvex-cli --cmd-list on a real pty: a list of the settings folder's
// "AddCmd" goes out row by row with its pauses; the folder is only read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/cli_process.h"
#include "cmdlist/command_lists.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using namespace std::chrono_literals;

std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// "AddCmd" in dir with list 12: "R1" (pause 100), an inactive row, "R2".
void WriteLists(const test::TempDir& dir, std::size_t cutTo = 0) {
  CommandLists lists;
  CommandList& list = lists.At(12);
  list = ClearedCommandList(12);
  list.rows[0] = {true, "R1", "$0D", 100, ""};
  list.rows[1] = {false, "never", "$0D", 0, ""};
  list.rows[2] = {true, "R2", "$0D", 0, ""};
  std::vector<uint8_t> bytes = EncodeCommandListsFile(lists);
  if (cutTo != 0) bytes.resize(cutTo);
  std::ofstream(dir.File("AddCmd"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> FolderNames(const test::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(CliCmdList, RefusesWhatCannotBeSent) {
  test::TempDir empty;
  test::TempDir cut;
  WriteLists(cut, 11 * CommandList::kRecordSize);  // list 12 is not in it
  test::PtyPair pty;
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{"--cmd-list", "0"}, "--cmd-list: '0' is not a number from 1 to 999"},
      {{"--cmd-list", "1000"}, "--cmd-list: '1000' is not a number from 1 to 999"},
      {{"--cmd-list-cyclic"}, "--cmd-list-cyclic goes with --cmd-list"},
      {{"--cmd-list", "12", "--config-dir", empty.Path()}, "there is no command list file"},
      {{"--cmd-list", "12", "--config-dir", cut.Path()}, "list 12 (List_12) has no active row"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--port", pty.SlavePath()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult r = CliProcess(args).Wait();
    EXPECT_EQ(r.status, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // The damaged file is named, and left as it was: nothing kept aside or written.
  EXPECT_EQ(FolderNames(cut), std::vector<std::string>{"AddCmd"});
  EXPECT_EQ(std::filesystem::file_size(cut.File("AddCmd")), 11 * CommandList::kRecordSize);
  EXPECT_TRUE(FolderNames(empty).empty());
}

TEST(CliCmdList, SendsTheListOnceOrCyclically) {
  test::TempDir dir;
  WriteLists(dir);
  const auto before = std::filesystem::last_write_time(dir.File("AddCmd"));
  {
    test::PtyPair pty;
    // --idle-exit counts from the opening of the port, after the file was read.
    CliProcess cli({"--port", pty.SlavePath(), "--config-dir", dir.Path(), "--cmd-list", "12",
                    "--idle-exit", "1500"});
    EXPECT_EQ(AsText(pty.Read(6, 5s)), "R1\rR2\r");
    const CliResult r = cli.Wait();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("The whole list of the commands has been sent!"), std::string::npos)
        << r.err;
    EXPECT_TRUE(pty.Read(1, 50ms).empty()) << "once";
  }
  {
    test::PtyPair pty;
    CliProcess cli({"--port", pty.SlavePath(), "--config-dir", dir.Path(), "--cmd-list", "12",
                    "--cmd-list-cyclic", "--idle-exit", "1500"});
    EXPECT_EQ(AsText(pty.Read(12, 5s)).substr(0, 12), "R1\rR2\rR1\rR2\r");
    EXPECT_EQ(cli.Wait().status, 0);
  }
  EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"AddCmd"});
  EXPECT_EQ(std::filesystem::last_write_time(dir.File("AddCmd")), before);
}

}  // namespace
}  // namespace lorvex
