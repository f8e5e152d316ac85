#include "parsers/hex_param_settings.h"

#include <limits>

#include "core/binary_record.h"
#include "parsers/record_arrays.h"

namespace lorvex {
namespace {

using namespace record;

constexpr std::size_t kMaskUsedOffset = 0;
constexpr std::size_t kReserved16Offset = 16;
constexpr std::size_t kMaskOffset = 17;
constexpr std::size_t kReserved33Offset = 33;
constexpr std::size_t kEnabledOffset = 34;
constexpr std::size_t kNameOffset = 35;
constexpr std::size_t kPositionsOffset = 100;
constexpr std::size_t kTypeOffset = 116;
constexpr std::size_t kFixedLengthOffset = 117;
constexpr std::size_t kReserved118Offset = 118;
constexpr std::size_t kLengthOffset = 120;
constexpr std::size_t kRowColourOffset = 124;
constexpr std::size_t kGraphUpperOffset = 128;
constexpr std::size_t kGraphLowerOffset = 136;
constexpr std::size_t kZoneFlagsOffset = 144;
constexpr std::size_t kZonesOffset = 148;
constexpr std::size_t kZoneStride = 8;
constexpr std::size_t kSourceWordOffset = 180;
constexpr std::size_t kMultigraphOffset = 184;
constexpr std::size_t kMultiplierOffset = 204;
constexpr std::size_t kBarCentreOffset = 208;
constexpr std::size_t kReserved212Offset = 212;

constexpr int64_t kRowDeleteBound = std::numeric_limits<int32_t>::max();

uint32_t SourceWord(const HexParamSettings& s) {
  return uint32_t{s.sourcePort} | (uint32_t{s.multigraphFlags} << 8) |
         (uint32_t{s.sourceWordHigh} << 16);
}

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
  parameter.change = ParamChangeOptions{false, false, settingsWindowColour};
}

void WriteHexParamRecord(const HexParamSettings& s,
                         std::span<uint8_t, HexParamSettings::kRecordSize> rec) {
  PutFlags(rec, kMaskUsedOffset, s.maskUsed);
  PutBytes(rec, kMaskOffset, s.mask);
  PutU8(rec, kReserved16Offset, s.reserved16);
  PutU8(rec, kReserved33Offset, s.reserved33);
  PutFlag(rec, kEnabledOffset, s.enabled);
  PutString(rec, kNameOffset, HexParamSettings::kNameCapacity, s.name);
  PutInts(rec, kPositionsOffset, s.positions);
  PutU8(rec, kTypeOffset, s.type);
  PutFlag(rec, kFixedLengthOffset, s.fixedLength);
  PutBytes(rec, kReserved118Offset, s.reserved118);
  PutI32(rec, kLengthOffset, s.length);
  PutU32(rec, kRowColourOffset, s.rowColour);
  PutI64(rec, kGraphUpperOffset, s.graphUpper);
  PutI64(rec, kGraphLowerOffset, s.graphLower);
  PutI32(rec, kZoneFlagsOffset, s.zoneFlags);
  for (std::size_t z = 0; z < HexParamSettings::kZones; ++z) {
    PutI32(rec, kZonesOffset + kZoneStride * z, s.zones[z].upper);
    PutI32(rec, kZonesOffset + kZoneStride * z + 4, s.zones[z].lower);
  }
  PutU32(rec, kSourceWordOffset, SourceWord(s));
  PutInts(rec, kMultigraphOffset, s.multigraph);
  PutI32(rec, kMultiplierOffset, s.multiplier);
  PutI32(rec, kBarCentreOffset, s.barCentre);
  PutBytes(rec, kReserved212Offset, s.reserved212);
}

HexParamSettings ReadHexParamRecord(std::span<const uint8_t, HexParamSettings::kRecordSize> rec) {
  HexParamSettings s;
  GetFlags(rec, kMaskUsedOffset, s.maskUsed);
  GetBytes(rec, kMaskOffset, s.mask);
  s.reserved16 = GetU8(rec, kReserved16Offset);
  s.reserved33 = GetU8(rec, kReserved33Offset);
  s.enabled = GetFlag(rec, kEnabledOffset);
  s.name = GetString(rec, kNameOffset, HexParamSettings::kNameCapacity);
  GetInts(rec, kPositionsOffset, s.positions);
  s.type = GetU8(rec, kTypeOffset);
  s.fixedLength = GetFlag(rec, kFixedLengthOffset);
  GetBytes(rec, kReserved118Offset, s.reserved118);
  s.length = GetI32(rec, kLengthOffset);
  s.rowColour = GetU32(rec, kRowColourOffset);
  s.graphUpper = GetI64(rec, kGraphUpperOffset);
  s.graphLower = GetI64(rec, kGraphLowerOffset);
  s.zoneFlags = GetI32(rec, kZoneFlagsOffset);
  for (std::size_t z = 0; z < HexParamSettings::kZones; ++z) {
    s.zones[z].upper = GetI32(rec, kZonesOffset + kZoneStride * z);
    s.zones[z].lower = GetI32(rec, kZonesOffset + kZoneStride * z + 4);
  }
  const uint32_t sourceWord = GetU32(rec, kSourceWordOffset);
  s.sourcePort = static_cast<uint8_t>(sourceWord & 0xFFu);
  s.multigraphFlags = static_cast<uint8_t>((sourceWord >> 8) & 0xFFu);
  s.sourceWordHigh = static_cast<uint16_t>(sourceWord >> 16);
  GetInts(rec, kMultigraphOffset, s.multigraph);
  s.multiplier = GetI32(rec, kMultiplierOffset);
  s.barCentre = GetI32(rec, kBarCentreOffset);
  GetBytes(rec, kReserved212Offset, s.reserved212);
  return s;
}

}  // namespace lorvex
