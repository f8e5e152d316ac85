/*
 * Reads the older macro file record by record into OldMacroRecord values, brings each one up to
 * date while reading, and converts records into terminal settings sets. ParseRecord reads the
 * shared macro block and then the trailing fields at fixed offsets. BringUpToDate fixes the suffix
 * and flags and reports a flag change, which ReadOldMacroFile gathers into the file's updated
 * flag. ConvertOldMacroRecord then maps the flag bits onto the set's send and read modes.
 */
#include "config/old_macro_file.h"

#include <vector>

#include "core/record_fields.h"
#include "core/safe_file.h"

namespace lorvex {
namespace {

using namespace record;
using O = OldMacroRecord;

// The mode values stored in a set's sendMode and readMode: 0 for ASCII, 1 for HEX.
constexpr uint8_t kModeAscii = 0;
constexpr uint8_t kModeHex = 1;

// The fields after the macro block, which has the layout of a set record's.
constexpr auto kOldRecordFields = Table(
    Field(102296, &O::suffix, Text{O::kSuffixCapacity}),
    Field(102398, &O::commandLine, Text{O::kCommandLineCapacity}),
    Field(102500, &O::marker, I32{}),
    Field(102504, &O::flags, U32{}));

OldMacroRecord ParseRecord(std::span<const uint8_t> rec) {
  OldMacroRecord old;
  ReadMacroBlock(rec, old.name, old.macros);
  Read(kOldRecordFields, rec, old);
  return old;
}

// Returns true when the record had to be changed.
bool BringUpToDate(OldMacroRecord& old) {
  // The suffix is filled before the up-to-date check, so it applies to every record, including
  // ones already marked, and by itself does not make the result true.
  if (old.suffix.empty()) old.suffix = "$0D";
  if ((old.flags & OldMacroRecord::kUpToDate) != 0) return false;
  // Example: flags 0x01 become 0x01 | 0x02 | 0x8000000, while flags 0x00 become 0x8000000 only.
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
  // At most kMaxRecords records are read; complete is set only when the loop ends by reaching that
  // count.
  while (file.records.size() < OldMacroFile::kMaxRecords) {
    bool complete = false;
    if (Error e = reader.ReadRecord(rec, complete); e.failed()) return e;
    if (!complete) return Error::None();
    OldMacroRecord old = ParseRecord(rec);
    // A record whose marker differs ends reading; records already pushed stay, and complete stays
    // false.
    if (old.marker != TerminalSet::kValidMarker) return Error::None();
    if (BringUpToDate(old)) file.updated = true;
    file.records.push_back(std::move(old));
  }
  file.complete = true;
  return Error::None();
}

void ConvertOldMacroRecord(const OldMacroRecord& old, TerminalSet& set) {
  set.name = old.name;
  // Both sides are MacroArray, so the indices match one to one.
  for (std::size_t m = 0; m < set.macros.size(); ++m) {
    set.macros[m].command = old.macros[m].command;
    set.macros[m].name = old.macros[m].name;
    set.macros[m].help = old.macros[m].help;
  }
  set.suffix = old.suffix;
  set.commandLine = old.commandLine;
  set.marker = TerminalSet::kValidMarker;
  // The modes come only from the flags: kSendHex gives HEX sending and kReadHex gives HEX reading,
  // otherwise ASCII.
  set.sendMode = (old.flags & OldMacroRecord::kSendHex) != 0 ? kModeHex : kModeAscii;
  set.readMode = (old.flags & OldMacroRecord::kReadHex) != 0 ? kModeHex : kModeAscii;
}

}  // namespace lorvex
