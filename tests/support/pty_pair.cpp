#include "support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace lorvex::test {

PtyPair::PtyPair() {
  char name[256] = {};
  termios raw{};
  cfmakeraw(&raw);
  if (openpty(&master_, &slaveKeepAlive_, name, &raw, nullptr) != 0) {
    throw std::runtime_error("openpty failed");
  }
  slavePath_ = name;
  // A program the test starts must not inherit the device side: unplugging
  // (closing the master) would then leave the device present for it.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  // The program opens the slave by path; the keep-alive copy is closed so that
  // an exclusive open by the program is not refused.
  close(slaveKeepAlive_);
  slaveKeepAlive_ = -1;
}

PtyPair::~PtyPair() {
  if (master_ >= 0) close(master_);
  if (slaveKeepAlive_ >= 0) close(slaveKeepAlive_);
}

void PtyPair::Write(const std::vector<uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      pollfd p{master_, POLLOUT, 0};
      poll(&p, 1, 100);
      continue;
    }
    done += static_cast<std::size_t>(n);
  }
}

void PtyPair::Write(const std::string& bytes) { Write(std::vector<uint8_t>(bytes.begin(), bytes.end())); }

std::vector<uint8_t> PtyPair::Read(std::size_t count, std::chrono::milliseconds timeout) {
  std::vector<uint8_t> out;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (out.size() < count) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    // Never more than asked for: a program that keeps sending (periodic
    // modes) would otherwise hand a late reader more than count bytes.
    uint8_t buf[4096];
    const ssize_t n = ::read(master_, buf, std::min(sizeof buf, count - out.size()));
    if (n <= 0) {
      // EIO while no program has the slave open (not yet, or no longer):
      // wait for it rather than give up.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    out.insert(out.end(), buf, buf + n);
  }
  return out;
}

void PtyPair::CloseMaster() {
  if (master_ >= 0) close(master_);
  master_ = -1;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lorvex-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace lorvex::test
