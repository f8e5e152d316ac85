/*
 * Gives the 216-byte parameter record its offsets and defaults through one field table, which the
 * default constructor, the reader and the writer all use, so a layout change is made in one place.
 * Reading starts from a default-constructed value and then overwrites it field by field.
 * ClearParameter resets a parameter for both clear buttons. The multigraph helpers pack a channel
 * into the flag byte and the chart words and leave the bar-chart bits alone.
 */
#include "parsers/hex_param_settings.h"

#include <limits>

#include "core/record_fields.h"

namespace lorvex {
namespace {

using namespace record;
using P = HexParamSettings;

// Zone s keeps its upper bound at 148 + 8s and its lower bound at 152 + 8s, so the four zones fill
// 148..179 and end where the word at 180 starts.
constexpr auto kZoneFields =
    Table(Field(At{148, 8}, &HexZone::upper, I32{}), Field(At{152, 8}, &HexZone::lower, I32{}));

// Array fields start at the given offset and advance by the given step: the mask flags fill 0..15,
// the mask bytes 17..32, the positions 100..115 and the multigraph words 184..203. The four
// reserved bytes from 212 close the record at 216.
constexpr auto kParamFields = Table(
    Field(0, &P::maskUsed, Flag{}).Step(1),
    Field(16, &P::reserved16, U8{}),
    Field(17, &P::mask, U8{}).Step(1),
    Field(33, &P::reserved33, U8{}),
    Field(34, &P::enabled, Flag{}),
    Field(35, &P::name, Text{P::kNameCapacity}),
    Field(100, &P::positions, I32{}).Step(4),
    Field(116, &P::type, U8{}),
    Field(117, &P::fixedLength, Flag{}),
    Field(118, &P::reserved118, U8{}).Step(1),
    Field(120, &P::length, I32{}),
    Field(124, &P::rowColour, U32{}, kWindowColour),
    Field(128, &P::graphUpper, I64{}, P::kGraphBound),
    Field(136, &P::graphLower, I64{}, -P::kGraphBound),
    Field(144, &P::zoneFlags, I32{}),
    Each(&P::zones, kZoneFields),
    // The little-endian word at 180: its bytes 0 and 1 and its high half.
    Field(180, &P::sourcePort, U8{}),
    Field(181, &P::multigraphFlags, U8{}),
    Field(182, &P::sourceWordHigh, U16{}),
    Field(184, &P::multigraph, I32{}).Step(4),
    Field(204, &P::multiplier, I32{}, P::kDefaultMultiplier),
    Field(208, &P::barCentre, I32{}),
    Field(212, &P::reserved212, U8{}).Step(1));

// The bounds used by Del are 2,147,483,647 above and its negative below, so the lower bound is
// -2,147,483,647, not the 32-bit minimum.
constexpr int64_t kRowDeleteBound = std::numeric_limits<int32_t>::max();

}  // namespace

int BytesUsedByType(uint8_t type) {
  switch (static_cast<HexValueType>(type)) {
    case HexValueType::kUint16:
    case HexValueType::kInt16:
      return 2;
    case HexValueType::kUint24:
      return 3;
    case HexValueType::kUint32:
    case HexValueType::kInt32:
    case HexValueType::kFloat:
      return 4;
    default:
      // uint8, int8 and any type byte outside 0..7 read one byte.
      return 1;
  }
}

void ClearParameter(HexParameter& parameter, ParamClearKind kind, uint32_t settingsWindowColour) {
  HexParamSettings& s = parameter.settings;
  s.maskUsed = {};
  s.mask = {};
  s.enabled = false;
  s.name.clear();
  s.positions = {};
  s.type = static_cast<uint8_t>(HexValueType::kUint8);
  s.fixedLength = false;
  s.length = 0;
  s.rowColour = kWindowColour;
  const int64_t bound =
      kind == ParamClearKind::kSettingsWindow ? HexParamSettings::kGraphBound : kRowDeleteBound;
  s.graphUpper = bound;
  s.graphLower = -bound;
  s.zoneFlags = 0;
  s.zones = {};
  s.sourcePort = 0;
  s.multigraphFlags = 0;
  s.sourceWordHigh = 0;
  s.multigraph = {};
  s.multiplier = 0;  // shown and stored as 1 when the settings window fills its controls
  s.barCentre = 0;
  // In the field order of ParamChangeOptions, both options are switched off and the change colour
  // becomes the settings window's colour.
  parameter.change = ParamChangeOptions{false, false, settingsWindowColour};
}

HexMultigraphChannel MultigraphChannelOf(const HexParamSettings& s) {
  HexMultigraphChannel c;
  // Only bits 0 and 1 of the flag byte are read, and multigraph[3] is skipped because it belongs
  // to the bar chart.
  c.shown = (s.multigraphFlags & 0x01u) != 0;
  c.bold = (s.multigraphFlags & 0x02u) != 0;
  c.lower = s.multigraph[0];
  c.upper = s.multigraph[1];
  c.colour = static_cast<uint32_t>(s.multigraph[2]);
  c.shift = s.multigraph[4];
  return c;
}

void SetMultigraphChannel(HexParamSettings& s, const HexMultigraphChannel& c) {
  // Rebuilding the byte from the two flags clears its other six bits: shown and bold together give
  // 0x03.
  s.multigraphFlags = static_cast<uint8_t>((c.shown ? 0x01u : 0u) | (c.bold ? 0x02u : 0u));
  s.multigraph[0] = c.lower;
  s.multigraph[1] = c.upper;
  s.multigraph[2] = static_cast<int32_t>(c.colour);
  // Keeps the bar-chart half of word 3 and zeroes the low half: 0x12345678 becomes 0x12340000.
  s.multigraph[3] = static_cast<int32_t>(static_cast<uint32_t>(s.multigraph[3]) & 0xFFFF0000u);
  s.multigraph[4] = c.shift;
}

HexParamSettings::HexParamSettings() { SetDefaults(kParamFields, *this); }

void WriteHexParamRecord(const HexParamSettings& s,
                         std::span<uint8_t, HexParamSettings::kRecordSize> rec) {
  Write(kParamFields, s, rec);
}

HexParamSettings ReadHexParamRecord(std::span<const uint8_t, HexParamSettings::kRecordSize> rec) {
  // Fields that Read leaves untouched keep the table defaults of a fresh value.
  HexParamSettings s;
  Read(kParamFields, rec, s);
  return s;
}

}  // namespace lorvex
