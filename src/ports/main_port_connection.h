#pragma once
// The connection of the main port: its settings, the port list, opening and
// closing the device, the connect button, the presence check with automatic
// reconnection and the connection at start-up. The window binds its controls
// to these methods and, after each action, repaints itself from the view
// values below; nothing here knows about widgets.
//
// All methods run on the GUI thread. Reading the device is done by the reader
// thread of the main port's receiver, which the connection starts and stops;
// sending goes through Write().

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "core/error.h"
#include "core/event_log.h"
#include "core/prompt.h"
#include "demo/demo_device.h"
#include "platform/line_settings.h"
#include "platform/port_scan.h"
#include "platform/serial_device.h"
#include "platform/usb_identity.h"
#include "ports/modem_line_monitor.h"
#include "receive/port_receiver.h"

namespace lorvex {

enum class PortColour { kWhite, kLime, kYellow, kRed };

// A baud rate text the port can be opened with: 1 to 7 decimal digits, not 0.
// BaudRate takes any text; at the open a longer one gives 1200 and a red
// field, an empty or zero one a refused open.
bool IsUsableBaudText(std::string_view text);

// Whether the device runs at the rate asked for: the rate it reports holding
// is within 2 % of it (a driver that cannot make a rate falls back to another
// one, such as 9600, or takes the nearest it can make).
bool DeviceTookBaudRate(uint32_t asked, uint32_t taken);

// The values of the connection panel's controls.
struct MainPortSettings {
  std::string portName;           // text of ComPort
  std::string baudText = "1200";  // text of BaudRate
  int dataBits = 8;               // ComBits item, 5..8
  Parity parity = Parity::kNone;  // ParityBox
  StopBits stopBits = StopBits::kOne;          // ComStopBits
  Handshake handshake = Handshake::kNone;      // cbbHandsHaking
  bool autoConnect = false;         // AutoConnect: watch and reconnect
  bool autoConnectAtStart = false;  // ChAconnPort
  bool sendOnConnect = false;       // SendAsReconn
  bool resetFifoOnClose = false;    // ResetFIFO
};

// Actions of other subsystems the connection triggers; unset ones do nothing.
struct MainPortHooks {
  std::function<void()> sendOnConnect;          // the send-on-connect action
  std::function<void()> stopCommandListSending;  // closing the port stops it
};

class MainPortConnection {
 public:
  // The longest port name the settings keep whole; a longer one is refused,
  // never cut (a cut name may be another device: /dev/ttyS10 -> /dev/ttyS1).
  static constexpr std::size_t kMaxPortNameLength = 250;
  static constexpr std::size_t kMaxBaudDigits = 7;
  static constexpr uint32_t kFallbackBaudRate = 1200;
  static constexpr std::string_view kDefaultBaudText = "1200";
  static constexpr int64_t kReconnectSendDelayMs = 2000;

  MainPortConnection(const Clock& clock, Prompt& prompt, EventLog& events,
                     PortReceiver& receiver, std::string sysfsRoot = kDefaultSysfsRoot);
  ~MainPortConnection();  // closes the port
  MainPortConnection(const MainPortConnection&) = delete;
  MainPortConnection& operator=(const MainPortConnection&) = delete;

  void SetHooks(MainPortHooks hooks) { hooks_ = std::move(hooks); }
  const MainPortHooks& hooks() const { return hooks_; }

  // --- Settings -----------------------------------------------------------
  // Loads all settings without messages (start-up, settings sets).
  void LoadSettings(const MainPortSettings& s);
  const MainPortSettings& Settings() const { return settings_; }
  // ComPort edited or chosen: red while no device can have the name (see
  // IsImpossiblePortName). While connected the connection keeps its port:
  // the field is disabled then, and a refilled list changes nothing.
  void SetPortName(const std::string& text);
  // BaudRate typed or chosen: the red mark goes.
  void SetBaudText(const std::string& text);
  // ComBits, ParityBox, ComStopBits (the window maps their items with
  // ParityFromIndex and StopBitsFromIndex).
  void SetDataBits(int dataBits);
  void SetParity(Parity parity);
  void SetStopBits(StopBits stopBits);
  // cbbHandsHaking; also applied to the open device at once while connected.
  void SetHandshake(Handshake handshake);
  // AutoConnect: ticking shows the warning about drivers.
  void SetAutoConnect(bool ticked);
  // ChAconnPort, SendAsReconn, ResetFIFO.
  void SetAutoConnectAtStart(bool ticked) { settings_.autoConnectAtStart = ticked; }
  void SetSendOnConnect(bool ticked) { settings_.sendOnConnect = ticked; }
  void SetResetFifoOnClose(bool ticked) { settings_.resetFifoOnClose = ticked; }

  // --- Port list ----------------------------------------------------------
  // Refills the list: the connection's port (while connected) or the saved
  // port first, even when the scan does not find it (a pty, a symlink), then
  // the others; the first is selected. When the scan finds nothing the user
  // is told (except at start-up) and the fallback names follow; without a
  // saved port nothing is selected then. "Demo device" (kDemoPortName) is
  // always offered, last unless it is the saved port.
  void ScanPorts(bool atStartUp);
  const std::vector<std::string>& PortList() const { return portList_; }
  // What the list shows for each of PortList(): the name, or for a USB
  // device "ttyUSB0 - <manufacturer> <product> (<vendor>:<product>, serial
  // <serial>)". SetPortName takes such a text as its port's name.
  const std::vector<std::string>& PortListTexts() const { return portListTexts_; }
  int SelectedPortIndex() const { return selectedPort_; }  // -1: none

  // --- Connecting -----------------------------------------------------------
  // BTConnect: connects or disconnects.
  void ToggleConnection();
  // Presence check of the CheckConnect timer (1000 ms while AutoConnect).
  // A lost USB device that comes back under another name (ttyUSB0 ->
  // ttyUSB1) with the same vendor, product and serial number is followed:
  // the connection moves to the new name, with an event line naming both.
  void PresenceCheckTick();
  // Runs the send-on-connect action once the delay after a reconnection has
  // passed. The owner calls it often (the housekeeping tick).
  void PendingActionsTick();
  bool SendOnConnectPending() const { return reconnectedAt_ > 0.0; }
  // Whether the start-up auto-connect timer (tmrAutoConnect) is to be enabled.
  bool ShouldAutoConnectAtStart() const { return settings_.autoConnectAtStart; }
  // Program exit: closes the port (same as close port).
  void Shutdown() { ClosePort(); }

  // Opens the device and applies the settings, then starts the reader thread.
  // The port "Demo device" first starts the demo device at these settings and
  // opens its pty; closing the port stops it.
  // A user's connect (byUser) opens ComPort's port, is told "Choose your
  // port!" for an empty name and first discards what the driver holds; a
  // reconnection opens the connection's port, is silent and keeps what the
  // driver holds. Writes no open/close events. Returns the reason on failure.
  Error OpenPort(bool byUser);
  // Bounded wait for the output queue, purge, close, stop the reader; resets
  // the FIFO when ResetFIFO is ticked, even when the port was not open.
  void ClosePort();

  bool IsPortOpen() const { return portOpen_; }
  bool ConnectionWanted() const { return connectionWanted_; }
  bool ConnectedIndication() const { return connectedIndication_; }
  // The port name of the connection: ComPort's text at the last successful
  // user connect, whole; persisted as the last port. A name too long to be
  // kept is not taken.
  const std::string& SavedPortName() const { return savedPortName_; }
  void SetSavedPortName(const std::string& name) {
    if (name.size() <= kMaxPortNameLength) savedPortName_ = name;
  }
  const std::string& DevicePath() const { return devicePath_; }
  // Whether the open port is the demo device's.
  bool DemoRunning() const { return demo_.IsRunning(); }
  // The settings of the last open (with the baud rate actually used).
  const LineSettings& AppliedSettings() const { return applied_; }
  // What the device reported holding after the last open; equal to
  // AppliedSettings when it could not be read back.
  const LineSettings& TakenSettings() const { return taken_; }

  // --- Modem lines ------------------------------------------------------------
  // DTR, RTS, the lamps and "Break" of the main port; its Tick() runs in the
  // receive tick.
  ModemLineMonitor& Lines() { return lines_; }
  const ModemLineMonitor& Lines() const { return lines_; }
  // "RTC/CTS" holds RTS raised: the RTS switch has no say then.
  bool RtsHeldByHandshake() const { return settings_.handshake == Handshake::kRtsOn; }

  // --- View state -----------------------------------------------------------
  PortColour ComPortColour() const { return comPortColour_; }
  bool BaudRateRed() const { return baudRateRed_; }
  const char* ConnectCaption() const { return connectionWanted_ ? "Disconnect" : "Connect"; }
  // ComPort, BaudRate, ParityBox, ComBits, ComStopBits, cbbHandsHaking.
  bool LineControlsEnabled() const { return !connectedIndication_; }
  // Hint of BtOptConn: "ttyUSB0 115200 8 NO 1".
  std::string OptConnHint() const;

  // --- Device access for receiving and sending --------------------------------
  // The open device, nullptr while closed.
  SerialDevice* Device() { return portOpen_ ? &device_ : nullptr; }
  bool DeviceGone() const { return receiver_.DeviceGone(); }
  // Bounded waits: the time the queued bytes need at the port's rate plus one
  // second. When the bound is hit an event line is written and false returned.
  bool WaitOutputDrained();
  // Discards both driver queues; nothing when closed.
  Error Purge();
  // Writes all bytes, waiting (bounded) while the driver's queue is full.
  Error Write(const uint8_t* data, std::size_t n);

 private:
  LineSettings SettingsForOpen();
  void DrainDriver();
  void ReportTakenSettings();
  void TellOpenFailure(const std::string& name, const Error& e);
  bool Alive();
  void CloseDevice();
  int64_t DrainBoundMillis(std::size_t queuedBytes) const;
  void Event(const std::string& message);
  // Notes which USB device the port just opened is, to follow it.
  void NoteOpenedDevice();
  // Moves the connection to the name the opened USB device has now, when it
  // is gone from its own name and back under another one.
  void FollowMovedDevice();

  const Clock& clock_;
  Prompt& prompt_;
  EventLog& events_;
  PortReceiver& receiver_;
  std::string sysfsRoot_;
  MainPortHooks hooks_;

  MainPortSettings settings_;
  std::vector<std::string> portList_;
  std::vector<std::string> portListTexts_;
  int selectedPort_ = -1;

  SerialDevice device_;
  DemoDevice demo_;  // runs while "Demo device" is the open port
  LineSettings applied_;
  LineSettings taken_;
  std::string devicePath_;
  std::string savedPortName_;
  bool portOpen_ = false;
  bool connectionWanted_ = false;
  bool connectedIndication_ = false;
  PortColour comPortColour_ = PortColour::kWhite;
  bool baudRateRed_ = false;
  TimeStamp reconnectedAt_ = 0.0;  // send-on-connect pending since; 0: none
  ModemLineMonitor lines_{clock_, events_};
  // The USB device last opened and its tty name; followable when the port
  // name ends in that tty name (not a link that udev re-points by itself).
  std::optional<UsbIdentity> openedUsb_;
  std::string openedTty_;
  bool openedNameIsTty_ = false;
};

}  // namespace lorvex
