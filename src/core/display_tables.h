#pragma once
// Tables that turn one byte into its display text in ASCII and CUSTOM read
// modes. Texts are in the system's 8-bit code page (Windows-1251).

#include <array>
#include <cstdint>
#include <string_view>

namespace lorvex {

// The non-printing set: 0x00-0x1F, 0x27, 0x7F, 0x80-0xA7, 0xA9-0xB7, 0xBA-0xBF.
bool IsNonPrinting(uint8_t b);

// "0".."9" give 0..9, "A".."F" and "a".."f" 10..15, anything else 0.
int HexDigitValue(char c);

class DisplayTables {
 public:
  static constexpr std::size_t kCustomEntryMax = 10;

  DisplayTables();

  // The byte as itself, as "[$0D]" when non-printing, or empty when non-printing
  // bytes are hidden.
  std::string_view AsciiDisplayText(uint8_t b) const {
    const Entry& e = hideNonPrinting_ ? hidden_[b] : shown_[b];
    return {e.text.data(), e.length};
  }
  void SetHideNonPrinting(bool hide) { hideNonPrinting_ = hide; }
  bool HideNonPrinting() const { return hideNonPrinting_; }

  std::string_view CustomEntry(uint8_t b) const {
    const Entry& e = custom_[b];
    return {e.text.data(), e.length};
  }
  // Stores the text cut to its first 10 characters.
  void SetCustomEntry(uint8_t b, std::string_view text);

 private:
  struct Entry {
    std::array<char, kCustomEntryMax> text{};
    uint8_t length = 0;
  };
  std::array<Entry, 256> shown_{};
  std::array<Entry, 256> hidden_{};
  std::array<Entry, 256> custom_{};
  bool hideNonPrinting_ = false;
};

}  // namespace lorvex
