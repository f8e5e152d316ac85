#pragma once
// Everything the HEX parser is told by the user, as one value, and its file
// "ParserCfgHex": 200 list settings, 200 list options, the sync flag, three
// reserved bytes and the current list. The two older files hold only list
// settings (100 in "ParserHex_Cfg", 200 in "ParserHexCfg") and the same 8-byte
// tail; they are read for conversion and never written.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "parsers/hex_list_settings.h"

namespace lorvex {

struct HexParserConfig {
  static constexpr int kListCount = 200;

  HexParserConfig();  // every list at its defaults, sync off, list 1 current

  std::vector<HexListSettings> lists;   // list 1 first
  std::vector<HexListOptions> options;  // list 1 first
  bool syncWithTerminal = false;        // "Sync. with terminal list"
  std::array<uint8_t, 3> reservedTail{};
  int32_t currentList = 1;              // as stored; may lie outside 1..200

  bool operator==(const HexParserConfig&) const = default;
};

inline constexpr std::size_t kHexTailSize = 8;  // sync byte, 3 reserved, current list
inline constexpr std::size_t kParserCfgHexSize =
    HexParserConfig::kListCount * (HexListSettings::kRecordSize + HexListOptions::kRecordSize) +
    kHexTailSize;
static_assert(kParserCfgHexSize == 1'141'608);

// The older files: `listCount` list settings, then the tail.
constexpr std::size_t OldHexParserFileSize(int listCount) {
  return static_cast<std::size_t>(listCount) * HexListSettings::kRecordSize + kHexTailSize;
}
inline constexpr int kOldShortFileLists = 100;  // "ParserHex_Cfg"
inline constexpr int kOldLongFileLists = 200;   // "ParserHexCfg"
static_assert(OldHexParserFileSize(kOldShortFileLists) == 352'808);
static_assert(OldHexParserFileSize(kOldLongFileLists) == 705'608);

std::vector<uint8_t> EncodeParserCfgHex(const HexParserConfig& config);

// Decoding overwrites what the bytes hold whole and leaves the rest of
// `config` as it was: a short file yields its complete records. The result
// tells whether every record and the tail were there; bytes past the known
// size are ignored.
bool DecodeParserCfgHex(std::span<const uint8_t> bytes, HexParserConfig& config);
bool DecodeOldHexParserFile(std::span<const uint8_t> bytes, int listCount, HexParserConfig& config);

}  // namespace lorvex
