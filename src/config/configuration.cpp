#include "config/configuration.h"

#include <array>
#include <cstdint>
#include <utility>

#include "config/command_history_file.h"
#include "config/legacy_settings.h"
#include "config/old_macro_file.h"
#include "config/safe_file.h"

namespace lorvex {

Configuration::Configuration(std::string folder)
    : folder_(std::move(folder)), history_(kHistoryEntries) {}

std::string Configuration::PathOf(std::string_view fileName) const {
  if (folder_.empty()) return std::string(fileName);
  std::string path = folder_;
  if (path.back() != '/') path += '/';
  path += fileName;
  return path;
}

LoadReport Configuration::LoadConfiguration(Prompt& prompt) {
  LoadReport report;
  setsChanged_ = false;
  listConfigToKeep_ = false;
  LoadOldMacroFile(report);
  const bool setsRead = LoadSets(report);
  report.setsCreated = !setsRead;
  if (!report.oldMacroFileConverted && !setsRead) {
    prompt.ShowMessage(std::string(kNewConfigurationMessage));
    sets_.CreateDefaultSets();
  }
  LoadHistory(report);
  LoadGlobalSettings(report);
  if (!setsRead) MigrateGlobalIntoSets(global_, sets_);
  return report;
}

void Configuration::LoadOldMacroFile(LoadReport& report) {
  const std::string path = PathOf(kOldMacroFileName);
  if (!FileExistsForLoading(path)) return;
  OldMacroFile old;
  if (Error e = ReadOldMacroFile(path, old)) report.errors.push_back(std::move(e));
  if (old.updated) setsChanged_ = true;
  if (old.complete) {
    sets_.CreateDefaultSets();
    for (std::size_t k = 0; k < old.records.size(); ++k)
      ConvertOldMacroRecord(old.records[k], sets_.At(static_cast<int>(k) + 1));
    report.oldMacroFileConverted = true;
  }
  // Renamed whether converted or not, so that it is read only once; an older
  // renamed copy is never replaced.
  std::string renamedTo;
  if (Error e = RenameToFreeName(path, PathOf(kConvertedOldMacroFileName), renamedTo))
    report.errors.push_back(std::move(e));
}

bool Configuration::LoadSets(LoadReport& report) {
  const std::string path = PathOf(kListConfigFileName);
  if (!FileExistsForLoading(path)) return false;
  ListConfigReadResult result;
  if (Error e = ReadListConfigFile(path, sets_, result)) report.errors.push_back(std::move(e));
  if (result.valid) return true;
  listConfigToKeep_ = true;
  KeepAside(kListConfigFileName, report);
  if (!PathExists(path)) listConfigToKeep_ = false;
  return false;
}

void Configuration::LoadHistory(LoadReport& report) {
  const std::string path = PathOf(kHistoryFileName);
  if (!FileExistsForLoading(path)) {
    history_.assign(kHistoryEntries, std::string());
    if (Error e = WriteCommandHistoryFile(path, history_)) report.errors.push_back(std::move(e));
    return;
  }
  if (Error e = ReadCommandHistoryFile(path, history_)) report.errors.push_back(std::move(e));
}

void Configuration::LoadGlobalSettings(LoadReport& report) {
  const std::string path = PathOf(kGlobalSettingsFileName);
  global_ = GlobalSettings{};
  if (!FileExistsForLoading(path)) {
    if (!PathExists(path)) {
      if (Error e = WriteFileWhole(path, {})) report.errors.push_back(std::move(e));
    }
    return;
  }
  RecordFileReader reader;
  std::array<uint8_t, GlobalSettings::kRecordSize> rec{};
  bool complete = false;
  Error e = reader.Open(path);
  if (!e) e = reader.ReadRecord(rec, complete);
  if (e) report.errors.push_back(std::move(e));
  if (!complete) {
    KeepAside(kGlobalSettingsFileName, report);
    return;
  }
  global_ = ReadGlobalSettingsRecord(rec);
  report.globalSettingsRead = true;
}

void Configuration::KeepAside(std::string_view fileName, LoadReport& report) {
  std::string line;
  if (Error e = KeepSettingsFileAside(PathOf(fileName), fileName,
                                      "could not be read, defaults are used", line)) {
    report.errors.push_back(std::move(e));
    return;
  }
  report.events.push_back(std::move(line));
}

Error Configuration::KeepListConfigAsideIfPending() {
  if (!listConfigToKeep_) return Error::None();
  const std::string path = PathOf(kListConfigFileName);
  std::string keptAs;
  if (PathExists(path)) {
    if (Error e = KeepUnreadableFile(path, keptAs)) return e;
  }
  listConfigToKeep_ = false;
  return Error::None();
}

Error Configuration::SaveSets() {
  if (!setsChanged_) return Error::None();
  if (storeWindowFields_) storeWindowFields_();
  if (Error e = KeepListConfigAsideIfPending()) return e;
  if (Error e = WriteListConfigFile(PathOf(kListConfigFileName), sets_)) return e;
  setsChanged_ = false;
  return Error::None();
}

Error Configuration::WriteGlobalSettingsFile() {
  std::array<uint8_t, GlobalSettings::kRecordSize> rec{};
  const std::vector<std::string> notStored = WriteGlobalSettingsRecord(global_, rec);
  if (Error e = WriteFileWhole(PathOf(kGlobalSettingsFileName), rec)) return e;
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
  Error historyError = WriteCommandHistoryFile(PathOf(kHistoryFileName), history_);
  Error globalError = WriteGlobalSettingsFile();
  return historyError ? historyError : globalError;
}

Error Configuration::SaveAtExit() {
  MarkSetsChanged();
  Error first = SaveSets();
  Error global = SaveGlobalSettings();
  if (!first) first = std::move(global);
  Error again = SaveSets();
  if (!first) first = std::move(again);
  return first;
}

}  // namespace lorvex
