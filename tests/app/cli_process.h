#pragma once
// Runs lorvex-cli as a user would: arguments, a text on standard input, and
// standard output and error collected while the test plays the device.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace lorvex {

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs lorvex-cli with args while the test plays the device.
class CliProcess {
 public:
  // stdinText: what the program reads on standard input, then end of file.
  explicit CliProcess(const std::vector<std::string>& args, const std::string& stdinText = "") {
    int outPipe[2];
    int errPipe[2];
    int inPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0 || pipe(inPipe) != 0) {
      throw std::runtime_error("pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
    posix_spawn_file_actions_addclose(&actions, inPipe[1]);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    std::vector<std::string> all{LORVEX_CLI_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, LORVEX_CLI_PATH, &actions, nullptr, argv.data(), environ) != 0) {
      throw std::runtime_error("spawn");
    }
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    close(inPipe[0]);
    if (!stdinText.empty() && write(inPipe[1], stdinText.data(), stdinText.size()) < 0) {
      throw std::runtime_error("stdin");
    }
    close(inPipe[1]);
    out_ = outPipe[0];
    err_ = errPipe[0];
  }

  // Waits until standard error holds text (for example the open event).
  bool WaitForStderr(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (result_.err.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline || !ReadSome()) return false;
    }
    return true;
  }

  // Waits until standard output holds text.
  bool WaitForStdout(const std::string& text,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (result_.out.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline || !ReadSome()) return false;
    }
    return true;
  }

  // Asks the program to end (SIGTERM, as Ctrl+C would) and collects its output.
  CliResult Stop() {
    kill(pid_, SIGTERM);
    return Wait();
  }

  // Collects the output until the program ends (or kills it after timeout).
  CliResult Wait(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (ReadSome()) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        break;
      }
    }
    int wstatus = 0;
    waitpid(pid_, &wstatus, 0);
    result_.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    close(out_);
    close(err_);
    return result_;
  }

 private:
  // Reads what is there within 50 ms; false once both pipes are closed.
  bool ReadSome() {
    if (!outOpen_ && !errOpen_) return false;
    pollfd fds[2] = {{outOpen_ ? out_ : -1, POLLIN, 0}, {errOpen_ ? err_ : -1, POLLIN, 0}};
    poll(fds, 2, 50);
    char buf[65536];
    if (outOpen_ && (fds[0].revents & (POLLIN | POLLHUP)) != 0) {
      const ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) outOpen_ = false; else result_.out.append(buf, static_cast<std::size_t>(n));
    }
    if (errOpen_ && (fds[1].revents & (POLLIN | POLLHUP)) != 0) {
      const ssize_t n = read(err_, buf, sizeof buf);
      if (n <= 0) errOpen_ = false; else result_.err.append(buf, static_cast<std::size_t>(n));
    }
    return true;
  }

  CliResult result_;
  bool outOpen_ = true;
  bool errOpen_ = true;
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
};

struct ProgramResult {
  int status = -1;
  std::string out;
};

// Runs a program to its end (killed after timeout) and collects its standard
// output and error.
inline ProgramResult RunProgram(std::vector<std::string> args, std::chrono::milliseconds timeout) {
  ProgramResult result;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return result;
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      break;
    }
    pollfd p{pipeFds[0], POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char buf[4096];
    const ssize_t n = read(pipeFds[0], buf, sizeof buf);
    if (n <= 0) break;
    result.out.append(buf, static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return result;
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace lorvex
