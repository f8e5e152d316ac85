// "After answering" end to end: a device on the other side of a real pty
// answers every command, and the command file goes out line by line, each
// line once, in order, with the real clock and the terminal's own timers.
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "terminal/main_terminal.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using namespace std::chrono_literals;

// Reads commands ending in CR from the master side and answers each with
// "OK" CR after a short think.
class EchoPeer {
 public:
  explicit EchoPeer(test::PtyPair& pty) : pty_(pty), thread_([this] { Run(); }) {}
  ~EchoPeer() {
    stop_ = true;
    thread_.join();
  }
  std::vector<std::string> Commands() {
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
  }

 private:
  void Run() {
    std::string pending;
    while (!stop_) {
      pollfd p{pty_.MasterFd(), POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      char buf[256];
      const ssize_t n = read(pty_.MasterFd(), buf, sizeof buf);
      if (n <= 0) continue;
      pending.append(buf, static_cast<std::size_t>(n));
      for (std::size_t cr; (cr = pending.find('\r')) != std::string::npos;) {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          commands_.push_back(pending.substr(0, cr));
        }
        pending.erase(0, cr + 1);
        std::this_thread::sleep_for(2ms);
        pty_.Write(std::string("OK\r"));
      }
    }
  }

  test::PtyPair& pty_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::string> commands_;
  std::thread thread_;
};

TEST(AfterAnswerOnAPty, EveryCommandFileLineGoesOutOnceInOrder) {
  test::PtyPair pty;
  test::TempDir dir;
  std::vector<std::string> lines;
  {
    std::ofstream file(dir.File("commands.txt"), std::ios::binary);
    for (int i = 1; i <= 25; ++i) {
      lines.push_back("CMD" + std::to_string(i));
      file << lines.back() << "\r\n";
    }
  }
  SystemClock clock;
  RecordingPrompt prompt;
  MainTerminal terminal(clock, prompt);
  SendingModes& modes = terminal.sendingModes();
  ASSERT_EQ(modes.LoadCommandFileNow(dir.File("commands.txt")), CommandFileLoadState::kLoaded);
  modes.SetMode(SendingMode::kAfterAnswer);
  terminal.connection().SetPortName(pty.SlavePath());
  terminal.connection().SetBaudText("115200");
  terminal.ToggleConnection();
  ASSERT_TRUE(terminal.connection().IsPortOpen());

  EchoPeer peer(pty);
  modes.StartSendCommands();  // "Cmd from file": the answers send the rest
  const auto runFor = [&](std::chrono::milliseconds d, auto done) {
    const auto end = std::chrono::steady_clock::now() + d;
    while (std::chrono::steady_clock::now() < end && !done()) {
      terminal.ReceiveTick();
      std::this_thread::sleep_for(1ms);
    }
  };
  runFor(10s, [&] { return !prompt.messages.empty(); });
  EXPECT_EQ(prompt.messages, std::vector<std::string>{"All commands sent"});
  // The answer to the last line only ends the round: nothing more goes out.
  runFor(300ms, [] { return false; });
  EXPECT_EQ(peer.Commands(), lines);
}

}  // namespace
}  // namespace lorvex
