#pragma once
// Rules of the separation controls, as pure functions the window calls: the
// two-digit hexadecimal byte edits, the pause and byte-count edits and their
// up/down buttons.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lorvex {

inline constexpr std::string_view kPauseEditDefaultText = "9999999";
inline constexpr std::string_view kByteCountEditDefaultText = "9999";
inline constexpr std::string_view kBeforeByteEditDefaultText = "00";

// Keys a byte edit lets through: 0-9, A-F, a-f and backspace.
bool HexByteEditAcceptsKey(char key);
// Keys a numeric edit lets through: 0-9 and backspace.
bool DigitEditAcceptsKey(char key);

// The byte of an edit whose text has exactly 2 characters.
std::optional<uint8_t> HexByteEditValue(std::string_view text);
// "Dec: " + the decimal value, the edit's hint once a value is taken.
std::string HexByteHint(uint8_t value);
// The text an edit shows after losing focus: a single character gets a "0" in
// front, an empty text gets back the text it had when it gained focus.
std::string HexByteTextOnFocusLost(std::string_view text, std::string_view textAtFocusGained);

// EdtPauseRx: 1 to 7 digits, 0 .. 9,999,999 ms.
std::optional<int32_t> PauseEditValue(std::string_view text);
// EdtCntSep: 1 to 4 digits.
std::optional<int32_t> ByteCountEditValue(std::string_view text);
// The largest count the 4-digit field can show.
inline constexpr int32_t kByteCountEditMax = 9'999;

// ud1: the pause's up/down steps (coarser as the value grows).
int32_t StepPause(int32_t value, bool up);
// ud2: steps of 1 within what the field can show, 0 .. 9,999 (a fifth digit
// would be cut off by the field and read back as a tenth of the value).
int32_t StepByteCount(int32_t value, bool up);

}  // namespace lorvex
