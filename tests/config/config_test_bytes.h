#pragma once
// Building expected record bytes straight from the layout tables, independent
// of the production field writers.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace lorvex::test {

using Bytes = std::vector<uint8_t>;

inline void Le16(Bytes& b, std::size_t off, uint16_t v) {
  b.at(off) = static_cast<uint8_t>(v);
  b.at(off + 1) = static_cast<uint8_t>(v >> 8);
}

inline void Le32(Bytes& b, std::size_t off, uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) b.at(off + i) = static_cast<uint8_t>(v >> (8 * i));
}

// Length byte and characters; the remaining bytes of the field stay as they are.
inline void Str(Bytes& b, std::size_t off, std::string_view text) {
  b.at(off) = static_cast<uint8_t>(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) b.at(off + 1 + i) = static_cast<uint8_t>(text[i]);
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One record of the older macro file "CmdConfig" with values that tell
// records apart.
inline Bytes OldMacroRecordBytes(int k, int32_t marker, uint32_t flags, const std::string& suffix) {
  Bytes rec(102580, 0);
  Str(rec, 0, "Old " + std::to_string(k));
  Str(rec, 152 + 5 * 252, "cmd6 of " + std::to_string(k));
  Str(rec, 12248 + 47 * 52, "name48");
  Str(rec, 14744 + 2 * 1824 + 11 * 152, "help 3.12");
  Str(rec, 102296, suffix);
  Str(rec, 102398, "line " + std::to_string(k));
  Le32(rec, 102500, static_cast<uint32_t>(marker));
  Le32(rec, 102504, flags);
  return rec;
}

}  // namespace lorvex::test
