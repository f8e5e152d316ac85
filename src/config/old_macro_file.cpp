#include "config/old_macro_file.h"

#include <vector>

#include "config/binary_record.h"
#include "config/safe_file.h"

namespace lorvex {
namespace {

constexpr std::size_t kSuffixOffset = 102296;
constexpr std::size_t kCommandLineOffset = 102398;
constexpr std::size_t kMarkerOffset = 102500;
constexpr std::size_t kFlagsOffset = 102504;
constexpr uint8_t kModeAscii = 0;
constexpr uint8_t kModeHex = 1;

OldMacroRecord ParseRecord(std::span<const uint8_t> rec) {
  OldMacroRecord old;
  ReadMacroBlock(rec, old.name, old.macros);
  old.suffix = record::GetString(rec, kSuffixOffset, OldMacroRecord::kSuffixCapacity);
  old.commandLine = record::GetString(rec, kCommandLineOffset, OldMacroRecord::kCommandLineCapacity);
  old.marker = record::GetI32(rec, kMarkerOffset);
  old.flags = record::GetU32(rec, kFlagsOffset);
  return old;
}

// Returns true when the record had to be changed.
bool BringUpToDate(OldMacroRecord& old) {
  if (old.suffix.empty()) old.suffix = "$0D";
  if ((old.flags & OldMacroRecord::kUpToDate) != 0) return false;
  if ((old.flags & OldMacroRecord::kSendHex) != 0) old.flags |= OldMacroRecord::kReadHex;
  old.flags |= OldMacroRecord::kUpToDate;
  return true;
}

}  // namespace

Error ReadOldMacroFile(const std::string& path, OldMacroFile& file) {
  file = OldMacroFile{};
  RecordFileReader reader;
  if (Error e = reader.Open(path); e.failed()) return e;
  std::vector<uint8_t> rec(OldMacroRecord::kRecordSize);
  while (file.records.size() < OldMacroFile::kMaxRecords) {
    bool complete = false;
    if (Error e = reader.ReadRecord(rec, complete); e.failed()) return e;
    if (!complete) return Error::None();
    OldMacroRecord old = ParseRecord(rec);
    if (old.marker != TerminalSet::kValidMarker) return Error::None();
    if (BringUpToDate(old)) file.updated = true;
    file.records.push_back(std::move(old));
  }
  file.complete = true;
  return Error::None();
}

void ConvertOldMacroRecord(const OldMacroRecord& old, TerminalSet& set) {
  set.name = old.name;
  for (std::size_t m = 0; m < set.macros.size(); ++m) {
    set.macros[m].command = old.macros[m].command;
    set.macros[m].name = old.macros[m].name;
    set.macros[m].help = old.macros[m].help;
  }
  set.suffix = old.suffix;
  set.commandLine = old.commandLine;
  set.marker = TerminalSet::kValidMarker;
  set.sendMode = (old.flags & OldMacroRecord::kSendHex) != 0 ? kModeHex : kModeAscii;
  set.readMode = (old.flags & OldMacroRecord::kReadHex) != 0 ? kModeHex : kModeAscii;
}

}  // namespace lorvex
