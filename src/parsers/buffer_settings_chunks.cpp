/*
 * Turns a list's settings into 440 eight-byte chunks and back. Encoding serialises each parameter
 * through WriteHexParamRecord and cuts each part out at fixed record offsets, adding signature
 * bytes to parts 4 and 26. Decoding pastes a chunk back into a record made from the parameter's
 * current values, reads the record back and then restores the name it collected separately. Names
 * build up across chunks through TakeName, and nameEnded_ carries state from one chunk to the
 * next, so Take must receive the chunks in order from 0.
 */
#include "parsers/buffer_settings_chunks.h"

#include <algorithm>

#include "core/binary_record.h"

namespace lorvex {
namespace {

using ParamRecord = std::array<uint8_t, HexParamSettings::kRecordSize>;

// Offsets in the parameter record.
constexpr std::size_t kMaskUsedAt = 0;
constexpr std::size_t kMaskAt = 17;
constexpr std::size_t kEnabledAt = 34;
constexpr std::size_t kNameCharsAt = 36;  // after the length byte at 35
constexpr std::size_t kPositionsAt = 100;
constexpr std::size_t kTypeAt = 116;
constexpr std::size_t kFixedAt = 117;
constexpr std::size_t kLengthAt = 120;
constexpr std::size_t kRowColourAt = 124;
constexpr std::size_t kGraphUpperAt = 128;
constexpr std::size_t kWordsAt = 144;
constexpr std::size_t kBarCentreAt = 208;

constexpr uint8_t kPartFourSignature = 0x4D;
constexpr std::array<uint8_t, 4> kLastPartSignature = {0x0B, 0x16, 0x21, 0x2C};

// Each chunk goes through the codec's record, so the offsets below refer to the same layout the
// codec reads and writes.
ParamRecord RecordOf(const HexParamSettings& p) {
  ParamRecord rec{};
  WriteHexParamRecord(p, rec);
  return rec;
}

// The 8 bytes of a record from an offset.
SettingsChunk Cut(const ParamRecord& rec, std::size_t at) {
  SettingsChunk c{};
  std::copy_n(rec.begin() + static_cast<std::ptrdiff_t>(at), kSettingsChunkSize, c.begin());
  return c;
}

void Paste(ParamRecord& rec, std::size_t at, std::span<const uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), rec.begin() + static_cast<std::ptrdiff_t>(at));
}

// Anything but 1 becomes 0, e.g. 2 gives 0.
uint8_t FlagByte(uint8_t b) { return b == 1 ? 1 : 0; }

SettingsChunk ParamChunk(const HexParamSettings& p, std::size_t c) {
  const ParamRecord rec = RecordOf(p);
  SettingsChunk out{};
  // Parts are chosen by rising ranges. For example, c = 7 is a name part and cuts offset 36 + 8*2
  // = 52.
  if (c <= 1) return Cut(rec, kMaskUsedAt + 8 * c);
  if (c <= 3) return Cut(rec, kMaskAt + 8 * (c - 2));
  if (c == 4) {
    out[0] = rec[kEnabledAt];
    out[1] = rec[kTypeAt];
    out[2] = rec[kFixedAt];
    // The fixed length's 4 bytes go into out[3..6], which leaves out[7] for the signature.
    std::copy_n(rec.begin() + kLengthAt, 4, out.begin() + 3);
    out[7] = kPartFourSignature;
    return out;
  }
  if (c <= 12) return Cut(rec, kNameCharsAt + 8 * (c - 5));
  if (c <= 14) return Cut(rec, kPositionsAt + 8 * (c - 13));
  if (c == 15) {
    // Bytes 4..7 stay zero.
    std::copy_n(rec.begin() + kRowColourAt, 4, out.begin());
    return out;
  }
  if (c <= 17) return Cut(rec, kGraphUpperAt + 8 * (c - 16));
  if (c <= 25) return Cut(rec, kWordsAt + 8 * (c - 18));
  // Reached for c = 26 and anything larger.
  std::copy_n(rec.begin() + kBarCentreAt, 4, out.begin());
  std::copy(kLastPartSignature.begin(), kLastPartSignature.end(), out.begin() + 4);
  return out;
}

}  // namespace

SettingsChunk EncodeSettingsChunk(const HexListSettings& list, std::size_t i) {
  if (i < kListNameChunks) {
    // The name field's characters: the codec writes zeros behind the text,
    // so a name shorter than 64 is followed by a 0 byte.
    std::array<uint8_t, HexListSettings::kNameCapacity + 1> field{};
    record::PutString(field, 0, HexListSettings::kNameCapacity, list.name);
    SettingsChunk c{};
    // Chunk i takes field bytes 1+8i to 8+8i, e.g. chunk 7 takes bytes 57..64, so the field's
    // first byte is never carried.
    std::copy_n(field.begin() + 1 + static_cast<std::ptrdiff_t>(8 * i), 8, c.begin());
    return c;
  }
  if (i >= kSettingsChunks) return SettingsChunk{};
  // For example, i = 39 gives p = 31/27 = 1 and c = 31%27 = 4.
  const std::size_t p = (i - kListNameChunks) / kChunksPerParam;
  const std::size_t c = (i - kListNameChunks) % kChunksPerParam;
  return ParamChunk(list.params[p], c);
}

std::vector<SettingsChunk> EncodeSettingsChunks(const HexListSettings& list) {
  std::vector<SettingsChunk> chunks(kSettingsChunks);
  for (std::size_t i = 0; i < kSettingsChunks; ++i) chunks[i] = EncodeSettingsChunk(list, i);
  return chunks;
}

// list_ is a reference, so the list must outlive the decoder.
SettingsChunkDecoder::SettingsChunkDecoder(HexListSettings& list) : list_(list) {
  list_.name.clear();
  list_.params[0].name.clear();
}

void SettingsChunkDecoder::TakeName(std::string& name,
                                    std::span<const uint8_t, kSettingsChunkSize> chunk) {
  // Once a 0 byte ended the name, later chunks of that name are ignored until a reset at chunk 0
  // or at part 0.
  if (nameEnded_) return;
  for (uint8_t b : chunk) {
    if (b == 0) {
      nameEnded_ = true;
      return;
    }
    // Bytes are appended as they are. The 64-character limit comes only from eight chunks of
    // eight.
    name.push_back(static_cast<char>(b));
  }
}

void SettingsChunkDecoder::Take(std::size_t i, std::span<const uint8_t, kSettingsChunkSize> chunk) {
  if (i < kListNameChunks) {
    if (i == 0) nameEnded_ = false;
    TakeName(list_.name, chunk);
    return;
  }
  if (i >= kSettingsChunks) return;
  const std::size_t p = (i - kListNameChunks) / kChunksPerParam;
  const std::size_t c = (i - kListNameChunks) % kChunksPerParam;
  HexParamSettings& param = list_.params[p];
  // Resetting at part 0 means the name in parts 5..12 starts collecting fresh for each parameter.
  if (c == 0) nameEnded_ = false;
  if (c >= 5 && c <= 12) {
    TakeName(param.name, chunk);
    return;
  }
  // The graph bounds are skipped here; the loader sets them from the data.
  if (c == 16 || c == 17) return;
  // Everything else goes through the parameter's record, so each byte lands
  // in the field its offset names.
  ParamRecord rec = RecordOf(param);
  if (c <= 1) {
    // Flags are normalised with FlagByte, so any byte other than 1 is stored as 0.
    for (std::size_t k = 0; k < 8; ++k) rec[kMaskUsedAt + 8 * c + k] = FlagByte(chunk[k]);
  } else if (c <= 3) {
    Paste(rec, kMaskAt + 8 * (c - 2), chunk);
  } else if (c == 4) {
    rec[kEnabledAt] = FlagByte(chunk[0]);
    rec[kTypeAt] = chunk[1];
    rec[kFixedAt] = FlagByte(chunk[2]);
    Paste(rec, kLengthAt, chunk.subspan(3, 4));
  } else if (c <= 14) {
    Paste(rec, kPositionsAt + 8 * (c - 13), chunk);
  } else if (c == 15) {
    Paste(rec, kRowColourAt, chunk.first(4));
  } else if (c <= 25) {
    Paste(rec, kWordsAt + 8 * (c - 18), chunk);
  } else {
    Paste(rec, kBarCentreAt, chunk.first(4));
  }
  // The name is saved first because ReadHexParamRecord replaces it with what the record keeps.
  const std::string name = std::move(param.name);  // may be longer than the codec keeps
  param = ReadHexParamRecord(rec);
  param.name = name;
  // The last part empties the next parameter's name so it collects from empty. Parameter 0's name
  // was emptied by the constructor.
  if (c == kChunksPerParam - 1 && p + 1 < HexListSettings::kParamCount) {
    list_.params[p + 1].name.clear();
  }
}

}  // namespace lorvex
