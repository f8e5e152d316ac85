#pragma once
// The settings files as the running terminal uses them: at start-up the files
// are read and their values put into the live settings of the terminal; at
// exit the live settings go back into the records and the files are written.
// Values that no live setting owns yet stay in the records as they were read,
// so they survive a run unchanged.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/configuration.h"
#include "parsers/hex_parser_settings_store.h"
#include "parsers/text_parser_settings_store.h"
#include "ports/add_port_sets.h"
#include "ports/add_port_settings_file.h"
#include "packettools/substr_config_file.h"
#include "ports/hub_port_settings_file.h"
#include "packettools/generator_settings_file.h"
#include "terminal/main_terminal.h"

namespace lorvex {

class SettingsSession {
 public:
  // The program's title, used by the events file's first line.
  static constexpr std::string_view kProgramTitle = "Lorvex v7.137v";

  // kReadOnly: the command-line program, which only calls Load.
  SettingsSession(std::string folder, MainTerminal& terminal,
                  ConfigurationAccess access = ConfigurationAccess::kReadWrite);

  // The settings files the window writes into the folder; their temporary
  // files left by an interrupted save are removed at start-up.
  static const std::vector<std::string_view>& OwnFileNames();

  Configuration& config() { return config_; }
  // The HEX parser's lists, read at start-up and written at exit.
  HexParserSettingsStore& hexParser() { return hexParser_; }
  // The TEXT parser's lists ("CfgParsASCII"), read at start-up into the
  // terminal's parser.
  TextParserSettingsStore& textParserLists() { return textStore_; }
  // The parser's window closes with changed settings: the parser's lists
  // are written ("Error saving to file CfgParsASCII" on failure).
  [[nodiscard]] Error SaveTextParserLists();
  MainTerminal& terminal() { return terminal_; }
  // The A ports' sets and headers ("PortsAddCfg"), read at start-up, written
  // when the ports' window closes and at exit.
  AddPortSetBinding& addPorts() { return addPorts_; }
  // The hub ports' records ("CfgPortsB_test1"), read at start-up (each hub
  // port takes its record), written when the hub's window closes and at exit.
  HubPortSettingsStore& hubPorts() { return hubStore_; }
  // The packet generator's configurations ("CfgPacketGenerator"), read at
  // start-up, written at exit.
  GeneratorSettingsStore& packetGenerator() { return generatorStore_; }
  // The packet counter's lists ("FiltrSubstrConfig"), read at start-up into
  // the counter; written when the counter's window closes, only when changed.
  SubstrConfigStore& packetCounterLists() { return substrStore_; }
  [[nodiscard]] Error SavePacketCounterLists();
  // A parser was given this port as its source: the port's "Parsers"
  // receiver goes on (A ports in their current set, hub ports in their
  // record) and the live port follows. False for a port that has none.
  bool ForceParserFeed(PortNumber port);

  // The start-up sequence of the settings: removes the temporary files of
  // interrupted saves, reads or creates the files (the
  // message "A new configuration file has been created" through the prompt)
  // and the answer emulator's "CfgEmul" and "CfgReplace" and the CUSTOM
  // decoding table's "CfgCustom" and "CfgCustomBuf",
  // applies the global settings and the current set, opens the events file
  // when "Write in file" is on, writes the start events and writes "CnfgLVX"
  // back. Returns what loading found.
  LoadReport StartUp();

  // Only reads the files and applies them (set, when given, replaces the
  // stored current set for this run); nothing is written back. The headless
  // program starts this way, with kReadOnly: then nothing in the folder is
  // created, renamed or converted either.
  LoadReport Load(std::optional<int> set = std::nullopt);

  // The number 1..100 of the current terminal settings set.
  int CurrentSet() const { return CurrentSetFromStored(config_.Global().currentSet); }
  TerminalSet& Current() { return config_.Sets().At(CurrentSet()); }

  // Puts the current set's values into the live settings (set switching).
  void LoadCurrentSet();
  // Stores the live settings into the current set and the global record.
  void StoreLiveSettings();
  // Makes set 1..100 current: the live settings are stored into the set left
  // and the new set's values put into them. While a filtering mode is chosen
  // the filter text in force stays (the filter field keeps its text).
  void SwitchToSet(int number);

  // Dialog mode (false) or monitor mode (true), kept with the global settings.
  bool MonitorMode() const { return config_.Global().monitorMode == 1; }
  void SetMonitorMode(bool on) { config_.Global().monitorMode = on ? 1 : 0; }

  // Event log "Write in file" (ChEventWriteInLog).
  bool EventLogWriteInFile() const { return eventLogWriteInFile_; }
  // The user ticks or unticks it; false when the file could not be opened
  // (the box is unticked again).
  bool SetEventLogWriteInFile(bool on);

  // The shutdown sequence of the settings: closes the port, saves the files
  // (the emulator's last, once the global settings hold its modes),
  // stops the recordings, writes the stop events and closes the events file.
  // Every step runs; the first failure is returned.
  Error Shutdown();

 private:
  void ApplyGlobalSettings();
  // Opens "Events.txt" and keeps its path in the global settings when the
  // path fits there.
  void OpenEventsFile(EventsOpenCause cause);

  Configuration config_;
  HexParserSettingsStore hexParser_;
  MainTerminal& terminal_;
  AddPortSettingsStore addPortStore_;
  AddPortSetBinding addPorts_;
  bool addPortsLoaded_ = false;
  HubPortSettingsStore hubStore_;
  GeneratorSettingsStore generatorStore_;
  SubstrConfigStore substrStore_;
  TextParserSettingsStore textStore_;
  bool eventLogWriteInFile_ = false;
};

}  // namespace lorvex
