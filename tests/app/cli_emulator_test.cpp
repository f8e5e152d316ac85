// lorvex-cli standing in for a device: the answer emulator on the lists of an
// ".ecfg" file answers the requests the test writes on a real pty.
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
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
  EXPECT_FALSE(WriteEmulatorListsFile(path, lists).failed());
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
    // The duration counts from the start: room for a slow (sanitizer) start.
    std::vector<std::string> args = {"--port", pty.SlavePath(), "--emulate", file,
                                     "--duration", "6000"};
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

// Sending an answer never discards a request the driver holds: at 500
// requests a second every one is answered.
TEST(CliEmulator, AnswersEveryRequestOfAFastStream) {
  test::TempDir dir;
  const std::string file = WriteLists(dir);
  test::PtyPair pty;
  CliProcess cli({"--port", pty.SlavePath(), "--emulate", file, "--idle-exit", "1500"});
  ASSERT_TRUE(cli.WaitForStderr("Port open OK"));
  constexpr int kRequests = 1000;
  std::thread device([&] {
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < kRequests; ++i) {
      pty.Write("AT\r");
      next += 2ms;
      std::this_thread::sleep_until(next);
    }
  });
  const std::string answers = AsText(pty.Read(3 * kRequests, 60s));
  device.join();
  std::size_t ok = 0;
  for (std::size_t at = 0; (at = answers.find("OK\r", at)) != std::string::npos; at += 3) ++ok;
  EXPECT_EQ(ok, static_cast<std::size_t>(kRequests));
  EXPECT_TRUE(pty.Read(1, 200ms).empty()) << "one answer per request";
  const CliResult r = cli.Wait(60s);
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(CliEmulator, RefusesAMissingFileAndAListWithoutFile) {
  test::TempDir dir;
  test::PtyPair pty;
  const CliResult missing =
      CliProcess({"--port", pty.SlavePath(), "--emulate", dir.File("none.ecfg")}).Wait();
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("lorvex-cli: "), std::string::npos) << missing.err;
  EXPECT_EQ(missing.err.find("Port open OK "), std::string::npos) << "the port is not opened";
  // An empty or cut list file says what is wrong with it.
  const std::string file = WriteLists(dir);
  ASSERT_EQ(truncate(file.c_str(), 20 * 220128 - 7), 0);
  std::ofstream(dir.File("empty.ecfg")).close();
  for (const std::string& broken : {file, dir.File("empty.ecfg")}) {
    const CliResult r = CliProcess({"--port", pty.SlavePath(), "--emulate", broken}).Wait();
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("lorvex-cli: --emulate \"" + broken + "\": wrong size "),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("Port open OK "), std::string::npos) << "the port is not opened";
  }
  const CliResult usage = CliProcess({"--port", pty.SlavePath(), "--emulate-list", "3"}).Wait();
  EXPECT_EQ(usage.status, 2);
  const CliResult range =
      CliProcess({"--port", pty.SlavePath(), "--emulate", "x.ecfg", "--emulate-list", "21"}).Wait();
  EXPECT_EQ(range.status, 2);
}

}  // namespace
}  // namespace lorvex
