#pragma once
// A port's reader thread. It drains the driver into the port's receive FIFO
// as soon as bytes arrive, so a busy or modal GUI thread never lets the
// kernel's small buffers overflow. Each driver read is stamped once from the
// clock. The receive pump on the GUI thread collects what was read through
// TakeReadReport() and takes the bytes out of the FIFO.
//
// It never reads more than the FIFO has room for. While the FIFO is full it
// leaves the device alone and waits on its wake-up descriptor until the pump
// has made room: the bytes wait in the driver, which holds the sender back.
// Where the driver drops bytes instead (a UART overrun, a full kernel buffer)
// and counts them, the reader adds its counts to the FIFO's lost bytes.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "core/clock.h"
#include "core/reserved_array.h"
#include "platform/serial_device.h"
#include "receive/driver_read_report.h"
#include "receive/receive_fifo.h"
#include "receive/receiver_sizes.h"

namespace lorvex {

class PortReader {
 public:
  // One driver read brings at most sizes.readAreaBytes.
  PortReader(ReceiveFifo& fifo, const Clock& clock, const ReceiverSizes& sizes);
  ~PortReader();
  PortReader(const PortReader&) = delete;
  PortReader& operator=(const PortReader&) = delete;

  // Starts reading the open device; clears DeviceGone. The device must stay
  // open until Stop() has returned. A running reader is stopped first.
  void Start(SerialDevice& device);
  // Wakes the thread and joins it; safe when not running.
  void Stop();
  bool Running() const { return thread_.joinable(); }

  // Bytes moved into the FIFO since the previous call, the stamp of the
  // latest read that brought any (0 when none) and the bytes the driver
  // reported dropped. Any thread.
  DriverReadReport TakeReadReport();
  // The device hung up, returned end of file, failed with EIO, or could not
  // be waited for (poll() failed). Any thread.
  bool DeviceGone() const { return deviceGone_.load(std::memory_order_acquire); }
  // The FIFO is full and the reader waits for room. Any thread.
  bool HeldBack() const { return heldBack_.load(std::memory_order_acquire); }

 private:
  enum class Drain { kEmpty, kFifoFull, kGone };

  void Run(SerialDevice& device);
  // Reads until the driver is empty or the FIFO full; room is the caller's
  // lower bound of the FIFO's free bytes, kept up to date.
  Drain DrainDevice(SerialDevice& device, std::size_t& room);
  // Adds what the driver dropped since seen to the lost bytes.
  void CollectDriverLoss(const SerialDevice& device, SerialDevice::LossCounters& seen);

  ReceiveFifo& fifo_;
  const Clock& clock_;
  ReservedArray<uint8_t> readArea_;
  std::thread thread_;
  int wakeFd_ = -1;  // eventfd that makes poll() return on Stop() and when room is made
  std::atomic<bool> stopRequested_{false};
  std::atomic<bool> deviceGone_{false};
  std::atomic<bool> heldBack_{false};
  std::mutex reportMutex_;
  DriverReadReport pending_;
};

}  // namespace lorvex
