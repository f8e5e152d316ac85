/*
 * Encodes and decodes the HEX parser settings file as fixed-size records: the settings of all 200
 * lists from offset 0, then the options of all 200 lists, then an 8-byte tail holding the sync
 * flag, three reserved bytes and the current list. Encoding fills a buffer of the full file size
 * record by record. Decoding reads only whole records and reports whether every part was there.
 * The older files use the same list records, with the tail directly after their lists.
 */
#include "parsers/hex_parser_file.h"

#include "core/record_fields.h"

namespace lorvex {
namespace {

using namespace record;
using C = HexParserConfig;

constexpr std::size_t kListCount = C::kListCount;
constexpr std::size_t kOptionsOffset = kListCount * HexListSettings::kRecordSize;
constexpr std::size_t kTailOffset = kOptionsOffset + kListCount * HexListOptions::kRecordSize;
// 200 settings and 200 options records come before the tail; adding the 8-byte tail gives the
// 1'141'608 bytes asserted for the whole file.
static_assert(kTailOffset == 1'141'600);

// The tail after the lists (and their options), offsets within the tail.
constexpr auto kTailFields = Table(
    Field(0, &C::syncWithTerminal, Flag{}),
    Field(1, &C::reservedTail, U8{}).Step(1),
    Field(4, &C::currentList, I32{}));

void WriteTail(const HexParserConfig& config, std::span<uint8_t> tail) {
  Write(kTailFields, config, tail);
}

void ReadTail(std::span<const uint8_t> tail, HexParserConfig& config) {
  Read(kTailFields, tail, config);
}

// Whole records at `offset` that lie inside `bytes`.
std::size_t WholeRecords(std::span<const uint8_t> bytes, std::size_t offset, std::size_t recordSize,
                         std::size_t maxCount) {
  // Returning early keeps the subtraction below from wrapping when the bytes end at or before
  // `offset`.
  if (bytes.size() <= offset) return 0;
  // A partial record at the end is dropped: 10 bytes past `offset` with a record size of 4 give 2
  // records.
  const std::size_t count = (bytes.size() - offset) / recordSize;
  return count < maxCount ? count : maxCount;
}

// Reads the list settings at offset 0; true when all `listCount` were there.
bool DecodeLists(std::span<const uint8_t> bytes, std::size_t listCount, HexParserConfig& config) {
  const std::size_t whole = WholeRecords(bytes, 0, HexListSettings::kRecordSize, listCount);
  for (std::size_t n = 0; n < whole; ++n) {
    config.lists[n] = ReadHexListRecord(bytes.subspan(n * HexListSettings::kRecordSize)
                                            .first<HexListSettings::kRecordSize>());
  }
  // When records are missing, the lists after the last whole record keep their previous settings.
  return whole == listCount;
}

bool DecodeTail(std::span<const uint8_t> bytes, std::size_t tailOffset, HexParserConfig& config) {
  // A short tail leaves the sync flag, the reserved bytes and the current list unchanged.
  if (bytes.size() < tailOffset + kHexTailSize) return false;
  ReadTail(bytes.subspan(tailOffset, kHexTailSize), config);
  return true;
}

}  // namespace

// `options` starts with 200 default records; `lists` is filled with the defaults numbered 1..200.
HexParserConfig::HexParserConfig() : options(kListCount) {
  lists.reserve(kListCount);
  for (int n = 1; n <= kListCount; ++n) lists.push_back(DefaultHexList(n));
}

std::vector<uint8_t> EncodeParserCfgHex(const HexParserConfig& config) {
  std::vector<uint8_t> bytes(kParserCfgHexSize, 0);
  const std::span<uint8_t> all(bytes);
  for (std::size_t n = 0; n < kListCount; ++n) {
    WriteHexListRecord(config.lists[n], all.subspan(n * HexListSettings::kRecordSize)
                                            .first<HexListSettings::kRecordSize>());
    WriteHexListOptionsRecord(config.options[n],
                              all.subspan(kOptionsOffset + n * HexListOptions::kRecordSize)
                                  .first<HexListOptions::kRecordSize>());
  }
  WriteTail(config, all.subspan(kTailOffset, kHexTailSize));
  return bytes;
}

bool DecodeParserCfgHex(std::span<const uint8_t> bytes, HexParserConfig& config) {
  const bool listsWhole = DecodeLists(bytes, kListCount, config);
  const std::size_t options =
      WholeRecords(bytes, kOptionsOffset, HexListOptions::kRecordSize, kListCount);
  for (std::size_t n = 0; n < options; ++n) {
    config.options[n] = ReadHexListOptionsRecord(
        bytes.subspan(kOptionsOffset + n * HexListOptions::kRecordSize)
            .first<HexListOptions::kRecordSize>());
  }
  const bool tailWhole = DecodeTail(bytes, kTailOffset, config);
  // The result is true only when all lists, all options and the tail were read whole.
  return listsWhole && options == kListCount && tailWhole;
}

bool DecodeOldHexParserFile(std::span<const uint8_t> bytes, int listCount, HexParserConfig& config) {
  if (listCount < 0 || listCount > HexParserConfig::kListCount) return false;
  const auto count = static_cast<std::size_t>(listCount);
  const bool listsWhole = DecodeLists(bytes, count, config);
  // The tail follows the lists directly; for 100 lists it starts at 352'800.
  const bool tailWhole = DecodeTail(bytes, count * HexListSettings::kRecordSize, config);
  return listsWhole && tailWhole;
}

}  // namespace lorvex
