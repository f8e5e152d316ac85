// lorvex-cli with the automatic sending modes, on a real pty: the test plays
// the device, reads what the program sends and answers it.
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/cli_process.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using namespace std::chrono_literals;

std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::string WriteCommandFile(const test::TempDir& dir, const std::vector<std::string>& lines) {
  const std::string path = dir.File("commands.txt");
  std::ofstream file(path, std::ios::binary);
  for (const std::string& line : lines) file << line << "\r\n";
  return path;
}

TEST(CliModes, RefusesBadModeOptionsAndUnusableCommandFiles) {
  test::TempDir dir;
  const std::vector<std::vector<std::string>> cases = {
      {"--port", "/x", "--mode", "sometimes"},
      {"--port", "/x", "--period", "100000"},
      {"--port", "/x", "--period", "-1"},
      {"--port", "/x", "--cmd-file", ""},
  };
  for (const auto& args : cases) {
    const CliResult r = CliProcess(args).Wait();
    EXPECT_EQ(r.status, 2) << args.back();
    EXPECT_NE(r.err.find("lorvex-cli: "), std::string::npos) << r.err;
  }
  std::ofstream(dir.File("empty.txt")).close();
  test::PtyPair pty;
  const CliResult r =
      CliProcess({"--port", pty.SlavePath(), "--cmd-file", dir.File("empty.txt")}).Wait();
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("Invalid command file"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Port open OK "), std::string::npos) << "the port is not opened";
}

// Past the start-up second too: the file goes out once.
TEST(CliModes, PeriodicSendsTheCommandFileWithItsPausesThenStops) {
  test::TempDir dir;
  test::PtyPair pty;
  const std::string file = WriteCommandFile(dir, {"A", "[delay:]200", "B", "C"});
  CliProcess cli({"--port", pty.SlavePath(), "--mode", "periodic", "--period", "20",
                  "--cmd-file", file, "--duration", "2000"});
  // The pause line is not sent; the period is 0 after it.
  EXPECT_EQ(AsText(pty.Read(6, 5s)), "A\rB\rC\r");
  const CliResult r = cli.Wait();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"A[$0D]", "B[$0D]", "C[$0D]"}));
  const std::size_t first = r.err.find("All commands sent");
  EXPECT_NE(first, std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("All commands sent", first + 1), std::string::npos) << r.err;
  EXPECT_TRUE(pty.Read(1, 50ms).empty());
}

TEST(CliModes, PeriodicRepeatsTheLineAndCyclicFilesStartOver) {
  test::TempDir dir;
  {
    test::PtyPair pty;
    CliProcess cli({"--port", pty.SlavePath(), "--mode", "periodic", "--period", "10", "--line",
                    "AT", "--duration", "3000"});
    EXPECT_EQ(AsText(pty.Read(9, 5s)), "AT\rAT\rAT\r");
    EXPECT_EQ(cli.Wait().status, 0);
  }
  test::PtyPair pty;
  const std::string file = WriteCommandFile(dir, {"X", "Y"});
  CliProcess cli({"--port", pty.SlavePath(), "--mode", "periodic", "--period", "10", "--cmd-file",
                  file, "--cyclic", "--duration", "3000"});
  EXPECT_EQ(AsText(pty.Read(8, 5s)), "X\rY\rX\rY\r");
  const CliResult r = cli.Wait();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("All commands sent"), std::string::npos) << r.err;
}

// As in the window, "Periodic" starts one second after start-up: in three
// seconds a period of 100 ms sends the line about 20 times, not 31 (the
// bound leaves room for a slow start-up before the three seconds count).
TEST(CliModes, PeriodicStartsOneSecondAfterStartUp) {
  test::PtyPair pty;
  CliProcess cli({"--port", pty.SlavePath(), "--mode", "periodic", "--period", "100", "--line",
                  "AT", "--duration", "3000"});
  const CliResult r = cli.Wait();
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string sent = AsText(pty.Read(100, 300ms));
  std::size_t sends = 0;
  for (std::size_t at = 0; (at = sent.find("AT\r", at)) != std::string::npos; at += 3) ++sends;
  EXPECT_EQ(sent.size(), 3 * sends) << sent;
  EXPECT_GE(sends, 10u);
  EXPECT_LE(sends, 24u);
}

TEST(CliModes, AfterAnsweringSendsEachLineOnceToAnAnsweringDevice) {
  test::TempDir dir;
  test::PtyPair pty;
  std::vector<std::string> lines;
  for (int i = 1; i <= 12; ++i) lines.push_back("GET " + std::to_string(i));
  const std::string file = WriteCommandFile(dir, lines);

  // The device answers each command (ending in CR) with OK CR.
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::vector<std::string> received;
  std::thread device([&] {
    std::string pending;
    while (!stop) {
      pollfd p{pty.MasterFd(), POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      char buf[256];
      const ssize_t n = read(pty.MasterFd(), buf, sizeof buf);
      if (n <= 0) continue;
      pending.append(buf, static_cast<std::size_t>(n));
      for (std::size_t cr; (cr = pending.find('\r')) != std::string::npos;) {
        {
          std::lock_guard<std::mutex> lock(mutex);
          received.push_back(pending.substr(0, cr));
        }
        pending.erase(0, cr + 1);
        pty.Write(std::string("OK\r"));
      }
    }
  });
  CliProcess cli({"--port", pty.SlavePath(), "--mode", "after-answer", "--cmd-file", file,
                  "--idle-exit", "500"});
  const CliResult r = cli.Wait();
  stop = true;
  device.join();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(received, lines);
  EXPECT_NE(r.err.find("All commands sent"), std::string::npos) << r.err;
}

TEST(CliModes, SendOnConnectAndByteByByte) {
  {
    test::PtyPair pty;
    CliProcess cli({"--port", pty.SlavePath(), "--send-on-connect", "--line", "HELLO",
                    "--duration", "300"});
    EXPECT_EQ(AsText(pty.Read(6, 5s)), "HELLO\r");
    EXPECT_EQ(cli.Wait().status, 0);
  }
  // Each empty input line sends one byte of the command line; the last byte
  // goes out with the suffix and stays.
  test::PtyPair pty;
  CliProcess cli({"--port", pty.SlavePath(), "--mode", "byte-by-byte", "--send-mode", "hex",
                  "--suffix", "0D", "--line", "01 02 0A", "--exit-on-eof"},
                 "\n\n\n\n");
  EXPECT_EQ(pty.Read(6, 5s), (std::vector<uint8_t>{0x01, 0x02, 0x0A, 0x0D, 0x0A, 0x0D}));
  const CliResult r = cli.Wait();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"01 ", "02 ", "0A 0D", "0A 0D"}));
}

}  // namespace
}  // namespace lorvex
