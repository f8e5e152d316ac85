#include "demo/demo_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/random_source.h"
#include "demo/demo_answers.h"
#include "demo/demo_frames.h"
#include "demo/demo_requests.h"

namespace lorvex {
namespace {

// The longest an answer waits for room in the pty before it is given up.
constexpr int64_t kAnswerWriteLimitMs = 500;
// Bytes unread for this long when a Modbus request comes are not the
// master's: a reader that is there takes bytes within a millisecond or two.
constexpr int64_t kStaleBeforeAnswerMs = 20;
// Unsolicited frames wait while the reader has this much unread.
constexpr int kUnreadLimitBytes = 2048;

Error ErrnoError(const char* what) {
  return Error::Make(ErrorCode::kOpenFailed, std::string(what) + ": " + std::strerror(errno));
}

int64_t BitsPerCharacter(const LineSettings& line) {
  return 1 + std::clamp<int64_t>(line.dataBits, 5, 8) + (line.parity != Parity::kNone ? 1 : 0) +
         (line.stopBits != StopBits::kOne ? 2 : 1);
}

}  // namespace

// The state of one run: the pty's descriptors and what the thread keeps.
struct DemoDevice::Run {
  LineSettings line;
  int master = -1;
  int slave = -1;  // held open: the master never sees a hang-up between users
  int wake = -1;   // eventfd: Stop() wakes the thread
  std::atomic<bool> stop{false};

  ~Run() {
    for (const int fd : {master, slave, wake}) {
      if (fd >= 0) close(fd);
    }
  }
};

DemoDevice::DemoDevice(const Clock& clock) : clock_(clock) {}

DemoDevice::~DemoDevice() { Stop(); }

Error DemoDevice::Start(const LineSettings& line) {
  Stop();
  auto run = std::make_unique<Run>();
  run->line = line;
  run->master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (run->master < 0) return ErrnoError("posix_openpt");
  if (grantpt(run->master) != 0 || unlockpt(run->master) != 0) return ErrnoError("unlockpt");
  char name[128];
  if (ptsname_r(run->master, name, sizeof name) != 0) return ErrnoError("ptsname");
  run->slave = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (run->slave < 0) return ErrnoError(name);
  // Raw from the start: the default line discipline would echo the device's
  // bytes back to it before a program opens and sets up the port.
  termios t{};
  if (tcgetattr(run->slave, &t) != 0) return ErrnoError("tcgetattr");
  cfmakeraw(&t);
  if (tcsetattr(run->slave, TCSANOW, &t) != 0) return ErrnoError("tcsetattr");
  run->wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (run->wake < 0) return ErrnoError("eventfd");
  portPath_ = name;
  run_ = std::move(run);
  thread_ = std::thread([this, run = run_.get()] { Loop(*run); });
  return Error::None();
}

void DemoDevice::Stop() {
  if (!run_) return;
  run_->stop.store(true);
  const uint64_t one = 1;
  (void)!write(run_->wake, &one, sizeof one);
  if (thread_.joinable()) thread_.join();
  run_.reset();
  portPath_.clear();
}

namespace {

// The device's side of the line: writes at most as fast as the rate allows.
class DemoLine {
 public:
  DemoLine(const Clock& clock, int master, int slave, const LineSettings& line)
      : clock_(clock), master_(master), slave_(slave) {
    microsPerChar_ = BitsPerCharacter(line) * 1'000'000 / std::max<int64_t>(line.baudRate, 1);
    mask_ = static_cast<uint8_t>((1u << std::clamp<int>(line.dataBits, 5, 8)) - 1u);
  }

  int64_t MicrosPerChar() const { return microsPerChar_; }

  // Whether the line is free now (what was sent before has gone out at the
  // line's rate) and the reader keeps up.
  bool FreeForFrame() const {
    if (clock_.SteadyMillis() * 1000 < busyUntilMicros_) return false;
    int unread = 0;
    return ioctl(slave_, FIONREAD, &unread) != 0 || unread < kUnreadLimitBytes;
  }

  // Writes all bytes, waiting a bounded time for room.
  void Send(std::vector<uint8_t> bytes) {
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(b & mask_);
    const int64_t deadline = clock_.SteadyMillis() + kAnswerWriteLimitMs;
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno != EAGAIN && errno != EINTR) return;
      if (clock_.SteadyMillis() >= deadline) return;
      pollfd p{master_, POLLOUT, 0};
      (void)poll(&p, 1, 10);
    }
    const int64_t now = clock_.SteadyMillis() * 1000;
    busyUntilMicros_ = std::max(busyUntilMicros_, now) +
                       static_cast<int64_t>(bytes.size()) * microsPerChar_;
  }

  void Send(const std::string& text) { Send(std::vector<uint8_t>(text.begin(), text.end())); }

  void DropAllUnread() {
    (void)tcflush(slave_, TCIFLUSH);
    unreadSince_ = -1;
  }

  // Notes how long the reader has left bytes unread; drops them once they
  // have waited olderThanMs.
  void DropUnread(int64_t olderThanMs) {
    int unread = 0;
    if (ioctl(slave_, FIONREAD, &unread) != 0 || unread == 0) {
      unreadSince_ = -1;
      return;
    }
    const int64_t now = clock_.SteadyMillis();
    if (unreadSince_ < 0) {
      unreadSince_ = now;
    } else if (now - unreadSince_ >= olderThanMs) {
      (void)tcflush(slave_, TCIFLUSH);
      unreadSince_ = -1;
    }
  }

 private:
  const Clock& clock_;
  int master_;
  int slave_;
  int64_t microsPerChar_ = 0;
  uint8_t mask_ = 0xFF;
  int64_t busyUntilMicros_ = 0;
  int64_t unreadSince_ = -1;
};

}  // namespace

void DemoDevice::Loop(Run& run) {
  DemoLine line(clock_, run.master, run.slave, run.line);
  DemoRequestParser parser;
  DemoRegisters registers;
  MersenneRandomSource random(17);
  std::vector<DemoRequest> requests;
  std::vector<uint8_t> buffer(4096);
  const int64_t frameSilenceMs =
      std::max<int64_t>(kMinFrameSilenceMs, line.MicrosPerChar() * 35 / 10 / 1000 + 1);

  int64_t nextPosition = clock_.SteadyMillis();
  int64_t nextTelemetry = nextPosition;
  int64_t lastByteAt = nextPosition;
  int64_t quietUntil = 0;
  bool dropBeforeAnswer = false;
  int64_t driftSecond = static_cast<int64_t>(std::floor(clock_.Now() * 86400.0));
  uint16_t counter = 0;

  while (!run.stop.load()) {
    const int64_t now = clock_.SteadyMillis();
    const int64_t due = std::min(nextPosition, nextTelemetry) - now;
    pollfd fds[2] = {{run.master, POLLIN, 0}, {run.wake, POLLIN, 0}};
    const int ready = poll(fds, 2, static_cast<int>(std::clamp<int64_t>(due, 0, 20)));
    if (run.stop.load()) break;
    if (ready > 0 && (fds[0].revents & POLLIN) != 0) {
      const ssize_t n = read(run.master, buffer.data(), buffer.size());
      if (n > 0) {
        lastByteAt = clock_.SteadyMillis();
        requests.clear();
        const bool quietBefore = lastByteAt < quietUntil;
        parser.Feed(buffer.data(), static_cast<std::size_t>(n), requests);
        const bool modbus = std::any_of(requests.begin(), requests.end(), [](const DemoRequest& r) {
          return r.kind == DemoRequest::Kind::kModbus;
        });
        if (parser.InFrame() || modbus) {
          // The first frame after the streams: what they left unread goes.
          if (!quietBefore) dropBeforeAnswer = true;
          quietUntil = lastByteAt + kModbusQuietMs;
        }
        for (const DemoRequest& request : requests) {
          if (request.kind == DemoRequest::Kind::kModbus) {
            // A master that has just opened the line would read what the
            // streams left there as the start of its answer.
            if (dropBeforeAnswer) line.DropAllUnread();
            dropBeforeAnswer = false;
            line.DropUnread(kStaleBeforeAnswerMs);
            line.Send(ModbusAnswer(request.bytes, registers));
          } else {
            line.Send(TextAnswer(request));
          }
        }
      }
    } else if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR)) != 0) {
      // Cannot happen while the slave is held open; never spin on it.
      (void)poll(nullptr, 0, 20);
    }

    const int64_t after = clock_.SteadyMillis();
    if (after - lastByteAt >= frameSilenceMs) parser.LineSilent();
    const auto second = static_cast<int64_t>(std::floor(clock_.Now() * 86400.0));
    if (second != driftSecond) {
      driftSecond = second;
      registers.Drift(random);
    }
    const bool quiet = after < quietUntil;
    if (after >= nextPosition) {
      nextPosition += kPositionPeriodMs;
      if (nextPosition <= after) nextPosition = after + kPositionPeriodMs;  // after a stall
      if (!quiet && line.FreeForFrame()) {
        line.Send(PositionSentence(clock_.Now(), DemoPositionAt(clock_.Now())));
      }
    }
    if (after >= nextTelemetry) {
      nextTelemetry += kTelemetryPeriodMs;
      if (nextTelemetry <= after) nextTelemetry = after + kTelemetryPeriodMs;
      if (!quiet && line.FreeForFrame()) {
        line.Send(TelemetryFrame(counter, TelemetrySine(counter), TelemetrySawtooth(counter)));
        ++counter;
      }
    }
    line.DropUnread(kUnreadDropMs);
  }
}

}  // namespace lorvex
