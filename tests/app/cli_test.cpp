// lorvex-cli end to end: the program runs as a user would run it, on a real
// pty, and its standard output is compared line by line.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/pty_pair.h"

extern char** environ;

namespace lorvex {
namespace {

using namespace std::chrono_literals;

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs lorvex-cli with args; `feed` plays the device while it runs.
class CliProcess {
 public:
  // stdinText: what the program reads on standard input, then end of file.
  explicit CliProcess(const std::vector<std::string>& args, const std::string& stdinText = "") {
    int outPipe[2];
    int errPipe[2];
    int inPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0 || pipe(inPipe) != 0) {
      throw std::runtime_error("pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
    posix_spawn_file_actions_addclose(&actions, inPipe[1]);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    std::vector<std::string> all{LORVEX_CLI_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, LORVEX_CLI_PATH, &actions, nullptr, argv.data(), environ) != 0) {
      throw std::runtime_error("spawn");
    }
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    close(inPipe[0]);
    if (!stdinText.empty() && write(inPipe[1], stdinText.data(), stdinText.size()) < 0) {
      throw std::runtime_error("stdin");
    }
    close(inPipe[1]);
    out_ = outPipe[0];
    err_ = errPipe[0];
  }

  // Waits until standard error holds text (for example the open event).
  bool WaitForStderr(const std::string& text, std::chrono::milliseconds timeout = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (result_.err.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline || !ReadSome()) return false;
    }
    return true;
  }

  // Collects the output until the program ends (or kills it after timeout).
  CliResult Wait(std::chrono::milliseconds timeout = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (ReadSome()) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        break;
      }
    }
    int wstatus = 0;
    waitpid(pid_, &wstatus, 0);
    result_.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    close(out_);
    close(err_);
    return result_;
  }

 private:
  // Reads what is there within 50 ms; false once both pipes are closed.
  bool ReadSome() {
    if (!outOpen_ && !errOpen_) return false;
    pollfd fds[2] = {{outOpen_ ? out_ : -1, POLLIN, 0}, {errOpen_ ? err_ : -1, POLLIN, 0}};
    poll(fds, 2, 50);
    char buf[65536];
    if (outOpen_ && (fds[0].revents & (POLLIN | POLLHUP)) != 0) {
      const ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) outOpen_ = false; else result_.out.append(buf, static_cast<std::size_t>(n));
    }
    if (errOpen_ && (fds[1].revents & (POLLIN | POLLHUP)) != 0) {
      const ssize_t n = read(err_, buf, sizeof buf);
      if (n <= 0) errOpen_ = false; else result_.err.append(buf, static_cast<std::size_t>(n));
    }
    return true;
  }

  CliResult result_;
  bool outOpen_ = true;
  bool errOpen_ = true;
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Cli, UsageErrorsExitWithTwoAndAClearMessage) {
  const std::vector<std::vector<std::string>> cases = {
      {"--port", "/x", "--bogus"},
      {"--port", "/x", "--baud", "fast"},
      {"--port", "/x", "--before", "7"},
      {"--port", "/x", "--after", "0102030405"},
      {"--port", "/x", "--eol", "0d,0x"},
      {"--port", "/x", "--bits", "9"},
      {"--baud", "9600"},
      {"--port"},
  };
  for (const auto& args : cases) {
    const CliResult r = CliProcess(args).Wait();
    EXPECT_EQ(r.status, 2) << args.back();
    EXPECT_NE(r.err.find("lorvex-cli: "), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  const CliResult help = CliProcess({"--help"}).Wait();
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--idle-exit"), std::string::npos);
}

TEST(Cli, MissingPortExitsWithOneAndTheOpenError) {
  test::TempDir dir;
  const CliResult r = CliProcess({"--port", dir.File("no-such-device")}).Wait();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Port open error"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Port open ERROR "), std::string::npos) << r.err;
}

struct Chunk {
  std::vector<uint8_t> bytes;
  std::chrono::milliseconds pauseAfter;
};

struct SeparationCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<Chunk> input;
  std::vector<std::string> lines;
};

TEST(Cli, CutsPacketsOnAPtyAsTheRulesSay) {
  const std::vector<SeparationCase> cases = {
      {"crlf is one line end",
       {"--eol", "0d,0a"},
       {{{0x41, 0x0D, 0x0A, 0x42}, 0ms}},
       {"A[$0D][$0A]", "B"}},
      {"lone cr ends the line",
       {"--eol", "0d"},
       {{{0x41, 0x0D}, 0ms}},
       {"A[$0D]"}},
      {"line ends do not cut in hex mode",
       {"--read-mode", "hex", "--eol", "0a"},
       {{{0x41, 0x0A, 0x42}, 0ms}},
       {"41 0A 42 "}},
      {"fixed length, rest by pause",
       {"--read-mode", "hex", "--bytes", "4"},
       {{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0ms}},
       {"01 02 03 04 ", "05 06 07 08 ", "09 0A "}},
      {"after a sequence",
       {"--read-mode", "hex", "--after", "55AA01"},
       {{{0x10, 0x55, 0xAA, 0x01, 0x20}, 0ms}},
       {"10 55 AA 01 ", "20 "}},
      {"before a marker byte",
       {"--read-mode", "hex", "--before", "7E"},
       {{{0x01, 0x02, 0x7E, 0x03}, 0ms}},
       {"01 02 ", "7E 03 "}},
      {"one line per burst",
       {"--read-mode", "dec", "--pause", "50"},
       {{{1, 2}, 300ms}, {{3}, 0ms}},
       {"  1   2 ", "  3 "}},
      {"what no rule cuts is written out at the end",
       {"--read-mode", "hex", "--no-pause", "--bytes", "4"},
       {{{1, 2, 3, 4, 5, 6}, 0ms}},
       {"01 02 03 04 ", "05 06 "}},
      {"prefixes",
       {"--read-mode", "hex", "--count", "--dir", "--bytes", "2"},
       {{{0xAB, 0xCD}, 0ms}},
       {"[002]< AB CD "}},
  };
  for (const SeparationCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::PtyPair pty;
    std::vector<std::string> args = {"--port", pty.SlavePath(), "--idle-exit", "400"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    CliProcess cli(args);
    // Bytes written before the open would be drained away with the driver.
    ASSERT_TRUE(cli.WaitForStderr("Port open OK "));
    for (const Chunk& chunk : c.input) {
      pty.Write(chunk.bytes);
      std::this_thread::sleep_for(chunk.pauseAfter);
    }
    const CliResult r = cli.Wait();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out), c.lines) << r.err;
    EXPECT_NE(r.err.find("Port open OK "), std::string::npos) << r.err;
  }
}

TEST(Cli, RecordsTheShownLinesTheRawBytesAndTheEvents) {
  test::PtyPair pty;
  test::TempDir dir;
  CliProcess cli({"--port", pty.SlavePath(), "--idle-exit", "300", "--read-mode", "hex", "--dir",
                  "--log-text", dir.File("rx.txt"), "--log-bin", dir.File("rx.bin"), "--events",
                  dir.File("ev.txt")});
  ASSERT_TRUE(cli.WaitForStderr("Port open OK "));
  std::vector<uint8_t> sent;
  for (int burst = 0; burst < 3; ++burst) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<uint8_t>(burst * 300 + i * 7));
    pty.Write(bytes);
    sent.insert(sent.end(), bytes.begin(), bytes.end());
    std::this_thread::sleep_for(250ms);
  }
  const CliResult r = cli.Wait();
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(Lines(r.out).size(), 3u);

  auto slurp = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  std::string shownWithCrLf;
  for (const std::string& line : Lines(r.out)) shownWithCrLf += line + "\r\n";
  EXPECT_EQ(slurp(dir.File("rx.txt")), shownWithCrLf);
  EXPECT_EQ(slurp(dir.File("rx.bin")), std::string(sent.begin(), sent.end()));
  EXPECT_NE(slurp(dir.File("ev.txt")).find("Port open OK "), std::string::npos);
}

std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(Cli, SendsCommandsWithTheirChecksumAndShowsTheAnswer) {
  test::PtyPair pty;
  CliProcess cli({"--port", pty.SlavePath(), "--read-mode", "hex", "--dir", "--send-mode", "hex",
                  "--suffix", "[SUM_MBUS]", "--send", "01 03 00 00 00 01", "--idle-exit", "400"});
  const std::vector<uint8_t> request = pty.Read(8, 5s);
  EXPECT_EQ(request, (std::vector<uint8_t>{0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A}));
  pty.Write(std::vector<uint8_t>{0x01, 0x03, 0x02, 0x12, 0x34});
  const CliResult r = cli.Wait();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out),
            (std::vector<std::string>{"> 01 03 00 00 00 01 84 0A", "< 01 03 02 12 34 "}));
}

TEST(Cli, SendsEachLineOfStandardInputAndEndsWhenAllIsWritten) {
  test::PtyPair pty;
  CliProcess cli({"--port", pty.SlavePath(), "--exit-on-eof"}, "AT\nATI\r\nAT+GMR");
  const std::string expected = "AT\rATI\rAT+GMR\r";
  EXPECT_EQ(AsText(pty.Read(expected.size(), 5s)), expected);
  const CliResult r = cli.Wait();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"AT[$0D]", "ATI[$0D]", "AT+GMR[$0D]"}));
}

TEST(Cli, TakesItsSettingsFromTheSettingsFolder) {
  test::TempDir dir;
  test::PtyPair pty;
  // A first run creates the files with the defaults of a new set.
  CliResult first = CliProcess({"--config-dir", dir.Path(), "--port", pty.SlavePath(),
                                "--duration", "50"}).Wait();
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.err.find("A new configuration file has been created"), std::string::npos);
  // Set 2 is used when asked for; the options still override single values.
  CliProcess cli({"--config-dir", dir.Path(), "--set", "2", "--port", pty.SlavePath(),
                  "--read-mode", "dec", "--idle-exit", "300"});
  ASSERT_TRUE(cli.WaitForStderr("Port open OK "));
  pty.Write(std::vector<uint8_t>{7, 0x0D});
  const CliResult r = cli.Wait();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out), std::vector<std::string>{"  7  13 "});
}

}  // namespace
}  // namespace lorvex
