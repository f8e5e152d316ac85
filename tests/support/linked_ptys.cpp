#include "support/linked_ptys.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

namespace lorvex::test {
namespace {

// Writes all of n bytes to a device side; gives up when the other program has
// its side closed (EIO) or the bytes are not taken within a second.
void WriteAll(int fd, const uint8_t* data, std::size_t n) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (n > 0 && std::chrono::steady_clock::now() < deadline) {
    const ssize_t w = ::write(fd, data, n);
    if (w > 0) {
      data += w;
      n -= static_cast<std::size_t>(w);
      continue;
    }
    if (w < 0 && errno != EAGAIN && errno != EINTR) return;
    pollfd p{fd, POLLOUT, 0};
    poll(&p, 1, 10);
  }
}

}  // namespace

LinkedPtys::LinkedPtys() : relay_([this] { Relay(); }) {}

LinkedPtys::~LinkedPtys() {
  stop_ = true;
  relay_.join();
}

void LinkedPtys::Relay() {
  const int ends[2] = {a_.MasterFd(), b_.MasterFd()};
  uint8_t buf[4096];
  while (!stop_) {
    pollfd fds[2] = {{ends[0], POLLIN, 0}, {ends[1], POLLIN, 0}};
    if (poll(fds, 2, 10) <= 0) continue;
    bool idle = true;
    for (int i = 0; i < 2; ++i) {
      if ((fds[i].revents & POLLIN) == 0) continue;
      const ssize_t n = ::read(ends[i], buf, sizeof buf);
      if (n <= 0) continue;
      idle = false;
      WriteAll(ends[1 - i], buf, static_cast<std::size_t>(n));
    }
    // A side no program has open reports a hang-up at once: do not spin.
    if (idle) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace lorvex::test
