#pragma once
// A device that floods a pty: writes a stream into the master side as fast as
// the pty takes it, from its own thread, until all is written, the reader has
// gone, or it is told to stop; it notes its progress.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <thread>
#include <vector>

#include "support/pty_pair.h"

namespace lorvex::test {

class FloodingDevice {
 public:
  FloodingDevice(PtyPair& pty, const std::vector<uint8_t>& stream) {
    const int fd = pty.MasterFd();
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    thread_ = std::thread([this, fd, &stream] {
      std::size_t done = 0;
      while (done < stream.size() && !stop_) {
        const ssize_t n =
            ::write(fd, stream.data() + done, std::min<std::size_t>(stream.size() - done, 4096));
        if (n > 0) {
          done += static_cast<std::size_t>(n);
          written_ = done;
          continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) break;  // the reader has gone
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 50);
      }
      finished_ = true;
    });
  }
  FloodingDevice(const FloodingDevice&) = delete;
  FloodingDevice& operator=(const FloodingDevice&) = delete;
  ~FloodingDevice() {
    stop_ = true;
    thread_.join();
  }

  std::size_t Written() const { return written_; }
  bool Finished() const { return finished_; }

 private:
  std::thread thread_;
  std::atomic<std::size_t> written_{0};
  std::atomic<bool> finished_{false};
  std::atomic<bool> stop_{false};
};

}  // namespace lorvex::test
