#include "app/cli_run.h"

#include <poll.h>

#include <csignal>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "app/cli_a_ports.h"
#include "app/cli_hub_ports.h"
#include "app/cli_packet_counter.h"
#include "app/cli_console.h"
#include "app/cli_demo_device.h"
#include "app/cli_exit_status.h"
#include "app/cli_generator.h"
#include "app/cli_input_files.h"
#include "app/cli_sender.h"
#include "app/cli_text_parser.h"
#include "config/settings_folder.h"
#include "core/code_page.h"
#include "core/safe_file.h"
#include "demo/demo_device.h"
#include "platform/thread_scheduling.h"
#include "parsers/hex_parser.h"
#include "terminal/hex_parser_outputs.h"
#include "terminal/main_terminal.h"
#include "terminal/settings_session.h"

namespace lorvex::cli {
namespace {

volatile std::sig_atomic_t gStopSignal = 0;

// Bytes waiting in the FIFO that make the loop run its next tick at once.
constexpr uint32_t kBacklogBytes = 1u << 20;

void OnStopSignal(int) { gStopSignal = 1; }

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

// Options override the settings in force (those of the settings files, or
// of a new terminal settings set).
MainPortSettings PortSettingsFrom(const CliOptions& o, MainPortSettings s) {
  if (o.port) s.portName = *o.port == kCliDemoPortName ? std::string(kDemoPortName) : *o.port;
  if (o.baud) s.baudText = *o.baud;
  if (o.dataBits) s.dataBits = *o.dataBits;
  if (o.parity) s.parity = *o.parity;
  if (o.stopBits) s.stopBits = *o.stopBits;
  if (o.handshake) s.handshake = *o.handshake;
  if (o.autoConnect) s.autoConnect = true;
  if (o.sendOnConnect) s.sendOnConnect = true;
  return s;
}

// The automatic sending modes as the options ask; false (the prompt has told
// why) when the command file cannot be used or its loading was stopped.
bool ApplySendingModes(const CliOptions& o, const std::string& suffix, SendMode sendMode,
                       SendingModes& modes, const std::function<bool()>& stop) {
  CommandPanelTexts& panel = modes.panel();
  panel.suffix = suffix;
  panel.sendMode = sendMode;
  if (o.line) panel.commandLine = Utf8ToCp1251(*o.line);
  if (o.periodMs) modes.SetPeriodMs(*o.periodMs);
  if (o.cyclic) modes.SetCyclic(true);
  if (o.mode) modes.SetMode(*o.mode);
  if (!o.cmdFile) return true;
  modes.LoadCommandFileNow(*o.cmdFile, stop);  // paths stay in the file system's bytes
  return modes.CommandFileLoaded();
}

void ApplyDisplay(const CliOptions& o, DisplaySettings& d) {
  if (o.readMode) d.readMode = *o.readMode;
  d.prefix.port = d.prefix.port || o.portPrefix;
  d.prefix.time = d.prefix.time || o.timePrefix;
  d.prefix.count = d.prefix.count || o.countPrefix;
  d.prefix.direction = d.prefix.direction || o.directionPrefix;
  d.addDate = d.addDate || o.datePrefix;
}

// The two after-sequence slots that hold sequences of each length.
void SlotsForLength(std::size_t length, SeparationSettings::AfterRule& first,
                    SeparationSettings::AfterRule& second) {
  switch (length) {
    case 4:
      first = SeparationSettings::kSequence1;
      second = SeparationSettings::kSequence4;
      break;
    case 3:
      first = SeparationSettings::kSequence2;
      second = SeparationSettings::kSequence5;
      break;
    case 2:
      first = SeparationSettings::kSequence3;
      second = SeparationSettings::kSequence6;
      break;
    default:
      first = SeparationSettings::kSingleByte1;
      second = SeparationSettings::kSingleByte2;
      break;
  }
}

void ApplySeparation(const CliOptions& o, SeparationSettings& s) {
  if (o.pauseMs) {
    s.pauseOn = true;
    s.pauseMs = *o.pauseMs;
  }
  if (o.noPause) s.pauseOn = false;
  if (o.byteCount) {
    s.byteCountOn = true;
    s.byteCount = *o.byteCount;
  }
  if (o.lineEnds) {
    s.lineEnd0D = o.lineEnds->cr;
    s.lineEnd0A = o.lineEnds->lf;
    s.lineEnd00 = o.lineEnds->nul;
    s.lineEnd0D0A = o.lineEnds->crlf;
  }
  for (const auto& bytes : o.after) {
    SeparationSettings::AfterRule first{};
    SeparationSettings::AfterRule second{};
    SlotsForLength(bytes.size(), first, second);
    SeparatorSequence& slot = s.after[first].on ? s.after[second] : s.after[first];
    slot.on = true;
    for (std::size_t i = 0; i < bytes.size(); ++i) slot.bytes[i] = bytes[i];
  }
  if (!o.before.empty()) {
    s.beforeByte1On = true;
    s.beforeByte1 = o.before[0];
  }
  if (o.before.size() > 1) {
    s.beforeByte2On = true;
    s.beforeByte2 = o.before[1];
  }
}

// The recordings the command line asks for; false (with a message) when a
// file cannot be created.
bool StartFiles(const CliOptions& o, MainTerminal& terminal) {
  if (o.eventsPath) {
    if (const Error e = terminal.eventsFile().OpenPath(*o.eventsPath); e.failed()) {
      std::fprintf(stderr, "lorvex-cli: %s\n", Cp1251ToUtf8(e.message).c_str());
      return false;
    }
  }
  if (!o.logTextPath && !o.logBinaryPath) return true;
  RecordingRequest request;
  if (o.logTextPath) request.textPath = *o.logTextPath;
  if (o.logBinaryPath) request.binaryPath = *o.logBinaryPath;
  request.text.saveDelay = o.logDelay;
  if (const Error e = terminal.recording().StartRecording(request); e.failed()) {
    std::fprintf(stderr, "lorvex-cli: %s\n", Cp1251ToUtf8(e.message).c_str());
    return false;
  }
  return true;
}

void ApplyFilter(const CliOptions& o, LogRules& rules) {
  if (o.filterText) {
    const std::string text = Utf8ToCp1251(*o.filterText);
    rules.settings().set.filterText = text;
    rules.filter().SetFilterText(text);
  }
  if (o.filterMode) rules.settings().global.filterMode = *o.filterMode;
  if (o.skipRepeats) rules.settings().global.skipRepeats = true;
}

// The answer emulator on the lists of an ".ecfg" file, running in "Auto";
// false (with a message) when the file cannot be read.
bool StartEmulator(const CliOptions& o, MainTerminal& terminal) {
  if (!o.emulateFile) return true;
  if (const Error e = terminal.emulatorEditor().LoadConfigFile(*o.emulateFile); e.failed()) {
    std::fprintf(stderr, "lorvex-cli: %s\n", Cp1251ToUtf8(e.message).c_str());
    return false;
  }
  AnswerEmulator& emulator = terminal.emulator();
  emulator.SetWorkMode(EmulatorWorkMode::kAuto);
  emulator.SetListScope(o.emulateList ? EmulatorListScope::kOnlyThisOne : EmulatorListScope::kAll);
  emulator.ShowList(o.emulateList.value_or(1));
  emulator.SetPacketInput(true);
  if (!emulator.Running()) emulator.ToggleRunning();
  return true;
}

// The settings files as far as they could not be used, one line each.
void PrintSettingsReport(const LoadReport& report) {
  for (const std::string& line : report.events) {
    std::fprintf(stderr, "lorvex-cli: %s\n", Cp1251ToUtf8(line).c_str());
  }
  for (const Error& e : report.errors) {
    std::fprintf(stderr, "lorvex-cli: %s\n", Cp1251ToUtf8(e.message).c_str());
  }
}

// A recording the run asked for lost data: the disk refused a write.
bool LogWriteFailed(MainTerminal& terminal) {
  return terminal.recording().WriteFailed() || terminal.eventsFile().WriteFailed();
}

// The port runs at the rate asked for; false (with a message) when the text
// could not be used or the driver took another rate.
bool PortTookBaudRate(const MainPortConnection& connection) {
  const uint32_t asked = connection.AppliedSettings().baudRate;
  const uint32_t taken = connection.TakenSettings().baudRate;
  if (!connection.BaudRateRed() && DeviceTookBaudRate(asked, taken)) return true;
  std::fprintf(stderr, "lorvex-cli: the port cannot use the baud rate %s; it runs at %u\n",
               connection.Settings().baudText.c_str(), taken);
  return false;
}

// --cmd-list: reads "AddCmd" of the settings folder (never writing it) and
// shows the list in "Auto"; false (with a message) when there is no file or
// the list has nothing to send.
bool PrepareCommandList(const CliOptions& o, CommandListSender& lists) {
  if (!o.cmdList) {
    if (!o.cmdListCyclic) return true;
    std::fprintf(stderr, "lorvex-cli: --cmd-list-cyclic goes with --cmd-list\n");
    return false;
  }
  const std::string folder =
      ResolveSettingsFolder(SettingsFolderInputsFromEnvironment(o.configDir));
  const CommandListsLoadReport report = lists.Load(folder, true);
  const std::string path = folder + "/" + std::string(kCommandListsFileName);
  if (!FileExistsForLoading(path)) {
    std::fprintf(stderr, "lorvex-cli: --cmd-list: there is no command list file %s\n",
                 path.c_str());
    return false;
  }
  for (const std::string& line : report.events) {
    std::fprintf(stderr, "lorvex-cli: %s\n", Cp1251ToUtf8(line).c_str());
  }
  for (const Error& e : report.errors) {
    std::fprintf(stderr, "lorvex-cli: %s\n", Cp1251ToUtf8(e.message).c_str());
  }
  const CommandList& list = lists.lists().At(*o.cmdList);
  bool anyActive = false;
  for (const CommandListRow& row : list.rows) anyActive = anyActive || row.active;
  if (!anyActive) {
    std::fprintf(stderr, "lorvex-cli: --cmd-list: list %d (%s) has no active row\n", *o.cmdList,
                 Cp1251ToUtf8(list.name).c_str());
    return false;
  }
  lists.ShowList(*o.cmdList);
  lists.SetAllLists(false);
  lists.SetCyclic(o.cmdListCyclic);
  lists.ChooseAuto();
  return true;
}

void PrintStatus(MainTerminal& terminal) {
  const std::string status = StatusLineText(terminal.counters(), terminal.fifo().FillPercent());
  std::fprintf(stderr, "%s\n", status.c_str());
}

using Steady = std::chrono::steady_clock;

int64_t SteadyMs(Steady::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

// What one run of the program holds, from the set-up to the exit.
struct CliRun {
  explicit CliRun(const CliOptions& o) : options(o), terminal(clock, prompt) {}

  bool DurationOver(Steady::time_point now) const {
    return options.durationMs && now - start >= std::chrono::milliseconds(*options.durationMs);
  }
  bool StopAsked() const { return gStopSignal != 0 || DurationOver(Steady::now()); }

  const CliOptions& options;
  // --duration counts from here: reading a large command file is part of it.
  const Steady::time_point start = Steady::now();
  SystemClock clock;
  StderrPrompt prompt;
  ConsoleOutput console;
  // --hex-parser; before the terminal, which may hand it a last packet when it goes.
  std::optional<HexParserSettingsStore> hexStore;
  std::unique_ptr<HexParser> hexParser;
  std::unique_ptr<HexParserLogOutputs> hexOutputs;
  MainTerminal terminal;
  std::optional<CommandSender> sender;
  std::unique_ptr<CliGenerator> generator;  // --generate
};

// --hex-parser: "ParserCfgHex" of the settings folder read (never written),
// the parser on with its result lines active; --hex-parser-log starts its
// file log. False (with a message) when the options do not go together or
// the log file cannot be made.
bool StartHexParser(CliRun& run) {
  const CliOptions& o = run.options;
  if (!o.hexParser) {
    if (!o.hexParserLogPath) return true;
    std::fprintf(stderr, "lorvex-cli: --hex-parser-log goes with --hex-parser\n");
    return false;
  }
  const std::string folder =
      ResolveSettingsFolder(SettingsFolderInputsFromEnvironment(o.configDir));
  constexpr uint32_t kDialogColour = 0xF0F0F0;  // shown nowhere in this program
  run.hexStore.emplace(folder, kDialogColour);
  const HexParserLoadReport report = run.hexStore->LoadReadOnly();
  for (const std::string& note : report.notes)
    std::fprintf(stderr, "lorvex-cli: %s\n", Cp1251ToUtf8(note).c_str());
  for (const Error& e : report.errors)
    std::fprintf(stderr, "lorvex-cli: %s\n", Cp1251ToUtf8(e.message).c_str());
  run.hexParser = std::make_unique<HexParser>(run.clock, *run.hexStore);
  run.hexOutputs =
      std::make_unique<HexParserLogOutputs>(run.terminal.log(), run.terminal.events(), run.clock);
  run.hexParser->SetOutputs(run.hexOutputs.get());
  run.hexParser->SetResultLogging(true);  // ">" pressed
  if (o.hexParserLogPath) {
    if (const Error e = run.hexParser->FileLog().Start(*o.hexParserLogPath); e.failed()) {
      std::fprintf(stderr, "lorvex-cli: %s\n", e.message.c_str());
      return false;
    }
  }
  run.terminal.SetHexParser(run.hexParser.get());
  run.terminal.SetHexParserOn(true);
  return true;
}

// Applies the settings and options, starts the files and opens the port. An
// exit status when the run ends here, before its loop.
std::optional<int> SetUp(CliRun& run) {
  const CliOptions& options = run.options;
  MainTerminal& terminal = run.terminal;
  ConsoleOutput& console = run.console;
  terminal.events().SetListener(&console);
  terminal.SetLogLineListener(&console);
  terminal.log().SetKeepLines(false);  // the lines go to standard output
  // A closed port is not reopened behind the user's back.
  terminal.SetOpenPortDialog([] { return false; });

  std::string suffix = "$0D";
  SendMode sendMode = SendMode::kAscii;
  std::optional<SettingsSession> session;
  if (options.configDir || options.set) {
    const std::string folder =
        ResolveSettingsFolder(SettingsFolderInputsFromEnvironment(options.configDir));
    // Read only: the folder belongs to the window.
    session.emplace(folder, terminal, ConfigurationAccess::kReadOnly);
    PrintSettingsReport(session->Load(options.set));
    suffix = session->Current().suffix;
    sendMode = SendModeFromIndex(session->Current().sendMode);
  }
  if (options.emulateFile) {
    if (const Error e = CheckEmulatorListsFile(*options.emulateFile); e.failed()) {
      std::fprintf(stderr, "lorvex-cli: %s\n", e.message.c_str());
      console.Flush();
      return kExitUsage;
    }
  }
  if (!StartFiles(options, terminal)) {
    console.Flush();
    return kExitLogFailed;
  }
  if (!StartEmulator(options, terminal)) {
    console.Flush();
    return 1;
  }
  ApplyDisplay(options, terminal.display());
  ApplySeparation(options, terminal.separation());
  ApplyFilter(options, terminal.rules());
  terminal.connection().LoadSettings(PortSettingsFrom(options, terminal.connection().Settings()));
  if (terminal.connection().Settings().portName.empty()) {
    std::fprintf(stderr, "lorvex-cli: no port: give --port (see --help)\n");
    return kExitUsage;
  }
  if (!CheckAPortOptions(options) || !CheckHubOptions(options) ||
      !CheckGeneratorOptions(options)) {
    return kExitUsage;
  }
  if (options.suffix) suffix = Utf8ToCp1251(*options.suffix);
  if (options.sendMode) sendMode = *options.sendMode;
  const auto stopAsked = [&run] { return run.StopAsked(); };
  if (!ApplySendingModes(options, suffix, sendMode, terminal.sendingModes(), stopAsked)) {
    if (stopAsked()) {  // the user (or --duration) ended the run while the file was read
      std::fprintf(stderr, "lorvex-cli: stopped while reading the command file\n");
      terminal.Shutdown();
      console.Flush();
      return kExitNormal;
    }
    console.Flush();
    return kExitUsage;
  }
  if (!PrepareCommandList(options, terminal.commandList())) {
    console.Flush();
    return kExitUsage;
  }
  if (!StartHexParser(run)) {
    console.Flush();
    return kExitUsage;
  }
  StartTextParser(options, terminal);
  if (!StartPacketCounter(options, terminal)) {
    console.Flush();
    return kExitLogFailed;
  }
  run.sender.emplace(terminal, suffix, sendMode);
  for (const std::string& command : options.sends) run.sender->Queue(command);

  ModemLineMonitor& lines = terminal.connection().Lines();
  // Set before the open, so the line never shows the other level; set again
  // once open, where a device without modem lines says so.
  if (options.dtr) lines.SetDtr(*options.dtr);
  if (options.rts) lines.SetRts(*options.rts);
  terminal.ToggleConnection();
  if (!terminal.connection().IsPortOpen()) {
    console.Flush();
    return kExitPortFailed;
  }
  if (options.dtr) lines.SetDtr(*options.dtr);
  if (options.rts) lines.SetRts(*options.rts);
  if (options.breakMs) (void)lines.StartBreak(*options.breakMs);  // refused: an event line says why
  if (!PortTookBaudRate(terminal.connection())) {
    terminal.Shutdown();
    console.Flush();
    return kExitUsage;
  }
  if (!OpenAPorts(options, terminal) || !OpenHubPorts(options, terminal)) {
    terminal.Shutdown();
    console.Flush();
    return kExitPortFailed;
  }
  // "Send File..." with the file of --send-file; the prompt says why not.
  if (options.sendFile && !terminal.fileSender().Start(*options.sendFile)) {
    terminal.Shutdown();
    console.Flush();
    return kExitNotSent;
  }
  // "Cmd from file" pressed once, unless the connect action already did.
  if (terminal.sendingModes().CommandFileLoaded() &&
      !terminal.connection().Settings().sendOnConnect) {
    terminal.sendingModes().StartSendCommands();
  }
  if (options.cmdList) terminal.commandList().StartStop();  // ">" in "Auto"
  run.generator = MakeCliGenerator(options, terminal);
  if (run.generator) run.generator->Start(SteadyMs(Steady::now()));
  return std::nullopt;
}

// As the window's timer does: a tick every millisecond. While a file's raw
// write waits for room in the driver, the tick comes as soon as there is
// room, within the same millisecond: the file goes out at the line's pace.
void WaitForNextTick(MainTerminal& terminal) {
  const SerialDevice* device = terminal.connection().Device();
  if (terminal.send().RawWriteBusy() && device != nullptr) {
    pollfd p{device->Fd(), POLLOUT, 0};
    (void)::poll(&p, 1, MainTerminal::kRxTimerMs);  // a failure is a tick as well
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(MainTerminal::kRxTimerMs));
}

// The label of "Send File..." on standard error, at most twice a second and
// once more at the end.
class FileProgressLines {
 public:
  void Tick(const TimedFileSender& sender, Steady::time_point now) {
    const std::string label = sender.View().label;
    const bool ended = !sender.Running() && wasRunning_;
    wasRunning_ = sender.Running();
    if (label.empty() || label == shown_ || (!ended && now < next_)) return;
    std::fprintf(stderr, "lorvex-cli: %s\n", label.c_str());
    shown_ = label;
    next_ = now + std::chrono::milliseconds(500);
  }

 private:
  std::string shown_;
  Steady::time_point next_{};
  bool wasRunning_ = false;
};

// Runs the ticks until a signal, an end the options ask for or a failure;
// the exit status so far.
int Loop(CliRun& run) {
  const CliOptions& options = run.options;
  MainTerminal& terminal = run.terminal;
  CommandSender& sender = *run.sender;
  const auto connected = Steady::now();
  auto nextHousekeeping = connected;
  auto nextPresenceCheck = connected + std::chrono::milliseconds(MainTerminal::kCheckConnectMs);
  auto lastActivity = connected;
  uint32_t lastReceived = terminal.counters().ReceivedTotal;
  uint64_t lastAReceived = SidePortsReceived(terminal);
  FileProgressLines fileProgress;

  while (gStopSignal == 0) {
    sender.PollStandardInput();
    sender.Tick();
    terminal.ReceiveTick();
    terminal.AdditionalPortsTick();
    terminal.HubTick();
    terminal.fileSender().Tick();  // TimerSendFile
    const auto now = Steady::now();
    if (run.generator) {
      run.generator->Tick(SteadyMs(now));
      if (run.generator->Running()) lastActivity = now;  // packets still to come
    }
    fileProgress.Tick(terminal.fileSender(), now);
    // A file on its way keeps the run from being idle.
    const bool filesSent = !terminal.fileSender().Running() && !terminal.fileSendNow().Active();
    if (!filesSent) lastActivity = now;
    if (terminal.counters().ReceivedTotal != lastReceived ||
        SidePortsReceived(terminal) != lastAReceived) {
      lastReceived = terminal.counters().ReceivedTotal;
      lastAReceived = SidePortsReceived(terminal);
      lastActivity = now;
    }
    if (now >= nextHousekeeping) {
      terminal.HousekeepingTick();
      nextHousekeeping = now + std::chrono::milliseconds(MainTerminal::kHousekeepingMs);
    }
    if (options.autoConnect && now >= nextPresenceCheck) {
      terminal.PresenceCheckTick();
      nextPresenceCheck = now + std::chrono::milliseconds(MainTerminal::kCheckConnectMs);
    }
    if (!run.console.Flush()) break;
    if (LogWriteFailed(terminal)) return kExitLogFailed;  // the log no longer holds the whole run

    const bool drained = terminal.fifo().Count() == 0;
    if (options.exitOnEof && sender.InputEnded() && sender.AllSent() && filesSent) {
      terminal.connection().WaitOutputDrained();
      break;
    }
    if (run.DurationOver(now)) break;
    if (options.idleExitMs && drained && filesSent && !terminal.send().IsSending() &&
        now - lastActivity >= std::chrono::milliseconds(*options.idleExitMs)) {
      // No rule may ever cut what is left: write it out as a last line.
      terminal.pump().FlushPacket();
      FlushSidePorts(terminal);
      break;
    }
    if (!options.autoConnect && drained && terminal.pump().PacketLength() == 0 &&
        terminal.connection().DeviceGone()) {
      std::fprintf(stderr, "lorvex-cli: the port was lost\n");
      return kExitPortFailed;
    }
    // As the window's timer does: a tick every millisecond, back to back only
    // while a backlog waits. Spinning on a trickle would take the processor
    // the port's reader needs.
    if (terminal.fifo().Count() < kBacklogBytes) WaitForNextTick(terminal);
  }
  return kExitNormal;
}

// Closes the port and the files and gives the exit status: the loop's, or
// what the close found (lost bytes, commands not sent, a log not written).
int Exit(CliRun& run, int status) {
  MainTerminal& terminal = run.terminal;
  terminal.Shutdown();  // shows a pending "Logging stopped"
  terminal.eventsFile().Tick();
  terminal.eventsFile().CloseAtExit();
  run.console.Flush();
  EndPacketCounter(run.options, terminal);
  PrintStatus(terminal);
  if (status == kExitNormal && LogWriteFailed(terminal)) status = kExitLogFailed;  // at the close
  // After the reader has stopped: its last look at the driver's loss counts
  // is in. A failure that ended the run keeps its own status.
  const uint64_t lost = terminal.fifo().LostBytes();
  if (lost > 0) {
    std::fprintf(stderr, "lorvex-cli: lost %llu bytes\n", static_cast<unsigned long long>(lost));
    if (status == kExitNormal) status = kExitDataLost;
  }
  if (status == kExitNormal && run.sender->NotSent() > 0) {
    std::fprintf(stderr, "lorvex-cli: %d command(s) not sent\n", run.sender->NotSent());
    status = kExitNotSent;
  }
  const int filesNotSent = terminal.fileSender().NotSent() + terminal.fileSendNow().NotSent() +
                           (terminal.fileSender().Running() || terminal.fileSendNow().Active());
  if (status == kExitNormal && filesNotSent > 0) {
    std::fprintf(stderr, "lorvex-cli: %d file(s) not sent whole\n", filesNotSent);
    status = kExitNotSent;
  }
  if (status == kExitLogFailed) {
    std::fprintf(stderr, "lorvex-cli: a log file could not be written completely\n");
  }
  return status;
}

}  // namespace

int RunCli(const CliOptions& options) {
  if (options.demoDevicePath) return RunDemoDevice(options);
  InstallSignalHandlers();
  // This thread cuts and prints the packets; the ports' readers come first.
  if (const Error e = ScheduleAsBulkWork(); e.failed()) {
    std::fprintf(stderr, "lorvex-cli: %s\n", e.message.c_str());
  }
  CliRun run(options);
  if (const std::optional<int> early = SetUp(run)) return *early;
  return Exit(run, Loop(run));
}

}  // namespace lorvex::cli
