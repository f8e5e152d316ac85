// lorvex-cli behind a reader of its standard output that is slower than the
// port: the FIFO fills, the reader thread leaves the bytes in the pty, and
// the device is held back; nothing is lost inside the program. Only closing
// the port with "Reset when port is closed" ticked empties the FIFO, which the
// program reports with its own exit status.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "config/list_config_file.h"
#include "receive/receive_fifo.h"
#include "support/flooding_device.h"
#include "support/pty_pair.h"

extern char** environ;

namespace lorvex {
namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// lorvex-cli with its standard output on a pipe the test reads when it
// chooses, and standard error in a file (so that it never blocks).
class SlowlyReadCli {
 public:
  SlowlyReadCli(std::vector<std::string> args, std::string errPath)
      : errPath_(std::move(errPath)) {
    int outPipe[2];
    if (pipe(outPipe) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addopen(&actions, 2, errPath_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    args.insert(args.begin(), LORVEX_CLI_PATH);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, LORVEX_CLI_PATH, &actions, nullptr, argv.data(), environ) != 0) {
      throw std::runtime_error("spawn");
    }
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    out_ = outPipe[0];
  }
  ~SlowlyReadCli() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
  }

  bool WaitForStderr(const std::string& text) {
    const auto deadline = Steady::now() + 10s;
    while (Slurp(errPath_).find(text) == std::string::npos) {
      if (Steady::now() > deadline) return false;
      std::this_thread::sleep_for(5ms);
    }
    return true;
  }

  // Reads standard output to its end, at most chunk bytes per pause; false
  // when it has not ended within the timeout.
  bool ReadOutputSlowly(std::size_t chunk, std::chrono::microseconds pause,
                        std::chrono::seconds timeout) {
    const auto deadline = Steady::now() + timeout;
    std::vector<char> buf(chunk);
    while (Steady::now() < deadline) {
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      const ssize_t n = read(out_, buf.data(), buf.size());
      if (n <= 0) return true;
      out.append(buf.data(), static_cast<std::size_t>(n));
      std::this_thread::sleep_for(pause);
    }
    return false;
  }

  int Wait() {
    int wstatus = 0;
    waitpid(pid_, &wstatus, 0);
    pid_ = -1;
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  }

  std::string Err() const { return Slurp(errPath_); }

  std::string out;

 private:
  std::string errPath_;
  pid_t pid_ = -1;
  int out_ = -1;
};

// The device: floods the pty with the stream; the program may hold it back.
class Device : public test::FloodingDevice {
 public:
  using FloodingDevice::FloodingDevice;

  // Waits until the device has written at least minimum bytes and then made no
  // progress for a while (the program holds it back), or has written all;
  // true when it was held back.
  bool WaitUntilHeldBack(std::size_t minimum) {
    // Generous: under a sanitizer on a busy machine 16 MiB through a pty can
    // take a minute.
    const auto deadline = Steady::now() + 240s;
    std::size_t seen = Written();
    auto since = Steady::now();
    while (!Finished() && Steady::now() < deadline) {
      std::this_thread::sleep_for(10ms);
      if (Written() != seen) {
        seen = Written();
        since = Steady::now();
      } else if (seen >= minimum && Steady::now() - since >= 300ms) {
        return true;
      }
    }
    return false;
  }
};

// Numbered lines of 64 bytes; in ASCII mode each is shown with its line end
// as "[$0A]".
constexpr std::size_t kLineBytes = 64;

std::vector<uint8_t> NumberedLines(std::size_t count) {
  std::vector<uint8_t> stream;
  stream.reserve(count * kLineBytes);
  char line[kLineBytes + 1];
  for (std::size_t i = 0; i < count; ++i) {
    std::snprintf(line, sizeof line, "%08zu %054zu\n", i, i * 7919);
    stream.insert(stream.end(), line, line + kLineBytes);
  }
  return stream;
}

// The first line that differs from what the stream shows, or "" when all match.
std::string FirstWrongLine(const std::string& out, const std::vector<uint8_t>& stream) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < stream.size() / kLineBytes; ++i) {
    const std::string expected(stream.begin() + static_cast<std::ptrdiff_t>(i * kLineBytes),
                               stream.begin() + static_cast<std::ptrdiff_t>((i + 1) * kLineBytes - 1));
    const std::size_t end = out.find('\n', pos);
    const std::string got = out.substr(pos, end == std::string::npos ? end : end - pos);
    if (got != expected + "[$0A]") return "line " + std::to_string(i) + ": " + got;
    if (end == std::string::npos) return "line " + std::to_string(i) + " missing";
    pos = end + 1;
  }
  return pos == out.size() ? "" : "more output: " + out.substr(pos, 100);
}

std::vector<std::string> CutAtLineFeeds(const std::string& pty, const std::string& bin) {
  return {"--port", pty, "--no-pause", "--eol", "0a", "--log-bin", bin};
}

// 24 MiB: more than the FIFO, the pipe and the program's output buffer hold
// together, so the device is held back while the output is not read.
constexpr std::size_t kFloodLines = (24u << 20) / kLineBytes;

TEST(CliSlowOutput, SlowReaderOfTheOutputGetsEveryLineAndNothingIsLost) {
  test::PtyPair pty;
  test::TempDir dir;
  const std::vector<uint8_t> stream = NumberedLines(kFloodLines);
  std::vector<std::string> args = CutAtLineFeeds(pty.SlavePath(), dir.File("rx.bin"));
  args.insert(args.end(), {"--idle-exit", "2000"});
  SlowlyReadCli cli(args, dir.File("err.txt"));
  ASSERT_TRUE(cli.WaitForStderr("Port open OK ")) << cli.Err();
  Device device(pty, stream);

  // Nobody reads the output yet: the program's FIFO fills and it stops
  // reading the pty, so the device cannot write everything.
  EXPECT_TRUE(device.WaitUntilHeldBack(kMainPortSizes.ringBytes - 1))
      << "the device wrote " << device.Written() << " bytes unhindered";
  // Then a reader slower than the pty: 16 KiB at a time with pauses.
  ASSERT_TRUE(cli.ReadOutputSlowly(16 << 10, 500us, 120s));
  const int status = cli.Wait();
  EXPECT_TRUE(device.Finished());

  EXPECT_EQ(status, 0) << cli.Err();
  EXPECT_EQ(cli.Err().find("lost"), std::string::npos) << cli.Err();
  EXPECT_EQ(FirstWrongLine(cli.out, stream), "");
  EXPECT_TRUE(Slurp(dir.File("rx.bin")) == std::string(stream.begin(), stream.end()))
      << "the binary log differs from the input";
}

TEST(CliSlowOutput, ClosingWithResetOnCloseReportsTheLostBytesWithStatusThree) {
  test::PtyPair pty;
  test::TempDir dir;
  TerminalSets sets;
  sets.CreateDefaultSets();
  sets.At(1).resetFifoOnClose = true;
  ASSERT_FALSE(WriteListConfigFile(dir.File("ListConfig"), sets).failed());
  const std::vector<uint8_t> stream = NumberedLines(kFloodLines);
  std::vector<std::string> args = CutAtLineFeeds(pty.SlavePath(), dir.File("rx.bin"));
  // The duration counts from the start, loading included: long enough for a
  // slow (sanitizer) start to open the port and block on the unread output
  // before it ends.
  constexpr auto kDuration = 5s;
  args.insert(args.end(), {"--config-dir", dir.Path(), "--set", "1", "--duration",
                           std::to_string(std::chrono::milliseconds(kDuration).count())});
  const auto started = Steady::now();
  SlowlyReadCli cli(args, dir.File("err.txt"));
  ASSERT_TRUE(cli.WaitForStderr("Port open OK ")) << cli.Err();
  Device device(pty, stream);
  // The run ends while the FIFO is full; closing the port empties it.
  EXPECT_TRUE(device.WaitUntilHeldBack(kMainPortSizes.ringBytes - 1));
  // The output is read only once the duration is over, so the run ends at
  // its next look at the clock with the FIFO still full.
  std::this_thread::sleep_until(started + kDuration + 500ms);
  ASSERT_TRUE(cli.ReadOutputSlowly(1 << 16, 0us, 240s));
  EXPECT_EQ(cli.Wait(), 3) << cli.Err();
  EXPECT_NE(cli.Err().find("lorvex-cli: lost "), std::string::npos) << cli.Err();
}

TEST(CliSlowOutput, HelpNamesTheExitStatuses) {
  SlowlyReadCli cli({"--help"}, "/dev/null");
  ASSERT_TRUE(cli.ReadOutputSlowly(1 << 16, 0us, 10s));
  EXPECT_EQ(cli.Wait(), 0);
  for (const char* line : {"\n  0  normal end", "\n  1  ", "\n  2  usage error",
                           "\n  3  received bytes were lost"}) {
    EXPECT_NE(cli.out.find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace lorvex
