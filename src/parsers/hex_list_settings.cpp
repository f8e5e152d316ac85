#include "parsers/hex_list_settings.h"

#include "core/binary_record.h"
#include "parsers/record_arrays.h"

namespace lorvex {
namespace {

using namespace record;

// HexListSettings
constexpr std::size_t kListNameOffset = 0;
constexpr std::size_t kListReservedOffset = 65;
constexpr std::size_t kParamsOffset = 72;

// HexListOptions
constexpr std::size_t kLogMainOffset = 0;
constexpr std::size_t kLogSecondaryOffset = 1;
constexpr std::size_t kReserved2Offset = 2;
constexpr std::size_t kLogColourOffset = 4;
constexpr std::size_t kLogParserOffset = 8;
constexpr std::size_t kSyncGraphsOffset = 9;
constexpr std::size_t kReserved10Offset = 10;
constexpr std::size_t kReserved72Offset = 72;
constexpr std::size_t kParserLogBackgroundOffset = 92;
constexpr std::size_t kMultigraphBackgroundOffset = 96;
constexpr std::size_t kReserved100Offset = 100;
constexpr std::size_t kExpandOnChangeOffset = 740;
constexpr std::size_t kChangeColourOnOffset = 756;
constexpr std::size_t kReserved772Offset = 772;
constexpr std::size_t kEnabledOffset = 836;
constexpr std::size_t kReserved837Offset = 837;
constexpr std::size_t kReserved900Offset = 900;
constexpr std::size_t kChangeColourOffset = 1220;
constexpr std::size_t kReserved1284Offset = 1284;
constexpr std::size_t kReserved1540Offset = 1540;

}  // namespace

std::string DefaultHexListName(int number) { return "Parser \xB9 " + std::to_string(number); }

HexListSettings DefaultHexList(int number) {
  HexListSettings list;
  list.name = DefaultHexListName(number);
  return list;
}

ParamChangeOptions ChangeOptionsOf(const HexListOptions& options, std::size_t param) {
  if (param >= HexListOptions::kParamCount) return {};
  return {options.expandOnChange[param], options.changeColourOn[param], options.changeColour[param]};
}

void SetChangeOptions(HexListOptions& options, std::size_t param, const ParamChangeOptions& change) {
  if (param >= HexListOptions::kParamCount) return;
  options.expandOnChange[param] = change.expandOnChange;
  options.changeColourOn[param] = change.changeColourOn;
  options.changeColour[param] = change.changeColour;
}

void WriteHexListRecord(const HexListSettings& list,
                        std::span<uint8_t, HexListSettings::kRecordSize> rec) {
  PutString(rec, kListNameOffset, HexListSettings::kNameCapacity, list.name);
  PutBytes(rec, kListReservedOffset, list.reserved65);
  for (std::size_t j = 0; j < HexListSettings::kParamCount; ++j) {
    WriteHexParamRecord(list.params[j], rec.subspan(kParamsOffset + j * HexParamSettings::kRecordSize)
                                            .first<HexParamSettings::kRecordSize>());
  }
}

HexListSettings ReadHexListRecord(std::span<const uint8_t, HexListSettings::kRecordSize> rec) {
  HexListSettings list;
  list.name = GetString(rec, kListNameOffset, HexListSettings::kNameCapacity);
  GetBytes(rec, kListReservedOffset, list.reserved65);
  for (std::size_t j = 0; j < HexListSettings::kParamCount; ++j) {
    list.params[j] = ReadHexParamRecord(
        rec.subspan(kParamsOffset + j * HexParamSettings::kRecordSize).first<HexParamSettings::kRecordSize>());
  }
  return list;
}

void WriteHexListOptionsRecord(const HexListOptions& o,
                               std::span<uint8_t, HexListOptions::kRecordSize> rec) {
  PutFlag(rec, kLogMainOffset, o.logMain);
  PutFlag(rec, kLogSecondaryOffset, o.logSecondary);
  PutBytes(rec, kReserved2Offset, o.reserved2);
  PutU32(rec, kLogColourOffset, o.logColour);
  PutFlag(rec, kLogParserOffset, o.logParser);
  PutFlag(rec, kSyncGraphsOffset, o.syncGraphsByTime);
  PutBytes(rec, kReserved10Offset, o.reserved10);
  PutWords(rec, kReserved72Offset, o.reserved72);
  PutU32(rec, kParserLogBackgroundOffset, o.parserLogBackground);
  PutU32(rec, kMultigraphBackgroundOffset, o.multigraphBackground);
  PutBytes(rec, kReserved100Offset, o.reserved100);
  PutFlags(rec, kExpandOnChangeOffset, o.expandOnChange);
  PutFlags(rec, kChangeColourOnOffset, o.changeColourOn);
  PutBytes(rec, kReserved772Offset, o.reserved772);
  PutFlag(rec, kEnabledOffset, o.enabled);
  PutBytes(rec, kReserved837Offset, o.reserved837);
  PutBytes(rec, kReserved900Offset, o.reserved900);
  PutWords(rec, kChangeColourOffset, o.changeColour);
  PutWords(rec, kReserved1284Offset, o.reserved1284);
  PutBytes(rec, kReserved1540Offset, o.reserved1540);
}

HexListOptions ReadHexListOptionsRecord(std::span<const uint8_t, HexListOptions::kRecordSize> rec) {
  HexListOptions o;
  o.logMain = GetFlag(rec, kLogMainOffset);
  o.logSecondary = GetFlag(rec, kLogSecondaryOffset);
  GetBytes(rec, kReserved2Offset, o.reserved2);
  o.logColour = GetU32(rec, kLogColourOffset);
  o.logParser = GetFlag(rec, kLogParserOffset);
  o.syncGraphsByTime = GetFlag(rec, kSyncGraphsOffset);
  GetBytes(rec, kReserved10Offset, o.reserved10);
  GetWords(rec, kReserved72Offset, o.reserved72);
  o.parserLogBackground = GetU32(rec, kParserLogBackgroundOffset);
  o.multigraphBackground = GetU32(rec, kMultigraphBackgroundOffset);
  GetBytes(rec, kReserved100Offset, o.reserved100);
  GetFlags(rec, kExpandOnChangeOffset, o.expandOnChange);
  GetFlags(rec, kChangeColourOnOffset, o.changeColourOn);
  GetBytes(rec, kReserved772Offset, o.reserved772);
  o.enabled = GetFlag(rec, kEnabledOffset);
  GetBytes(rec, kReserved837Offset, o.reserved837);
  GetBytes(rec, kReserved900Offset, o.reserved900);
  GetWords(rec, kChangeColourOffset, o.changeColour);
  GetWords(rec, kReserved1284Offset, o.reserved1284);
  GetBytes(rec, kReserved1540Offset, o.reserved1540);
  return o;
}

}  // namespace lorvex
