/*
 * SettingsSession links the settings files in one folder to a MainTerminal. StartUp removes
 * leftover temporary files and loads the configuration, applying its global values and then the
 * current set to the terminal. It then loads each tool's own files in turn, writing their notes
 * and errors to the event log, and rewrites the global settings file. StoreLiveSettings copies the
 * terminal's live state back into the configuration, and SwitchToSet stores the current set before
 * loading another. Shutdown closes the ports, stores the live state, saves every file and returns
 * the first failure.
 */
#include "terminal/settings_session.h"

#include "config/legacy_settings.h"
#include "config/set_apply.h"
#include "core/code_page.h"
#include "core/safe_file.h"
#include "emulator/emulator_files.h"
#include "emulator/emulator_settings.h"
#include "tools/custom_table.h"

namespace lorvex {

// Several stores take config_.Folder(), so config_ must be declared before them in the class; the
// language builds members in that order.
SettingsSession::SettingsSession(std::string folder, MainTerminal& terminal,
                                 ConfigurationAccess access)
    : config_(std::move(folder), access),
      hexParser_(config_.Folder(), kWindowColour),
      terminal_(terminal),
      addPortStore_(config_.Folder()),
      addPorts_(addPortStore_, terminal.additionalPorts()),
      hubStore_(config_.Folder()),
      generatorStore_(config_.Folder()),
      substrStore_(config_.Folder()),
      textStore_(config_.Folder()) {}

const std::vector<std::string_view>& SettingsSession::OwnFileNames() {
  // Built once on first call; StartUp checks each of these fourteen names for leftover temporary
  // files.
  static const std::vector<std::string_view> names = {
      kListConfigFileName,    kGlobalSettingsFileName,    kHistoryFileName,
      kEmulatorListsFileName, kEmulatorTemplatesFileName, kCustomTableFileName,
      kCustomTemplatesFileName, kCommandListsFileName, kHexParserFileName,
      kAddPortsFileName, kHubPortsFileName, kGeneratorFileName,
      kSubstrConfigFileName, kTextParserFileName};
  return names;
}

LoadReport SettingsSession::Load(std::optional<int> set) {
  LoadReport report = config_.LoadConfiguration(terminal_.prompt());
  // A set number passed in replaces the stored current set before anything is applied.
  if (set) config_.Global().currentSet = CurrentSetFromStored(*set);
  terminal_.send().history().Load(config_.History());
  // Global settings go first: LoadCurrentSet reads the sending mode and the connection settings
  // that ApplyGlobalSettings has just loaded.
  ApplyGlobalSettings();
  LoadCurrentSet();
  return report;
}

LoadReport SettingsSession::StartUp() {
  // A save killed half-way leaves its new file beside the old one (up to
  // 16 MB): it was never complete, so it is of no use to anyone.
  std::vector<std::string> removed;
  for (const std::string_view name : OwnFileNames()) {
    for (const std::string& path : RemoveStaleTemporaryFiles(config_.PathOf(name))) {
      removed.push_back("Settings file " + std::string(name) + ": the unfinished " +
                        PathText(path) + " of an interrupted save was removed");
    }
  }
  LoadReport report = Load();
  // The removal notes go ahead of the load's own lines, so the log keeps the order in which things
  // happened.
  report.events.insert(report.events.begin(), removed.begin(), removed.end());

  EventLog& events = terminal_.events();
  const TimeStamp now = terminal_.clock().Now();
  GlobalSettings& g = config_.Global();
  eventLogWriteInFile_ = StoredEventLogWriteInFile(g);
  terminal_.eventsFile().SetProgram(config_.Folder(), std::string(kProgramTitle));
  terminal_.recording().SetProgramDir(config_.Folder());
  // The events file opens before the lines below are written, so they can reach the file as well.
  if (eventLogWriteInFile_) OpenEventsFile(EventsOpenCause::kStartUp);
  for (const std::string& line : report.events) events.WriteLogEvent(line, now);
  for (const Error& e : report.errors) events.WriteLogEvent(e.message, now);
  // The answer emulator's window reads its files when it is created.
  const EmulatorFilesReport emulatorReport = terminal_.LoadEmulatorFiles(config_.Folder());
  for (const std::string& line : emulatorReport.events) events.WriteLogEvent(line, now);
  for (const Error& e : emulatorReport.errors) events.WriteLogEvent(e.message, now);
  // The CUSTOM decoding table, before any packet is shown.
  const CustomFilesReport customReport = terminal_.customTable().Load(config_.Folder());
  for (const std::string& line : customReport.events) events.WriteLogEvent(line, now);
  for (const Error& e : customReport.errors) events.WriteLogEvent(e.message, now);
  // The command lists, which "[sendcmdlist:]" may start before their window opens.
  const CommandListsLoadReport listsReport = terminal_.commandList().Load(config_.Folder(), false);
  if (listsReport.created) events.WriteLogEvent(kCommandListsCreatedText, now);
  for (const std::string& line : listsReport.events) events.WriteLogEvent(line, now);
  for (const Error& e : listsReport.errors) events.WriteLogEvent(e.message, now);
  // The HEX parser's lists, converted from an older file when only that is there.
  const HexParserLoadReport hexReport = hexParser_.Load();
  for (const std::string& line : hexReport.notes) events.WriteLogEvent(line, now);
  for (const Error& e : hexReport.errors) events.WriteLogEvent(e.message, now);
  // The A ports take their current sets before they can open.
  const AddPortLoadReport addReport = addPortStore_.Load();
  for (const std::string& line : addReport.notes) events.WriteLogEvent(line, now);
  for (const Error& e : addReport.errors) events.WriteLogEvent(e.message, now);
  addPorts_.ApplyCurrentSets();
  // Shutdown saves the A, hub and generator files only once this point was reached, so stores that
  // were never loaded do not overwrite files on disk.
  addPortsLoaded_ = true;
  const HubPortLoadReport hubReport = hubStore_.Load();
  for (const std::string& line : hubReport.notes) events.WriteLogEvent(line, now);
  for (const Error& e : hubReport.errors) events.WriteLogEvent(e.message, now);
  // Hub ports are numbered 1 to kHubPortCount, and each takes its stored record.
  for (int n = 1; n <= kHubPortCount; ++n) terminal_.hub().Port(n).Apply(hubStore_.Port(n));
  const GeneratorLoadReport generatorReport = generatorStore_.Load();
  for (const std::string& line : generatorReport.notes) events.WriteLogEvent(line, now);
  for (const Error& e : generatorReport.errors) events.WriteLogEvent(e.message, now);
  // The packet counter counts from the start with the stored lists.
  const SettingsFileLoadReport substrReport = substrStore_.Load();
  for (const std::string& line : substrReport.notes) events.WriteLogEvent(line, now);
  for (const Error& e : substrReport.errors) events.WriteLogEvent(e.message, now);
  terminal_.packetCounter().LoadSettings(substrStore_.Settings());
  // The TEXT parser's lists, before its switch can go on.
  const SettingsFileLoadReport textReport = textStore_.Load();
  for (const std::string& line : textReport.notes) events.WriteLogEvent(line, now);
  for (const Error& e : textReport.errors) events.WriteLogEvent(e.message, now);
  terminal_.textParser().SetLists(textStore_.Lists());
  events.WriteLogEvent("=====================================", now);
  events.WriteLogEvent("Start terminal", now);

  // The global-only flags are written back, and the file is rewritten now; a failure is logged but
  // not returned.
  StoreGlobalOnlyFlags(g, eventLogWriteInFile_, StoredAutoConnectAtStart(g));
  if (const Error e = config_.WriteGlobalSettingsFile(); e.failed()) {
    events.WriteLogEvent(e.message, terminal_.clock().Now());
  }
  return report;
}

void SettingsSession::ApplyGlobalSettings() {
  const GlobalSettings& g = config_.Global();
  MainPortSettings port = MainPortFromConfig(g, Current());
  // The stored auto-connect flag replaces whatever MainPortFromConfig put there.
  port.autoConnectAtStart = StoredAutoConnectAtStart(g);
  terminal_.connection().LoadSettings(port);
  terminal_.connection().SetSavedPortName(g.portName);
  terminal_.windowSettings() = LogWindowFromGlobal(g);
  terminal_.tables().SetHideNonPrinting(g.hideNonPrinting);
  SendingModes& modes = terminal_.sendingModes();
  modes.periodic().LoadPeriod(g.periodMs);
  modes.SetMode(SendingModeFromNumber(SendingModeFromStored(g.sendingMode)));
  LoadEmulatorModes(g, terminal_.emulator());
}

void SettingsSession::LoadCurrentSet() {
  const TerminalSet& set = Current();
  terminal_.separation() = SeparationFromSet(set);
  terminal_.display() = DisplayFromSet(set, config_.Global());
  LogRules& rules = terminal_.rules();
  // The filter mode comes from the global settings before the set's rules are applied.
  rules.settings().global.filterMode = FilterModeFromConfig(config_.Global());
  rules.ApplySet(set.logRules, CurrentSet());
  // Only resetFifoOnClose comes from the set; the other port settings are read back and reloaded
  // unchanged.
  MainPortSettings port = terminal_.connection().Settings();
  port.resetFifoOnClose = set.resetFifoOnClose;
  terminal_.connection().LoadSettings(port);
  // The command panel's texts the sending modes send; the set's command line
  // replaces the line only in the modes that do not send by themselves.
  CommandPanelTexts& panel = terminal_.sendingModes().panel();
  panel.suffix = set.suffix;
  panel.sendMode = SendModeFromIndex(set.sendMode);
  const SendingMode mode = terminal_.sendingModes().Mode();
  // In the other modes the command line is left as it is, since those modes send by themselves.
  if (mode == SendingMode::kManual || mode == SendingMode::kWhenChoosing) {
    panel.commandLine = set.commandLine;
  }
}

void SettingsSession::StoreLiveSettings() {
  GlobalSettings& g = config_.Global();
  TerminalSet& set = Current();
  SetFromSeparation(terminal_.separation(), set);
  SetFromDisplay(terminal_.display(), set, g);
  const MainPortSettings& port = terminal_.connection().Settings();
  StoreMainPort(port, terminal_.connection().SavedPortName(), g, set);
  StoreLogWindow(terminal_.windowSettings(), g);
  LogRules& rules = terminal_.rules();
  set.logRules = rules.settings().set;
  // The filter text comes from the live filter, not from the rules' stored settings.
  set.logRules.filterText = rules.filter().FilterText();  // the live text
  g.filterMode = rules.settings().global.filterMode;
  g.hideNonPrinting = terminal_.tables().HideNonPrinting();
  const SendingModes& modes = terminal_.sendingModes();
  g.sendingMode = StoredSendingMode(modes.Mode());
  g.periodMs = modes.periodic().Period();
  StoreEmulatorModes(terminal_.emulator(), g);
  StoreLegacyCopies(set, g);
  // The auto-connect flag stored here is the connection's current one.
  StoreGlobalOnlyFlags(g, eventLogWriteInFile_, port.autoConnectAtStart);
  config_.History() = terminal_.send().history().Entries();
  config_.MarkSetsChanged();
}

void SettingsSession::SwitchToSet(int number) {
  // The current set is stored first, so edits made in it survive the switch.
  StoreLiveSettings();
  LogRules& rules = terminal_.rules();
  const bool filtering =
      rules.settings().global.filterMode != static_cast<int32_t>(FilterMode::kNoFilter);
  const std::string filterInForce = rules.filter().FilterText();
  config_.Global().currentSet = CurrentSetFromStored(number);
  LoadCurrentSet();
  // While a filter mode other than kNoFilter is on, the text in force carries into the new set,
  // both live and in its settings. With no filter on, the new set's own text applies.
  if (filtering) {
    rules.filter().SetFilterText(filterInForce);
    rules.settings().set.filterText = filterInForce;
  }
}

void SettingsSession::OpenEventsFile(EventsOpenCause cause) {
  GlobalSettings& g = config_.Global();
  // Open's result becomes the flag, so a file that fails to open leaves writing off.
  eventLogWriteInFile_ = terminal_.eventsFile().Open(cause, g.logDir, g.eventLogPath);
  // A path of exactly kPathCapacity characters is still kept; only longer ones are dropped.
  if (g.eventLogPath.size() <= GlobalSettings::kPathCapacity) return;
  // Kept whole or not at all: a cut path would name another file.
  terminal_.events().WriteLogEvent(
      "The events file path is longer than " + std::to_string(GlobalSettings::kPathCapacity) +
          " characters and is not kept in the settings: " + PathText(g.eventLogPath),
      terminal_.clock().Now());
  g.eventLogPath.clear();
}

bool SettingsSession::SetEventLogWriteInFile(bool on) {
  if (on) {
    OpenEventsFile(EventsOpenCause::kUserTicked);
  } else {
    terminal_.eventsFile().Close();
    eventLogWriteInFile_ = false;
  }
  // Returns the state actually reached, which can be false after asking to turn writing on.
  return eventLogWriteInFile_;
}

bool SettingsSession::ForceParserFeed(PortNumber port) {
  if (port >= kFirstAPort && port <= kLastAPort) {
    // A ports are passed as 0-based indexes.
    addPorts_.ForceParserFeed(port - kFirstAPort);
    return true;
  }
  if (port >= kFirstBPort && port <= kLastBPort) {
    const int n = port - kFirstBPort + 1;
    HubPortRecord& record = hubStore_.Port(n);
    // The change goes into the stored record, so it is saved later, and is also applied to the
    // live port.
    record.toParsers = true;
    terminal_.hub().Port(n).Apply(record);
    return true;
  }
  // The main port, or any other number, is not handled here.
  return false;
}

Error SettingsSession::SavePacketCounterLists() {
  Error e = substrStore_.Save(terminal_.packetCounter().Settings());
  if (e.failed()) terminal_.events().WriteLogEvent(e.message, terminal_.clock().Now());
  return e;
}

Error SettingsSession::SaveTextParserLists() {
  // The parser's live lists are copied into the store before it writes them.
  textStore_.SetLists(terminal_.textParser().Lists());
  Error e = textStore_.Save();
  if (e.failed()) terminal_.events().WriteLogEvent(e.message, terminal_.clock().Now());
  return e;
}

Error SettingsSession::Shutdown() {
  // The ports close before their settings are stored and saved.
  terminal_.connection().Shutdown();
  terminal_.additionalPorts().CloseAll();
  terminal_.hub().CloseAll();
  StoreLiveSettings();
  Error saved = config_.SaveAtExit();
  EventLog& events = terminal_.events();
  if (saved.failed()) events.WriteLogEvent(saved.message, terminal_.clock().Now());
  Error emulatorSaved = terminal_.SaveEmulatorFiles();
  if (emulatorSaved.failed()) events.WriteLogEvent(emulatorSaved.message, terminal_.clock().Now());
  // saved keeps the first failure: a later result replaces it only while nothing has failed. If
  // the configuration saves but the emulator and command lists both fail, the emulator's error is
  // returned, and both errors are logged.
  if (!saved.failed()) saved = std::move(emulatorSaved);
  // Written only when the lists changed since they were read or last saved.
  bool listsWritten = false;
  Error listsSaved = terminal_.commandList().Save(listsWritten);
  if (listsSaved.failed()) events.WriteLogEvent(listsSaved.message, terminal_.clock().Now());
  if (!saved.failed()) saved = std::move(listsSaved);
  Error hexSaved = hexParser_.SaveAtExit();
  if (hexSaved.failed()) events.WriteLogEvent(hexSaved.message, terminal_.clock().Now());
  if (!saved.failed()) saved = std::move(hexSaved);
  if (addPortsLoaded_) {
    Error addSaved = addPorts_.Save();
    if (addSaved.failed()) events.WriteLogEvent(addSaved.message, terminal_.clock().Now());
    if (!saved.failed()) saved = std::move(addSaved);
    Error hubSaved = hubStore_.Save();
    if (hubSaved.failed()) events.WriteLogEvent(hubSaved.message, terminal_.clock().Now());
    if (!saved.failed()) saved = std::move(hubSaved);
    Error generatorSaved = generatorStore_.Save();
    if (generatorSaved.failed()) {
      events.WriteLogEvent(generatorSaved.message, terminal_.clock().Now());
    }
    if (!saved.failed()) saved = std::move(generatorSaved);
  }
  // The recording stops and the closing lines are written before the events file closes, so those
  // lines still reach the file.
  terminal_.recording().Stop();
  events.WriteLogEvent("Stop terminal", terminal_.clock().Now());
  events.WriteLogEvent("*************************************", terminal_.clock().Now());
  terminal_.eventsFile().CloseAtExit();
  return saved;
}

}  // namespace lorvex
