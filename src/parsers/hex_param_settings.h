#pragma once
// One parameter of a HEX parser list: which packets carry a value and where
// the value sits. A plain value with one named field per field of the 216-byte
// record; reserved bytes are kept as read so that a file written back is the
// file that was read. The name is a byte string in the 8-bit code page.
// Offsets and defaults are given once, by the field table in
// hex_param_settings.cpp: a fresh parameter has the system window colour, the
// graph bounds +-99,999,999 and the multiplier 0xFFFFFF; everything else zero.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "config/global_settings.h"

namespace lorvex {

// Value types of a parameter, as stored in the type byte.
enum class HexValueType : uint8_t {
  kUint8 = 0,
  kInt8 = 1,
  kUint16 = 2,
  kInt16 = 3,
  kUint32 = 4,
  kInt32 = 5,
  kFloat = 6,
  kUint24 = 7,
};
inline constexpr uint8_t kHexValueTypeCount = 8;

// Packet bytes a type reads: pos[0] .. pos[n-1]. A type byte outside 0..7
// (a damaged file) reads one byte, like uint8.
int BytesUsedByType(uint8_t type);

// One colour zone: the value lies within the bounds that are in use.
struct HexZone {
  int32_t upper = 0;
  int32_t lower = 0;

  bool operator==(const HexZone&) const = default;
};

enum class ZoneBound { kLower, kUpper };

// Bits of the zone flags: bit s lower bound in use, bit s+4 upper bound in
// use, bit s+8 expand the parser window when zone s is hit.
constexpr int32_t ZoneBoundBit(int zone, ZoneBound bound) {
  return int32_t{1} << (bound == ZoneBound::kLower ? zone : zone + 4);
}
constexpr int32_t ZoneExpandBit(int zone) { return int32_t{1} << (zone + 8); }

struct alignas(64) HexParamSettings {
  static constexpr std::size_t kRecordSize = 216;
  static constexpr std::size_t kMaskBytes = 16;
  static constexpr std::size_t kPositions = 4;
  static constexpr std::size_t kZones = 4;
  static constexpr std::size_t kMultigraphWords = 5;
  static constexpr std::size_t kNameCapacity = 64;   // string[64] in the file
  static constexpr std::size_t kNameEditLimit = 63;  // what the name edit takes
  static constexpr int64_t kGraphBound = 99'999'999;
  static constexpr int32_t kDefaultMultiplier = 0xFFFFFF;

  HexParamSettings();  // the defaults of the field table in hex_param_settings.cpp

  // The fields the match test and the value cut read for every packet come
  // first, in the first cache line (the file is read and written field by
  // field, so the order here is free).
  std::array<bool, kMaskBytes> maskUsed{};     // compare packet byte i with mask[i]
  std::array<uint8_t, kMaskBytes> mask{};
  bool enabled{};                              // "Use this parser"
  // The word at offset 180: bits 0..7 source port, bits 8..15 multigraph
  // flags, bits 16..31 unused and kept.
  uint8_t sourcePort{};
  uint8_t type{};                              // HexValueType, kept raw as read
  bool fixedLength{};                          // "Fixed:"
  int32_t length{};                            // fixed packet length
  std::array<int32_t, kPositions> positions{};  // pos[k]: index of the byte of weight 2^(8k)
  int32_t multiplier{};                        // float multiplier

  uint8_t reserved16{};
  uint8_t reserved33{};
  std::array<uint8_t, 2> reserved118{};
  std::string name;
  uint32_t rowColour{};
  int64_t graphUpper{};
  int64_t graphLower{};
  int32_t zoneFlags{};                         // see ZoneBoundBit, ZoneExpandBit
  std::array<HexZone, kZones> zones{};
  uint8_t multigraphFlags{};
  uint16_t sourceWordHigh{};
  // Multigraph settings; bits 16..23 of word 3 (offset 196) are the bar
  // chart's step index.
  std::array<int32_t, kMultigraphWords> multigraph{};
  int32_t barCentre{};                         // bar chart centre value
  std::array<uint8_t, 4> reserved212{};

  bool operator==(const HexParamSettings&) const = default;
};

// The two change options and the change colour of one parameter, kept in the
// list options but edited and copied together with the parameter.
struct ParamChangeOptions {
  bool expandOnChange = false;  // "Expand parser window on any parameter change"
  bool changeColourOn = false;  // "Change color when parameter value changes"
  uint32_t changeColour = 0xFFFFFF;

  bool operator==(const ParamChangeOptions&) const = default;
};

// A parameter as the windows copy and edit it.
struct HexParameter {
  HexParamSettings settings;
  ParamChangeOptions change;

  bool operator==(const HexParameter&) const = default;
};

// Shared by the row "Copy"/"Paste" buttons and the settings window.
using ParamClipboard = HexParameter;

// The two ways of clearing a parameter differ only in the graph bounds.
enum class ParamClearKind {
  kSettingsWindow,  // "Clear" of the settings window: bounds +-99,999,999
  kRowDelete,       // "Del" of a row: bounds +-2,147,483,647
};

// Mask, positions, the words from offset 144 to 211 (zones, source, chart
// settings, multiplier, bar centre), name, type, length and flags are cleared;
// the row colour becomes the system window colour and the change colour the
// colour of the settings window. Reserved bytes stay as they were.
void ClearParameter(HexParameter& parameter, ParamClearKind kind, uint32_t settingsWindowColour);

// The multigraph channel a parameter keeps: bits 8 and 9 of the word at
// offset 180 (shown, bold line) and the words at 184..203 (bounds, colour,
// shift). Word 3 (offset 196) is not part of it: its low half is written as 0
// and its high half belongs to the bar chart.
struct HexMultigraphChannel {
  bool shown = false;
  bool bold = false;
  int32_t lower = 0;
  int32_t upper = 0;
  uint32_t colour = 0;  // 0: the row colour
  int32_t shift = 0;

  bool operator==(const HexMultigraphChannel&) const = default;
};
HexMultigraphChannel MultigraphChannelOf(const HexParamSettings& s);
// Writes the channel back: bits 10..15 of word 180 cleared, bits 0..7 (the
// source port) and bits 16..31 of word 196 kept, bits 0..15 of word 196 zero.
void SetMultigraphChannel(HexParamSettings& s, const HexMultigraphChannel& channel);

void WriteHexParamRecord(const HexParamSettings& settings,
                         std::span<uint8_t, HexParamSettings::kRecordSize> rec);
HexParamSettings ReadHexParamRecord(std::span<const uint8_t, HexParamSettings::kRecordSize> rec);

}  // namespace lorvex
