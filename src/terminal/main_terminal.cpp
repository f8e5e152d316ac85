/*
 * MainTerminal constructs the main port's objects and then wires them together, mostly by copying
 * the send pipeline's hook set, filling some of its entries with lambdas that capture this, and
 * setting it back. Because each Connect method starts from the current hooks, it keeps the entries
 * that earlier calls installed. ReceiveTick drives sending, receiving, the sending modes, the
 * command list, the emulator and the modem lines once per 1 ms call. HousekeepingTick gathers what
 * the window shows every 100 ms. Shutdown closes the side ports, stops recording and shuts the
 * connection, and the destructor repeats it.
 */
#include "terminal/main_terminal.h"

#include <cstdio>

namespace lorvex {

namespace {

// Strips only a leading "/dev/": "/dev/ttyS1" becomes "ttyS1", and any other path is returned
// unchanged. The result views the caller's string, so callers copy it at once.
std::string_view WithoutDevFolder(std::string_view path) {
  if (path.starts_with("/dev/")) path.remove_prefix(5);
  return path;
}

// Eight characters and the terminator fit the 16-byte buffer; snprintf cuts rather than overruns
// if a field is wider.
std::string LongTimeText(TimeStamp t) {
  const DateTimeParts p = DecodeTimeStamp(t);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", p.hour, p.minute, p.second);
  return buf;
}

}  // namespace

// Members are built in their declaration order in the header, not in this list's order. That order
// is why receiver_ exists before rules_ and connection_ use its display and FIFO, and consumers_
// after rules_ and recording_. OR-ing 1 keeps randomState_'s first seed odd.
MainTerminal::MainTerminal(const Clock& clock, Prompt& prompt)
    : clock_(clock),
      prompt_(prompt),
      startTime_(clock.Now()),
      eventsFile_(events_, clock, prompt),
      log_(windowSettings_),
      receiver_(kMainPortSizes, PortReceiverParts{counters_, tables_, windowSettings_, log_, clock}),
      rules_(LogRulesParts{log_, events_, clock, receiver_.display(), receiver_.fifo()}),
      recording_(clock, events_, prompt),
      textLogFanout_(recording_),
      consumers_(rules_, recording_),
      aPorts_(AdditionalPortParts{tables_, windowSettings_, log_, clock, events_, consumers_}),
      hub_(AdditionalPortParts{tables_, windowSettings_, log_, clock, events_, consumers_}),
      connection_(clock, prompt, events_, receiver_),
      send_(SendPipelineParts{clock, prompt, events_, connection_, log_, tables_,
                              receiver_.display(), windowSettings_, counters_, receiver_.fifo()}),
      sendingModes_(SendingModesParts{clock, prompt, send_, connection_, receiver_.fifo()}),
      randomState_(static_cast<uint32_t>(WeekMillis(startTime_)) | 1u),
      emulatorRandom_(static_cast<uint32_t>(WeekMillis(startTime_))),
      emulatorSender_(send_),
      emulator_(AnswerEmulatorParts{clock, emulatorRandom_, emulatorSender_, &events_}),
      emulatorEditor_(emulator_) {
  // Objects declared after their user, such as emulator_ after consumers_, can only be attached by
  // pointer here, once every member exists.
  log_.SetTextLog(&textLogFanout_);
  consumers_.SetEmulator(&emulator_);
  log_.SetLineChecks(&rules_);
  receiver_.pump().SetConsumers(&consumers_);
  // Installs the base hook entries with no dialog, so until a window sets one, the prompt asks
  // instead.
  SetOpenPortDialog(nullptr);
  ConnectSendingModes();
  ConnectFileSending();
  ConnectAdditionalPorts();
  ConnectPacketCounter();
  // The parser gets its outputs before the consumers can feed it.
  textParser_.SetOutputs(&textParserOutputs_);
  consumers_.SetTextParser(&textParser_);
}

void MainTerminal::ConnectPacketCounter() {
  consumers_.SetPacketCounter(&packetCounter_);
  // Copying the whole hook set and writing it back keeps every entry that is not reassigned here.
  SendHooks hooks = send_.hooks();
  hooks.countPacket = [this](PortNumber port, std::string_view prefix, Direction direction,
                             std::string_view text) {
    packetCounter_.CountPacket(port, prefix, direction, text);
  };
  send_.SetHooks(std::move(hooks));
}

void MainTerminal::ConnectFileSending() {
  SendHooks hooks = send_.hooks();
  hooks.sendFileNow = [this](const std::string& path) { fileSendNow_.Start(path); };
  // Reports the timed file sender's pending slice, while a sendFileNow request starts
  // fileSendNow_.
  hooks.fileSendingActive = [this] { return fileSender_.SlicePending(); };
  send_.SetHooks(std::move(hooks));
}

// The main window's "A_1"/"A_2" and "B_1".."B_16": the packet goes into the
// port's send slot; the buttons follow their ports' opening and closing.
SidePort* MainTerminal::SidePortOf(PortNumber port) {
  // Only the two A numbers are accepted, as indexes 0 and kLastAPort - kFirstAPort. Hub ports are
  // 1-based: kFirstBPort maps to 1. The main port and any other number give null.
  if (port == kFirstAPort || port == kLastAPort) return &aPorts_.Port(port - kFirstAPort);
  if (port >= kFirstBPort && port <= kLastBPort) return &hub_.Port(port - kFirstBPort + 1);
  return nullptr;
}

void MainTerminal::ConnectAdditionalPorts() {
  SendHooks hooks = send_.hooks();
  // Naming order: a B port's shown name if it is not empty, an A port's device path if it is not
  // empty, and otherwise PortDisplayName. A B port with an empty name skips the device-path
  // branch.
  hooks.additionalPortName = [this](PortNumber port) {
    if (port >= kFirstBPort && port <= kLastBPort) {
      const std::string name = hub_.Port(port - kFirstBPort + 1).ShownName();
      if (!name.empty()) return name;
    } else if (const SidePort* p = SidePortOf(port); p != nullptr && !p->DevicePath().empty()) {
      return p->DevicePath();
    }
    return PortDisplayName(port);
  };
  hooks.queueSend = [this](PortNumber port, const QueuedPacket& packet) {
    SidePort* p = SidePortOf(port);
    // A number with no side port logs kAddPortNotAvailable, and the packet is dropped.
    if (p == nullptr) {
      events_.WriteLogEvent(kAddPortNotAvailable, clock_.Now());
      return;
    }
    if (Error e = p->QueueSend(packet.bytes, packet.count, packet.text, packet.colour);
        e.failed()) {
      events_.WriteLogEvent(e.message, clock_.Now());
    }
  };
  send_.SetHooks(std::move(hooks));
  // "A_1"/"A_2" are enabled and named after the port while it is open: the
  // caption without "/dev/", the hint the whole path.
  aPorts_.SetOpenStateHook([this](PortNumber port, bool open, const std::string& path) {
    send_.SetAddPortButton(port, open, path, std::string(WithoutDevFolder(path)));
  });
  // "B_1".."B_16": the port's name as caption and its alias as hint while
  // open; the alias as caption while closed.
  hub_.SetOpenStateHook([this](PortNumber port, bool open, const std::string& path) {
    // The alias is read live each time the hook fires, so the button shows the alias current at
    // that open or close.
    const std::string alias = hub_.Port(port - kFirstBPort + 1).Live().alias;
    if (open) {
      send_.SetAddPortButton(port, true, alias, std::string(WithoutDevFolder(path)));
    } else {
      send_.SetAddPortButton(port, false, "", alias);
    }
  });
}

void MainTerminal::ConnectSendingModes() {
  SendHooks hooks = send_.hooks();
  hooks.periodicModeActive = [this] { return sendingModes_.PeriodicModeActive(); };
  hooks.startPeriodicPause = [this](int64_t ms) { sendingModes_.StartPeriodicPause(ms); };
  hooks.byteByByteModeActive = [this] { return sendingModes_.ByteByByteModeActive(); };
  hooks.sendByteByByte = [this](std::string_view line, std::string_view suffix, SendMode mode) {
    return sendingModes_.SendByteByByte(line, suffix, mode);
  };
  // commandList_ is declared after send_; these lambdas only reach it when called, after
  // construction.
  hooks.startCommandList = [this](int n) { commandList_.StartFromCommand(n); };
  hooks.commandListModeActive = [this] { return commandList_.ModeActive(); };
  send_.SetHooks(std::move(hooks));
  MainPortHooks portHooks = connection_.hooks();
  portHooks.sendOnConnect = [this] { sendingModes_.CheckSendDataAftConnect(); };
  portHooks.stopCommandListSending = [this] { commandList_.Stop(); };
  connection_.SetHooks(std::move(portHooks));
  // Runs after the consumers handle an answer, which drives the "After answering" mode.
  consumers_.SetAfterAnswer([this] { sendingModes_.SendAfterAnswer(); });
}

void MainTerminal::SetOpenPortDialog(std::function<bool()> dialog) {
  SendHooks hooks = send_.hooks();
  hooks.openPortDialog = std::move(dialog);
  // Every call to SetOpenPortDialog also reinstalls these entries, which are the same each time.
  hooks.connectPort = [this] { ToggleConnection(); };
  hooks.clearLogBeforeSend = [this] { rules_.autoClean().ClearBeforeSend(); };
  hooks.binaryLogSent = [this](const uint8_t* bytes, std::size_t n) {
    recording_.WriteSent(bytes, n);
  };
  send_.SetHooks(std::move(hooks));
}

// Runs before the members are destroyed, so the ports and the recording stop while everything they
// use still exists.
MainTerminal::~MainTerminal() { Shutdown(); }

void MainTerminal::ReceiveTick() {
  send_.SendTick();
  fileSendNow_.Tick();
  // Sending runs before receiving in each tick. The receiver is told whether the port is open, and
  // the rules then run on what it delivered.
  receiver_.ReceiveTick(connection_.IsPortOpen());
  rules_.AfterReceiveTick();
  sendingModes_.TimerTick();
  commandList_.Tick();
  emulator_.MatchTick();
  emulator_.SendTick();
  // The lamps follow the lines within a tick of the watcher seeing a change.
  (void)connection_.Lines().Tick();
}

EmulatorFilesReport MainTerminal::LoadEmulatorFiles(std::string folder) {
  return emulatorFiles_.Load(std::move(folder), emulator_.Lists(), emulator_.Templates());
}

Error MainTerminal::SaveEmulatorFiles() const {
  return emulatorFiles_.Save(emulator_.Lists(), emulator_.Templates());
}

HousekeepingView MainTerminal::HousekeepingTick() {
  HousekeepingView view;
  const TimeStamp now = clock_.Now();
  view.logCharCount = log_.CharCount();
  rules_.HousekeepingTick();
  packetCounter_.Flush();
  const bool stale = UpdateBacklogWatch(counters_);
  view.logBackground = log_.HousekeepingTick(connection_.ConnectedIndication());
  view.checkConnectEnabled = connection_.Settings().autoConnect;
  ReceiveFifo& fifo = receiver_.fifo();
  view.lostDataText = LostDataText(fifo.LostBytes());
  // The maximum and the overflow event go by the highest level since the last
  // tick: a full FIFO holds the reader back only until the pump makes room.
  const double peak = fifo.TakePeakCount() * 100.0 / static_cast<double>(fifo.Size());
  const bool overflowYellow = UpdateFillLevel(counters_, peak, events_, now);
  view.statusText = StatusLineText(counters_, fifo.FillPercent());
  // The status turns yellow when any of the backlog, overflow or driver-loss checks shows a
  // problem.
  view.statusYellow = stale || overflowYellow || DriverLossShown(counters_);
  view.timeText = LongTimeText(now);
  connection_.PendingActionsTick();
  sendingModes_.HousekeepingTick();
  view.recordingStopped = recording_.Tick();
  view.eventsFileClosed = eventsFile_.Tick();
  return view;
}

std::string MainTerminal::OperatingTimeText() const {
  return lorvex::OperatingTimeText(startTime_, clock_.Now());
}

int MainTerminal::AutoResetFifoTick() {
  // A small generator reseeded from the clock on every tick, as the interval
  // only needs to wander, not to be unpredictable.
  randomState_ ^= static_cast<uint32_t>(clock_.NowWeekMillis());
  // One linear congruential step. The next interval uses the high 16 bits: if they are 4660, then
  // 4660 % 200 = 60 and the next interval is 1060 ms, so the range is 1000 to 1199 ms.
  randomState_ = randomState_ * 1664525u + 1013904223u;
  const int next = kAutoResetFifoFirstMs + static_cast<int>((randomState_ >> 16) % 200u);
  // The FIFO is emptied on every tick, whatever interval comes next.
  receiver_.Reset();
  return next;
}

void MainTerminal::ToggleConnection() {
  connection_.ToggleConnection();
  // After the toggle, the pump takes the port name that the connection now holds as saved.
  receiver_.pump().SetPortName(connection_.SavedPortName());
}

void MainTerminal::Shutdown() {
  // The side ports and the recording stop before the main connection shuts down.
  aPorts_.CloseAll();
  hub_.CloseAll();
  recording_.Stop();
  connection_.Shutdown();
}

}  // namespace lorvex
