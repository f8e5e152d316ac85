/*
 * Binds a port's DTR and RTS switches, modem-line lamps and timed break to an open SerialDevice.
 * OpenWith applies the stored switches and starts the watcher thread on a line source, and Close
 * stops the watcher, ends any break and clears the view. Tick runs on the GUI thread: it ends a
 * due break, turns the watcher's report into event lines and the lamps' view, and returns whether
 * to repaint. The setters keep their value while closed, so the next open applies it.
 */
#include "ports/modem_line_monitor.h"

#include <utility>

namespace lorvex {

ModemLineMonitor::ModemLineMonitor(const Clock& clock, EventLog& events)
    : clock_(clock), events_(events) {}

ModemLineMonitor::~ModemLineMonitor() { Close(); }

void ModemLineMonitor::Event(const std::string& message) {
  events_.WriteLogEvent(message, clock_.Now());
}

void ModemLineMonitor::Open(SerialDevice& device) {
  deviceSource_ = std::make_unique<DeviceModemLineSource>(device);
  OpenWith(device, *deviceSource_);
}

void ModemLineMonitor::OpenWith(SerialDevice& device, ModemLineSource& source) {
  // Closing first stops the previous watcher and any break left running when OpenWith is called
  // again.
  Close();
  device_ = &device;
  device.HoldRts(rts_);
  // Quiet on a device without modem lines: the lamps say so.
  for (const auto& [line, on] : {std::pair{SerialDevice::ControlLine::kDtr, dtr_},
                                  std::pair{SerialDevice::ControlLine::kRts, rts_}}) {
    const Error e = device.SetControlLine(line, on);
    if (e.failed() && e.code != ErrorCode::kNotSupported) Event(e.message);
  }
  // The first reading after an open is compared against default lines, so lines that are already
  // on get an event line.
  shown_ = ModemLines{};
  watcher_.Start(source);
}

void ModemLineMonitor::Close() {
  watcher_.Stop();
  if (BreakActive()) EndBreak();
  device_ = nullptr;
  view_ = ModemLineView{};
}

bool ModemLineMonitor::Tick() {
  bool changed = false;
  // The break is checked before the device, so a due break is still cleared after Close has
  // dropped the device.
  if (BreakActive() && clock_.SteadyMillis() >= breakEndMillis_) {
    EndBreak();
    changed = true;
  }
  if (device_ == nullptr) return changed;
  const ModemLineWatcher::Report report = watcher_.TakeReport();
  ModemLineView next = view_;
  next.support = report.support;
  // Each queued state is compared with the one before it, so no change in between is skipped; the
  // view keeps only the last state.
  for (const ModemLines& lines : report.states) {
    const std::string text = ModemLineChangeText(shown_, lines);
    if (!text.empty()) Event("Modem lines: " + text);
    shown_ = lines;
    next.lines = lines;
  }
  if (report.dropped > 0) {
    Event("Modem lines: " + std::to_string(report.dropped) + " changes came too fast to show");
  }
  changed = changed || !(next == view_);
  view_ = next;
  return changed;
}

void ModemLineMonitor::SetLine(SerialDevice::ControlLine line, bool on) {
  if (device_ == nullptr) return;  // set at the next open
  const Error e = device_->SetControlLine(line, on);
  if (e.code == ErrorCode::kNotSupported) {
    Event(std::string(line == SerialDevice::ControlLine::kDtr ? "DTR: " : "RTS: ") + e.message);
  } else if (e.failed()) {
    Event(e.message);  // names the line already
  }
}

void ModemLineMonitor::SetDtr(bool on) {
  dtr_ = on;
  SetLine(SerialDevice::ControlLine::kDtr, on);
}

void ModemLineMonitor::SetRts(bool on) {
  rts_ = on;
  // HoldRts is updated even when setting the line then fails.
  if (device_ != nullptr) device_->HoldRts(on);
  SetLine(SerialDevice::ControlLine::kRts, on);
}

bool ModemLineMonitor::StartBreak(int ms) {
  if (device_ == nullptr) {
    Event("Break: the port is not open");
    return false;
  }
  if (ms < 1 || ms > kMaxBreakMs) {
    Event("Break: " + std::to_string(ms) + " ms is not 1 to " + std::to_string(kMaxBreakMs));
    return false;
  }
  // A second break while one runs is refused without an event line.
  if (BreakActive()) return false;  // the running break ends first
  // A device without modem lines takes the break request and does nothing.
  ModemLines lines;
  if (const Error e = device_->ReadModemLines(lines); e.failed()) {
    Event("Break: " + e.message);
    return false;
  }
  if (const Error e = device_->SetBreak(true); e.failed()) {
    Event("Break: " + e.message);
    return false;
  }
  // Example: a break started at 10 000 ms with ms 250 ends at the first Tick at or after 10 250
  // ms.
  breakEndMillis_ = clock_.SteadyMillis() + ms;
  return true;
}

void ModemLineMonitor::EndBreak() {
  // Cleared first, so BreakActive turns false even when closed or when SetBreak(false) fails.
  breakEndMillis_ = -1;
  if (device_ == nullptr) return;
  if (const Error e = device_->SetBreak(false); e.failed()) Event("Break: " + e.message);
}

}  // namespace lorvex
