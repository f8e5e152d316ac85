// Loading and saving of the HEX parser settings.
//
// Loading order: an older file is converted only while "ParserCfgHex" is not
// there, so a leftover older file never overwrites newer settings. A
// converted file is removed only after "ParserCfgHex" has been written; when
// that write fails the older file stays and is converted again next time.
// A file that cannot be used whole gives what it holds whole and is kept as
// "<name>.bad" rather than deleted or overwritten.
#include "parsers/hex_parser_settings_store.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "core/file_size.h"
#include "core/safe_file.h"

namespace lorvex {
namespace {

// Deletes with unlink. On failure, the message carries the path and the system's reason.
Error RemoveFile(const std::string& path) {
  if (::unlink(path.c_str()) == 0) return Error::None();
  return Error::Make(ErrorCode::kIo, "Cannot delete \"" + path + "\": " + std::strerror(errno));
}

std::string LongerNote(std::string_view fileName, std::size_t size) {
  return "Settings file " + std::string(fileName) + " is longer than " + std::to_string(size) +
         " bytes; the rest was ignored";
}

}  // namespace

void HexNotifyRequests::Set(int list, int param) {
  // Lists or params out of range are ignored, just as Test returns false for them.
  if (list < 1 || list > HexParserConfig::kListCount || param < 0 || param >= static_cast<int>(kParams))
    return;
  // The bit index is (list - 1) * kParams + param, so list 2, param 3 is bit kParams + 3.
  bits_.set(static_cast<std::size_t>(list - 1) * kParams + static_cast<std::size_t>(param));
}

bool HexNotifyRequests::Test(int list, int param) const {
  if (list < 1 || list > HexParserConfig::kListCount || param < 0 || param >= static_cast<int>(kParams))
    return false;
  return bits_.test(static_cast<std::size_t>(list - 1) * kParams + static_cast<std::size_t>(param));
}

HexParserSettingsStore::HexParserSettingsStore(std::string folder, uint32_t settingsWindowColour)
    : folder_(std::move(folder)) {
  // The clipboard starts as a cleared row that takes the settings window colour.
  ClearParameter(clipboard_, ParamClearKind::kSettingsWindow, settingsWindowColour);
}

std::string HexParserSettingsStore::PathOf(std::string_view fileName) const {
  // An empty folder gives the bare file name. A slash is added only when the folder lacks one.
  if (folder_.empty()) return std::string(fileName);
  std::string path = folder_;
  if (path.back() != '/') path += '/';
  path += fileName;
  return path;
}

HexParserLoadReport HexParserSettingsStore::Load() {
  HexParserLoadReport report;
  // The config is reset and both revisions bumped, so the engine remakes what it keeps whichever
  // branch follows.
  config_ = HexParserConfig{};
  ++paramRevision_;
  ++optionsRevision_;
  const bool hasShort = FileExistsForLoading(PathOf(kOldShortHexParserFileName));
  const bool hasLong = FileExistsForLoading(PathOf(kOldLongHexParserFileName));
  const bool hasCurrent = FileExistsForLoading(PathOf(kHexParserFileName));
  // ParserHex_Cfg is converted only when neither newer file exists. ParserHexCfg is converted
  // whenever ParserCfgHex is missing. An existing ParserCfgHex is always read and the old files
  // are left in place. With no file at all, the defaults are created and written.
  if (hasShort && !hasLong && !hasCurrent) {
    ConvertOldFile(kOldShortHexParserFileName, kOldShortFileLists, report);
  } else if (hasLong && !hasCurrent) {
    ConvertOldFile(kOldLongHexParserFileName, kOldLongFileLists, report);
  } else if (hasCurrent) {
    LoadCurrentFile(report);
    // The note appears only when ParserHex_Cfg is present without ParserHexCfg. A leftover
    // ParserHexCfg gets no note.
    if (hasShort && !hasLong)
      report.notes.push_back("Settings file " + std::string(kOldShortHexParserFileName) +
                             " was ignored: " + std::string(kHexParserFileName) + " is newer");
  } else {
    CreateDefaults(report);
  }
  return report;
}

HexParserLoadReport HexParserSettingsStore::LoadReadOnly() {
  HexParserLoadReport report;
  config_ = HexParserConfig{};
  ++paramRevision_;
  ++optionsRevision_;
  const std::string path = PathOf(kHexParserFileName);
  // A missing file leaves the defaults with source kDefaults and writes nothing.
  if (!FileExistsForLoading(path)) return report;
  report.source = HexParserLoadSource::kCurrentFile;
  FilePrefix file;
  Error readError = ReadFilePrefix(path, kParserCfgHexSize, file);
  // whole is false when the read failed or the decoder reports the bytes incomplete.
  const bool whole = !readError.failed() && DecodeParserCfgHex(file.bytes, config_);
  // Clamped before use, so a stored list number outside 1..200 never becomes current.
  ClampCurrentList(report);
  if (file.longer) report.notes.push_back(LongerNote(kHexParserFileName, kParserCfgHexSize));
  if (readError.failed()) {
    report.errors.push_back(std::move(readError));
  } else if (!whole) {
    report.notes.push_back("Settings file " + std::string(kHexParserFileName) +
                           " is shorter than " + std::to_string(kParserCfgHexSize) +
                           " bytes; the missing lists have their defaults");
  }
  return report;
}

void HexParserSettingsStore::LoadCurrentFile(HexParserLoadReport& report) {
  report.source = HexParserLoadSource::kCurrentFile;
  FilePrefix file;
  Error readError = ReadFilePrefix(PathOf(kHexParserFileName), kParserCfgHexSize, file);
  const bool whole = !readError.failed() && DecodeParserCfgHex(file.bytes, config_);
  ClampCurrentList(report);
  if (file.longer) report.notes.push_back(LongerNote(kHexParserFileName, kParserCfgHexSize));
  // A whole file needs no rewrite and is not set aside.
  if (whole) return;
  if (readError.failed()) report.errors.push_back(std::move(readError));
  // A new file is written only once the damaged one is out of the way.
  if (KeepDamagedFile(kHexParserFileName, report)) WriteDuringLoad(report);
}

void HexParserSettingsStore::ConvertOldFile(std::string_view fileName, int listCount,
                                            HexParserLoadReport& report) {
  // The list count alone decides which old source is reported.
  report.source = listCount == kOldShortFileLists ? HexParserLoadSource::kOldShortFile
                                                  : HexParserLoadSource::kOldLongFile;
  const std::size_t size = OldHexParserFileSize(listCount);
  FilePrefix file;
  Error readError = ReadFilePrefix(PathOf(fileName), size, file);
  const bool whole = !readError.failed() && DecodeOldHexParserFile(file.bytes, listCount, config_);
  if (readError.failed()) report.errors.push_back(std::move(readError));
  ClampCurrentList(report);
  if (file.longer) report.notes.push_back(LongerNote(fileName, size));
  // The converted settings are saved before the old file is touched.
  WriteDuringLoad(report);
  if (!report.fileWritten) return;  // the older file stays for the next start
  if (whole) {
    // If unlink fails the old file stays, but the next Load finds ParserCfgHex and reads that
    // instead of converting again.
    if (Error e = RemoveFile(PathOf(fileName)); e.failed()) report.errors.push_back(std::move(e));
  } else {
    // A file not decoded whole is set aside as ".bad" rather than deleted.
    KeepDamagedFile(fileName, report);
  }
}

void HexParserSettingsStore::CreateDefaults(HexParserLoadReport& report) {
  report.source = HexParserLoadSource::kDefaults;
  config_ = HexParserConfig{};
  ++paramRevision_;
  ++optionsRevision_;
  WriteDuringLoad(report);
}

void HexParserSettingsStore::WriteDuringLoad(HexParserLoadReport& report) {
  // A failed save is recorded and fileWritten stays false, which ConvertOldFile checks before
  // removing anything.
  if (Error e = Save(); e.failed()) {
    report.errors.push_back(std::move(e));
    return;
  }
  report.fileWritten = true;
}

bool HexParserSettingsStore::KeepDamagedFile(std::string_view fileName, HexParserLoadReport& report) {
  std::string line;
  // The note text comes back through line and is added only when setting the file aside succeeded.
  // The returned bool lets LoadCurrentFile skip the rewrite.
  if (Error e = KeepSettingsFileAside(PathOf(fileName), fileName,
                                      "could not be read whole, what it held whole is used", line);
      e.failed()) {
    report.errors.push_back(std::move(e));
    return false;
  }
  report.notes.push_back(std::move(line));
  return true;
}

void HexParserSettingsStore::ClampCurrentList(HexParserLoadReport& report) {
  const int32_t stored = config_.currentList;
  // Example: a stored 0 becomes 1 and 350 becomes 200, each with a note. Values in 1..200 pass
  // unchanged.
  config_.currentList = std::clamp<int32_t>(stored, 1, kListCount);
  if (config_.currentList != stored)
    report.notes.push_back("The stored current HEX parser list " + std::to_string(stored) +
                           " is not in 1..200; list " + std::to_string(config_.currentList) +
                           " is used");
}

Error HexParserSettingsStore::Save() {
  // Writes the whole encoding of config_ in one call to WriteFileWhole.
  return WriteFileWhole(PathOf(kHexParserFileName), EncodeParserCfgHex(config_));
}

Error HexParserSettingsStore::SaveAtExit() {
  // Without a file found by FileExistsForLoading, nothing is written and no error is returned, so
  // program end does not create the file.
  if (!FileExistsForLoading(PathOf(kHexParserFileName))) return Error::None();
  return Save();
}

}  // namespace lorvex
