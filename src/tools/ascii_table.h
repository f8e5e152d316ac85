#pragma once
// The character table of the 256 byte values: what each cell shows (control
// names for 0..31, else the code page character), its binary hint and its
// decimal and hexadecimal codes; and the state of the table used as a picker
// for a one-character edit. Texts are code page (Windows-1251) bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lorvex {

inline constexpr int kAsciiCodeCount = 256;
// The picked code when none is: the edit was empty, or nothing was clicked.
inline constexpr uint16_t kNoAsciiCode = 256;

// "NUL".."US" for 0..31; empty for the other codes.
std::string_view AsciiControlName(int code);
// The text of the character cell: the control name, else the code's character.
std::string AsciiCellText(int code);
// The code in binary digits without leading zeros ("0" for 0).
std::string AsciiBinaryText(int code);
std::string AsciiDecText(int code);
// Two upper-case digits.
std::string AsciiHexText(int code);

// What a click in pick mode gives the edit.
struct AsciiPick {
  char character;    // the byte of the picked code
  std::string hint;  // the picked cell's text
};

class AsciiPicker {
 public:
  // Starts picking for an edit of this text: its first byte is the picked
  // code (none when empty), the picked text is cleared.
  void Begin(std::string_view editText);
  // A click on a cell: in pick mode stores its code and text and ends pick
  // mode (true); outside pick mode does nothing (false).
  bool Click(int code);
  // The pick, or nothing while pick mode is still on (closed without a click).
  std::optional<AsciiPick> Result() const;

  bool PickMode() const { return pickMode_; }
  uint16_t PickedCode() const { return picked_; }
  const std::string& PickedText() const { return pickedText_; }

 private:
  bool pickMode_ = false;
  uint16_t picked_ = kNoAsciiCode;
  std::string pickedText_;
};

}  // namespace lorvex
