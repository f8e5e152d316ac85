#pragma once
// What the user sets for an additional port (A1, A2), as stored in
// "PortsAddCfg": a header per port (log window colour, line settings written
// for reference, handshake, current set) and 100 settings sets of everything
// in the port's group but the line settings. The packet cutting rules of a set
// are the main port's SeparationSettings, so one set of rules cuts every port.
// Reserved areas are kept as read, with their own non-zero defaults where the
// layout gives them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "receive/separation_settings.h"

namespace lorvex {

// One of the two event watchers of a set.
struct AddPortEvent {
  static constexpr std::size_t kTextCapacity = 128;

  std::string text;         // Edt26 / Edt28: the substring watched for
  uint32_t baudRate = 0;    // Edt27 / Edt29
  bool setBaudRate = false; // "Set baudrate"
  bool closePort = false;   // "Close port"
  bool highlight = true;    // "Highlight in color"
  bool expandWindow = false;
  uint32_t colour = 0;      // req10 / req11

  bool operator==(const AddPortEvent&) const = default;
};

struct AddPortSet {
  static constexpr std::size_t kRecordSize = 5184;
  static constexpr std::size_t kNameCapacity = 128;
  static constexpr uint32_t kSystemWindowColour = 0xFF000005;

  // Line prefix parts
  bool portPrefix = true;   // "PORT+"
  bool timePrefix = false;  // "TIME+"
  bool countPrefix = false; // "CNT+"
  bool dirPrefix = false;   // "DIR+"
  // Receivers
  bool toMainLog = true;
  bool toParsers = true;
  bool toOtherPort = false;  // "Additional port 2" / "Additional port 1"
  bool clearOnClose = false; // "Clear buffer when port is closed"
  std::array<uint8_t, 3> reserved8{};
  uint8_t displayMode = 0;  // 0 ASCII, 1 HEX, 2 DEC, 3 CUSTOM
  uint32_t colour = 0;      // of the port's lines in the main log
  std::string name = "[----]";
  // Cutting rules. Only the switches and bytes the file holds are read and
  // written; the sequences' lengths are the rules' own.
  SeparationSettings separation = DefaultSeparation();
  std::array<uint8_t, 3> reserved161{};
  bool fastRead = false;  // "Fast port reading"
  AddPortEvent event1;
  AddPortEvent event2;
  std::array<uint8_t, 4379> reserved453{};
  std::array<uint8_t, 152> reserved4840{};
  bool toSecondLog = false;
  std::array<uint8_t, 2> reserved4998{1, 1};
  std::array<uint8_t, 149> reserved5003 = DefaultReserved5003();
  std::array<uint8_t, 8> reserved5160{};
  std::array<uint32_t, 4> reserved5168{kSystemWindowColour, kSystemWindowColour,
                                       kSystemWindowColour, kSystemWindowColour};

  AddPortEvent& Event(int i) { return i == 0 ? event1 : event2; }
  const AddPortEvent& Event(int i) const { return i == 0 ? event1 : event2; }

  // An A port's rules start as the main port's, but with no byte count and
  // 00 as the single byte.
  static SeparationSettings DefaultSeparation();
  // For k = 1..11 the bytes 4996 + 8k .. +3 are 1, all others 0.
  static std::array<uint8_t, 149> DefaultReserved5003();

  bool operator==(const AddPortSet&) const = default;
};

struct AddPortHeader {
  static constexpr std::size_t kRecordSize = 2288;

  std::array<uint8_t, 2244> reserved0{};
  uint32_t logBackground = 0;  // the port log window's background
  std::array<uint8_t, 28> reserved2248{};
  // Written for reference; the port opens with the window's line settings.
  uint32_t baudRate = 1200;
  uint8_t dataBits = 8;
  uint8_t parity = 0;
  uint8_t stopBits = 0;
  uint8_t handshake = 0;   // 0 "None", 1 "RTS/CTS": read at every opening
  uint8_t currentSet = 1;  // 1..100 as stored
  std::array<uint8_t, 3> reserved2285{};

  bool operator==(const AddPortHeader&) const = default;
};

// One port's record: the header and its sets.
struct AddPortRecord {
  static constexpr int kSetCount = 100;
  static constexpr std::size_t kRecordSize =
      AddPortHeader::kRecordSize + kSetCount * AddPortSet::kRecordSize;

  AddPortHeader header;
  std::array<AddPortSet, kSetCount> sets;

  // Back to the defaults, set by set (the whole record is too big for a
  // temporary on a stack).
  void Reset();
  // The set the header names, with a number outside 1..100 read as 1.
  int CurrentSetNumber() const;
  AddPortSet& Set(int number) { return sets[SetSlot(number)]; }
  const AddPortSet& Set(int number) const { return sets[SetSlot(number)]; }
  static std::size_t SetSlot(int number);

  bool operator==(const AddPortRecord&) const = default;
};
static_assert(AddPortRecord::kRecordSize == 520'688);

void WriteAddPortSetRecord(const AddPortSet& set,
                           std::span<uint8_t, AddPortSet::kRecordSize> rec);
AddPortSet ReadAddPortSetRecord(std::span<const uint8_t, AddPortSet::kRecordSize> rec);
void WriteAddPortRecord(const AddPortRecord& record,
                        std::span<uint8_t, AddPortRecord::kRecordSize> rec);
// Into `record` (half a megabyte: not a value to return on a stack).
void ReadAddPortRecord(std::span<const uint8_t, AddPortRecord::kRecordSize> rec,
                       AddPortRecord& record);

}  // namespace lorvex
