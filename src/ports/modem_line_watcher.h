#pragma once
// A port's modem line watcher: a small thread of its own that follows the
// input lines (CTS, DSR, DCD, RI) of an open device, so that a change shows
// within a few milliseconds without touching the reader thread's receive
// path. Where the driver can wait for a change (TIOCMIWAIT) the thread sleeps
// in that wait; elsewhere it reads the lines every kPollMs. A device without
// modem lines (a pty) is seen at the first reading: the thread ends at once
// and the lines are "not supported".
//
// The thread writes what it saw under mutex_; the GUI thread takes it with
// TakeReport(). The device is reached only through a ModemLineSource, which
// tests replace by a source of their own.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/modem_lines.h"
#include "platform/serial_device.h"

namespace lorvex {

// Where the lines come from: the device, or a test's source.
class ModemLineSource {
 public:
  enum class Result { kOk, kNotSupported, kInterrupted, kGone };
  virtual ~ModemLineSource() = default;
  // The lines now.
  virtual Result Read(ModemLines& out) = 0;
  // Blocks until a line may have changed (kOk), Interrupt() was called
  // (kInterrupted, possibly spuriously) or the device is gone. kNotSupported
  // at once when the driver cannot wait: the watcher then polls.
  virtual Result WaitForChange() = 0;
  // Any thread: makes a WaitForChange that is running, or about to run,
  // return. It may be missed if it comes just before the wait begins, so
  // callers repeat it until the waiting thread has answered.
  virtual void Interrupt() = 0;
};

// The lines of an open SerialDevice. A wait is interrupted by a signal sent
// to the waiting thread alone (the wait ioctl cannot be woken otherwise);
// its handler does nothing.
class DeviceModemLineSource final : public ModemLineSource {
 public:
  explicit DeviceModemLineSource(const SerialDevice& device);
  Result Read(ModemLines& out) override;
  Result WaitForChange() override;
  void Interrupt() override;

 private:
  const SerialDevice& device_;
  // The driver's change counts taken just before the last Read: a change
  // between that Read and the start of the next wait is seen by comparing
  // them, instead of waiting for a further change.
  ModemLineCounts countsAtRead_;
  bool counted_ = false;
  std::mutex waiterMutex_;
  bool waiting_ = false;
  std::thread::native_handle_type waiter_{};
};

enum class ModemLineSupport : uint8_t { kClosed, kSupported, kNotSupported };

class ModemLineWatcher {
 public:
  static constexpr int kPollMs = 20;
  // States kept for the GUI thread between two reports; older ones are
  // counted as dropped.
  static constexpr std::size_t kMaxPending = 256;

  ModemLineWatcher() = default;
  ~ModemLineWatcher();
  ModemLineWatcher(const ModemLineWatcher&) = delete;
  ModemLineWatcher& operator=(const ModemLineWatcher&) = delete;

  // Starts the thread on source, which must outlive Stop(). A running
  // watcher is stopped first.
  void Start(ModemLineSource& source);
  // Interrupts the wait and joins the thread; safe when not running.
  void Stop();
  bool Running() const { return thread_.joinable(); }

  struct Report {
    ModemLineSupport support = ModemLineSupport::kClosed;
    std::vector<ModemLines> states;  // each reading that differed, oldest first
    uint64_t dropped = 0;            // readings not kept (kMaxPending was reached)
  };
  // What was seen since the previous call. GUI thread.
  Report TakeReport();

 private:
  void Run(ModemLineSource& source);
  // false once the thread is to end.
  bool Publish(ModemLineSource::Result result, const ModemLines& lines);
  // Sleeps kPollMs or until Stop(); false on Stop().
  bool PollPause();

  std::thread thread_;
  ModemLineSource* source_ = nullptr;
  std::mutex mutex_;
  std::condition_variable stopSignal_;
  bool stopRequested_ = false;
  bool finished_ = false;
  ModemLineSupport support_ = ModemLineSupport::kClosed;
  bool haveLast_ = false;
  ModemLines last_;
  std::vector<ModemLines> pending_;
  uint64_t dropped_ = 0;
};

}  // namespace lorvex
