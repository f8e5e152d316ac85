#pragma once
// What the user sets for a port of the hub (B1..B16), as stored in
// "CfgPortsB_test1": one record per port with its file names, the port it was
// last connected to, its line settings as list positions, its receivers, and
// the display and cutting settings of the window's panel. The cutting rules are
// the main port's SeparationSettings, so one set of rules cuts every port.
// Reserved areas are kept as read.
//
// The tail of a record (bytes 552..635: prefixes, display, colours, cutting
// rules, clear-on-close, background and alias) is what "Copy settings" takes
// and "Paste settings" / "Set for ALL" put back; those are pure functions on
// records here, so the window only keeps the copied bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/error.h"
#include "platform/line_settings.h"
#include "receive/separation_settings.h"

namespace lorvex {

inline constexpr int kHubPortCount = 16;

// A run of bytes of a record.
struct RecordRange {
  std::size_t offset;
  std::size_t size;
};

// The bytes "Copy settings" takes from a record.
inline constexpr RecordRange kHubCopyPart{552, 84};
using HubCopyBuffer = std::array<uint8_t, kHubCopyPart.size>;

struct HubPortRecord {
  static constexpr std::size_t kRecordSize = 636;
  static constexpr std::size_t kFileNameCapacity = 255;
  static constexpr std::size_t kPortNameCapacity = 10;
  static constexpr std::size_t kAliasCapacity = 10;
  static constexpr uint32_t kSystemWindowColour = 0xFF000005;

  // The defaults of port 1.
  HubPortRecord() : HubPortRecord(1) {}
  // The defaults of hub port `port` (1..16): only the alias depends on it.
  explicit HubPortRecord(int port);

  // Paths in the file system's bytes.
  std::string textFile;    // the "TextFile" box's file
  std::string binaryFile;  // the "BinFile" box's file
  std::string portName;    // last connected, a device path's bytes
  uint8_t reserved523 = 0;
  // Line settings as the row's lists hold them (see HubLineSettings).
  uint32_t baudRate = 1200;
  int32_t dataBitsIndex = 3;  // 0..3 for "5".."8"
  int32_t parityIndex = 0;    // "NO", "ODD", "EVEN", "MARK", "SPACE"
  int32_t stopBitsIndex = 0;  // "1", "1,5", "2"
  int32_t handshakeIndex = 0; // 0 "None", 1 "RTS/CTS"
  // Receivers
  bool toMainLog = true;      // "MainLog"
  bool toSecondLog = false;   // "SecondLog"
  bool toParsers = false;     // "Parsers"
  bool textFileOn = false;    // "TextFile": recording on
  bool binaryFileOn = false;  // "BinFile": recording on
  std::array<uint8_t, 3> reserved549{};
  // Line prefix parts
  bool portPrefix = true;   // "PORT+"
  bool timePrefix = false;  // "TIME+"
  bool countPrefix = false; // "CNT+"
  bool dirPrefix = false;   // "DIR+"
  uint8_t displayMode = 0;  // 0 ASCII, 1 HEX, 2 DEC, 3 CUSTOM
  std::array<uint8_t, 3> reserved557{};
  uint32_t colour = 0;      // "Color in log"
  // Only the switches and bytes the record holds are read and written; the
  // sequences' lengths are the rules' own.
  SeparationSettings separation = DefaultSeparation();
  std::array<uint8_t, 3> reserved569{};
  std::array<uint8_t, 3> reserved577{};
  bool clearOnClose = true;  // "Clear buffer when port is closed"
  std::array<uint8_t, 3> reserved617{};
  uint32_t background = kSystemWindowColour;  // "BackGround Color"
  std::string alias;  // in the code page, "Port alias to display in the log"
  uint8_t reserved635 = 0;

  // A hub port cuts at $0D and after a pause of 500 ms, nothing else.
  static SeparationSettings DefaultSeparation();

  // Setters for the values a cut would turn into another valid value: one
  // longer than its field is refused (kBadInput) and the old value stays.
  [[nodiscard]] Error SetTextFile(std::string_view path);
  [[nodiscard]] Error SetBinaryFile(std::string_view path);
  [[nodiscard]] Error SetPortName(std::string_view name);
  [[nodiscard]] Error SetAlias(std::string_view text);

  bool operator==(const HubPortRecord&) const = default;
};

// The line settings the row's lists give; a position outside its list gives
// the list's first item (8 data bits for the bits list, its default).
LineSettings HubLineSettings(const HubPortRecord& record);
void SetHubLineSettings(HubPortRecord& record, const LineSettings& line);

// Writes the record (reserved areas as kept). A text too long for its field is
// stored empty, never cut, and named in the error (kBadInput); every other
// field is written.
[[nodiscard]] Error WriteHubPortRecord(const HubPortRecord& record,
                                       std::span<uint8_t, HubPortRecord::kRecordSize> rec);
HubPortRecord ReadHubPortRecord(std::span<const uint8_t, HubPortRecord::kRecordSize> rec);

// "Copy settings": the record's bytes 552..635.
HubCopyBuffer CopyHubSettings(const HubPortRecord& record);
// "Paste settings": the copied bytes into one record.
void PasteHubSettings(const HubCopyBuffer& bytes, HubPortRecord& record);
// "Set for ALL": the copied bytes into every record, each keeping its own
// alias, line colour and background.
void SetHubSettingsForAll(const HubCopyBuffer& bytes, std::span<HubPortRecord> records);

}  // namespace lorvex
