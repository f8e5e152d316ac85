#pragma once
// A request's bytes as the request row shows and takes them: in ASCII mode
// the characters are the bytes; in HEX mode every byte is two upper-case
// hexadecimal digits followed by a blank ("01 02 F3 ").

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lorvex {

// Two upper-case hexadecimal digits of b.
void AppendHexByte(std::string& out, uint8_t b);

std::string RequestDisplayText(std::span<const uint8_t> bytes, bool hex);

// Reads an edited request text into out (at most out.size() bytes) and
// returns the count. HEX text is read as pairs of digits starting at every
// third position ("01 02 F3"); a character that is not a hexadecimal digit
// counts as 0, and a single digit left at the end is not a pair and is
// ignored.
std::size_t RequestBytesFromText(std::string_view text, bool hex, std::span<uint8_t> out);

}  // namespace lorvex
