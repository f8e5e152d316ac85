#pragma once
// The list settings a buffer file carries, 8 bytes per record:
//
//   chunks 0..7     the list name's 64 character bytes (no length byte), 8 per
//                   chunk; the byte after the last character is 0 when it
//                   falls inside the 64
//   chunks 8..439   parameter p = (i - 8) / 27, part c = (i - 8) % 27:
//     0, 1    mask-use flags 0..7, 8..15 (0 or 1 each)
//     2, 3    mask bytes 0..7, 8..15
//     4       enabled, type, fixed-length flag, fixed length (int32), 0x4D
//     5..12   name characters 8(c-5)+1 .. 8(c-5)+8, ended by 0 like the list name
//     13, 14  pos[0], pos[1]; pos[2], pos[3] (int32 each)
//     15      row colour (int32), 4 zero bytes
//     16, 17  graph upper, lower bound (int64)
//     18..25  the bytes at record offsets 144+8(c-18) .. 151+8(c-18): zone
//             flags and bounds, source word, chart settings, multiplier
//     26      the bar chart centre (int32 at offset 208), 0x0B 0x16 0x21 0x2C
//
// Offsets are those of the 216-byte parameter record; the chunks are cut out
// of that record and put back into it, so every field goes through the
// record's own field table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "parsers/hex_list_settings.h"

namespace lorvex {

inline constexpr std::size_t kSettingsChunkSize = 8;
inline constexpr std::size_t kListNameChunks = 8;
inline constexpr std::size_t kChunksPerParam = 27;
inline constexpr std::size_t kSettingsChunks =
    kListNameChunks + HexListSettings::kParamCount * kChunksPerParam;  // 440

using SettingsChunk = std::array<uint8_t, kSettingsChunkSize>;

// Chunk i (0..439) of the list's settings; zeros for any other i.
SettingsChunk EncodeSettingsChunk(const HexListSettings& list, std::size_t i);
// All 440 chunks.
std::vector<SettingsChunk> EncodeSettingsChunks(const HexListSettings& list);

// Takes the chunks of a file in order into a list. The list name and
// parameter 0's name are emptied at the start; a parameter's last chunk
// empties the next parameter's name. Names collect characters up to a 0 byte
// (the rest of that name is then ignored) or 64 characters. Parts 16 and 17
// (the graph bounds) and the signature bytes are not read.
class SettingsChunkDecoder {
 public:
  explicit SettingsChunkDecoder(HexListSettings& list);
  void Take(std::size_t i, std::span<const uint8_t, kSettingsChunkSize> chunk);

 private:
  void TakeName(std::string& name, std::span<const uint8_t, kSettingsChunkSize> chunk);

  HexListSettings& list_;
  bool nameEnded_ = false;
};

}  // namespace lorvex
