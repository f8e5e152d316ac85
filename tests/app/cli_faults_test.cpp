// lorvex-cli under bad input and faults: options and files it cannot use end
// the run with a status and a message, failures during the run are never
// reported as a normal end, the settings folder is only ever read, and an
// unplugged device is reconnected whenever it comes back.
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/cli_process.h"
#include "config/configuration.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

// What a folder holds, by name: kind and content (regular files only).
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    const fs::file_status st = fs::symlink_status(e.path());
    std::string value = std::to_string(static_cast<int>(st.type()));
    if (fs::is_regular_file(st)) {
      std::ifstream in(e.path(), std::ios::binary);
      value += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    out[e.path().filename().string()] = value;
  }
  return out;
}

TEST(CliFaults, WhatCannotBeUsedEndsWithItsStatusAndAMessage) {
  test::TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0644), 0);  // nobody ever writes it
  std::ofstream(dir.File("sparse")).close();
  fs::resize_file(dir.File("sparse"), int64_t{1} << 30);
  std::ofstream(dir.File("short.ecfg")) << std::string(100, 'x');
  struct Case {
    std::vector<std::string> args;  // {pty}: the device, {dir}: a folder
    int status;
    std::string message;
  };
  const Case cases[] = {
      {{"--baud", "12345678"}, 2, "--baud: '12345678' is not a baud rate of 1 to 7 digits"},
      {{"--baud", "99999999999999999999"}, 2, "is not a baud rate of 1 to 7 digits"},
      {{"--baud", "0"}, 2, "--baud: '0' is not a baud rate"},
      {{"--cmd-file", "/dev/zero"}, 2,
       "Invalid command file\n/dev/zero: a character device, not a regular file"},
      {{"--cmd-file", "{dir}/fifo"}, 2, "{dir}/fifo: a FIFO, not a regular file"},
      {{"--cmd-file", "{dir}/sparse"}, 2,
       "{dir}/sparse: 1073741824 bytes, more than the 67108864 a command file may have"},
      {{"--emulate", "{dir}/short.ecfg"}, 2,
       "--emulate \"{dir}/short.ecfg\": wrong size 100, not 1 to 20 lists of 220128 bytes"},
      {{"--emulate", "{dir}/fifo"}, 2, "--emulate \"{dir}/fifo\": a FIFO, not a regular file"},
      {{"--log-text", "{dir}/no-such-folder/log.txt"}, 4, "Cannot create file"},
      {{"--log-text", "/dev/full", "--send", "AT", "--duration", "20000"}, 4,
       "No space left on device. Logging stopped"},
      {{"--log-bin", "/dev/full", "--send", "AT", "--duration", "20000"}, 4,
       "No space left on device. Logging stopped"},
      {{"--events", "/dev/full", "--duration", "20000"}, 4,
       "a log file could not be written completely"},
      // Blanks alone give no byte: "Error packet"; the next command still goes.
      {{"--send-mode", "dec", "--suffix", "", "--send", "   ", "--send", "7", "--exit-on-eof"}, 5,
       "Error packet\nlorvex-cli: \"   \" was not sent"},
  };
  for (const Case& c : cases) {
    test::PtyPair pty;
    std::vector<std::string> args = {"--port", pty.SlavePath()};
    for (const std::string& a : c.args) args.push_back(Replace(a, "{dir}", dir.Path()));
    const std::string message = Replace(c.message, "{dir}", dir.Path());
    SCOPED_TRACE(args[2] + " " + args[3]);
    const CliResult r = CliProcess(args).Wait(30s);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  }
}

TEST(CliFaults, DurationCountsFromTheStartAndStopsTheLoadingOfACommandFile) {
  test::TempDir dir;
  {
    // 60 MiB of commands: loading it takes far longer than a millisecond.
    std::ofstream file(dir.File("big.txt"), std::ios::binary);
    const std::string block = [] {
      std::string b;
      for (int i = 0; i < 4096; ++i) b += "AT+CMD=0123456789\r\n";
      return b;
    }();
    while (file.tellp() < (int64_t{60} << 20)) file << block;
  }
  test::PtyPair pty;
  const CliResult r = CliProcess({"--port", pty.SlavePath(), "--cmd-file", dir.File("big.txt"),
                                  "--duration", "1"}).Wait(30s);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("stopped while reading the command file"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Port open OK"), std::string::npos) << "the run ended before the port";
}

// The settings folder belongs to the window: however unusable its files are,
// the command-line program changes nothing in it and says what it could not
// use.
TEST(CliFaults, TheSettingsFolderIsOnlyRead) {
  test::TempDir dir;
  {
    RecordingPrompt quiet;
    Configuration config(dir.Path());
    config.LoadConfiguration(quiet);
    ASSERT_FALSE(config.SaveAtExit().failed());
  }
  fs::resize_file(dir.File("ListConfig"), 1234);
  std::vector<char> old(102580, 0);  // one record of the old macro file: not convertible
  std::ofstream(dir.File("CmdConfig"), std::ios::binary).write(old.data(), 1000);
  {
    std::fstream cnfg(dir.File("CnfgLVX"), std::ios::binary | std::ios::in | std::ios::out);
    cnfg.seekp(798);
    cnfg.write("\x04" "9x00", 5);  // a garbled baud rate text
  }
  fs::remove(dir.File("OldCmdList"));
  ASSERT_EQ(::mkfifo(dir.File("OldCmdList").c_str(), 0644), 0);
  const auto before = Snapshot(dir.Path());

  test::PtyPair pty;
  const CliResult r = CliProcess({"--config-dir", dir.Path(), "--port", pty.SlavePath(),
                                  "--duration", "100"}).Wait(30s);
  EXPECT_EQ(r.status, 0) << r.err;  // the port opened at 1200, not at "baud rate 0"
  EXPECT_EQ(Snapshot(dir.Path()), before);
  for (const char* line : {"lorvex-cli: CmdConfig: 0 valid records of 100, not used\n",
                           "lorvex-cli: ListConfig: wrong size 1234, defaults used\n",
                           "lorvex-cli: OldCmdList: a FIFO, not a regular file, an empty "
                           "history used\n",
                           "lorvex-cli: CnfgLVX: the stored baud rate is not a number of 1 to 7 "
                           "digits, 1200 used\n",
                           "Port open OK "}) {
    EXPECT_NE(r.err.find(line), std::string::npos) << line << r.err;
  }
  EXPECT_EQ(r.err.find("A new configuration file has been created"), std::string::npos);

  // --set alone reads the window's own folder (here given by the environment).
  test::TempDir empty;
  ASSERT_EQ(::setenv("LORVEX_CONFIG_DIR", empty.Path().c_str(), 1), 0);
  const CliResult set = CliProcess({"--set", "2", "--port", pty.SlavePath(),
                                    "--duration", "100"}).Wait(30s);
  ::unsetenv("LORVEX_CONFIG_DIR");
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_NE(set.err.find("lorvex-cli: ListConfig: missing, defaults used"), std::string::npos)
      << set.err;
  EXPECT_TRUE(fs::is_empty(empty.Path()));
}

// True once the program holds the device open (a pty's device side sees no
// hang-up any more).
bool ProgramHasItOpen(const test::PtyPair& pty) {
  pollfd p{pty.MasterFd(), 0, 0};
  return ::poll(&p, 1, 0) >= 0 && (p.revents & POLLHUP) == 0;
}

// With --auto-connect the presence check keeps running whatever happened to
// the attempts before: the device comes back, goes away again before or
// after a check, and then comes back to stay.
TEST(CliFaults, AutoConnectReconnectsAfterEveryReturn) {
  test::TempDir dir;
  const std::string link = dir.File("ttyUSB-by-id");
  auto device = std::make_unique<test::PtyPair>();
  fs::create_symlink(device->SlavePath(), link);
  CliProcess cli({"--port", link, "--auto-connect", "--duration", "120000"});
  ASSERT_TRUE(cli.WaitForStderr("Port open OK "));
  const auto plug = [&] {
    device = std::make_unique<test::PtyPair>();
    fs::create_symlink(device->SlavePath(), link);
  };
  const auto unplug = [&] {
    device->CloseMaster();
    fs::remove(link);
  };
  std::vector<std::string> expected;
  for (int cycle = 0; cycle < 3; ++cycle) {
    unplug();
    std::this_thread::sleep_for(300ms);
    plug();  // back for a moment only
    std::this_thread::sleep_for(std::chrono::milliseconds(200 + 400 * cycle));
    unplug();
    std::this_thread::sleep_for(500ms);
    plug();  // back to stay
    ASSERT_TRUE(test::WaitUntil([&] { return ProgramHasItOpen(*device); }, 10s))
        << "cycle " << cycle;
    const std::string line = "back " + std::to_string(cycle);
    device->Write(line + "\r");
    expected.push_back(line + "[$0D]");
    ASSERT_TRUE(cli.WaitForStdout(line)) << "cycle " << cycle;
  }
  const CliResult r = cli.Stop();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out), expected);
}

}  // namespace
}  // namespace lorvex
