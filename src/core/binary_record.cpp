/*
 * Reads and writes little-endian integers, flags and length-prefixed strings at offsets in a byte
 * span. Every access passes Fits first, so a field out of range is skipped on write and reads as
 * zero or empty. Sizes up to four bytes share one pair of byte-loop helpers, and 64-bit values are
 * split into two 32-bit halves, low half first.
 */
#include "core/binary_record.h"

#include <algorithm>

namespace lorvex::record {
namespace {

bool Fits(std::size_t recordSize, std::size_t offset, std::size_t size) {
  // The offset is tested first, so recordSize - offset cannot wrap. Adding offset + size could
  // overflow for a huge offset.
  return offset <= recordSize && size <= recordSize - offset;
}

uint32_t GetLittleEndian(std::span<const uint8_t> rec, std::size_t offset, std::size_t size) {
  if (!Fits(rec.size(), offset, size)) return 0;
  uint32_t value = 0;
  // Builds the value from the highest byte down. The bytes 34 12 read as 0x1234.
  for (std::size_t i = size; i > 0; --i) value = (value << 8) | rec[offset + i - 1];
  return value;
}

void PutLittleEndian(std::span<uint8_t> rec, std::size_t offset, std::size_t size, uint32_t value) {
  if (!Fits(rec.size(), offset, size)) return;
  for (std::size_t i = 0; i < size; ++i) {
    // The lowest byte goes first; the shift then brings the next byte down.
    rec[offset + i] = static_cast<uint8_t>(value & 0xFFu);
    value >>= 8;
  }
}

}  // namespace

void PutU8(std::span<uint8_t> rec, std::size_t offset, uint8_t value) {
  PutLittleEndian(rec, offset, 1, value);
}

void PutFlag(std::span<uint8_t> rec, std::size_t offset, bool on) { PutU8(rec, offset, on ? 1 : 0); }

void PutU16(std::span<uint8_t> rec, std::size_t offset, uint16_t value) {
  PutLittleEndian(rec, offset, 2, value);
}

void PutU32(std::span<uint8_t> rec, std::size_t offset, uint32_t value) {
  PutLittleEndian(rec, offset, 4, value);
}

void PutI32(std::span<uint8_t> rec, std::size_t offset, int32_t value) {
  PutU32(rec, offset, static_cast<uint32_t>(value));
}

void PutI64(std::span<uint8_t> rec, std::size_t offset, int64_t value) {
  // All eight bytes are checked up front, so one half is never written without the other.
  if (!Fits(rec.size(), offset, 8)) return;
  const auto bits = static_cast<uint64_t>(value);
  PutU32(rec, offset, static_cast<uint32_t>(bits & 0xFFFFFFFFu));
  PutU32(rec, offset + 4, static_cast<uint32_t>(bits >> 32));
}

void PutString(std::span<uint8_t> rec, std::size_t offset, std::size_t capacity,
               std::string_view text) {
  const std::size_t fieldSize = StringFieldSize(capacity);
  // A length byte cannot describe a capacity above 255, so such a field is not written. A capacity
  // of 51 occupies 52 bytes.
  if (capacity > 255 || !Fits(rec.size(), offset, fieldSize)) return;
  // A 60-character text in a field of capacity 51 is stored as its first 51 characters, with a
  // length byte of 51.
  const std::size_t length = std::min(text.size(), capacity);
  rec[offset] = static_cast<uint8_t>(length);
  auto chars = rec.subspan(offset + 1, capacity);
  std::copy_n(text.begin(), length, chars.begin());
  // Zeroing the tail drops any bytes left from a longer earlier text.
  std::fill(chars.begin() + static_cast<std::ptrdiff_t>(length), chars.end(), uint8_t{0});
}

bool PutWholeString(std::span<uint8_t> rec, std::size_t offset, std::size_t capacity,
                    std::string_view text) {
  const bool fits = text.size() <= capacity;
  PutString(rec, offset, capacity, fits ? text : std::string_view());
  return fits;
}

uint8_t GetU8(std::span<const uint8_t> rec, std::size_t offset) {
  return static_cast<uint8_t>(GetLittleEndian(rec, offset, 1));
}

bool GetFlag(std::span<const uint8_t> rec, std::size_t offset) { return GetU8(rec, offset) != 0; }

uint16_t GetU16(std::span<const uint8_t> rec, std::size_t offset) {
  return static_cast<uint16_t>(GetLittleEndian(rec, offset, 2));
}

uint32_t GetU32(std::span<const uint8_t> rec, std::size_t offset) {
  return GetLittleEndian(rec, offset, 4);
}

int32_t GetI32(std::span<const uint8_t> rec, std::size_t offset) {
  // Keeps the bit pattern, so 0xFFFFFFFF reads as -1.
  return static_cast<int32_t>(GetU32(rec, offset));
}

int64_t GetI64(std::span<const uint8_t> rec, std::size_t offset) {
  if (!Fits(rec.size(), offset, 8)) return 0;
  const uint64_t low = GetU32(rec, offset);
  const uint64_t high = GetU32(rec, offset + 4);
  return static_cast<int64_t>((high << 32) | low);
}

std::string GetString(std::span<const uint8_t> rec, std::size_t offset, std::size_t capacity) {
  if (!Fits(rec.size(), offset, StringFieldSize(capacity))) return {};
  // A damaged length of 200 in a field of capacity 51 reads 51 characters.
  const std::size_t length = std::min<std::size_t>(rec[offset], capacity);
  const auto* chars = rec.data() + offset + 1;
  return std::string(reinterpret_cast<const char*>(chars), length);
}

}  // namespace lorvex::record
