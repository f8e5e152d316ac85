/*
 * Converts between Windows-1251 bytes and UTF-8. Bytes 0x80..0xBF go through a table, and the
 * Cyrillic range 0xC0..0xFF is mapped by arithmetic. Every UTF-8 reader goes through DecodeUtf8,
 * which rejects overlong forms, surrogates and values above U+10FFFF. Utf8ToCp1251 writes '?' for
 * each rejected or unmappable character, while IsValidUtf8 and HasCp1251Form only report. Stored
 * paths are kept as they are when they are valid UTF-8 and are converted otherwise.
 */
#include "core/code_page.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace lorvex {
namespace {

// Unicode code points of the bytes 0x80..0xBF; 0xC0..0xFF map to U+0410..U+044F.
constexpr std::array<char16_t, 64> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

char32_t CodePointOf(uint8_t b) {
  if (b < 0x80) return b;
  if (b < 0xC0) return kHighHalf[b - 0x80];
  // Example: 0xC0 gives U+0410 and 0xFF gives U+044F.
  return 0x0410 + (b - 0xC0);
}

// Its input comes from CodePointOf, which stays below U+10000, so three bytes suffice. For
// example, U+0410 gives D0 90.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

char ByteOf(char32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<char>(0xC0 + (cp - 0x0410));
  // The remaining 64 characters are found by a linear search of the table.
  for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
    if (kHighHalf[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// Decodes the character at i and moves i past it. A malformed sequence moves
// i past its first byte only and gives false.
bool DecodeUtf8(std::string_view utf8, std::size_t& i, char32_t& cp) {
  const auto lead = static_cast<uint8_t>(utf8[i]);
  std::size_t extra = 0;
  char32_t least = 0;  // the smallest code point of this length (no overlong forms)
  if (lead < 0x80) {
    cp = lead;
    ++i;
    return true;
  }
  // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, so they are rejected here.
  if (lead >= 0xC2 && lead <= 0xDF) {
    cp = lead & 0x1Fu;
    extra = 1;
    least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    cp = lead & 0x0Fu;
    extra = 2;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    cp = lead & 0x07u;
    extra = 3;
    least = 0x10000;
  } else {
    ++i;
    return false;
  }
  // The lead needs extra more bytes after it. A lone D0 at the end leaves size - i = 1, which is
  // not more than extra = 1, so it fails.
  if (utf8.size() - i <= extra) {
    ++i;
    return false;
  }
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto cont = static_cast<uint8_t>(utf8[i + k]);
    if ((cont & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    cp = (cp << 6) | (cont & 0x3Fu);
  }
  // E0 80 80 decodes to 0, below 0x800, and is rejected. Moving past only the lead then makes each
  // 80 fail as a lead too, which gives three '?' in Utf8ToCp1251.
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return false;
  }
  i += extra + 1;
  return true;
}

}  // namespace

void AppendCp1251AsUtf8(std::string& out, std::string_view cp1251) {
  // Plain ASCII runs are copied whole; log text is mostly ASCII.
  std::size_t i = 0;
  while (i < cp1251.size()) {
    std::size_t run = i;
    // Eight bytes at a time while none has its high bit set.
    while (run + 8 <= cp1251.size()) {
      uint64_t word = 0;
      // memcpy avoids an unaligned load. The mask tests the high bit of all eight bytes at once.
      std::memcpy(&word, cp1251.data() + run, 8);
      if ((word & 0x8080808080808080ull) != 0) break;
      run += 8;
    }
    while (run < cp1251.size() && static_cast<uint8_t>(cp1251[run]) < 0x80) ++run;
    out.append(cp1251.data() + i, run - i);
    if (run == cp1251.size()) break;
    AppendUtf8(out, CodePointOf(static_cast<uint8_t>(cp1251[run])));
    // Only the one high byte is converted before the next ASCII run is scanned.
    i = run + 1;
  }
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
  std::string out;
  // Each input byte yields at least one output byte, so the input size is a lower bound.
  out.reserve(cp1251.size());
  AppendCp1251AsUtf8(out, cp1251);
  return out;
}

std::string Utf8ToCp1251(std::string_view utf8) {
  std::string out;
  // Each decoded character, or '?', becomes exactly one byte, so the output never exceeds the
  // input.
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = 0;
    if (!DecodeUtf8(utf8, i, cp)) {
      out.push_back('?');
      continue;
    }
    out.push_back(ByteOf(cp));
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  char32_t cp = 0;
  while (i < text.size()) {
    if (!DecodeUtf8(text, i, cp)) return false;
  }
  return true;
}

bool HasCp1251Form(std::string_view utf8) {
  std::size_t i = 0;
  char32_t cp = 0;
  while (i < utf8.size()) {
    if (!DecodeUtf8(utf8, i, cp)) return false;
    // ByteOf gives '?' for a character without a form. A real '?' in the text is not counted as
    // one.
    if (ByteOf(cp) == '?' && cp != U'?') return false;
  }
  return true;
}

std::string PathText(std::string_view path) { return Utf8ToCp1251(path); }

std::string PathFromStoredField(std::string_view stored) {
  // Pure ASCII reads the same either way.
  if (IsValidUtf8(stored)) return std::string(stored);
  return Cp1251ToUtf8(stored);
}

}  // namespace lorvex
