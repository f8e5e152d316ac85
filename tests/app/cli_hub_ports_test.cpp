// lorvex-cli --hub/--hub-forward on real ptys: B1 forwarded to B2 and B3,
// every hub packet a log line with the port's alias; a port's record of
// "CfgPortsB_test1" read (never written); wrong options refused.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/cli_process.h"
#include "ports/hub_port_settings_file.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using namespace std::chrono_literals;

// One main port and three hub ports; the ",9600" suffix gives B2 its own baud rate.
TEST(CliHubPorts, ForwardsOneToManyAndPrintsAliasedLines) {
  test::PtyPair mainPort;
  test::PtyPair b1;
  test::PtyPair b2;
  test::PtyPair b3;
  CliProcess cli({"--port", mainPort.SlavePath(), "--hub", "1=" + b1.SlavePath(), "--hub",
                  "2=" + b2.SlavePath() + ",9600", "--hub", "3=" + b3.SlavePath(),
                  "--hub-forward", "1:2", "--hub-forward", "1:3", "--idle-exit", "1500"});
  // Waits until port 3 reports that it is open before anything is written.
  ASSERT_TRUE(cli.WaitForStderr("PortB 3 open OK "));
  b1.Write("to all\r");
  for (test::PtyPair* target : {&b2, &b3}) {
    // Seven bytes is exactly "to all\r", so each target must get the packet unchanged, CR
    // included.
    const std::vector<uint8_t> got = target->Read(7, 5s);
    EXPECT_EQ(std::string(got.begin(), got.end()), "to all\r");
  }
  b2.Write("from two\r");  // B2 forwards nothing
  const CliResult r = cli.Wait();
  ASSERT_EQ(r.status, 0) << r.err;
  // The default alias is "Port" plus the number, right-aligned in eight characters: three spaces
  // and "Port1".
  EXPECT_NE(r.out.find("[   Port1]to all"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[   Port2]from two"), std::string::npos) << r.out;
  // B1 is only a source and B3 only a target, so neither may receive anything.
  EXPECT_TRUE(b1.Read(1, 200ms).empty());
  EXPECT_TRUE(b3.Read(1, 200ms).empty());
}

// The first store sets B2's alias, HEX display and separation by a count of 2 bytes with pause
// separation off, so "hi!!" becomes two packets.
TEST(CliHubPorts, TakesThePortsRecordReadOnly) {
  test::TempDir settings;
  {
    HubPortSettingsStore store(settings.Path());
    HubPortRecord& b2 = store.Port(2);
    ASSERT_FALSE(b2.SetAlias("PLC").failed());
    b2.displayMode = 1;  // HEX
    b2.separation.pauseOn = false;
    b2.separation.byteCountOn = true;
    b2.separation.byteCount = 2;
    ASSERT_FALSE(store.Save().failed());
  }
  const std::string text = settings.File("b2.log");
  const std::string binary = settings.File("b2.bin");
  {
    std::ofstream earlier(text, std::ios::binary);
    earlier << "earlier\r\n";
    HubPortSettingsStore store(settings.Path());
    ASSERT_TRUE(store.Load().errors.empty());
    HubPortRecord& b2 = store.Port(2);
    ASSERT_FALSE(b2.SetTextFile(text).failed());
    ASSERT_FALSE(b2.SetBinaryFile(binary).failed());
    b2.textFileOn = b2.binaryFileOn = true;
    ASSERT_FALSE(store.Save().failed());
  }
  // The record file's bytes are captured before the run and compared at the end to prove it was
  // only read.
  const std::string file = settings.File("CfgPortsB_test1");
  std::ifstream before(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(before)), {});
  test::PtyPair mainPort;
  test::PtyPair b2;
  CliProcess cli({"--port", mainPort.SlavePath(), "--config-dir", settings.Path(), "--hub",
                  "2=" + b2.SlavePath(), "--idle-exit", "1500"});
  ASSERT_TRUE(cli.WaitForStderr("PortB 2 open OK "));
  b2.Write("hi!!");
  const CliResult r = cli.Wait();
  ASSERT_EQ(r.status, 0) << r.err;
  // "hi" is 68 69 and "!!" is 21 21, one line for each two-byte packet, with "PLC" padded to eight
  // characters.
  EXPECT_NE(r.out.find("[     PLC]68 69 "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[     PLC]21 21 "), std::string::npos) << r.out;
  // The record was recording: both files go on (the text file appended to).
  std::ifstream textFile(text, std::ios::binary);
  // Each packet line in the text file ends in CR LF, after the line that was there before.
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(textFile)), {}),
            "earlier\r\n[     PLC]68 69 \r\n[     PLC]21 21 \r\n");
  std::ifstream binaryFile(binary, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(binaryFile)), {}), "hi!!");
  std::ifstream after(file, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), bytes);
}

TEST(CliHubPorts, RefusesWrongOptions) {
  test::PtyPair mainPort;
  struct Case {
    std::vector<std::string> args;
    const char* message;
    int status;
  };
  // Status 2 marks a refused option; status 1 marks a port that cannot be opened. A forward target
  // must also be declared with --hub.
  const Case cases[] = {
      {{"--hub", "17=x"}, "is not N=PORT with N from 1 to 16", 2},
      {{"--hub", "x"}, "is not N=PORT with N from 1 to 16", 2},
      {{"--hub", "2=x,12345678"}, "is not a baud rate", 2},
      {{"--hub-forward", "1-2"}, "is not S:D with S and D from 1 to 16", 2},
      {{"--hub-forward", "4:4"}, "a hub port cannot forward to itself", 2},
      {{"--hub", "1=x", "--hub-forward", "1:2"}, "--hub-forward 1:2 needs --hub 2=PORT", 2},
      {{"--hub", "5=/nonexistent/port"}, "PortB 5: cannot open /nonexistent/port", 1},
  };
  for (const Case& c : cases) {
    // --duration bounds the run in case an option is wrongly accepted.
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
