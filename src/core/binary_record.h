#pragma once
// Fields of the fixed-layout settings records: little-endian integers, one-byte
// flags and length-prefixed strings at given offsets. Records are always built
// and parsed field by field, never by copying a struct over the bytes, so the
// layout does not depend on the compiler.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lorvex::record {

// Bytes a string field of capacity n occupies: the length byte and n characters.
constexpr std::size_t StringFieldSize(std::size_t capacity) { return capacity + 1; }

// A field that would reach past the end of the record is not written (and reads
// as zero / empty): the offsets are constants, so this only guards mistakes.
void PutU8(std::span<uint8_t> rec, std::size_t offset, uint8_t value);
void PutFlag(std::span<uint8_t> rec, std::size_t offset, bool on);
void PutU16(std::span<uint8_t> rec, std::size_t offset, uint16_t value);
void PutU32(std::span<uint8_t> rec, std::size_t offset, uint32_t value);
void PutI32(std::span<uint8_t> rec, std::size_t offset, int32_t value);
void PutI64(std::span<uint8_t> rec, std::size_t offset, int64_t value);
// Writes the length byte and the text cut to the capacity; the bytes after the
// text are written as zeros, so a record's bytes depend only on its values.
void PutString(std::span<uint8_t> rec, std::size_t offset, std::size_t capacity,
               std::string_view text);

// For values that must never be cut into another valid value (paths, port
// names): writes the text whole when it fits the capacity, otherwise an empty
// field, and tells whether the text was written.
bool PutWholeString(std::span<uint8_t> rec, std::size_t offset, std::size_t capacity,
                    std::string_view text);

uint8_t GetU8(std::span<const uint8_t> rec, std::size_t offset);
// Any non-zero byte reads as on.
bool GetFlag(std::span<const uint8_t> rec, std::size_t offset);
uint16_t GetU16(std::span<const uint8_t> rec, std::size_t offset);
uint32_t GetU32(std::span<const uint8_t> rec, std::size_t offset);
int32_t GetI32(std::span<const uint8_t> rec, std::size_t offset);
int64_t GetI64(std::span<const uint8_t> rec, std::size_t offset);
// A length byte above the capacity (a damaged record) reads as the capacity.
std::string GetString(std::span<const uint8_t> rec, std::size_t offset, std::size_t capacity);

}  // namespace lorvex::record
