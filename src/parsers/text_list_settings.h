#pragma once
// One TEXT parser list: its log targets and colour, its name, its 16
// parameters and whether it works (15,280 bytes). A plain value with one
// named field per field of the layout; reserved areas are kept as read.
// Offsets and defaults are given once, by the field table in
// text_list_settings.cpp.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/error.h"
#include "parsers/text_param_settings.h"

namespace lorvex {

struct TextListSettings {
  static constexpr std::size_t kRecordSize = 15'280;
  static constexpr std::size_t kParamCount = 16;
  static constexpr std::size_t kNameCapacity = 64;
  static constexpr std::size_t kParamsAt = 84;

  TextListSettings();  // the defaults of the field table; the name is set by DefaultTextList

  bool currentMarker{};     // the list shown when the settings were last saved
  bool syncWithTerminal{};  // "Sync. with terminal list", equal in all lists
  bool logMain{};           // log target "Main"
  bool logSecondary{};      // log target "Secondary"
  bool logParser{};         // log target "Parser"
  std::array<uint8_t, 7> reserved5{};
  uint32_t logColour{};
  std::string name;
  std::array<uint8_t, 3> reserved81{};
  std::array<TextParamSettings, kParamCount> params{};
  std::array<int32_t, 34> reserved14548{};
  bool enabled{};           // "Work with this list"
  std::array<uint8_t, 16> reserved14685{};
  std::array<uint8_t, 17> reserved14701{};
  std::array<uint8_t, 562> reserved14718{};

  // Taken only when it fits whole.
  Error SetName(std::string_view text);

  bool operator==(const TextListSettings&) const = default;
};

// "List " + number, 16 default parameters.
TextListSettings DefaultTextList(int number);

// A text too long for its field is written empty and named in the error.
Error WriteTextListRecord(const TextListSettings& list,
                          std::span<uint8_t, TextListSettings::kRecordSize> rec);
TextListSettings ReadTextListRecord(std::span<const uint8_t, TextListSettings::kRecordSize> rec);

}  // namespace lorvex
