#pragma once
// The text rules of the edits of the parameter settings window: which keys
// each edit lets through, how long its text may be, and how a text becomes a
// value. Texts the rules refuse leave the stored value alone.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lorvex {

// How a window paints an edit after a change.
enum class FieldState {
  kAccepted,  // the value was taken: white
  kYellow,    // the text was not taken; the stored value stays
  kInactive,  // the edit is disabled or hidden: window colour, nothing stored
};

enum class HexParamEdit {
  kName,         // "Name:"
  kPosition,     // "Byte 0".."Byte 3"
  kMultiplier,   // "X", float only
  kMaskDecimal,  // "#"
  kMaskHex,      // "$"
  kFixedLength,  // "Fixed:" length
  kZoneBound,    // "Val <=", "Val >="
};

inline constexpr char kBackspaceKey = '\b';

// Backspace always passes; the name edit takes every key.
bool AcceptsKey(HexParamEdit edit, char key);
std::size_t MaxLength(HexParamEdit edit);

// Only digits, 1..maxDigits of them.
std::optional<int32_t> ParseDigits(std::string_view text, std::size_t maxDigits);
// "#": 1..3 digits below 256.
std::optional<uint8_t> ParseMaskDecimal(std::string_view text);
// "$": exactly two hexadecimal digits, either case.
std::optional<uint8_t> ParseMaskHex(std::string_view text);
// Zone bounds: an optional "-" and digits, within the 32-bit range.
std::optional<int32_t> ParseZoneBound(std::string_view text);

// Two upper-case hexadecimal digits.
std::string HexByteText(uint8_t value);

}  // namespace lorvex
