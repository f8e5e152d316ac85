/*
 * Runs a reader thread that blocks in poll() on the serial device and an eventfd, and moves every
 * driver read into the receive FIFO with one clock stamp per read. Start launches the thread and
 * Stop wakes it through the eventfd and joins it. The byte report is shared with the GUI side
 * under reportMutex_, while the stop and device-gone flags are atomics. The thread holds a
 * reference to the device, so the device must outlive it until Stop returns.
 */
#include "receive/main_port_reader.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <system_error>

#include "platform/serial_device.h"

namespace lorvex {
namespace {

void ClearWakeFd(int fd) {
  eventfd_t value = 0;
  eventfd_read(fd, &value);  // non-blocking: fails harmlessly when already clear
}

// Clamps at the uint32_t maximum instead of wrapping: a = 4294967290 and b = 10 leave room 5, so
// the result is 4294967295.
uint32_t SaturatingAdd(uint32_t a, std::size_t b) {
  const std::size_t room = std::numeric_limits<uint32_t>::max() - a;
  return b >= room ? std::numeric_limits<uint32_t>::max() : a + static_cast<uint32_t>(b);
}

}  // namespace

MainPortReader::MainPortReader(ReceiveFifo& fifo, const Clock& clock)
    : fifo_(fifo), clock_(clock), readArea_(kReadAreaSize) {
  wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

MainPortReader::~MainPortReader() {
  Stop();
  ::close(wakeFd_);
}

void MainPortReader::Start(SerialDevice& device) {
  // Stopping first keeps at most one thread running, and clearing the eventfd drops a wake left
  // from an earlier stop so the new thread does not exit at once.
  Stop();
  stopRequested_.store(false, std::memory_order_release);
  deviceGone_.store(false, std::memory_order_release);
  ClearWakeFd(wakeFd_);
  thread_ = std::thread([this, &device] { Run(device); });
}

void MainPortReader::Stop() {
  if (!thread_.joinable()) return;
  stopRequested_.store(true, std::memory_order_release);
  eventfd_write(wakeFd_, 1);
  thread_.join();
  ClearWakeFd(wakeFd_);
}

DriverReadReport MainPortReader::TakeReadReport() {
  std::lock_guard<std::mutex> lock(reportMutex_);
  const DriverReadReport report = pending_;
  // Resetting under the same lock puts each read byte in exactly one report.
  pending_ = DriverReadReport{};
  return report;
}

void MainPortReader::Run(SerialDevice& device) {
  pollfd fds[2] = {{device.Fd(), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
  while (!stopRequested_.load(std::memory_order_acquire)) {
    fds[0].revents = 0;
    fds[1].revents = 0;
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // The wake descriptor is checked before the device, so a stop request ends the loop even while
    // bytes wait; those bytes stay in the driver.
    if (fds[1].revents != 0) break;
    const short revents = fds[0].revents;
    if (revents == 0) continue;
    // Bytes that arrived before a hang-up are still delivered.
    const bool readable = DrainDevice(device);
    if (!readable || (revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      deviceGone_.store(true, std::memory_order_release);
      break;
    }
  }
}

bool MainPortReader::DrainDevice(SerialDevice& device) {
  for (;;) {
    const SerialDevice::ReadResult r = device.Read(readArea_.data(), readArea_.size());
    if (r.status == SerialDevice::ReadStatus::kEmpty) return true;
    if (r.status != SerialDevice::ReadStatus::kData) return false;
    const TimeStamp stamp = clock_.Now();
    // Reported before the bytes enter the FIFO, so the pump never takes bytes
    // it has not yet counted as received.
    {
      std::lock_guard<std::mutex> lock(reportMutex_);
      pending_.bytes = SaturatingAdd(pending_.bytes, r.bytes);
      pending_.lastReadTime = stamp;
    }
    fifo_.WriteRingBuf(readArea_.data(), r.bytes, stamp);
  }
}

}  // namespace lorvex
