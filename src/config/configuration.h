#pragma once
// The configuration of the main window: the 100 terminal settings sets
// ("ListConfig"), the global settings ("CnfgLVX"), the command history
// ("OldCmdList") and the one-time conversion of the older macro file
// ("CmdConfig", renamed "CmdConfigOld" afterwards). All files live in one
// settings folder. Reading happens once at start-up, writing by SaveSets and
// at exit; every write replaces its file whole.
//
// A file that is present but cannot be used is never overwritten: it is first
// renamed to "<name>.bad" (".bad1", ... when taken) and an event line says so.
// Something that is not a regular file in a file's place (a FIFO, a device, a
// link to nothing) is left alone: an event line, defaults, and no save.
//
// The command-line program only reads: nothing in the folder is converted,
// renamed, created or rewritten (ConfigurationAccess::kReadOnly). What it
// cannot use it reports in one line per file ("ListConfig: wrong size 1234,
// defaults used") and works on defaults or the converted sets in memory.

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "config/global_settings.h"
#include "config/list_config_file.h"
#include "core/error.h"
#include "core/prompt.h"

namespace lorvex {

inline constexpr std::string_view kListConfigFileName = "ListConfig";
inline constexpr std::string_view kGlobalSettingsFileName = "CnfgLVX";
inline constexpr std::string_view kHistoryFileName = "OldCmdList";
inline constexpr std::string_view kOldMacroFileName = "CmdConfig";
inline constexpr std::string_view kConvertedOldMacroFileName = "CmdConfigOld";
inline constexpr std::string_view kNewConfigurationMessage = "A new configuration file has been created";

enum class ConfigurationAccess : uint8_t {
  kReadWrite,  // the window: reads, converts, keeps aside, creates, saves
  kReadOnly,   // the command-line program: reads, never writes
};

struct LoadReport {
  bool oldMacroFileConverted = false;  // "CmdConfig" had 100 valid records
  bool setsCreated = false;            // "ListConfig" was missing or invalid
  bool globalSettingsRead = false;     // "CnfgLVX" was read (else initial values)
  // Lines for the user: event lines to write once the event log is open
  // (files kept aside or left alone, values replaced); with kReadOnly one
  // line per file that could not be used as it is, in the form
  // "ListConfig: wrong size 1234, defaults used".
  std::vector<std::string> events;
  // Failures of the file functions; loading went on with defaults.
  std::vector<Error> errors;
};

class Configuration {
 public:
  explicit Configuration(std::string folder,
                         ConfigurationAccess access = ConfigurationAccess::kReadWrite);

  const std::string& Folder() const { return folder_; }
  std::string PathOf(std::string_view fileName) const;

  bool ReadOnly() const { return access_ == ConfigurationAccess::kReadOnly; }

  // Reads or creates the files (start-up). Shows "A new configuration file
  // has been created" through the prompt when the sets had to be created
  // (never with kReadOnly, which creates nothing).
  LoadReport LoadConfiguration(Prompt& prompt);

  TerminalSets& Sets() { return sets_; }
  const TerminalSets& Sets() const { return sets_; }
  GlobalSettings& Global() { return global_; }
  const GlobalSettings& Global() const { return global_; }
  // Exactly 500 entries, entry 1 (most recent) first, "" = free.
  std::vector<std::string>& History() { return history_; }
  const std::vector<std::string>& History() const { return history_; }

  bool SetsChanged() const { return setsChanged_; }
  void MarkSetsChanged() { setsChanged_ = true; }
  // Called by SaveSets before writing: the window stores its name, suffix and
  // macro edit fields into the current set (WriteListCmd).
  void SetStoreWindowFields(std::function<void()> storeWindowFields) {
    storeWindowFields_ = std::move(storeWindowFields);
  }

  // When the sets changed: stores the window fields and writes "ListConfig".
  // The changed flag is cleared only when the file was written (or is left
  // alone, see above). The save functions refuse with kReadOnly.
  Error SaveSets();
  // Writes "CnfgLVX" (end of start-up).
  Error WriteGlobalSettingsFile();
  // Writes "OldCmdList" and "CnfgLVX". The caller has filled the record from
  // the window before (see StoreLegacyCopies and the set_apply functions).
  Error SaveGlobalSettings();
  // Exit: SaveSets (forced), "OldCmdList", "CnfgLVX", SaveSets once more.
  // Every step runs; the first failure is returned.
  Error SaveAtExit();

 private:
  void LoadOldMacroFile(LoadReport& report);
  bool LoadSets(LoadReport& report);
  void LoadHistory(LoadReport& report);
  void LoadGlobalSettings(LoadReport& report);
  // True when the file was kept aside (the event says where).
  bool KeepAside(std::string_view fileName, LoadReport& report);
  Error KeepListConfigAsideIfPending();
  // The file at fileName is there but is no regular file: it is left alone
  // (never read, never written) and the report says so.
  bool LeaveAloneIfNotRegular(std::string_view fileName, std::string_view consequence,
                              LoadReport& report);
  bool LeftAlone(std::string_view fileName) const;
  // kReadOnly: "NAME: problem, consequence".
  static void Note(LoadReport& report, std::string_view fileName, const std::string& problem,
                   std::string_view consequence);
  // A stored baud rate the port cannot use is replaced by "1200".
  void CheckStoredBaudRate(LoadReport& report);
  Error RefuseWhenReadOnly() const;

  std::string folder_;
  ConfigurationAccess access_;
  std::set<std::string, std::less<>> leftAlone_;
  TerminalSets sets_;
  GlobalSettings global_;
  std::vector<std::string> history_;
  bool setsChanged_ = false;
  // "ListConfig" could not be used and could not be renamed yet: it must not
  // be overwritten until it has been kept aside.
  bool listConfigToKeep_ = false;
  std::function<void()> storeWindowFields_;
};

}  // namespace lorvex
