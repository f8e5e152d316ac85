// lorvex-cli --packet-counter / --packet-counter-file on real ptys: the lists
// of "FiltrSubstrConfig" (read, never written), the counts on standard error
// at exit and the matching packets of rows with their output flag in the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/cli_process.h"
#include "packettools/substr_config_file.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(CliPacketCounter, CountsWithTheStoredListsAndWritesTheFile) {
  test::TempDir settings;
  {
    SubstrConfigStore store(settings.Path());
    (void)store.Load();
    SubstrSettings s = store.Settings();
    ASSERT_FALSE(s.SetSubstring(SubstrListId::kMain, 0, "ALARM").failed());
    ASSERT_FALSE(s.SetSubstring(SubstrListId::kB, 0, "temp").failed());
    ASSERT_FALSE(s.SetSubstring(SubstrListId::kB, 1, "ALARM").failed());
    s.List(SubstrListId::kB).output[0] = false;  // counted, not written
    s.label = true;
    ASSERT_FALSE(store.Save(s).failed());
  }
  const std::string stored = FileText(settings.File("FiltrSubstrConfig"));
  const std::string out = settings.File("found.txt");
  test::PtyPair mainPort;
  test::PtyPair b7;
  CliProcess cli({"--port", mainPort.SlavePath(), "--config-dir", settings.Path(), "--hub",
                  "7=" + b7.SlavePath(), "--packet-counter-file", out, "--idle-exit", "1500"});
  ASSERT_TRUE(cli.WaitForStderr("PortB 7 open OK "));
  b7.Write("temp ALARM\rtemp 2\r");
  mainPort.Write("ALARM one\r");
  const CliResult r = cli.Wait();
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* line : {"lorvex-cli: packet counter MAIN F01 1\n",
                           "lorvex-cli: packet counter PB07 F01 2\n",
                           "lorvex-cli: packet counter PB07 F02 1\n"}) {
    EXPECT_NE(r.err.find(line), std::string::npos) << line << r.err;
  }
  EXPECT_EQ(r.err.find("packet counter MAIN F02"), std::string::npos) << r.err;

  const std::vector<std::string> lines = Lines(FileText(out));
  ASSERT_EQ(lines.size(), 2u) << FileText(out);
  std::vector<std::string> sorted = lines;  // the ports' ticks decide the order
  std::sort(sorted.begin(), sorted.end());
  EXPECT_TRUE(sorted[0].starts_with("[F01 MAIN]:")) << sorted[0];
  EXPECT_NE(sorted[0].find("ALARM one"), std::string::npos) << sorted[0];
  EXPECT_TRUE(sorted[1].starts_with("[F02 PB07]:")) << sorted[1];
  EXPECT_NE(sorted[1].find("temp ALARM"), std::string::npos) << sorted[1];
  EXPECT_NE(FileText(out).find("\r\n"), std::string::npos);
  EXPECT_EQ(FileText(settings.File("FiltrSubstrConfig")), stored);
}

// A file that cannot be made ends the run before the port opens, with the
// system's reason.
TEST(CliPacketCounter, FileThatCannotBeMadeIsRefused) {
  test::TempDir settings;
  test::PtyPair mainPort;
  CliProcess cli({"--port", mainPort.SlavePath(), "--config-dir", settings.Path(),
                  "--packet-counter-file", settings.File("no/such/folder.txt"), "--duration",
                  "3000"});
  const CliResult r = cli.Wait();
  EXPECT_EQ(r.status, 4) << r.err;
  EXPECT_NE(r.err.find("--packet-counter-file: Cannot create file"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace lorvex
