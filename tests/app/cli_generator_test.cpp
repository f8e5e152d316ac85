// lorvex-cli --generate on a real pty: a configuration of "CfgPacketGenerator"
// read from the settings folder (never written) sends its packets in "Auto"
// from the start; --generate-count stops it and --idle-exit then ends the run.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/cli_process.h"
#include "packettools/generator_settings_file.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using namespace std::chrono_literals;

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(CliGenerator, SendsTheOdometerOrderAndStopsAfterTheCount) {
  test::TempDir settings;
  {
    GeneratorSettingsStore store(settings.Path());
    GeneratorConfig& c = store.Config(3);
    c.allowed[0].set(0x00);
    c.allowed[0].set(0x01);
    c.allowed[1].set(0x10);
    c.allowed[1].set(0x11);
    c.minLength = c.maxLength = 2;
    c.minPeriodMs = 1;
    c.maxPeriodMs = 2;
    store.Config(1).allowed[0].set(0xEE);  // the stored current one, not chosen
    ASSERT_FALSE(store.Save().failed());
  }
  const std::string before = FileBytes(settings.File("CfgPacketGenerator"));
  test::PtyPair device;
  CliProcess cli({"--port", device.SlavePath(), "--config-dir", settings.Path(), "--generate",
                  "3", "--generate-count", "5", "--idle-exit", "300"});
  const std::vector<uint8_t> got = device.Read(10, 10s);
  EXPECT_EQ(got, (std::vector<uint8_t>{0x00, 0x10, 0x00, 0x11, 0x01, 0x10, 0x01, 0x11, 0x00,
                                       0x10}));
  const CliResult r = cli.Wait();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("configuration 003 \"Cfg_3\""), std::string::npos) << r.err;
  EXPECT_TRUE(device.Read(1, 300ms).empty()) << "exactly five packets";
  EXPECT_EQ(FileBytes(settings.File("CfgPacketGenerator")), before);
}

// Without N the stored current configuration runs; without a file the
// defaults (no allowed value) say there is nothing to send.
TEST(CliGenerator, StoredCurrentOrNothingToSend) {
  test::TempDir settings;
  {
    GeneratorSettingsStore store(settings.Path());
    store.SetCurrent(7);
    store.Config(7).allowed[0].set(0x5A);
    store.Config(7).minLength = store.Config(7).maxLength = 1;
    store.Config(7).minPeriodMs = store.Config(7).maxPeriodMs = 5;
    ASSERT_FALSE(store.Save().failed());
  }
  test::PtyPair device;
  CliProcess cli({"--port", device.SlavePath(), "--config-dir", settings.Path(), "--generate",
                  "--generate-count", "2", "--idle-exit", "300"});
  EXPECT_EQ(device.Read(2, 10s), (std::vector<uint8_t>{0x5A, 0x5A}));
  ASSERT_EQ(cli.Wait().status, 0);

  test::TempDir empty;
  CliProcess none({"--port", device.SlavePath(), "--config-dir", empty.Path(), "--generate",
                   "--idle-exit", "300"});
  const CliResult r = none.Wait();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE((r.out + r.err).find("no byte position has an allowed value"), std::string::npos)
      << r.err;
  EXPECT_EQ(FileBytes(empty.File("CfgPacketGenerator")), "") << "nothing written";

  CliProcess lone({"--port", device.SlavePath(), "--generate-count", "2"});
  const CliResult refused = lone.Wait();
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("--generate-count goes with --generate"), std::string::npos);
}

}  // namespace
}  // namespace lorvex
