/*
 * Builds the text forms of a packet's bytes (ASCII through the display tables, hex, decimal and
 * custom) and the line prefix, each appending straight into a caller's string. Hex and decimal
 * size the string once through Extend and then fill it by pointer; hex copies from a compile-time
 * table of per-byte cells. PacketTexts renders all four forms or only the one a read mode needs,
 * and ForMode picks the one the log shows.
 */
#include "receive/packet_text.h"

#include <cstring>

namespace lorvex {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Grows out by extra characters and returns where they start; the caller
// writes every one of them.
char* Extend(std::string& out, std::size_t extra) {
  const std::size_t at = out.size();
  out.resize(at + extra);
  return out.data() + at;
}

// Decimal digits of v (at least minDigits, zero-padded) appended to out.
void AppendUnsigned(std::string& out, std::size_t v, int minDigits) {
  char buf[24];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  // The padding goes before the digits, which buf holds in reverse: v = 7 with minDigits 3 gives
  // "007", while 1234 gives "1234" uncut.
  for (int i = n; i < minDigits; ++i) out.push_back('0');
  while (n > 0) out.push_back(buf[--n]);
}

// "XX " of every byte value plus one spare character, so a byte costs one
// four-character copy.
struct HexCells {
  char cell[256][4];
  // cell{} zeroes the fourth character of every cell, which the loop leaves untouched.
  constexpr HexCells() : cell{} {
    for (unsigned v = 0; v < 256; ++v) {
      cell[v][0] = kHexDigits[v >> 4];
      cell[v][1] = kHexDigits[v & 0x0F];
      cell[v][2] = ' ';
    }
  }
};
constexpr HexCells kHexCells;

}  // namespace

void AppendAsciiText(std::string& out, const DisplayTables& tables, const uint8_t* bytes,
                     std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out.append(tables.AsciiDisplayText(bytes[i]));
}

void AppendHexText(std::string& out, const uint8_t* bytes, std::size_t n) {
  if (n == 0) return;
  char* p = Extend(out, n * 3);
  // Each copy writes one character past its cell, which the next cell
  // overwrites; the last cell is copied without it.
  for (std::size_t i = 0; i + 1 < n; ++i, p += 3) std::memcpy(p, kHexCells.cell[bytes[i]], 4);
  // For bytes 41 0D the first copy writes "41 0" and the second writes "0D " from the third
  // character on, filling exactly six; a four-character last copy would write past the end.
  std::memcpy(p, kHexCells.cell[bytes[n - 1]], 3);
}

void AppendDecText(std::string& out, const uint8_t* bytes, std::size_t n) {
  char* p = Extend(out, n * 4);
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned v = bytes[i];
    // Blanks replace leading zeros: 65 gives " 65 ", 7 gives "  7 " and 200 gives "200 ".
    p[0] = v >= 100 ? static_cast<char>('0' + v / 100) : ' ';
    p[1] = v >= 10 ? static_cast<char>('0' + v / 10 % 10) : ' ';
    p[2] = static_cast<char>('0' + v % 10);
    p[3] = ' ';
    p += 4;
  }
}

void AppendCustomText(std::string& out, const DisplayTables& tables, const uint8_t* bytes,
                      std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out.append(tables.CustomEntry(bytes[i]));
}

void PacketTexts::Render(const DisplayTables& tables, const uint8_t* bytes, std::size_t n) {
  Clear();
  AppendAsciiText(ascii, tables, bytes, n);
  AppendHexText(hex, bytes, n);
  AppendDecText(dec, bytes, n);
  AppendCustomText(custom, tables, bytes, n);
}

void PacketTexts::RenderOnly(ReadMode mode, const DisplayTables& tables, const uint8_t* bytes,
                             std::size_t n) {
  Clear();
  switch (mode) {
    case ReadMode::kAscii:
      AppendAsciiText(ascii, tables, bytes, n);
      break;
    case ReadMode::kHex:
      AppendHexText(hex, bytes, n);
      break;
    case ReadMode::kDec:
      AppendDecText(dec, bytes, n);
      break;
    case ReadMode::kCustom:
      AppendCustomText(custom, tables, bytes, n);
      break;
  }
}

void PacketTexts::Clear() {
  ascii.clear();
  hex.clear();
  dec.clear();
  custom.clear();
}

// Any mode other than HEX, DEC and CUSTOM gets the ASCII text.
const std::string& PacketTexts::ForMode(ReadMode mode) const {
  switch (mode) {
    case ReadMode::kHex:
      return hex;
    case ReadMode::kDec:
      return dec;
    case ReadMode::kCustom:
      return custom;
    case ReadMode::kAscii:
      break;
  }
  return ascii;
}

void AppendLinePrefix(std::string& out, const PrefixSwitches& switches, bool addDate,
                      std::string_view portName, TimeStamp t, std::size_t byteCount,
                      Direction direction) {
  constexpr std::size_t kPortField = 8;
  if (switches.port) {
    out.push_back('[');
    // Short names are padded on the left, so "COM3" becomes "[    COM3]"; longer names are kept
    // whole.
    if (portName.size() < kPortField) out.append(kPortField - portName.size(), ' ');
    out.append(portName);
    out.push_back(']');
  }
  AppendTimeStampText(out, switches.time, addDate, t);
  if (switches.count) {
    out.push_back('[');
    // A count of 5 gives "[005]".
    AppendUnsigned(out, byteCount, 3);
    out.push_back(']');
  }
  if (switches.direction) out.append(direction == Direction::kReceived ? "< " : "> ");
}

}  // namespace lorvex
