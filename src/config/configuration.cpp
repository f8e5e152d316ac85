/*
 * Loads and saves the settings folder's files: the old macro file, the list configuration of the
 * sets, the command history and the global settings. LoadConfiguration runs its steps in a fixed
 * order, starting with the old macro file so that LoadSets knows whether converted sets stand in
 * for a bad list configuration. The sets, history and global settings follow, and the global
 * settings are folded into the sets only when the sets were not read. With read-only access
 * nothing is written and each problem becomes a report event through Note. Otherwise unreadable
 * files are kept aside, and non-regular ones are recorded in leftAlone_, which the save methods
 * consult before writing.
 */
#include "config/configuration.h"

#include <array>
#include <cstdint>
#include <utility>

#include "config/command_history_file.h"
#include "config/legacy_settings.h"
#include "config/old_macro_file.h"
#include "core/file_size.h"
#include "core/regular_file.h"
#include "core/safe_file.h"
#include "ports/main_port_connection.h"

namespace lorvex {

namespace {

constexpr std::string_view kDefaultsUsed = "defaults used";

std::string WrongSize(int64_t size) { return "wrong size " + std::to_string(size); }

}  // namespace

// history_ starts with 500 free entries, matching what the file holds.
Configuration::Configuration(std::string folder, ConfigurationAccess access)
    : folder_(std::move(folder)), access_(access), history_(kHistoryEntries) {}

std::string Configuration::PathOf(std::string_view fileName) const {
  if (folder_.empty()) return std::string(fileName);
  std::string path = folder_;
  if (path.back() != '/') path += '/';
  path += fileName;
  return path;
}

LoadReport Configuration::LoadConfiguration(Prompt& prompt) {
  LoadReport report;
  // Per-load state is reset so that a second load starts with nothing left over.
  setsChanged_ = false;
  listConfigToKeep_ = false;
  leftAlone_.clear();
  LoadOldMacroFile(report);
  const bool setsRead = LoadSets(report);
  report.setsCreated = !setsRead;
  // When old macro sets were converted, sets_ already holds them; defaults are made only when
  // neither source gave sets.
  if (!report.oldMacroFileConverted && !setsRead) {
    // Nothing is created when the folder is only read or the file left alone.
    if (!ReadOnly() && !LeftAlone(kListConfigFileName)) {
      prompt.ShowMessage(std::string(kNewConfigurationMessage));
    }
    sets_.CreateDefaultSets();
  }
  LoadHistory(report);
  LoadGlobalSettings(report);
  // This also runs after an old macro conversion, since setsRead is false then too.
  if (!setsRead) MigrateGlobalIntoSets(global_, sets_);
  return report;
}

void Configuration::Note(LoadReport& report, std::string_view fileName, const std::string& problem,
                         std::string_view consequence) {
  // Each line holds the file name, the problem and the consequence, e.g. "file: empty, defaults
  // used".
  report.events.push_back(std::string(fileName) + ": " + problem + ", " + std::string(consequence));
}

bool Configuration::LeaveAloneIfNotRegular(std::string_view fileName, std::string_view consequence,
                                           LoadReport& report) {
  const std::string path = PathOf(fileName);
  // A missing path or a regular file gives false; only an existing non-regular path is recorded
  // and reported.
  if (!PathExists(path) || IsRegularFile(path)) return false;
  leftAlone_.emplace(fileName);
  const std::string problem = FileKindText(path) + ", not a regular file";
  if (ReadOnly()) {
    Note(report, fileName, problem, consequence);
  } else {
    report.events.push_back("Settings file " + std::string(fileName) + ": " + problem +
                            "; it is left alone, " + std::string(consequence));
  }
  return true;
}

bool Configuration::LeftAlone(std::string_view fileName) const {
  return leftAlone_.find(fileName) != leftAlone_.end();
}

void Configuration::LoadOldMacroFile(LoadReport& report) {
  const std::string path = PathOf(kOldMacroFileName);
  if (!FileExistsForLoading(path)) return;
  OldMacroFile old;
  if (Error e = ReadOldMacroFile(path, old); e.failed()) report.errors.push_back(std::move(e));
  // An updated old file marks the sets changed, so that SaveSets writes them.
  if (old.updated) setsChanged_ = true;
  if (old.complete) {
    sets_.CreateDefaultSets();
    // Record k of the old file becomes set k + 1, written over freshly made default sets.
    for (std::size_t k = 0; k < old.records.size(); ++k)
      ConvertOldMacroRecord(old.records[k], sets_.At(static_cast<int>(k) + 1));
    report.oldMacroFileConverted = true;
  }
  if (ReadOnly()) {
    // The window converts the file once and renames it; here the file stays.
    if (old.complete) {
      Note(report, kOldMacroFileName, "old-format macro sets", "converted for this run only");
    } else {
      Note(report, kOldMacroFileName, std::to_string(old.records.size()) + " valid records of 100",
           "not used");
    }
    return;
  }
  // Renamed whether converted or not, so that it is read only once; an older
  // renamed copy is never replaced.
  std::string renamedTo;
  // A failed rename is only reported, and loading goes on.
  if (Error e = RenameToFreeName(path, PathOf(kConvertedOldMacroFileName), renamedTo); e.failed())
    report.errors.push_back(std::move(e));
}

bool Configuration::LoadSets(LoadReport& report) {
  const std::string path = PathOf(kListConfigFileName);
  const std::string_view consequence =
      report.oldMacroFileConverted ? "the converted old macro sets used" : kDefaultsUsed;
  if (LeaveAloneIfNotRegular(kListConfigFileName, consequence, report)) return false;
  const int64_t size = FileSizeOf(path);
  // Zero is reported as empty and a negative size as missing. In both cases no sets are read, and
  // when writable nothing is reported.
  if (size <= 0) {
    if (ReadOnly()) Note(report, kListConfigFileName, size == 0 ? "empty" : "missing", consequence);
    return false;
  }
  ListConfigReadResult result;
  Error e = ReadListConfigFile(path, sets_, result);
  // A valid read wins even when an error came with it; the error is kept in the report.
  if (result.valid) {
    if (e.failed()) report.errors.push_back(std::move(e));
    return true;
  }
  if (ReadOnly()) {
    // Tells whether the failed record reaches past the end. With setsRead 4, record 5 needs 5
    // record sizes of bytes, so a smaller file counts as a wrong size rather than a bad record.
    const bool cut = static_cast<int64_t>(result.setsRead + 1) *
                         static_cast<int64_t>(TerminalSet::kRecordSize) > size;
    const std::string badRecord = "record " + std::to_string(result.setsRead + 1) + " not valid";
    // An error message is reported first if there is one, then the size problem, then the bad
    // record.
    const std::string problem = e.failed() ? e.message : cut ? WrongSize(size) : badRecord;
    Note(report, kListConfigFileName, problem, consequence);
    return false;
  }
  if (e.failed()) report.errors.push_back(std::move(e));
  // Until it has been kept aside the file must not be overwritten.
  listConfigToKeep_ = !KeepAside(kListConfigFileName, report);
  return false;
}

void Configuration::LoadHistory(LoadReport& report) {
  const std::string path = PathOf(kHistoryFileName);
  // Reset first, so every early return leaves 500 free entries.
  history_.assign(kHistoryEntries, std::string());
  constexpr std::string_view kEmptyHistory = "an empty history used";
  if (LeaveAloneIfNotRegular(kHistoryFileName, kEmptyHistory, report)) return;
  const int64_t size = FileSizeOf(path);
  if (size <= 0) {
    if (ReadOnly()) {
      Note(report, kHistoryFileName, size == 0 ? "empty" : "missing", kEmptyHistory);
      return;
    }
    // When writable, a missing or empty history file is written as 500 free entries.
    if (Error e = WriteCommandHistoryFile(path, history_); e.failed())
      report.errors.push_back(std::move(e));
    return;
  }
  if (Error e = ReadCommandHistoryFile(path, history_); e.failed()) {
    if (ReadOnly()) {
      history_.assign(kHistoryEntries, std::string());
      Note(report, kHistoryFileName, e.message, kEmptyHistory);
    } else {
      report.errors.push_back(std::move(e));
    }
    return;
  }
  // ReadCommandHistoryFile accepts a short file, so only read-only mode mentions its size.
  if (ReadOnly() && size < static_cast<int64_t>(kHistoryEntries * kHistoryRecordSize)) {
    Note(report, kHistoryFileName, WrongSize(size), "only its complete entries used");
  }
}

void Configuration::LoadGlobalSettings(LoadReport& report) {
  const std::string path = PathOf(kGlobalSettingsFileName);
  global_ = GlobalSettings{};
  if (LeaveAloneIfNotRegular(kGlobalSettingsFileName, kDefaultsUsed, report)) return;
  const int64_t size = FileSizeOf(path);
  if (size <= 0) {
    if (ReadOnly()) {
      Note(report, kGlobalSettingsFileName, size == 0 ? "empty" : "missing", kDefaultsUsed);
    } else if (!PathExists(path)) {
      // Only a missing file is created, and it is created empty; an existing empty file is left as
      // it is and the defaults stay.
      if (Error e = WriteFileWhole(path, {}); e.failed()) report.errors.push_back(std::move(e));
    }
    return;
  }
  RecordFileReader reader;
  std::array<uint8_t, GlobalSettings::kRecordSize> rec{};
  bool complete = false;
  Error e = reader.Open(path);
  if (!e.failed()) e = reader.ReadRecord(rec, complete);
  // When read only, an incomplete record gives the defaults, noted with either the error or the
  // size.
  if (ReadOnly() && !complete) {
    Note(report, kGlobalSettingsFileName, e.failed() ? e.message : WrongSize(size), kDefaultsUsed);
    return;
  }
  if (e.failed()) report.errors.push_back(std::move(e));
  // When writable, the file is kept aside and global_ keeps its defaults.
  if (!complete) {
    KeepAside(kGlobalSettingsFileName, report);
    return;
  }
  global_ = ReadGlobalSettingsRecord(rec);
  report.globalSettingsRead = true;
  CheckStoredBaudRate(report);
}

void Configuration::CheckStoredBaudRate(LoadReport& report) {
  // An empty text means the list item stored beside it.
  if (global_.baudText.empty() || IsUsableBaudText(global_.baudText)) return;
  // An unusable stored baud text is replaced by the default, and the list index is reset to 0.
  global_.baudText = std::string(MainPortConnection::kDefaultBaudText);
  global_.baudIndex = 0;
  const std::string problem = "the stored baud rate is not a number of 1 to " +
                              std::to_string(MainPortConnection::kMaxBaudDigits) + " digits";
  const std::string consequence = std::string(MainPortConnection::kDefaultBaudText) + " used";
  if (ReadOnly()) {
    Note(report, kGlobalSettingsFileName, problem, consequence);
  } else {
    report.events.push_back("Settings file " + std::string(kGlobalSettingsFileName) + ": " +
                            problem + ", " + consequence);
  }
}

Error Configuration::RefuseWhenReadOnly() const {
  if (!ReadOnly()) return Error::None();
  return Error::Make(ErrorCode::kUsage, "the settings folder is only read, nothing is saved");
}

// Returns true only when the file was kept aside; the line describing that goes to the events.
bool Configuration::KeepAside(std::string_view fileName, LoadReport& report) {
  std::string line;
  if (Error e = KeepSettingsFileAside(PathOf(fileName), fileName,
                                      "could not be read, defaults are used", line);
      e.failed()) {
    report.errors.push_back(std::move(e));
    return false;
  }
  report.events.push_back(std::move(line));
  return true;
}

Error Configuration::KeepListConfigAsideIfPending() {
  if (!listConfigToKeep_) return Error::None();
  const std::string path = PathOf(kListConfigFileName);
  std::string keptAs;
  // A file that has gone since the load clears the flag without being kept.
  if (PathExists(path)) {
    if (Error e = KeepUnreadableFile(path, keptAs); e.failed()) return e;
  }
  listConfigToKeep_ = false;
  return Error::None();
}

Error Configuration::SaveSets() {
  if (Error e = RefuseWhenReadOnly(); e.failed()) return e;
  if (!setsChanged_) return Error::None();
  // The window's fields are stored into the sets before anything is written.
  if (storeWindowFields_) storeWindowFields_();
  if (LeftAlone(kListConfigFileName)) {  // told once at start-up
    // A left-alone file is never written; the change flag is cleared so the write is not tried
    // again.
    setsChanged_ = false;
    return Error::None();
  }
  if (Error e = KeepListConfigAsideIfPending(); e.failed()) return e;
  if (Error e = WriteListConfigFile(PathOf(kListConfigFileName), sets_); e.failed()) return e;
  setsChanged_ = false;
  return Error::None();
}

Error Configuration::WriteGlobalSettingsFile() {
  if (Error e = RefuseWhenReadOnly(); e.failed()) return e;
  if (LeftAlone(kGlobalSettingsFileName)) return Error::None();
  std::array<uint8_t, GlobalSettings::kRecordSize> rec{};
  // The record is written even when some texts were not stored; those texts are then listed in the
  // returned error.
  const std::vector<std::string> notStored = WriteGlobalSettingsRecord(global_, rec);
  if (Error e = WriteFileWhole(PathOf(kGlobalSettingsFileName), rec); e.failed()) return e;
  if (notStored.empty()) return Error::None();
  // Stored empty rather than cut: a cut path or port name names another one.
  std::string message = "Settings file " + std::string(kGlobalSettingsFileName) +
                        ": too long to be kept, not stored:";
  for (std::size_t i = 0; i < notStored.size(); ++i) {
    message += i == 0 ? " " : ", ";
    message += notStored[i];
  }
  return Error::Make(ErrorCode::kBadInput, std::move(message));
}

Error Configuration::SaveGlobalSettings() {
  if (Error e = RefuseWhenReadOnly(); e.failed()) return e;
  // The history is written before the global settings, and its error is the one returned when both
  // fail.
  Error historyError = LeftAlone(kHistoryFileName)
                           ? Error::None()
                           : WriteCommandHistoryFile(PathOf(kHistoryFileName), history_);
  Error globalError = WriteGlobalSettingsFile();
  return historyError.failed() ? historyError : globalError;
}

Error Configuration::SaveAtExit() {
  if (Error e = RefuseWhenReadOnly(); e.failed()) return e;
  // Forces SaveSets to write, whatever the flag said before.
  MarkSetsChanged();
  Error first = SaveSets();
  Error global = SaveGlobalSettings();
  if (!first.failed()) first = std::move(global);
  // Writes again only when setsChanged_ is still set or set again, such as after the first
  // SaveSets failed; the first error of the three is returned.
  Error again = SaveSets();
  if (!first.failed()) first = std::move(again);
  return first;
}

}  // namespace lorvex
