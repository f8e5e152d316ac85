#include "receive/port_reader.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>
#include <system_error>

#include "platform/thread_scheduling.h"

namespace lorvex {
namespace {

using Steady = std::chrono::steady_clock;

// How often the driver's loss counters are read while bytes flow. Bytes are
// only dropped while they arrive, so an idle reader need not look.
constexpr auto kLossCheckInterval = std::chrono::milliseconds(100);

void ClearWakeFd(int fd) {
  eventfd_t value = 0;
  eventfd_read(fd, &value);  // non-blocking: fails harmlessly when already clear
}

uint32_t SaturatingAdd(uint32_t a, uint64_t b) {
  const uint64_t room = std::numeric_limits<uint32_t>::max() - a;
  return b >= room ? std::numeric_limits<uint32_t>::max() : a + static_cast<uint32_t>(b);
}

int MillisUntil(Steady::time_point when) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Steady::now()).count();
  return static_cast<int>(std::clamp<int64_t>(left, 0, kLossCheckInterval.count()));
}

}  // namespace

PortReader::PortReader(ReceiveFifo& fifo, const Clock& clock, const ReceiverSizes& sizes)
    : fifo_(fifo), clock_(clock), readArea_(sizes.readAreaBytes) {
  wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
  const int fd = wakeFd_;
  fifo_.SetRoomSignal([fd] { eventfd_write(fd, 1); });
}

PortReader::~PortReader() {
  Stop();
  fifo_.SetRoomSignal(nullptr);
  ::close(wakeFd_);
}

void PortReader::Start(SerialDevice& device) {
  Stop();
  stopRequested_.store(false, std::memory_order_release);
  deviceGone_.store(false, std::memory_order_release);
  ClearWakeFd(wakeFd_);
  thread_ = std::thread([this, &device] { Run(device); });
}

void PortReader::Stop() {
  if (!thread_.joinable()) return;
  stopRequested_.store(true, std::memory_order_release);
  eventfd_write(wakeFd_, 1);
  thread_.join();
  ClearWakeFd(wakeFd_);
}

DriverReadReport PortReader::TakeReadReport() {
  std::lock_guard<std::mutex> lock(reportMutex_);
  const DriverReadReport report = pending_;
  pending_ = DriverReadReport{};
  return report;
}

void PortReader::Run(SerialDevice& device) {
  // The thread that started this one may be batch work; reading must not
  // wait behind it. Going back to the normal policy is always allowed, and
  // a thread that never left it is there already.
  (void)ScheduleAsReader();
  SerialDevice::LossCounters lossSeen;
  const bool lossCounted = device.ReadLossCounters(lossSeen);
  bool lossCheckDue = false;
  Steady::time_point nextLossCheck = Steady::now();

  // A lower bound of the FIFO's free bytes: only this thread fills it, so the
  // FIFO is asked again (under its lock) only when this runs out.
  std::size_t room = 0;
  pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {device.Fd(), POLLIN, 0}};
  while (!stopRequested_.load(std::memory_order_acquire)) {
    if (lossCheckDue && Steady::now() >= nextLossCheck) {
      CollectDriverLoss(device, lossSeen);
      lossCheckDue = false;
      nextLossCheck = Steady::now() + kLossCheckInterval;
    }
    // Without room the device is not polled at all: its bytes, and a hang-up
    // behind them, wait in the driver until the pump has made room and the
    // FIFO's room signal wakes this thread.
    if (room == 0) room = fifo_.RoomOrArmSignal();
    heldBack_.store(room == 0, std::memory_order_release);
    fds[1].fd = room > 0 ? device.Fd() : -1;
    fds[0].revents = 0;
    fds[1].revents = 0;
    if (poll(fds, 2, lossCheckDue ? MillisUntil(nextLossCheck) : -1) < 0) {
      if (errno == EINTR) continue;
      // Without poll() nothing more can be read: the port is as good as
      // unplugged, and the connection's check closes it as such.
      deviceGone_.store(true, std::memory_order_release);
      break;
    }
    if (fds[0].revents != 0) {
      ClearWakeFd(wakeFd_);  // a stop request or room made: the loop looks again
      continue;
    }
    const short revents = fds[1].revents;
    if (revents == 0) continue;
    // Bytes that arrived before a hang-up are still delivered.
    const Drain drain = DrainDevice(device, room);
    lossCheckDue = lossCounted;
    const bool hungUp = (revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    if (drain == Drain::kGone || (drain == Drain::kEmpty && hungUp)) {
      deviceGone_.store(true, std::memory_order_release);
      break;
    }
  }
  heldBack_.store(false, std::memory_order_release);
  if (lossCounted) CollectDriverLoss(device, lossSeen);
}

PortReader::Drain PortReader::DrainDevice(SerialDevice& device, std::size_t& room) {
  for (;;) {
    if (room == 0) room = fifo_.RoomOrArmSignal();
    if (room == 0) return Drain::kFifoFull;
    const SerialDevice::ReadResult r =
        device.Read(readArea_.data(), std::min(room, readArea_.size()));
    if (r.status == SerialDevice::ReadStatus::kEmpty) return Drain::kEmpty;
    if (r.status != SerialDevice::ReadStatus::kData) return Drain::kGone;
    const TimeStamp stamp = clock_.Now();
    // Reported before the bytes enter the FIFO, so the pump never takes bytes
    // it has not yet counted as received.
    {
      std::lock_guard<std::mutex> lock(reportMutex_);
      pending_.bytes = SaturatingAdd(pending_.bytes, r.bytes);
      pending_.lastReadTime = stamp;
    }
    fifo_.WriteRingBuf(readArea_.data(), r.bytes, stamp);
    room -= r.bytes;
  }
}

void PortReader::CollectDriverLoss(const SerialDevice& device,
                                       SerialDevice::LossCounters& seen) {
  SerialDevice::LossCounters now;
  if (!device.ReadLossCounters(now)) return;
  const uint64_t lost = BytesLostBetween(seen, now);
  seen = now;
  if (lost == 0) return;
  fifo_.AddLostBytes(lost);
  std::lock_guard<std::mutex> lock(reportMutex_);
  pending_.lostBytes = SaturatingAdd(pending_.lostBytes, lost);
}

}  // namespace lorvex
