// lorvex-cli standing in for a Modbus RTU slave: a real master (mbpoll) reads
// two holding registers of slave 17 over a pty line at 19200 8E1, and the
// answer emulator's list answers it with the checksum of its tail.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/cli_process.h"
#include "emulator/emulator_files.h"
#include "emulator/emulator_list.h"
#include "emulator/list_editing.h"
#include "support/linked_ptys.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using namespace std::chrono_literals;

constexpr const char* kMbpoll = "/usr/bin/mbpoll";

// List 1: the request "read two holding registers from address 0 of slave
// 17" (its CRC may follow, the request is a prefix) is answered with 42 and
// 456 and the Modbus CRC of the tail.
std::string WriteModbusList(const test::TempDir& dir) {
  std::vector<EmulatorList> lists(kEmulatorListCount);
  for (int n = 1; n <= kEmulatorListCount; ++n) SetDefaultList(lists[n - 1], n);
  EmulatorRequest& request = lists[0].Request(1);
  request.hex = true;
  EXPECT_EQ(StoreRequestText(request, "11 03 00 00 00 02"), EditOutcome::kStored);
  request.used = true;
  EmulatorAnswer& answer = lists[0].Answer(1, 1);
  answer.text = "11 03 04 00 2A 01 C8";
  answer.tail = "[SUM_MBUS]";
  answer.hex = true;
  answer.enabled = true;
  const std::string path = dir.File("modbus.ecfg");
  EXPECT_FALSE(WriteEmulatorListsFile(path, lists).failed());
  return path;
}

TEST(CliMbpoll, TheEmulatorAnswersFiveModbusPollsInARow) {
  ASSERT_EQ(access(kMbpoll, X_OK), 0) << "mbpoll is missing: run scripts/deps.sh";
  test::TempDir dir;
  const std::string list = WriteModbusList(dir);
  test::LinkedPtys line;
  // HEX display: the request's 00 bytes are no line ends; a frame ends after
  // a short pause, as Modbus RTU frames do.
  CliProcess cli({"--port", line.PathB(), "--baud", "19200", "--parity", "even", "--read-mode",
                  "hex", "--pause", "10", "--emulate", list, "--duration", "60000"});
  ASSERT_TRUE(cli.WaitForStderr("Port open OK"));
  for (int poll = 1; poll <= 5; ++poll) {
    SCOPED_TRACE("poll " + std::to_string(poll));
    const ProgramResult r =
        RunProgram({kMbpoll, "-m", "rtu", "-a", "17", "-r", "1", "-c", "2", "-t", "4", "-b",
                    "19200", "-P", "even", "-1", line.PathA()},
                   20s);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("[1]: \t42"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[2]: \t456"), std::string::npos) << r.out;
  }
  const CliResult r = cli.Stop();
  EXPECT_EQ(r.status, 0) << r.err;
  // Each poll shows as the request received and the answer sent with its CRC.
  std::vector<std::string> expected;
  for (int poll = 1; poll <= 5; ++poll) {
    expected.push_back("11 03 00 00 00 02 C6 9B ");
    expected.push_back("11 03 04 00 2A 01 C8 CA 3C");
  }
  EXPECT_EQ(Lines(r.out), expected);
}

}  // namespace
}  // namespace lorvex
