/*
 * Describes the byte layout of one terminal settings record as field tables, then uses them for
 * defaults, writing and reading. kSetFields lists each member with its offset, its codec and, for
 * some, a default. The constructor applies those defaults, WriteTerminalSetRecord zeroes a record
 * and writes every listed field, and ReadTerminalSetRecord reads them back into a new set. The
 * macro text table is also used on its own by ReadMacroBlock, and the log rule and prefix tables
 * sit inside kSetFields as parts.
 */
#include "config/terminal_set.h"

#include <algorithm>

#include "core/record_fields.h"

namespace lorvex {
namespace {

using namespace record;
using S = TerminalSet;
using R = LogRuleSetSettings;

// The name is the first field of the record, both here and in the block shared with the older
// macro file.
constexpr std::size_t kNameOffset = 0;
// TerminalSetRecordMarker reads only this field, so a record can be tested before a full read.
constexpr std::size_t kMarkerOffset = 112732;
// A spare string of capacity 251 takes 252 bytes with its length byte. Group 2 starts 20 strides
// after group 1: 102650 + 20 × 252 = 107690.
constexpr std::size_t kSpareStride = 252;

// The texts of macro m (the index of Each): 48 commands, then 48 names, then
// 48 blocks of 12 help lines.
constexpr auto kMacroTextFields = Table(
    Field(At{152, 252}, &MacroEntry::command, Text{MacroEntry::kCommandCapacity}),
    Field(At{12248, 52}, &MacroEntry::name, Text{MacroEntry::kNameCapacity}),
    Field(At{14744, 1824}, &MacroEntry::help, Text{MacroEntry::kHelpLineCapacity}).Step(152));

// Hot keys and joystick bits are kept out of kMacroTextFields so ReadMacroBlock leaves them as
// they are. The 48 hot-key bytes end at 112816, where the joystick words start, and 48 × 2 bytes
// end at 112912, which is separatorByte2.
constexpr auto kMacroFields = std::tuple_cat(
    kMacroTextFields, Table(Field(At{112768, 1}, &MacroEntry::hotKey, U8{}),
                            Field(At{112816, 2}, &MacroEntry::joystick, U16{})));

// The one codec shared by the spare string slots and the log rule texts stored in them.
constexpr Text kSpare{S::kSpareCapacity};

// These log rule texts occupy spare string slots. The spareGroup arrays therefore start after
// them: group 1 at its second string, group 2 at its fourth.
constexpr auto kLogRuleFields = Table(
    Field(102650, &R::filterText, kSpare),  // spare group 1, string 1
    Field(107690, &R::autoCleanHex, kSpare),  // spare group 2, strings 1..3
    Field(107690 + kSpareStride, &R::autoCleanAscii, kSpare),
    Field(107690 + 2 * kSpareStride, &R::alertSubstring, kSpare),
    Field(112740, &R::byteCountAlertThreshold, I32{}),
    Field(112752, &R::noDataAlertMs, I32{}),
    Field(112756, &R::autoCleanLimit, I32{}),
    Field(112984, &R::noDataAlert, Flag{}),
    Field(112985, &R::substringAlert, Flag{}),
    Field(112986, &R::byteCountAlert, Flag{}),
    Field(112987, &R::maximizeOnAlert, Flag{}),
    Field(112988, &R::fileSentAlert, Flag{}),
    Field(112989, &R::autoCleanHexOn, Flag{}),
    Field(112990, &R::autoCleanAsciiOn, Flag{}),
    Field(112991, &R::clearBeforeSend, Flag{}));

constexpr auto kPrefixFields = Table(Field(112974, &PrefixSwitches::time, Flag{}),
                                     Field(112975, &PrefixSwitches::count, Flag{}),
                                     Field(113008, &PrefixSwitches::port, Flag{}),
                                     Field(113009, &PrefixSwitches::direction, Flag{}));

// The single source of offsets and defaults. A field given no default here starts at zero, off or
// empty.
constexpr auto kSetFields = Table(
    Field(kNameOffset, &S::name, Text{S::kNameCapacity}),
    Each(&S::macros, kMacroFields),
    Field(102296, &S::suffix, Text{S::kSuffixCapacity}, "$0D"),
    Field(102398, &S::commandLine, Text{S::kCommandLineCapacity}),
    Part(&S::logRules, kLogRuleFields),
    Field(102650 + kSpareStride, &S::spareGroup1, kSpare).Step(kSpareStride),
    Field(107690 + 3 * kSpareStride, &S::spareGroup2, kSpare).Step(kSpareStride),
    Part(&S::prefix, kPrefixFields),
    Field(kMarkerOffset, &S::marker, I32{}, S::kValidMarker),
    Field(112736, &S::pauseMs, I32{}, 100),
    Field(112744, &S::packetLength, I32{}, 10),
    Field(112748, &S::separatorByte1, I32{}, 13),
    Field(112760, &S::beforeByte1, I32{}),
    Field(112764, &S::beforeByte2, I32{}),
    Field(112912, &S::separatorByte2, I32{}),
    Field(112916, &S::sequences, HighFirstWord{}).Step(4),
    Field(112972, &S::sendMode, U8{}),
    Field(112973, &S::readMode, U8{}),
    Field(112976, &S::lineEnd0D, Flag{}, true),
    Field(112977, &S::lineEnd0A, Flag{}, true),
    Field(112978, &S::lineEnd00, Flag{}, true),
    Field(112979, &S::lineEnd0D0A, Flag{}, true),
    Field(112980, &S::pauseOn, Flag{}, true),
    Field(112981, &S::byteCountOn, Flag{}),
    Field(112982, &S::separatorByte1On, Flag{}),
    Field(112983, &S::resetFifoOnClose, Flag{}),
    Field(112992, &S::secondLogAscii, Flag{}),
    Field(112993, &S::secondLogHex, Flag{}, true),
    Field(112994, &S::secondLogTx, Flag{}, true),
    Field(112995, &S::secondLogRx, Flag{}, true),
    Field(112996, &S::secondLogIgnoreFilter, Flag{}),
    Field(112997, &S::secondLogShowMode, Flag{}),
    Field(112998, &S::beforeByte1On, Flag{}),
    Field(112999, &S::beforeByte2On, Flag{}),
    Field(113000, &S::hotKeysOn, Flag{}),
    Field(113001, &S::separatorByte2On, Flag{}),
    Field(113002, &S::sequenceOn, Flag{}).Step(1),
    Field(113010, &S::secondLogDec, Flag{}),
    Field(113011, &S::secondLogCustom, Flag{}));

}  // namespace

// The name has no default in the table, so it stays empty until DefaultTerminalSet sets it.
TerminalSet::TerminalSet() { SetDefaults(kSetFields, *this); }

// For example, set number 3 gives the name "Terminal 3".
TerminalSet DefaultTerminalSet(int setNumber) {
  TerminalSet set;
  set.name = "Terminal " + std::to_string(setNumber);
  return set;
}

// Replaces every member, including macros, hot keys and spare strings.
void ClrListCmd(TerminalSet& set, int setNumber) { set = DefaultTerminalSet(setNumber); }

// Index{}.Inner(m) points the At pairs at macro m's slots.
void ReadMacroBlock(std::span<const uint8_t> rec, std::string& name, MacroArray& macros) {
  Text{S::kNameCapacity}.Get(rec, kNameOffset, name);
  for (std::size_t m = 0; m < macros.size(); ++m)
    Read(kMacroTextFields, rec, macros[m], Index{}.Inner(m));
}

void WriteTerminalSetRecord(const TerminalSet& set,
                            std::span<uint8_t, TerminalSet::kRecordSize> rec) {
  // The table leaves gaps, such as bytes 112940..112971 after the six 4-byte sequences. Zeroing
  // first keeps a reused buffer from carrying old bytes into them.
  std::fill(rec.begin(), rec.end(), uint8_t{0});  // reserved bytes stay zero
  Write(kSetFields, set, rec);
}

int32_t TerminalSetRecordMarker(std::span<const uint8_t, TerminalSet::kRecordSize> rec) {
  return GetI32(rec, kMarkerOffset);
}

// Reads whatever the record holds, even without a valid marker. Callers test
// TerminalSetRecordMarker first.
TerminalSet ReadTerminalSetRecord(std::span<const uint8_t, TerminalSet::kRecordSize> rec) {
  TerminalSet set;
  Read(kSetFields, rec, set);
  return set;
}

}  // namespace lorvex
