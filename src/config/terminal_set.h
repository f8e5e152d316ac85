#pragma once
// One terminal settings set: a record of the file "ListConfig" (113032 bytes).
// A plain value with one named member per field of the layout; texts are byte
// strings in the 8-bit code page. The controls named in the comments edit the
// member in place; the set is written to the file later as a whole. The log
// rules and the line prefix switches are kept in the shapes the live log uses,
// so loading a set hands them over whole.
//
// Defaults and offsets are given once, by the field table in terminal_set.cpp;
// a member without a default there starts at zero, off or empty (the two parts
// start with their own defaults, which are the set's).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "receive/display_settings.h"
#include "receive/log_rule_settings.h"

namespace lorvex {

struct MacroEntry {
  static constexpr std::size_t kHelpLines = 12;
  static constexpr std::size_t kCommandCapacity = 251;  // string[251]
  static constexpr std::size_t kNameCapacity = 51;      // string[51]
  static constexpr std::size_t kHelpLineCapacity = 151;  // string[151]

  std::string command;  // Edit1..Edit48 in "Command" view
  std::string name;     // Button1..Button48 caption, Edit1..48 in "Name" view
  std::array<std::string, kHelpLines> help;  // help panel lines STH1..STH12
  uint8_t hotKey{};     // hot key character, 0 = none
  uint16_t joystick{};  // joystick binding bits (Edt50..Edt97)

  bool operator==(const MacroEntry&) const = default;
};

using MacroArray = std::array<MacroEntry, 48>;

struct TerminalSet {
  static constexpr std::size_t kRecordSize = 113032;
  static constexpr std::size_t kMacroCount = 48;
  static constexpr std::size_t kSpareStrings = 20;
  static constexpr std::size_t kSequenceCount = 6;
  static constexpr int32_t kValidMarker = 12345;
  static constexpr std::size_t kNameCapacity = 151;        // string[151]
  static constexpr std::size_t kSuffixCapacity = 101;      // string[101]
  static constexpr std::size_t kCommandLineCapacity = 251;  // string[251]
  static constexpr std::size_t kSpareCapacity = 251;       // string[251]

  TerminalSet();  // the defaults of the layout, with an empty name

  std::string name;  // ListNameEDT; default "Terminal " + set number
  MacroArray macros{};
  std::string suffix;       // AddStrCmd
  std::string commandLine;  // MainStrCmd
  // Filter text, alerts and auto-clean: the filter text is the first spare
  // string of group 1, the auto-clean texts and the alert substring the first
  // three of group 2. The other spare strings are kept as read so that
  // nothing stored in them is lost.
  LogRuleSetSettings logRules;
  std::array<std::string, kSpareStrings - 1> spareGroup1{};
  std::array<std::string, kSpareStrings - 3> spareGroup2{};
  PrefixSwitches prefix;  // ChVisPort, VisTime, CntBytesBox, ChDir

  int32_t marker{};          // 12345 in a valid record
  int32_t pauseMs{};         // EdtPauseRx
  int32_t packetLength{};    // EdtCntSep
  int32_t separatorByte1{};  // EdtSymAdd
  int32_t beforeByte1{};     // EdtBefSym1
  int32_t beforeByte2{};     // EdtBefSym2
  int32_t separatorByte2{};  // Edt98
  // Separator sequences 1..6, each stored as one 32-bit word whose first byte
  // is bits 31-24; here the four bytes in that order. Sequences 2 and 5 use
  // three bytes, 3 and 6 two; the unused low bytes are kept as read.
  std::array<std::array<uint8_t, 4>, kSequenceCount> sequences{};

  uint8_t sendMode{};            // cbbSendMode 0..2
  uint8_t readMode{};            // cbbReadMode 0..3
  bool lineEnd0D{};              // ChSep0D
  bool lineEnd0A{};              // ChSep0A
  bool lineEnd00{};              // ChSep00
  bool lineEnd0D0A{};            // ChSep0D0A
  bool pauseOn{};                // ChSepTime
  bool byteCountOn{};            // ChSepCnt
  bool separatorByte1On{};       // ChSepSymbol
  bool resetFifoOnClose{};       // ResetFIFO
  bool secondLogAscii{};         // ChAddASCII
  bool secondLogHex{};           // ChAddHEX
  bool secondLogTx{};            // ChAddTX
  bool secondLogRx{};            // ChAddRX
  bool secondLogIgnoreFilter{};  // CheckBox1
  bool secondLogShowMode{};      // CheckBox2
  bool beforeByte1On{};          // ChCBBefByte1
  bool beforeByte2On{};          // ChCBBefByte2
  bool hotKeysOn{};              // ChHK
  bool separatorByte2On{};       // CheckBox3
  // chk1, chk2, CheckBox4, chk3, chk4, chk5
  std::array<bool, kSequenceCount> sequenceOn{};
  bool secondLogDec{};           // chkAddDec
  bool secondLogCustom{};        // ChAddCustom

  bool IsValid() const { return marker == kValidMarker; }
  bool operator==(const TerminalSet&) const = default;
};

// A set with the default values and the name "Terminal " + setNumber.
TerminalSet DefaultTerminalSet(int setNumber);
// "Reset settings": set becomes DefaultTerminalSet(setNumber).
void ClrListCmd(TerminalSet& set, int setNumber);

// Writes the set into one record of kRecordSize bytes (reserved bytes zero).
void WriteTerminalSetRecord(const TerminalSet& set, std::span<uint8_t, TerminalSet::kRecordSize> rec);
// The marker of a record, to test its validity before reading it.
int32_t TerminalSetRecordMarker(std::span<const uint8_t, TerminalSet::kRecordSize> rec);
TerminalSet ReadTerminalSetRecord(std::span<const uint8_t, TerminalSet::kRecordSize> rec);

// Bytes 0..102295 of a set record (name, macro texts, names and help) are
// shared with the older macro file; this reads that part only. Hot keys and
// joystick bindings are not part of the block and stay as they are.
inline constexpr std::size_t kMacroBlockSize = 102296;
void ReadMacroBlock(std::span<const uint8_t> rec, std::string& name, MacroArray& macros);

}  // namespace lorvex
