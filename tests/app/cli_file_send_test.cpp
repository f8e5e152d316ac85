// lorvex-cli sending a whole file to a device on a real pty: as "Send File..."
// does (--send-file) and raw ('--send [sendfile:]FILE'); with --idle-exit the
// run ends only once the file is out.
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/cli_process.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using namespace std::chrono_literals;

TEST(CliFileSend, SendsTheFileWholeAndEndsOnlyOnceItIsOut) {
  test::TempDir dir;
  const std::string path = dir.File("образ.bin");  // the command text carries it in the code page
  std::vector<uint8_t> bytes(300'000);
  std::mt19937 random(16);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));

  struct Case {
    std::vector<std::string> args;
    std::string done;  // on standard error (progress) or output (log line)
  };
  const Case cases[] = {
      {{"--send-file", path}, "SendFile: 300000 0"},
      {{"--send", "[sendfile:]" + path}, "File send OK "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    test::PtyPair pty;
    std::vector<std::string> args{"--port", pty.SlavePath(), "--idle-exit", "100"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The device starts reading late, so the program waits for it with
    // nothing received for longer than the idle time, which must not end
    // the run before the file is out.
    auto received = std::async(std::launch::async, [&] {
      std::this_thread::sleep_for(400ms);
      return pty.Read(bytes.size(), 60s);
    });
    CliProcess cli(args);
    const CliResult r = cli.Wait(90s);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(received.get() == bytes);
    EXPECT_NE((r.err + r.out).find(c.done), std::string::npos) << r.err;
  }
}

TEST(CliFileSend, AFileThatCannotBeSentEndsTheRunWithStatusFive) {
  test::TempDir dir;
  test::PtyPair pty;
  std::ofstream(dir.File("big.bin")).close();
  ASSERT_EQ(truncate(dir.File("big.bin").c_str(), 16 << 20), 0);
  const CliResult big =
      CliProcess({"--port", pty.SlavePath(), "--send-file", dir.File("big.bin")}).Wait();
  EXPECT_EQ(big.status, 5);
  EXPECT_NE(big.err.find("Large file! Max size 16MB."), std::string::npos) << big.err;
  const CliResult missing = CliProcess({"--port", pty.SlavePath(), "--idle-exit", "100", "--send",
                                        "[sendfile:]" + dir.File("missing.bin")})
                                .Wait();
  EXPECT_EQ(missing.status, 5);
  EXPECT_NE(missing.out.find("File access error or file does not exist"), std::string::npos)
      << missing.out;
}

}  // namespace
}  // namespace lorvex
