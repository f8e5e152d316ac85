/*
 * Runs the main serial port's connection. It keeps the user's settings, builds the port list from
 * a scan, opens the device or the demo port, applies the line settings and hands the device to the
 * receiver and to lines_. Closing waits for output to drain, and periodic ticks check that the
 * port is still there and reconnect. settings_ holds what the fields show and applied_ what was
 * set on the device. savedPortName_ is the connection's own port, which reconnects use.
 * connectionWanted_ and connectedIndication_ say the user connected, while portOpen_ says the
 * device is open now.
 */
#include "ports/main_port_connection.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "core/code_page.h"

namespace lorvex {
namespace {

// Decimal digits only; anything else gives 0, which the device refuses.
uint32_t ParseBaudText(const std::string& text) {
  // The whole text must parse: "9600" gives 9600, while "96x", "" and a value past uint32_t all
  // give 0.
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return 0;
  return value;
}

// Discarding what the driver holds stops after this long even if a device
// keeps streaming.
constexpr int64_t kDrainDriverLimitMs = 1000;

// "/dev/ttyUSB0" gives "ttyUSB0"; a name without a slash is returned whole.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr const char* kDialoutHint =
    "Serial ports can be opened only by members of the 'dialout' group: add the user with "
    "\"sudo usermod -aG dialout $USER\" and log in again.";

}  // namespace

// Accepts 1..kMaxBaudDigits decimal digits, not all of them zero: "0000" and "12a" are refused,
// "0300" is accepted.
bool IsUsableBaudText(std::string_view text) {
  if (text.empty() || text.size() > MainPortConnection::kMaxBaudDigits) return false;
  bool nonZero = false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    nonZero = nonZero || c != '0';
  }
  return nonZero;
}

// Passes when the taken rate is within 2% of the asked one. For 115200 asked and 113636 taken,
// 1564 * 50 = 78200 <= 115200. The 64-bit difference keeps the product from overflowing. An asked
// rate of 0 passes only when 0 was taken.
bool DeviceTookBaudRate(uint32_t asked, uint32_t taken) {
  const uint64_t difference = asked > taken ? asked - taken : taken - asked;
  return difference * 50u <= asked;
}

MainPortConnection::MainPortConnection(const Clock& clock, Prompt& prompt, EventLog& events,
                                       PortReceiver& receiver, std::string sysfsRoot)
    : clock_(clock),
      prompt_(prompt),
      events_(events),
      receiver_(receiver),
      sysfsRoot_(std::move(sysfsRoot)),
      demo_(clock) {}

MainPortConnection::~MainPortConnection() { CloseDevice(); }

void MainPortConnection::Event(const std::string& message) {
  events_.WriteLogEvent(message, clock_.Now());
}

// --- Settings ---------------------------------------------------------------

void MainPortConnection::LoadSettings(const MainPortSettings& s) {
  // While connected, the new settings' port name is dropped so the field keeps showing the open
  // connection's port.
  const std::string connectedPort = settings_.portName;
  settings_ = s;
  if (connectedIndication_) {
    settings_.portName = connectedPort;  // a set switch does not move the connection
  } else {
    SetPortName(s.portName);
  }
}

void MainPortConnection::SetPortName(const std::string& text) {
  if (connectedIndication_) return;
  settings_.portName = text;
  // A list text stands for its port.
  for (std::size_t i = 0; i < portListTexts_.size() && i < portList_.size(); ++i) {
    if (portListTexts_[i] == text) settings_.portName = portList_[i];
  }
  // The colour judges the text as typed, not the port it was mapped to.
  comPortColour_ =
      IsImpossiblePortName(text, kMaxPortNameLength) ? PortColour::kRed : PortColour::kWhite;
}

void MainPortConnection::SetBaudText(const std::string& text) {
  settings_.baudText = text;
  // SettingsForOpen sets the flag again if the text is still too long at the next open.
  baudRateRed_ = false;
}

void MainPortConnection::SetDataBits(int dataBits) { settings_.dataBits = dataBits; }

void MainPortConnection::SetParity(Parity parity) { settings_.parity = parity; }

void MainPortConnection::SetStopBits(StopBits stopBits) { settings_.stopBits = stopBits; }

void MainPortConnection::SetHandshake(Handshake handshake) {
  settings_.handshake = handshake;
  // Unlike the other line setters, which take effect at the next OpenPort, the handshake goes into
  // applied_ and onto an open device at once. A failure is only logged.
  applied_.handshake = settings_.handshake;
  if (connectedIndication_ && portOpen_) {
    if (Error e = device_.Apply(applied_); e.failed()) Event("Port settings error: " + e.message);
  }
}

void MainPortConnection::SetAutoConnect(bool ticked) {
  settings_.autoConnect = ticked;
  if (ticked) prompt_.ShowMessage("With AutoConnect enabled, some COM port drivers may have errors!");
}

// --- Port list --------------------------------------------------------------

void MainPortConnection::ScanPorts(bool atStartUp) {
  portList_ = ScanSerialPortNames(sysfsRoot_);
  // The selection stays -1 when there is neither a saved port nor a scan result, and then the
  // field is left as it is.
  selectedPort_ = -1;
  const bool found = !portList_.empty();
  if (!found) {
    if (!atStartUp) {
      prompt_.ShowMessage(":-(");
      prompt_.ShowMessage("Run the program from the name of the administrator, or select the port manually");
    }
    portList_ = FallbackPortNames();
  }
  // The saved port is offered first even when the scan does not list it, so
  // that "Auto connect" opens that device and no other.
  if (!savedPortName_.empty()) {
    const auto saved = std::find(portList_.begin(), portList_.end(), savedPortName_);
    if (saved != portList_.end()) {
      // Moves the saved port to the front and keeps the others' order: [a, b, saved, c] becomes
      // [saved, a, b, c].
      std::rotate(portList_.begin(), saved, saved + 1);
    } else {
      portList_.insert(portList_.begin(), savedPortName_);
    }
    selectedPort_ = 0;
  } else if (found) {
    selectedPort_ = 0;
  }
  if (std::find(portList_.begin(), portList_.end(), kDemoPortName) == portList_.end()) {
    portList_.emplace_back(kDemoPortName);
  }
  // portListTexts_ stays parallel to portList_, which is what SetPortName's mapping relies on.
  portListTexts_.clear();
  for (const std::string& name : portList_) {
    const std::optional<UsbIdentity> usb = UsbIdentityOfTty(sysfsRoot_, name);
    portListTexts_.push_back(usb ? UsbPortListText(name, *usb) : name);
  }
  // SetPortName ignores this while a connection is shown.
  if (selectedPort_ == 0) SetPortName(portList_.front());
}

// --- Opening and closing ----------------------------------------------------

LineSettings MainPortConnection::SettingsForOpen() {
  LineSettings s;
  // A text of more than kMaxBaudDigits characters is not parsed: it turns the field red and opens
  // at kFallbackBaudRate. A shorter text may still parse to 0.
  if (settings_.baudText.size() >= kMaxBaudDigits + 1) {
    baudRateRed_ = true;
    s.baudRate = kFallbackBaudRate;
  } else {
    s.baudRate = ParseBaudText(settings_.baudText);
  }
  // Clamping before the narrowing cast keeps, for example, 300 from wrapping to 44.
  s.dataBits = static_cast<uint8_t>(std::clamp(settings_.dataBits, 0, 255));
  s.parity = settings_.parity;
  s.stopBits = settings_.stopBits;
  s.handshake = settings_.handshake;
  return s;
}

Error MainPortConnection::OpenPort(bool byUser) {
  // A user's open takes the field's port, and a reconnect takes the connection's saved port.
  const std::string& name = byUser ? settings_.portName : savedPortName_;
  // An empty name keeps the path of the previous attempt.
  if (!name.empty()) devicePath_ = DevicePathOfPortName(name);
  const LineSettings wanted = SettingsForOpen();
  // The attempt goes on after this message, using the path left over from the previous attempt.
  if (byUser && name.empty()) prompt_.ShowMessage("Choose your port!");
  // Any previous device and demo are closed before the new one is opened.
  if (device_.IsOpen()) CloseDevice();
  if (name == kDemoPortName) {
    if (wanted.baudRate == 0) return Error::Make(ErrorCode::kUsage, "no baud rate");
    // The demo has to be running first because it supplies the path that is opened next.
    if (Error e = demo_.Start(wanted); e.failed()) return e;
    devicePath_ = demo_.PortPath();
  }
  // A just-closed USB adapter may need a moment before it opens again.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (Error e = device_.Open(devicePath_); e.failed()) {
    demo_.Stop();
    return e;
  }
  // If the settings cannot be applied, CloseDevice also stops a demo that was started.
  if (Error e = device_.Apply(wanted); e.failed()) {
    CloseDevice();
    return e;
  }
  // applied_ changes only after a successful Apply, so Alive and DrainBoundMillis always see what
  // the device was given.
  applied_ = wanted;
  portOpen_ = true;
  ReportTakenSettings();
  // Only a user's open discards what the driver had buffered; a reconnect keeps it.
  if (byUser) DrainDriver();
  receiver_.StartReading(device_);
  lines_.Open(device_);
  NoteOpenedDevice();
  return Error::None();
}

void MainPortConnection::NoteOpenedDevice() {
  const std::string name = BaseName(devicePath_);
  // When the opened name is not a USB tty itself, it is resolved through the file system and the
  // identity is taken from the target's name. openedUsb_ stays empty for a device that is not USB.
  openedNameIsTty_ = UsbIdentityOfTty(sysfsRoot_, name).has_value();
  openedTty_ = name;
  if (!openedNameIsTty_) {
    // A link such as /dev/serial/by-id/...: its target names the tty.
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::canonical(devicePath_, ec);
    if (!ec) openedTty_ = target.filename().string();
  }
  openedUsb_ = UsbIdentityOfTty(sysfsRoot_, openedTty_);
}

void MainPortConnection::FollowMovedDevice() {
  // Only a device opened by its own tty name that has a USB serial number can be followed.
  if (!openedUsb_ || !openedNameIsTty_ || openedUsb_->serial.empty()) return;
  const std::optional<UsbIdentity> here = UsbIdentityOfTty(sysfsRoot_, openedTty_);
  if (here && SameUsbDevice(*here, *openedUsb_)) return;  // back under its own name
  const std::string& oldName = savedPortName_;
  // The guard keeps the substr below from being given a negative length.
  if (oldName.size() < openedTty_.size()) return;
  for (const std::string& tty : ScanSerialPortNames(sysfsRoot_)) {
    if (tty == openedTty_) continue;
    const std::optional<UsbIdentity> id = UsbIdentityOfTty(sysfsRoot_, tty);
    if (!id || !SameUsbDevice(*id, *openedUsb_)) continue;
    // The tail of the saved name is swapped for the new tty: "/dev/ttyUSB0" with openedTty_
    // "ttyUSB0" and a match on "ttyUSB1" gives "/dev/ttyUSB1". Only the first match is used.
    const std::string newName = oldName.substr(0, oldName.size() - openedTty_.size()) + tty;
    if (newName.size() > kMaxPortNameLength) return;
    Event("Port " + PathText(oldName) + " is gone; the same device (" + id->vendorId + ":" +
          id->productId + ", serial " + PathText(id->serial) + ") is now " + PathText(newName) +
          ": reconnecting to it");
    savedPortName_ = newName;
    settings_.portName = newName;
    openedTty_ = tty;
    return;
  }
}

void MainPortConnection::ReportTakenSettings() {
  // If the read-back fails, taken_ keeps what was applied.
  taken_ = applied_;
  LineSettings taken;
  if (device_.ReadBack(taken).failed()) return;  // the applied settings stand
  taken_ = taken;
  if (SameFraming(applied_, taken)) return;
  Event("Port " + PathText(devicePath_) + " took " + LineSettingsText(taken) + " instead of " +
        LineSettingsText(applied_));
}

// Reads and discards until a read returns anything other than data, or until one second has passed
// on the steady clock.
void MainPortConnection::DrainDriver() {
  uint8_t scratch[4096];
  const int64_t deadline = clock_.SteadyMillis() + kDrainDriverLimitMs;
  while (clock_.SteadyMillis() < deadline) {
    const SerialDevice::ReadResult r = device_.Read(scratch, sizeof scratch);
    if (r.status != SerialDevice::ReadStatus::kData) return;
  }
}

void MainPortConnection::CloseDevice() {
  // The line users and the reader are stopped before the device closes under them.
  // connectionWanted_ is left as it was.
  lines_.Close();
  receiver_.StopReading();
  device_.Close();
  demo_.Stop();
  portOpen_ = false;
}

void MainPortConnection::ClosePort() {
  if (portOpen_) {
    const bool drained = WaitOutputDrained();
    receiver_.StopReading();
    // Output that drained is on its way; only what never left is discarded.
    // A purge that fails changes nothing: the device is closed next, which
    // drops whatever the driver still holds.
    if (drained) {
      (void)device_.PurgeInput();
    } else {
      (void)device_.Purge();
    }
    CloseDevice();
    // Clearing reconnectedAt_ cancels a pending send-on-connect.
    reconnectedAt_ = 0.0;
    if (hooks_.stopCommandListSending) hooks_.stopCommandListSending();
  }
  // The receiver is reset even when the port was not open.
  if (settings_.resetFifoOnClose) receiver_.Reset();
}

// The bound is one start bit, the data bits, a parity bit if any, and stop bits (1.5 counted as
// 2), plus one second. For 960 bytes at 9600 8N1 that is 960 * 10 * 1000 / 9600 = 1000 ms, plus
// 1000 = 2000 ms. A baud rate of 0 is treated as 1.
int64_t MainPortConnection::DrainBoundMillis(std::size_t queuedBytes) const {
  const uint32_t baud = std::max<uint32_t>(applied_.baudRate, 1);
  const uint64_t bitsPerChar = 1u + applied_.dataBits + (applied_.parity != Parity::kNone ? 1u : 0u) +
                               (applied_.stopBits != StopBits::kOne ? 2u : 1u);
  const uint64_t transferMs = static_cast<uint64_t>(queuedBytes) * bitsPerChar * 1000u / baud;
  return static_cast<int64_t>(transferMs) + 1000;
}

bool MainPortConnection::WaitOutputDrained() {
  if (!portOpen_) return true;
  SerialDevice::QueueCounts counts;
  // A failing status query means the device is gone: nothing left to wait for.
  if (device_.GetQueueCounts(counts).failed() || counts.output == 0) return true;
  // The deadline is set once from the first count, and the queue is polled every millisecond until
  // it is empty.
  const int64_t deadline = clock_.SteadyMillis() + DrainBoundMillis(counts.output);
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (device_.GetQueueCounts(counts).failed() || counts.output == 0) return true;
    if (clock_.SteadyMillis() >= deadline) {
      Event("Port output queue not sent in time, " + std::to_string(counts.output) + " bytes left");
      return false;
    }
  }
}

Error MainPortConnection::Purge() {
  if (!portOpen_) return Error::None();
  return device_.Purge();
}

Error MainPortConnection::Write(const uint8_t* data, std::size_t n) {
  if (!portOpen_) return Error::Make(ErrorCode::kDeviceGone, "port not open");
  // One deadline covers the whole buffer, however many partial writes it takes.
  const int64_t deadline = clock_.SteadyMillis() + DrainBoundMillis(n);
  std::size_t done = 0;
  while (done < n) {
    std::size_t written = 0;
    if (Error e = device_.Write(data + done, n - done, written); e.failed()) return e;
    done += written;
    if (done == n) break;
    const int64_t left = deadline - clock_.SteadyMillis();
    if (left <= 0) {
      Event("Port did not take the data in time, " + std::to_string(n - done) + " bytes not sent");
      return Error::Make(ErrorCode::kIo, "write timed out");
    }
    // After a partial write the loop retries at once. Only when nothing was taken does it wait for
    // POLLOUT, for at most 100 ms or the time left, and the poll result is not checked because the
    // next write decides.
    if (written == 0) {
      pollfd p{device_.Fd(), POLLOUT, 0};
      poll(&p, 1, static_cast<int>(std::min<int64_t>(left, 100)));
    }
  }
  return Error::None();
}

// --- Connect button, presence check ---------------------------------------

void MainPortConnection::ToggleConnection() {
  if (connectionWanted_) {
    // Closing does not depend on the device still being open: ClosePort skips the device part when
    // portOpen_ is already false.
    ClosePort();
    // The connection's own port: the field may have been refilled meanwhile.
    Event("Port close OK " + PathText(savedPortName_));
    connectionWanted_ = false;
    comPortColour_ = PortColour::kWhite;
    connectedIndication_ = false;
    // Once the indication is cleared, the field's text is mapped and coloured again.
    SetPortName(settings_.portName);
    return;
  }
  const std::string name = settings_.portName;
  // The length is checked before any device is touched, so the previous path and state stay as
  // they are.
  if (name.size() > kMaxPortNameLength) {
    const std::string reason =
        "the name is longer than " + std::to_string(kMaxPortNameLength) + " characters";
    prompt_.ShowMessage("Port open error: " + reason);
    Event("Port open ERROR " + PathText(name) + " (" + reason + ")");
    return;
  }
  if (Error e = OpenPort(true); e.failed()) {
    TellOpenFailure(name, e);
    return;
  }
  Event("Port open OK " + PathText(name));
  connectionWanted_ = true;
  comPortColour_ = PortColour::kLime;
  if (settings_.sendOnConnect && hooks_.sendOnConnect) hooks_.sendOnConnect();
  // The saved port is recorded only after a successful open, and reconnects use it.
  savedPortName_ = name;
  connectedIndication_ = true;
}

void MainPortConnection::TellOpenFailure(const std::string& name, const Error& e) {
  // The system words the reason; it may come in the locale's UTF-8.
  const std::string reason = Utf8ToCp1251(e.message);
  // With an empty name, OpenPort has already shown "Choose your port!", so only the event is
  // written.
  if (!name.empty()) {
    std::string message = "Port open error\n" + PathText(devicePath_) + ": " + reason;
    const int err = device_.LastOpenErrno();
    if (err == EACCES || err == EPERM) {
      message += "\n";
      message += kDialoutHint;
    }
    prompt_.ShowMessage(message);
  }
  Event("Port open ERROR " + PathText(name) + " (" + reason + ")");
}

bool MainPortConnection::Alive() {
  if (!portOpen_ || receiver_.DeviceGone()) return false;
  // Re-applying the current settings is the probe: a device that refuses them counts as gone.
  return !device_.Apply(applied_).failed();
}

void MainPortConnection::PresenceCheckTick() {
  const bool alive = Alive();
  if (!settings_.autoConnect) {
    // Without auto-connect, red marks a port that vanished while open, or a connection wanted
    // while the port is closed.
    if ((portOpen_ && !alive) || (connectionWanted_ && !portOpen_)) comPortColour_ = PortColour::kRed;
  }
  if (!alive) ClosePort();
  if (!settings_.autoConnect) return;
  if (!connectionWanted_) {
    comPortColour_ = PortColour::kWhite;
    return;
  }
  if (alive) return;
  FollowMovedDevice();
  // A failed reopen shows yellow and is retried on the next tick. Each attempt reopens through
  // savedPortName_, which FollowMovedDevice may just have changed.
  if (OpenPort(false).failed()) {
    comPortColour_ = PortColour::kYellow;
    return;
  }
  comPortColour_ = PortColour::kLime;
  if (settings_.sendOnConnect) reconnectedAt_ = clock_.Now();
}

void MainPortConnection::PendingActionsTick() {
  if (reconnectedAt_ <= 0.0) return;
  // Clock::Now is multiplied by kMillisPerDay to get milliseconds, so it counts days. The 0.5 ms
  // slack lets a delay of 1000 ms fire once 999.5 ms have passed. The send happens once and only
  // if the port is still open.
  const double elapsedMs = (clock_.Now() - reconnectedAt_) * static_cast<double>(kMillisPerDay);
  if (elapsedMs < static_cast<double>(kReconnectSendDelayMs) - 0.5) return;
  reconnectedAt_ = 0.0;
  if (portOpen_ && settings_.sendOnConnect && hooks_.sendOnConnect) hooks_.sendOnConnect();
}

std::string MainPortConnection::OptConnHint() const {
  // The hint shows the field values in settings_, not what the device was given.
  std::string hint = PathText(settings_.portName);
  hint += ' ';
  hint += settings_.baudText;
  hint += ' ';
  hint += std::to_string(settings_.dataBits);
  hint += ' ';
  hint += ParityText(settings_.parity);
  hint += ' ';
  hint += StopBitsText(settings_.stopBits);
  return hint;
}

}  // namespace lorvex
