// lorvex-cli --a1/--a2 on real ptys: the A ports' packets are log lines on
// standard output, --a1-forward bridges A1 to A2, --a1-set takes a set of the
// settings folder's "PortsAddCfg" (read only), wrong options are refused.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/cli_process.h"
#include "ports/add_port_settings_file.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using namespace std::chrono_literals;

TEST(CliAddPorts, ForwardsA1ToA2AndPrintsTheirLines) {
  test::PtyPair mainPort;
  test::PtyPair peer1;
  test::PtyPair peer2;
  // A2 takes its line settings after the path as baud, data bits, parity and stop bits, while A1
  // is given only a path.
  CliProcess cli({"--port", mainPort.SlavePath(), "--a1", peer1.SlavePath(), "--a2",
                  peer2.SlavePath() + ",9600,8,even,2", "--a1-forward", "--idle-exit", "1500"});
  // Waiting for A2's open report keeps the first write from going out before the program listens
  // on the peers.
  ASSERT_TRUE(cli.WaitForStderr("PortA 2 open OK "));
  peer1.Write("hello A1\n");
  // Exactly the 9 bytes written to A1 must arrive on A2 unchanged, newline included.
  const std::vector<uint8_t> bridged = peer2.Read(9, 5s);
  EXPECT_EQ(std::string(bridged.begin(), bridged.end()), "hello A1\n");
  peer2.Write("back from A2\n");  // A2 does not forward: only its line
  // The run ends by itself after 1500 ms with nothing received, and then its output holds both
  // ports' lines.
  const CliResult r = cli.Wait();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("hello A1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("back from A2"), std::string::npos) << r.out;
  // Nothing written to A2 comes back out of A1, since only --a1-forward is given.
  EXPECT_TRUE(peer1.Read(1, 200ms).empty());
}

TEST(CliAddPorts, TakesTheChosenSetReadOnly) {
  test::TempDir settings;
  {
    AddPortSettingsStore store(settings.Path());
    // Port 0 with set 2 is what --a1-set 2 later picks for A1.
    AddPortSet& set = store.Port(0).Set(2);
    set.displayMode = 1;  // HEX
    set.portPrefix = true;
    set.separation.pauseOn = false;
    set.separation.byteCountOn = true;
    // A packet ends every 2 bytes, so "hi!!" becomes two lines, "68 69 " and "21 21 ", in HEX.
    set.separation.byteCount = 2;
    ASSERT_FALSE(store.Save().failed());
  }
  const std::string file = settings.File("PortsAddCfg");
  std::ifstream before(file, std::ios::binary);
  // The file's bytes before the run, compared at the end to show it was only read.
  const std::string bytes((std::istreambuf_iterator<char>(before)), {});
  test::PtyPair mainPort;
  test::PtyPair peer1;
  CliProcess cli({"--port", mainPort.SlavePath(), "--config-dir", settings.Path(), "--a1",
                  peer1.SlavePath(), "--a1-set", "2", "--idle-exit", "1500"});
  ASSERT_TRUE(cli.WaitForStderr("PortA 1 open OK "));
  peer1.Write("hi!!");
  const CliResult r = cli.Wait();
  ASSERT_EQ(r.status, 0) << r.err;
  // The port prefix puts the A1 path in brackets before the first packet.
  EXPECT_NE(r.out.find("[" + peer1.SlavePath() + "]68 69 "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("21 21 "), std::string::npos) << r.out;
  std::ifstream after(file, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), bytes);
}

TEST(CliAddPorts, RefusesWrongOptions) {
  test::PtyPair mainPort;
  struct Case {
    std::vector<std::string> args;
    const char* message;
    int status;
  };
  // Options that cannot be parsed or paired end with status 2; a port that cannot be opened ends
  // with status 1.
  const Case cases[] = {
      {{"--a1", "/dev/null,96OO"}, "is not a baud rate", 2},
      {{"--a1", "x,9600,9"}, "is not 5, 6, 7 or 8 data bits", 2},
      {{"--a2", "x,9600,8,none"}, "is not no, odd, even, mark or space", 2},
      {{"--a1", "x,9600,8,no,3"}, "is not 1, 1.5 or 2 stop bits", 2},
      {{"--a2-set", "3"}, "--a2-set and --a2-forward go with --a2", 2},
      {{"--a1-forward"}, "--a1-set and --a1-forward go with --a1", 2},
      {{"--a1", "/nonexistent/port"}, "PortA 1: cannot open /nonexistent/port", 1},
  };
  for (const Case& c : cases) {
    // --duration bounds each run if an option were wrongly accepted.
    std::vector<std::string> args = {"--port", mainPort.SlavePath(), "--duration", "3000"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    CliProcess cli(args);
    const CliResult r = cli.Wait();
    EXPECT_EQ(r.status, c.status) << c.message << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace lorvex
