#pragma once
// The older macro file "CmdConfig": up to 100 records of 102580 bytes, read
// once to convert it into the terminal settings sets, never written. Bytes
// 0..102295 have the layout of a set record (name, macro texts, names, help).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/terminal_set.h"
#include "core/error.h"

namespace lorvex {

struct OldMacroRecord {
  static constexpr std::size_t kRecordSize = 102580;
  static constexpr std::size_t kSuffixCapacity = 101;
  static constexpr std::size_t kCommandLineCapacity = 101;
  static constexpr uint32_t kSendHex = 0x01;
  static constexpr uint32_t kReadHex = 0x02;
  static constexpr uint32_t kUpToDate = 0x8000000;  // record already brought up to date

  std::string name;
  MacroArray macros{};
  std::string suffix;
  std::string commandLine;
  int32_t marker = 0;
  uint32_t flags = 0;
};

struct OldMacroFile {
  static constexpr std::size_t kMaxRecords = 100;

  // The valid records read, in order.
  std::vector<OldMacroRecord> records;
  // All 100 records were there and valid: only then is the file converted.
  bool complete = false;
  // At least one record had to be brought up to date while reading.
  bool updated = false;
};

// Reads records until the 100th, the end of the file or the first record whose
// marker is not 12345. While reading, an empty suffix becomes "$0D", and a
// record not yet brought up to date gets "read HEX" when it sends HEX and then
// the up-to-date bit.
Error ReadOldMacroFile(const std::string& path, OldMacroFile& file);

// Copies an old record into a set: name, macros, suffix, command line, the
// marker, and the send and read modes ("HEX" = 1 from the flags, else "ASCII").
void ConvertOldMacroRecord(const OldMacroRecord& old, TerminalSet& set);

}  // namespace lorvex
