#include "ports/modem_line_watcher.h"

#include <pthread.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <mutex>

namespace lorvex {
namespace {

// Wakes a thread from the line wait. Sent only to that thread, with a handler
// that does nothing and without SA_RESTART, so the wait returns EINTR.
int WakeSignal() { return SIGRTMIN + 3; }

void IgnoreWake(int) {}

void InstallWakeHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_handler = IgnoreWake;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(WakeSignal(), &action, nullptr);
  });
}

ModemLineSource::Result ResultOf(const Error& e) {
  switch (e.code) {
    case ErrorCode::kNone: return ModemLineSource::Result::kOk;
    case ErrorCode::kNotSupported: return ModemLineSource::Result::kNotSupported;
    case ErrorCode::kDeviceGone: return ModemLineSource::Result::kGone;
    default: break;
  }
  // EINTR: the wake signal (or another one) ended the wait; any other
  // failure of a query that worked before is treated the same: look again.
  return ModemLineSource::Result::kInterrupted;
}

}  // namespace

DeviceModemLineSource::DeviceModemLineSource(const SerialDevice& device) : device_(device) {
  InstallWakeHandler();
}

ModemLineSource::Result DeviceModemLineSource::Read(ModemLines& out) {
  counted_ = device_.ReadLineChangeCounts(countsAtRead_);
  const Error e = device_.ReadModemLines(out);
  // A failing first reading that is no "not supported" leaves the lines
  // unknown; the reader thread reports a device that is gone.
  if (e.failed() && e.code != ErrorCode::kNotSupported && e.code != ErrorCode::kDeviceGone) {
    return Result::kGone;
  }
  return ResultOf(e);
}

ModemLineSource::Result DeviceModemLineSource::WaitForChange() {
  ModemLineCounts now;
  if (counted_ && device_.ReadLineChangeCounts(now) && !(now == countsAtRead_)) {
    return Result::kOk;  // changed since the last reading: no need to wait
  }
  {
    std::lock_guard<std::mutex> lock(waiterMutex_);
    waiter_ = pthread_self();
    waiting_ = true;
  }
  const Error e = device_.WaitModemLineChange();
  {
    std::lock_guard<std::mutex> lock(waiterMutex_);
    waiting_ = false;
  }
  return ResultOf(e);
}

void DeviceModemLineSource::Interrupt() {
  std::lock_guard<std::mutex> lock(waiterMutex_);
  if (waiting_) pthread_kill(waiter_, WakeSignal());
}

ModemLineWatcher::~ModemLineWatcher() { Stop(); }

void ModemLineWatcher::Start(ModemLineSource& source) {
  Stop();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopRequested_ = false;
    finished_ = false;
    support_ = ModemLineSupport::kClosed;
    haveLast_ = false;
    pending_.clear();
    dropped_ = 0;
  }
  source_ = &source;
  thread_ = std::thread([this, &source] { Run(source); });
}

void ModemLineWatcher::Stop() {
  if (!thread_.joinable()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  stopRequested_ = true;
  stopSignal_.notify_all();
  // The wake may come just before the thread enters its wait and be lost:
  // it is repeated until the thread has finished.
  while (!finished_) {
    lock.unlock();
    source_->Interrupt();
    lock.lock();
    stopSignal_.wait_for(lock, std::chrono::milliseconds(5), [this] { return finished_; });
  }
  lock.unlock();
  thread_.join();
  lock.lock();
  support_ = ModemLineSupport::kClosed;
  pending_.clear();
  source_ = nullptr;
}

ModemLineWatcher::Report ModemLineWatcher::TakeReport() {
  std::lock_guard<std::mutex> lock(mutex_);
  Report report;
  report.support = support_;
  report.states.swap(pending_);
  report.dropped = dropped_;
  dropped_ = 0;
  return report;
}

bool ModemLineWatcher::Publish(ModemLineSource::Result result, const ModemLines& lines) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (result == ModemLineSource::Result::kNotSupported && !haveLast_) {
    support_ = ModemLineSupport::kNotSupported;
    return false;
  }
  if (result == ModemLineSource::Result::kGone) return false;
  if (result != ModemLineSource::Result::kOk) return !stopRequested_;
  support_ = ModemLineSupport::kSupported;
  if (!haveLast_ || !(lines == last_)) {
    haveLast_ = true;
    last_ = lines;
    if (pending_.size() < kMaxPending) {
      pending_.push_back(lines);
    } else {
      ++dropped_;
    }
  }
  return !stopRequested_;
}

bool ModemLineWatcher::PollPause() {
  std::unique_lock<std::mutex> lock(mutex_);
  return !stopSignal_.wait_for(lock, std::chrono::milliseconds(kPollMs),
                               [this] { return stopRequested_; });
}

void ModemLineWatcher::Run(ModemLineSource& source) {
  ModemLines lines;
  bool canWait = true;
  bool keepGoing = Publish(source.Read(lines), lines);
  while (keepGoing) {
    if (canWait) {
      const ModemLineSource::Result waited = source.WaitForChange();
      if (waited == ModemLineSource::Result::kNotSupported) {
        canWait = false;
        continue;
      }
      if (waited == ModemLineSource::Result::kGone) break;
    } else if (!PollPause()) {
      break;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopRequested_) break;
    }
    keepGoing = Publish(source.Read(lines), lines);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  finished_ = true;
  stopSignal_.notify_all();
}

}  // namespace lorvex
