// lorvex-cli standing in for a device: the answer emulator on the lists of an
// ".ecfg" file answers the requests the test writes on a real pty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli_process.h"
#include "emulator/emulator_files.h"
#include "emulator/emulator_list.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using namespace std::chrono_literals;

std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

void SetRequest(EmulatorList& list, int i, const std::string& request, const std::string& answer) {
  EmulatorRequest& r = list.Request(i);
  std::copy(request.begin(), request.end(), r.bytes.begin());
  r.length = static_cast<uint32_t>(request.size());
  r.used = true;
  EmulatorAnswer& a = list.Answer(i, 1);
  a.text = answer;
  a.tail = "$0D";
  a.enabled = true;
}

// List 1 answers "AT" with "OK", list 2 answers "AT" with "LIST2".
std::string WriteLists(const test::TempDir& dir) {
  std::vector<EmulatorList> lists(kEmulatorListCount);
  for (int n = 1; n <= kEmulatorListCount; ++n) SetDefaultList(lists[n - 1], n);
  SetRequest(lists[0], 1, "AT", "OK");
  SetRequest(lists[1], 1, "AT", "LIST2");
  const std::string path = dir.File("device.ecfg");
  EXPECT_FALSE(WriteEmulatorListsFile(path, lists));
  return path;
}

TEST(CliEmulator, AnswersRecognisedRequestsFromTheChosenLists) {
  test::TempDir dir;
  const std::string file = WriteLists(dir);
  struct Case {
    std::vector<std::string> extra;
    std::string answer;
  };
  const Case cases[] = {{{}, "OK\r"}, {{"--emulate-list", "2"}, "LIST2\r"}};
  for (const Case& c : cases) {
    test::PtyPair pty;
    std::vector<std::string> args = {"--port", pty.SlavePath(), "--emulate", file,
                                     "--duration", "1500"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    CliProcess cli(args);
    ASSERT_TRUE(cli.WaitForStderr("Port open OK"));
    pty.Write("ATI\r");  // a prefix match: the request may be followed by more
    EXPECT_EQ(AsText(pty.Read(c.answer.size(), 5s)), c.answer);
    pty.Write("XY\r");  // nothing recognised, nothing sent
    EXPECT_TRUE(pty.Read(1, 300ms).empty());
    EXPECT_EQ(cli.Wait().status, 0);
  }
}

TEST(CliEmulator, RefusesAMissingFileAndAListWithoutFile) {
  test::TempDir dir;
  test::PtyPair pty;
  const CliResult missing =
      CliProcess({"--port", pty.SlavePath(), "--emulate", dir.File("none.ecfg")}).Wait();
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("lorvex-cli: "), std::string::npos) << missing.err;
  EXPECT_EQ(missing.err.find("Port open OK "), std::string::npos) << "the port is not opened";
  const CliResult usage = CliProcess({"--port", pty.SlavePath(), "--emulate-list", "3"}).Wait();
  EXPECT_EQ(usage.status, 2);
  const CliResult range =
      CliProcess({"--port", pty.SlavePath(), "--emulate", "x.ecfg", "--emulate-list", "21"}).Wait();
  EXPECT_EQ(range.status, 2);
}

}  // namespace
}  // namespace lorvex
