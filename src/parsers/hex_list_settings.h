#pragma once
// One HEX parser list: its settings (name and 16 parameters, 3528 bytes) and
// its options (log targets, colours, per-parameter change options, enabled;
// 2180 bytes). Plain values with one named field per field of the layout;
// reserved areas are kept as read, with their own non-zero defaults where a
// fresh list has them. Offsets and defaults are given once, by the field
// tables in hex_list_settings.cpp.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "parsers/hex_param_settings.h"

namespace lorvex {

struct HexListSettings {
  static constexpr std::size_t kRecordSize = 3528;
  static constexpr std::size_t kParamCount = 16;
  static constexpr std::size_t kNameCapacity = 64;   // string[64] in the file
  static constexpr std::size_t kNameEditLimit = 63;  // what the list name edit takes

  std::string name;
  std::array<uint8_t, 7> reserved65{};
  std::array<HexParamSettings, kParamCount> params{};

  bool operator==(const HexListSettings&) const = default;
};

struct HexListOptions {
  static constexpr std::size_t kRecordSize = 2180;
  static constexpr std::size_t kParamCount = 16;
  static constexpr uint32_t kDefaultLogColour = 0x008000;  // green
  static constexpr uint32_t kWhite = 0xFFFFFF;

  HexListOptions();  // the defaults of the field table in hex_list_settings.cpp

  bool logMain{};  // log target "Main"
  bool logSecondary{};  // log target "Secondary"
  std::array<uint8_t, 2> reserved2{};
  uint32_t logColour{};
  bool logParser{};  // log target "Parser"
  bool syncGraphsByTime{};  // "Sync. of graphs by time"
  std::array<uint8_t, 62> reserved10{};  // offsets 10..71
  std::array<uint32_t, 5> reserved72{};
  uint32_t parserLogBackground{};
  uint32_t multigraphBackground{};
  std::array<uint8_t, 640> reserved100{};
  std::array<bool, kParamCount> expandOnChange{};
  std::array<bool, kParamCount> changeColourOn{};
  std::array<uint8_t, 64> reserved772{};
  bool enabled{};  // "Enable this list"
  std::array<uint8_t, 63> reserved837{};
  std::array<uint8_t, 320> reserved900{};
  std::array<uint32_t, kParamCount> changeColour{};
  std::array<uint32_t, 64> reserved1284{};
  std::array<uint8_t, 640> reserved1540{};

  bool operator==(const HexListOptions&) const = default;
};

// "Parser " + the numero sign of the code page (byte 0xB9) + " " + number.
std::string DefaultHexListName(int number);

// A list as it is when no file exists: named after its number, 16 default
// (disabled) parameters.
HexListSettings DefaultHexList(int number);

ParamChangeOptions ChangeOptionsOf(const HexListOptions& options, std::size_t param);
void SetChangeOptions(HexListOptions& options, std::size_t param, const ParamChangeOptions& change);

void WriteHexListRecord(const HexListSettings& list,
                        std::span<uint8_t, HexListSettings::kRecordSize> rec);
HexListSettings ReadHexListRecord(std::span<const uint8_t, HexListSettings::kRecordSize> rec);

void WriteHexListOptionsRecord(const HexListOptions& options,
                               std::span<uint8_t, HexListOptions::kRecordSize> rec);
HexListOptions ReadHexListOptionsRecord(std::span<const uint8_t, HexListOptions::kRecordSize> rec);

}  // namespace lorvex
