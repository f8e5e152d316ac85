// The demo device from the command line: "--port demo" talks to the built-in
// device, and "--demo-device PATH" serves it to other programs (mbpoll as an
// external Modbus master) through a link at PATH.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/cli_process.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using namespace std::chrono_literals;

constexpr const char* kMbpoll = "/usr/bin/mbpoll";

bool IsLink(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

TEST(CliDemo, PortDemoShowsTheTrafficAndAnswersCommands) {
  CliProcess cli({"--port", "demo", "--baud", "115200", "--eol", "0d0a", "--send", "ID?",
                  "--duration", "60000"});
  EXPECT_TRUE(cli.WaitForStderr("Port open OK Demo device", 20s));
  EXPECT_TRUE(cli.WaitForStdout("Lorvex demo device 1.0", 20s));
  EXPECT_TRUE(cli.WaitForStdout("$GPGGA,", 20s));
  const CliResult r = cli.Stop();
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(CliDemo, DemoDeviceRefusesAPathThatIsNotItsOwnLink) {
  test::TempDir dir;
  const std::string file = dir.File("taken");
  std::ofstream(file) << "keep me";
  CliProcess cli({"--demo-device", file});
  const CliResult r = cli.Wait(20s);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("not a link left by an earlier demo device"), std::string::npos) << r.err;
  std::ifstream in(file);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "keep me");
}

TEST(CliDemo, MbpollReadsAndWritesTheDemoDevicesRegisters) {
  if (access(kMbpoll, X_OK) != 0) GTEST_SKIP() << "mbpoll is missing: run scripts/deps.sh";
  test::TempDir dir;
  const std::string path = dir.File("demo");
  // A link left by a run that was killed: replaced.
  ASSERT_EQ(symlink("/dev/pts/999999", path.c_str()), 0);
  CliProcess cli({"--demo-device", path, "--baud", "19200", "--parity", "even"});
  ASSERT_TRUE(cli.WaitForStderr("Demo device on " + path, 20s));
  EXPECT_TRUE(IsLink(path));

  const std::vector<std::string> line = {"-m", "rtu", "-a", "17", "-b", "19200", "-P", "even",
                                         "-t", "4"};
  // mbpoll [options] PATH [values to write], run until it succeeds: a poll
  // may meet what the device streamed before it heard the master, and one
  // that failed may leave its answer on the line for the next. A pause
  // before each run lets the device drop what nobody read; it decides nothing.
  const auto mbpoll = [&](std::vector<std::string> more, const std::string& value = "") {
    std::vector<std::string> args{kMbpoll};
    args.insert(args.end(), line.begin(), line.end());
    args.insert(args.end(), more.begin(), more.end());
    args.push_back(path);
    if (!value.empty()) args.push_back(value);
    ProgramResult result;
    for (int attempt = 0; attempt < 10 && result.status != 0; ++attempt) {
      std::this_thread::sleep_for(300ms);
      result = RunProgram(args, 20s);
    }
    return result;
  };
  const ProgramResult all = mbpoll({"-r", "1", "-c", "10", "-1"});
  ASSERT_EQ(all.status, 0) << all.out;
  EXPECT_NE(all.out.find("[10]: \t"), std::string::npos) << all.out;

  const ProgramResult write = mbpoll({"-r", "4", "-1"}, "4321");
  EXPECT_EQ(write.status, 0) << write.out;
  const ProgramResult back = mbpoll({"-r", "4", "-c", "1", "-1"});
  EXPECT_EQ(back.status, 0) << back.out;
  // Written a moment ago: at most a few drift steps away.
  const std::size_t at = back.out.find("[4]: \t");
  ASSERT_NE(at, std::string::npos) << back.out;
  const int value = std::stoi(back.out.substr(at + 6));
  EXPECT_LE(std::abs(value - 4321), 5) << back.out;

  const CliResult r = cli.Stop();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(IsLink(path)) << "the link stays after the end";
}

}  // namespace
}  // namespace lorvex
