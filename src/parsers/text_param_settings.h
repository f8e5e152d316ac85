#pragma once
// One parameter of a TEXT parser list: where in a received text line a value
// sits (line beginning, starting substring, separators, field number) and how
// it is read (String, Int or Float), with its row colour, chart settings and
// four colour zones. A plain value with one named field per field of the
// 904-byte record; reserved bytes are kept as read so that a file written back
// is the file that was read. Texts are byte strings in the 8-bit code page.
// Offsets and defaults are given once, by the field table in
// text_param_settings.cpp.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/error.h"

namespace lorvex {

// Value types of a parameter, as stored in the type byte.
enum class TextValueType : uint8_t { kString = 0, kInt = 1, kFloat = 2 };

struct TextParamSettings {
  static constexpr std::size_t kRecordSize = 904;
  static constexpr std::size_t kNameCapacity = 64;
  static constexpr std::size_t kSubstringCapacity = 16;  // starting substring, line beginning
  static constexpr std::size_t kSeparators = 6;
  static constexpr std::size_t kZones = 4;
  static constexpr uint32_t kDefaultRowColour = 0xFFFFFF;
  static constexpr int32_t kDefaultBarStep = 128;

  TextParamSettings();  // the defaults of the field table

  std::string name;
  bool enabled{};                     // "Use this parser"
  std::array<uint8_t, 2> reserved66{};
  uint32_t rowColour{};
  uint8_t type{};                     // TextValueType, kept raw as read
  uint8_t sourcePort{};               // 0..18
  std::string startSubstring;         // "Starting substring:"
  std::string lineBeginning;          // "Beginning of line:"
  std::array<uint8_t, kSeparators> separators{};  // 0 = none
  std::array<uint8_t, 2> reserved114{};
  int32_t paramNumber{};              // "Parameter number in line:"
  int32_t barCentre{};
  int32_t barStep{};                  // bar chart step index
  std::array<bool, kZones> upperUsed{};
  std::array<bool, kZones> lowerUsed{};
  std::array<bool, kZones> expand{};  // "Expand parser window" when the zone is hit
  std::array<int32_t, kZones> upper{};
  std::array<int32_t, kZones> lower{};
  int32_t multiplier{};               // Float values are multiplied by it
  std::array<int32_t, 16> reserved176{};
  std::array<int32_t, 17> reserved240{};
  std::array<uint8_t, 17> reserved308{};
  std::array<uint8_t, 17> reserved325{};
  std::array<uint8_t, 561> reserved342{};  // 17 short strings, kept byte for byte
  uint8_t reserved903{};

  // The text fields take a value only when it fits whole: a cut name or
  // substring would match other lines.
  Error SetName(std::string_view text);
  Error SetStartSubstring(std::string_view text);
  Error SetLineBeginning(std::string_view text);

  bool operator==(const TextParamSettings&) const = default;
};

// "Clear" of the settings window and "Del" of a row: name, starting
// substring and separators empty, number 0, type String, port 0, disabled,
// the given row colour. Everything else stays.
void ClearTextParameter(TextParamSettings& p, uint32_t rowColour);

// A text too long for its field is written empty and named in the error.
Error WriteTextParamRecord(const TextParamSettings& settings,
                           std::span<uint8_t, TextParamSettings::kRecordSize> rec);
TextParamSettings ReadTextParamRecord(std::span<const uint8_t, TextParamSettings::kRecordSize> rec);

}  // namespace lorvex
