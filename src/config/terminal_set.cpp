#include "config/terminal_set.h"

#include <algorithm>

#include "core/binary_record.h"

namespace lorvex {
namespace {

using namespace record;

constexpr std::size_t kNameOffset = 0;
constexpr std::size_t kMacroCommandOffset = 152;
constexpr std::size_t kMacroCommandStride = 252;
constexpr std::size_t kMacroNameOffset = 12248;
constexpr std::size_t kMacroNameStride = 52;
constexpr std::size_t kMacroHelpOffset = 14744;
constexpr std::size_t kMacroHelpStride = 1824;
constexpr std::size_t kHelpLineStride = 152;
constexpr std::size_t kSuffixOffset = 102296;
constexpr std::size_t kCommandLineOffset = 102398;
constexpr std::size_t kSpareGroup1Offset = 102650;
constexpr std::size_t kSpareGroup2Offset = 107690;
constexpr std::size_t kSpareStride = 252;
constexpr std::size_t kMarkerOffset = 112732;
constexpr std::size_t kHotKeyOffset = 112768;
constexpr std::size_t kJoystickOffset = 112816;
constexpr std::size_t kSequenceOffset = 112916;
constexpr std::size_t kSendModeOffset = 112972;
constexpr std::size_t kReadModeOffset = 112973;
constexpr std::size_t kSequenceOnOffset = 113002;

struct IntField {
  std::size_t offset;
  int32_t TerminalSet::*field;
};

constexpr IntField kIntFields[] = {
    {112732, &TerminalSet::marker},
    {112736, &TerminalSet::pauseMs},
    {112740, &TerminalSet::byteCountAlertThreshold},
    {112744, &TerminalSet::packetLength},
    {112748, &TerminalSet::separatorByte1},
    {112752, &TerminalSet::noDataAlertMs},
    {112756, &TerminalSet::autoCleanLimit},
    {112760, &TerminalSet::beforeByte1},
    {112764, &TerminalSet::beforeByte2},
    {112912, &TerminalSet::separatorByte2},
};

struct FlagField {
  std::size_t offset;
  bool TerminalSet::*field;
};

// The six sequence flags (113002..113007) are an array and handled apart.
constexpr FlagField kFlagFields[] = {
    {112974, &TerminalSet::timePrefix},
    {112975, &TerminalSet::countPrefix},
    {112976, &TerminalSet::lineEnd0D},
    {112977, &TerminalSet::lineEnd0A},
    {112978, &TerminalSet::lineEnd00},
    {112979, &TerminalSet::lineEnd0D0A},
    {112980, &TerminalSet::pauseOn},
    {112981, &TerminalSet::byteCountOn},
    {112982, &TerminalSet::separatorByte1On},
    {112983, &TerminalSet::resetFifoOnClose},
    {112984, &TerminalSet::noDataAlert},
    {112985, &TerminalSet::substringAlert},
    {112986, &TerminalSet::byteCountAlert},
    {112987, &TerminalSet::maximizeOnAlert},
    {112988, &TerminalSet::fileSentAlert},
    {112989, &TerminalSet::autoCleanHexOn},
    {112990, &TerminalSet::autoCleanAsciiOn},
    {112991, &TerminalSet::clearBeforeSend},
    {112992, &TerminalSet::secondLogAscii},
    {112993, &TerminalSet::secondLogHex},
    {112994, &TerminalSet::secondLogTx},
    {112995, &TerminalSet::secondLogRx},
    {112996, &TerminalSet::secondLogIgnoreFilter},
    {112997, &TerminalSet::secondLogShowMode},
    {112998, &TerminalSet::beforeByte1On},
    {112999, &TerminalSet::beforeByte2On},
    {113000, &TerminalSet::hotKeysOn},
    {113001, &TerminalSet::separatorByte2On},
    {113008, &TerminalSet::portPrefix},
    {113009, &TerminalSet::directionPrefix},
    {113010, &TerminalSet::secondLogDec},
    {113011, &TerminalSet::secondLogCustom},
};

std::size_t SpareOffset(std::size_t groupOffset, std::size_t index) {
  return groupOffset + index * kSpareStride;
}

uint32_t SequenceWord(const std::array<uint8_t, 4>& bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
         uint32_t{bytes[3]};
}

std::array<uint8_t, 4> SequenceBytes(uint32_t word) {
  return {static_cast<uint8_t>(word >> 24), static_cast<uint8_t>(word >> 16),
          static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)};
}

void WriteSpareStrings(const TerminalSet& set, std::span<uint8_t> rec) {
  const std::size_t cap = TerminalSet::kSpareCapacity;
  PutString(rec, SpareOffset(kSpareGroup1Offset, 0), cap, set.filterText);
  for (std::size_t i = 0; i < set.spareGroup1.size(); ++i)
    PutString(rec, SpareOffset(kSpareGroup1Offset, i + 1), cap, set.spareGroup1[i]);
  PutString(rec, SpareOffset(kSpareGroup2Offset, 0), cap, set.autoCleanHex);
  PutString(rec, SpareOffset(kSpareGroup2Offset, 1), cap, set.autoCleanAscii);
  PutString(rec, SpareOffset(kSpareGroup2Offset, 2), cap, set.alertSubstring);
  for (std::size_t i = 0; i < set.spareGroup2.size(); ++i)
    PutString(rec, SpareOffset(kSpareGroup2Offset, i + 3), cap, set.spareGroup2[i]);
}

void ReadSpareStrings(std::span<const uint8_t> rec, TerminalSet& set) {
  const std::size_t cap = TerminalSet::kSpareCapacity;
  set.filterText = GetString(rec, SpareOffset(kSpareGroup1Offset, 0), cap);
  for (std::size_t i = 0; i < set.spareGroup1.size(); ++i)
    set.spareGroup1[i] = GetString(rec, SpareOffset(kSpareGroup1Offset, i + 1), cap);
  set.autoCleanHex = GetString(rec, SpareOffset(kSpareGroup2Offset, 0), cap);
  set.autoCleanAscii = GetString(rec, SpareOffset(kSpareGroup2Offset, 1), cap);
  set.alertSubstring = GetString(rec, SpareOffset(kSpareGroup2Offset, 2), cap);
  for (std::size_t i = 0; i < set.spareGroup2.size(); ++i)
    set.spareGroup2[i] = GetString(rec, SpareOffset(kSpareGroup2Offset, i + 3), cap);
}

}  // namespace

TerminalSet DefaultTerminalSet(int setNumber) {
  TerminalSet set;
  set.name = "Terminal " + std::to_string(setNumber);
  return set;
}

void ClrListCmd(TerminalSet& set, int setNumber) { set = DefaultTerminalSet(setNumber); }

void WriteMacroBlock(const std::string& name, const MacroArray& macros, std::span<uint8_t> rec) {
  PutString(rec, kNameOffset, TerminalSet::kNameCapacity, name);
  for (std::size_t m = 0; m < TerminalSet::kMacroCount; ++m) {
    const MacroEntry& macro = macros[m];
    PutString(rec, kMacroCommandOffset + m * kMacroCommandStride, MacroEntry::kCommandCapacity,
              macro.command);
    PutString(rec, kMacroNameOffset + m * kMacroNameStride, MacroEntry::kNameCapacity, macro.name);
    for (std::size_t j = 0; j < MacroEntry::kHelpLines; ++j)
      PutString(rec, kMacroHelpOffset + m * kMacroHelpStride + j * kHelpLineStride,
                MacroEntry::kHelpLineCapacity, macro.help[j]);
  }
}

void ReadMacroBlock(std::span<const uint8_t> rec, std::string& name, MacroArray& macros) {
  name = GetString(rec, kNameOffset, TerminalSet::kNameCapacity);
  for (std::size_t m = 0; m < TerminalSet::kMacroCount; ++m) {
    MacroEntry& macro = macros[m];
    macro.command = GetString(rec, kMacroCommandOffset + m * kMacroCommandStride,
                              MacroEntry::kCommandCapacity);
    macro.name = GetString(rec, kMacroNameOffset + m * kMacroNameStride, MacroEntry::kNameCapacity);
    for (std::size_t j = 0; j < MacroEntry::kHelpLines; ++j)
      macro.help[j] = GetString(rec, kMacroHelpOffset + m * kMacroHelpStride + j * kHelpLineStride,
                                MacroEntry::kHelpLineCapacity);
  }
}

void WriteTerminalSetRecord(const TerminalSet& set,
                            std::span<uint8_t, TerminalSet::kRecordSize> rec) {
  std::fill(rec.begin(), rec.end(), uint8_t{0});  // reserved bytes stay zero
  WriteMacroBlock(set.name, set.macros, rec);
  PutString(rec, kSuffixOffset, TerminalSet::kSuffixCapacity, set.suffix);
  PutString(rec, kCommandLineOffset, TerminalSet::kCommandLineCapacity, set.commandLine);
  WriteSpareStrings(set, rec);
  for (const IntField& f : kIntFields) PutI32(rec, f.offset, set.*f.field);
  for (std::size_t m = 0; m < TerminalSet::kMacroCount; ++m) {
    PutU8(rec, kHotKeyOffset + m, set.macros[m].hotKey);
    PutU16(rec, kJoystickOffset + 2 * m, set.macros[m].joystick);
  }
  for (std::size_t i = 0; i < TerminalSet::kSequenceCount; ++i) {
    PutU32(rec, kSequenceOffset + 4 * i, SequenceWord(set.sequences[i]));
    PutFlag(rec, kSequenceOnOffset + i, set.sequenceOn[i]);
  }
  PutU8(rec, kSendModeOffset, set.sendMode);
  PutU8(rec, kReadModeOffset, set.readMode);
  for (const FlagField& f : kFlagFields) PutFlag(rec, f.offset, set.*f.field);
}

int32_t TerminalSetRecordMarker(std::span<const uint8_t, TerminalSet::kRecordSize> rec) {
  return GetI32(rec, kMarkerOffset);
}

TerminalSet ReadTerminalSetRecord(std::span<const uint8_t, TerminalSet::kRecordSize> rec) {
  TerminalSet set;
  ReadMacroBlock(rec, set.name, set.macros);
  set.suffix = GetString(rec, kSuffixOffset, TerminalSet::kSuffixCapacity);
  set.commandLine = GetString(rec, kCommandLineOffset, TerminalSet::kCommandLineCapacity);
  ReadSpareStrings(rec, set);
  for (const IntField& f : kIntFields) set.*f.field = GetI32(rec, f.offset);
  for (std::size_t m = 0; m < TerminalSet::kMacroCount; ++m) {
    set.macros[m].hotKey = GetU8(rec, kHotKeyOffset + m);
    set.macros[m].joystick = GetU16(rec, kJoystickOffset + 2 * m);
  }
  for (std::size_t i = 0; i < TerminalSet::kSequenceCount; ++i) {
    set.sequences[i] = SequenceBytes(GetU32(rec, kSequenceOffset + 4 * i));
    set.sequenceOn[i] = GetFlag(rec, kSequenceOnOffset + i);
  }
  set.sendMode = GetU8(rec, kSendModeOffset);
  set.readMode = GetU8(rec, kReadModeOffset);
  for (const FlagField& f : kFlagFields) set.*f.field = GetFlag(rec, f.offset);
  return set;
}

}  // namespace lorvex
