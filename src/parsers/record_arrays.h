/*
 * Copies whole std::array values into or out of a byte record by calling the one-field helpers
 * element by element at consecutive offsets, with N taken from the array type. Bytes and flags
 * advance one byte per element and 32-bit words four, and each Get reads exactly the offsets its
 * Put writes. Nothing here checks the offset plus the array's length against the span.
 */
#pragma once
// Fixed arrays of bytes, flags and 32-bit words at given record offsets, one
// element after the other through the field helpers of binary_record.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/binary_record.h"

namespace lorvex::record {

template <std::size_t N>
void PutBytes(std::span<uint8_t> rec, std::size_t offset, const std::array<uint8_t, N>& bytes) {
  for (std::size_t i = 0; i < N; ++i) PutU8(rec, offset + i, bytes[i]);
}

template <std::size_t N>
void GetBytes(std::span<const uint8_t> rec, std::size_t offset, std::array<uint8_t, N>& bytes) {
  for (std::size_t i = 0; i < N; ++i) bytes[i] = GetU8(rec, offset + i);
}

// Each flag takes one whole byte.
template <std::size_t N>
void PutFlags(std::span<uint8_t> rec, std::size_t offset, const std::array<bool, N>& flags) {
  for (std::size_t i = 0; i < N; ++i) PutFlag(rec, offset + i, flags[i]);
}

template <std::size_t N>
void GetFlags(std::span<const uint8_t> rec, std::size_t offset, std::array<bool, N>& flags) {
  for (std::size_t i = 0; i < N; ++i) flags[i] = GetFlag(rec, offset + i);
}

// Element i goes to offset + 4*i, so four words at offset 140 cover bytes 140..155.
template <std::size_t N>
void PutWords(std::span<uint8_t> rec, std::size_t offset, const std::array<uint32_t, N>& words) {
  for (std::size_t i = 0; i < N; ++i) PutU32(rec, offset + 4 * i, words[i]);
}

template <std::size_t N>
void GetWords(std::span<const uint8_t> rec, std::size_t offset, std::array<uint32_t, N>& words) {
  for (std::size_t i = 0; i < N; ++i) words[i] = GetU32(rec, offset + 4 * i);
}

template <std::size_t N>
void PutInts(std::span<uint8_t> rec, std::size_t offset, const std::array<int32_t, N>& words) {
  for (std::size_t i = 0; i < N; ++i) PutI32(rec, offset + 4 * i, words[i]);
}

template <std::size_t N>
void GetInts(std::span<const uint8_t> rec, std::size_t offset, std::array<int32_t, N>& words) {
  for (std::size_t i = 0; i < N; ++i) words[i] = GetI32(rec, offset + 4 * i);
}

}  // namespace lorvex::record
