/*
 * Builds per-byte display texts. shown_ writes non-printing bytes as "[$hh]" and others as the
 * byte itself, hidden_ gives non-printing bytes no text, and custom_ holds texts set one by one
 * through SetCustomEntry.
 */
#include "core/display_tables.h"

#include <algorithm>

namespace lorvex {

bool IsNonPrinting(uint8_t b) {
  // Bytes 0xA8, 0xB8 and 0xB9 fall outside these ranges, so they count as printing.
  return b <= 0x1F || b == 0x27 || b == 0x7F || (b >= 0x80 && b <= 0xA7) ||
         (b >= 0xA9 && b <= 0xB7) || (b >= 0xBA && b <= 0xBF);
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // Any other character gives 0, the same as '0'.
  return 0;
}

DisplayTables::DisplayTables() {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int i = 0; i < 256; ++i) {
    const auto b = static_cast<uint8_t>(i);
    Entry& shown = shown_[b];
    Entry& hidden = hidden_[b];
    if (IsNonPrinting(b)) {
      // Example: 0x1B becomes "[$1B]", five characters.
      const char text[5] = {'[', '$', kHex[b >> 4], kHex[b & 0x0F], ']'};
      std::copy(text, text + 5, shown.text.begin());
      shown.length = 5;
      hidden.length = 0;
    } else {
      shown.text[0] = static_cast<char>(b);
      shown.length = 1;
      hidden = shown;
    }
  }
}

void DisplayTables::SetCustomEntry(uint8_t b, std::string_view text) {
  Entry& e = custom_[b];
  // A text longer than kCustomEntryMax is cut to that length, and only length bytes are copied.
  e.length = static_cast<uint8_t>(std::min(text.size(), kCustomEntryMax));
  std::copy_n(text.begin(), e.length, e.text.begin());
}

}  // namespace lorvex
