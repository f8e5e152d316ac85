#pragma once
// A port's modem lines as its window shows them: the DTR and RTS switches,
// the lamps of CTS, DSR, DCD and RI, and "Break". It owns the port's line
// watcher thread; everything else runs on the GUI thread: Tick() turns what
// the watcher saw into the lamps' view and event lines ("Modem lines: CTS
// on"), and ends a break once its time has passed, so the window never waits
// for a break.
//
// A device without modem lines (a pty) shows the lamps as not supported; a
// switch or break asked of it writes "... not supported by this device" as an
// event line, never an error message.

#include <cstdint>
#include <memory>
#include <string>

#include "core/clock.h"
#include "core/event_log.h"
#include "platform/modem_lines.h"
#include "platform/serial_device.h"
#include "ports/modem_line_watcher.h"

namespace lorvex {

struct ModemLineView {
  ModemLineSupport support = ModemLineSupport::kClosed;
  ModemLines lines;

  bool operator==(const ModemLineView&) const = default;
};

class ModemLineMonitor {
 public:
  static constexpr int kDefaultBreakMs = 250;
  static constexpr int kMaxBreakMs = 60'000;
  static constexpr const char* kNotSupportedHint = "not supported by this device";

  ModemLineMonitor(const Clock& clock, EventLog& events);
  ~ModemLineMonitor();
  ModemLineMonitor(const ModemLineMonitor&) = delete;
  ModemLineMonitor& operator=(const ModemLineMonitor&) = delete;

  // The port opened: sets DTR and RTS as the switches say and starts watching
  // the device's lines. The device must stay open until Close().
  void Open(SerialDevice& device);
  // The same with the lines taken from source (tests).
  void OpenWith(SerialDevice& device, ModemLineSource& source);
  // Before the device closes: ends a break and stops the watcher.
  void Close();
  bool IsOpen() const { return device_ != nullptr; }

  // The lines' tick (often, the receive tick): event lines for the changes
  // the watcher saw, the end of a break that is due. True when View() or
  // BreakActive() changed.
  bool Tick();
  const ModemLineView& View() const { return view_; }

  // The switches; kept while the port is closed and set at each open.
  bool Dtr() const { return dtr_; }
  bool Rts() const { return rts_; }
  void SetDtr(bool on);
  void SetRts(bool on);

  // Holds the transmit line in break for ms milliseconds (1..kMaxBreakMs);
  // Tick() ends it. False (with an event line) when it cannot.
  bool StartBreak(int ms);
  bool BreakActive() const { return breakEndMillis_ >= 0; }

 private:
  void SetLine(SerialDevice::ControlLine line, bool on);
  void EndBreak();
  void Event(const std::string& message);

  const Clock& clock_;
  EventLog& events_;
  SerialDevice* device_ = nullptr;
  std::unique_ptr<DeviceModemLineSource> deviceSource_;
  ModemLineWatcher watcher_;
  ModemLineView view_;
  ModemLines shown_;  // the lines the event lines last reported
  bool dtr_ = true;   // a device raises DTR when it is opened
  bool rts_ = false;
  int64_t breakEndMillis_ = -1;  // steady milliseconds; -1: no break
};

}  // namespace lorvex
