#pragma once
// One terminal settings set: a record of the file "ListConfig" (113032 bytes).
// A plain value with one named field per field of the layout; texts are byte
// strings in the 8-bit code page. The controls named in the comments edit the
// field in place; the set is written to the file later as a whole.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace lorvex {

struct MacroEntry {
  static constexpr std::size_t kHelpLines = 12;
  static constexpr std::size_t kCommandCapacity = 251;  // string[251]
  static constexpr std::size_t kNameCapacity = 51;      // string[51]
  static constexpr std::size_t kHelpLineCapacity = 151;  // string[151]

  std::string command;  // Edit1..Edit48 in "Command" view
  std::string name;     // Button1..Button48 caption, Edit1..48 in "Name" view
  std::array<std::string, kHelpLines> help;  // help panel lines STH1..STH12
  uint8_t hotKey = 0;     // hot key character, 0 = none
  uint16_t joystick = 0;  // joystick binding bits (Edt50..Edt97)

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

  std::string name;  // ListNameEDT; default "Terminal " + set number
  MacroArray macros{};
  std::string suffix = "$0D";  // AddStrCmd
  std::string commandLine;     // MainStrCmd
  // The first spare strings of the two groups carry named values; the others
  // are kept as read so that nothing stored in them is lost.
  std::string filterText;  // FiltrLog, first string of group 1
  std::array<std::string, kSpareStrings - 1> spareGroup1{};
  std::string autoCleanHex;    // EdtAutoClrStrHex, first string of group 2
  std::string autoCleanAscii;  // EdtAutoClrStrAscii
  std::string alertSubstring;  // EdtAExpStr
  std::array<std::string, kSpareStrings - 3> spareGroup2{};

  int32_t marker = kValidMarker;
  int32_t pauseMs = 100;                 // EdtPauseRx
  int32_t byteCountAlertThreshold = 100;  // EdtCntExpBytes
  int32_t packetLength = 10;             // EdtCntSep
  int32_t separatorByte1 = 13;           // EdtSymAdd
  int32_t noDataAlertMs = 10000;         // EdtNoData
  int32_t autoCleanLimit = 100000;       // EdtCntClr
  int32_t beforeByte1 = 0;               // EdtBefSym1
  int32_t beforeByte2 = 0;               // EdtBefSym2
  int32_t separatorByte2 = 0;            // Edt98
  // Separator sequences 1..6, each stored as one 32-bit word whose first byte
  // is bits 31-24; here the four bytes in that order. Sequences 2 and 5 use
  // three bytes, 3 and 6 two; the unused low bytes are kept as read.
  std::array<std::array<uint8_t, 4>, kSequenceCount> sequences{};

  uint8_t sendMode = 0;  // cbbSendMode 0..2
  uint8_t readMode = 0;  // cbbReadMode 0..3
  bool timePrefix = false;        // VisTime "TIME+ "
  bool countPrefix = false;       // CntBytesBox "CNT+ "
  bool lineEnd0D = true;          // ChSep0D
  bool lineEnd0A = true;          // ChSep0A
  bool lineEnd00 = true;          // ChSep00
  bool lineEnd0D0A = true;        // ChSep0D0A
  bool pauseOn = true;            // ChSepTime
  bool byteCountOn = false;       // ChSepCnt
  bool separatorByte1On = false;  // ChSepSymbol
  bool resetFifoOnClose = false;  // ResetFIFO
  bool noDataAlert = false;       // ChCBNoData
  bool substringAlert = false;    // ChAexpStr
  bool byteCountAlert = false;    // ChCntExpBytes
  bool maximizeOnAlert = true;    // ChExpOnly
  bool fileSentAlert = false;     // ChFileSendEv
  bool autoCleanHexOn = false;    // ChClrLogStrHex
  bool autoCleanAsciiOn = false;  // ChClrLogStrAscii
  bool clearBeforeSend = false;   // ChWhSendClr
  bool secondLogAscii = false;    // ChAddASCII
  bool secondLogHex = true;       // ChAddHEX
  bool secondLogTx = true;        // ChAddTX
  bool secondLogRx = true;        // ChAddRX
  bool secondLogIgnoreFilter = false;  // CheckBox1
  bool secondLogShowMode = false;      // CheckBox2
  bool beforeByte1On = false;     // ChCBBefByte1
  bool beforeByte2On = false;     // ChCBBefByte2
  bool hotKeysOn = false;         // ChHK
  bool separatorByte2On = false;  // CheckBox3
  std::array<bool, kSequenceCount> sequenceOn{};  // chk1, chk2, CheckBox4, chk3, chk4, chk5
  bool portPrefix = false;        // ChVisPort "PORT+"
  bool directionPrefix = false;   // ChDir "DIR"
  bool secondLogDec = false;      // chkAddDec
  bool secondLogCustom = false;   // ChAddCustom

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
// shared with the older macro file; these read and write that part only.
inline constexpr std::size_t kMacroBlockSize = 102296;
void WriteMacroBlock(const std::string& name, const MacroArray& macros, std::span<uint8_t> rec);
// Hot keys and joystick bindings are not part of the block and stay as they are.
void ReadMacroBlock(std::span<const uint8_t> rec, std::string& name, MacroArray& macros);

}  // namespace lorvex
