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

#include "app/cli_process.h"
#include "config/configuration.h"
#include "support/pty_pair.h"

extern char** environ;

namespace lorvex {
namespace {

using namespace std::chrono_literals;

// Each case is a bad or incomplete command line, including a port option with no value and a baud
// rate with no port. The program must end with status 2, not the 1 that an unopenable port gives
// in the next test, even though "/x" cannot be opened. Its standard error must be exactly one line
// containing "lorvex-cli: ", so a full usage text on error would fail here.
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
    // No standard input text is given, so the program's standard input reaches end of file at
    // once.
    const CliResult r = CliProcess(args).Wait();
    // args.back() names the case in a failure: the bad value, or "--port" for the case that lacks
    // one.
    EXPECT_EQ(r.status, 2) << args.back();
    EXPECT_NE(r.err.find("lorvex-cli: "), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // Help is the one case that succeeds: status 0, with the option list on standard output rather
  // than standard error.
  const CliResult help = CliProcess({"--help"}).Wait();
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--idle-exit"), std::string::npos);
}

// The device is a path inside a fresh temporary folder that is never created, so opening it must
// fail with status 1. Both the error message and the event text "Port open ERROR " must appear on
// standard error.
TEST(Cli, MissingPortExitsWithOneAndTheOpenError) {
  test::TempDir dir;
  const CliResult r = CliProcess({"--port", dir.File("no-such-device")}).Wait();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Port open error"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Port open ERROR "), std::string::npos) << r.err;
}

// One write to the pty, then a sleep of pauseAfter before the next write; only the "--pause" case
// uses a nonzero pause.
struct Chunk {
  std::vector<uint8_t> bytes;
  std::chrono::milliseconds pauseAfter;
};

// args are added after the port and idle-exit options; lines is the expected standard output split
// by Lines, so the final line needs no line feed.
struct SeparationCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<Chunk> input;
  std::vector<std::string> lines;
};

// Example, "fixed length, rest by pause": 10 bytes with "--bytes 4" give 4 + 4 bytes by count, and
// the last 2 are cut by the pause. With "--no-pause" the same leftover is printed only when the
// run ends. Hex shows each byte as two digits and a space, and dec pads each byte to three
// columns.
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
    // A fresh pty for each case, so no bytes from the previous case are left to read.
    test::PtyPair pty;
    // Each run must end on its own through --idle-exit. Wait kills it after 10 s, and a killed
    // program reports status -1, which fails the status check.
    std::vector<std::string> args = {"--port", pty.SlavePath(), "--idle-exit", "900"};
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

// "--bytes 300" with bursts of exactly 300 bytes gives one line per burst, so three lines whatever
// the timing.
TEST(Cli, RecordsTheShownLinesTheRawBytesAndTheEvents) {
  test::PtyPair pty;
  test::TempDir dir;
  // Cut by count, not by pause, so a busy machine cannot change the lines.
  CliProcess cli({"--port", pty.SlavePath(), "--idle-exit", "1500", "--read-mode", "hex", "--dir",
                  "--no-pause", "--bytes", "300", "--log-text", dir.File("rx.txt"), "--log-bin",
                  dir.File("rx.bin"), "--events", dir.File("ev.txt")});
  ASSERT_TRUE(cli.WaitForStderr("Port open OK "));
  std::vector<uint8_t> sent;
  for (int burst = 0; burst < 3; ++burst) {
    std::vector<uint8_t> bytes;
    // The value wraps at 256; for example, burst 2 with i = 10 gives 670, stored as 158 (0x9E).
    // The three bursts thus cover many byte values, and the raw log must keep every one of them.
    for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<uint8_t>(burst * 300 + i * 7));
    pty.Write(bytes);
    sent.insert(sent.end(), bytes.begin(), bytes.end());
    std::this_thread::sleep_for(20ms);
  }
  const CliResult r = cli.Wait();
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(Lines(r.out).size(), 3u) << r.out;

  auto slurp = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // Lines splits standard output on line feeds only, so the text log must hold the same lines,
  // each ended by CR LF instead.
  std::string shownWithCrLf;
  for (const std::string& line : Lines(r.out)) shownWithCrLf += line + "\r\n";
  EXPECT_EQ(slurp(dir.File("rx.txt")), shownWithCrLf);
  EXPECT_EQ(slurp(dir.File("rx.bin")), std::string(sent.begin(), sent.end()));
  EXPECT_NE(slurp(dir.File("ev.txt")).find("Port open OK "), std::string::npos);
}

std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The six command bytes plus the two bytes the "[SUM_MBUS]" suffix appends make the eight bytes
// read back. The test does not wait for the open event, because the request arriving on the pty
// shows the port is open. The sent line is shown with ">" and no trailing space, and the answer
// with "<".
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
  // The three texts end with LF, CR LF and nothing. Each must go out ended by exactly one CR, 15
  // bytes in all, and "--exit-on-eof" ends the run in place of an idle timeout.
  CliProcess cli({"--port", pty.SlavePath(), "--exit-on-eof"}, "AT\nATI\r\nAT+GMR");
  const std::string expected = "AT\rATI\rAT+GMR\r";
  EXPECT_EQ(AsText(pty.Read(expected.size(), 5s)), expected);
  const CliResult r = cli.Wait();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"AT[$0D]", "ATI[$0D]", "AT+GMR[$0D]"}));
}

// Set 2 shows 7 and 0x0D in dec. A hex option overrides only that value. Without "--set", set 1
// shows both as control bytes. Standard error must hold no complaint about the ListConfig file.
TEST(Cli, TakesItsSettingsFromTheSettingsFolder) {
  test::TempDir dir;
  test::PtyPair pty;
  {
    // The window saved set 2 with the read mode "DEC".
    RecordingPrompt quiet;
    Configuration config(dir.Path());
    config.LoadConfiguration(quiet);
    config.Sets().At(2).readMode = 2;
    // The Configuration is saved and destroyed before any run, so each program reads the saved
    // folder.
    ASSERT_FALSE(config.SaveAtExit().failed());
  }
  struct Case {
    std::vector<std::string> extra;
    std::string line;
  };
  const Case cases[] = {
      {{"--set", "2"}, "  7  13 "},                       // the set asked for
      {{"--set", "2", "--read-mode", "hex"}, "07 0D "},  // options override single values
      {{}, "[$07][$0D]"},                                   // the stored current set: 1
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--config-dir", dir.Path(), "--port", pty.SlavePath(),
                                     "--idle-exit", "300"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    // The same pty serves all three runs; each run reads only the two bytes written after its own
    // open event.
    CliProcess cli(args);
    ASSERT_TRUE(cli.WaitForStderr("Port open OK "));
    pty.Write(std::vector<uint8_t>{7, 0x0D});
    const CliResult r = cli.Wait();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out), std::vector<std::string>{c.line});
    EXPECT_EQ(r.err.find("lorvex-cli: ListConfig"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace lorvex
