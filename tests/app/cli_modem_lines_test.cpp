// The modem line options of lorvex-cli on a real pty, which has no modem
// lines: each request says so on standard error and the run goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli_process.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

TEST(CliModemLines, APtySaysNotSupportedForEachRequestAndTheRunGoesOn) {
  test::PtyPair pty;
  const CliResult r = CliProcess({"--port", pty.SlavePath(), "--dtr", "off", "--rts", "on",
                                  "--break", "100", "--duration", "400"})
                          .Wait();
  EXPECT_EQ(r.status, 0) << r.err;
  for (const char* line : {"DTR: not supported by this device", "RTS: not supported by this device",
                           "Break: not supported by this device"}) {
    EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
  }
}

TEST(CliModemLines, BadValuesAreUsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {"--port", "/x", "--dtr", "1"},
      {"--port", "/x", "--rts", "high"},
      {"--port", "/x", "--break", "0"},
      {"--port", "/x", "--break", "60001"},
  };
  for (const auto& args : cases) {
    const CliResult r = CliProcess(args).Wait();
    EXPECT_EQ(r.status, 2) << args[2] << " " << args[3] << ": " << r.err;
  }
}

}  // namespace
}  // namespace lorvex
