#pragma once
// One list of the answer emulator: 16 requests, each with 16 possible answers,
// a name and the answer delay range. A list is one fixed-layout record of
// 220128 bytes in "CfgEmul" and in ".ecfg" files; every field of the record,
// the reserved ones included, has a place here, so a list read and written
// again keeps its bytes.
//
// Rows as the record counts them: row 0 belongs to the requests (column j is
// request j), row i = 1..16 to the answers of request i (column j is answer j).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lorvex {

inline constexpr int kEmulatorListCount = 20;
inline constexpr int kEmulatorRequestCount = 16;
inline constexpr int kEmulatorAnswerCount = 16;

// Reserved fields the record keeps for every cell (row, column). They keep
// what was read and are zeroed when their cell is cleared.
struct EmulatorCellReserve {
  static constexpr std::size_t kStringBytes = 256;   // a length byte and 255 characters
  std::array<uint8_t, kStringBytes> firstString{};   // area at 69932
  std::array<uint8_t, kStringBytes> secondString{};  // area at 149086
  uint8_t byte = 0;                                  // area at 218718
  uint32_t value = 0;                                // area at 218992

  bool operator==(const EmulatorCellReserve&) const = default;
};

struct EmulatorAnswer {
  std::string text;  // command text, up to 255 characters
  std::string tail;  // suffix text, up to 32 characters
  bool hex = false;  // sent in HEX mode, else ASCII
  bool enabled = false;
  EmulatorCellReserve reserve;

  bool operator==(const EmulatorAnswer&) const = default;
};

struct EmulatorRequest {
  static constexpr std::size_t kByteCapacity = 255;
  static constexpr std::size_t kTailBytes = 33;

  std::array<uint8_t, kByteCapacity> bytes{};  // the first `length` count
  uint32_t length = 0;                         // never above kByteCapacity
  bool hex = false;                            // shown in HEX mode, else ASCII
  bool used = false;
  std::array<uint8_t, kTailBytes> reservedTail{};  // row 0 of the tail area
  EmulatorCellReserve reserve;
  std::array<EmulatorAnswer, kEmulatorAnswerCount> answers;

  std::span<const uint8_t> Bytes() const { return {bytes.data(), length}; }
  // Takes part in matching: used and at least one byte long.
  bool Active() const { return used && length > 0; }
  bool HasEnabledAnswer() const;

  bool operator==(const EmulatorRequest&) const = default;
};

struct EmulatorList {
  static constexpr std::size_t kRecordSize = 220128;
  static constexpr std::size_t kNameCapacity = 250;
  static constexpr std::size_t kAnswerCapacity = 255;
  static constexpr std::size_t kTailCapacity = 32;
  static constexpr int32_t kMaxDelayMs = 10000;

  std::string name;
  std::array<EmulatorRequest, kEmulatorRequestCount> requests;
  uint8_t reservedAfterRequests = 0;              // at 4331
  std::array<uint8_t, 2> reservedMarks{};         // at 149084; 0 and 1 after "Clear list"
  std::array<uint8_t, 2> reservedBeforeValues{};  // at 218990
  std::array<uint32_t, 2> reservedPair{};         // at 220080; 0 after "Clear list"
  std::array<uint8_t, 8> reservedBeforeDelays{};  // at 220088
  int32_t delayMinMs = 0;                         // 0..10000
  int32_t delayMaxMs = 0;                         // 0..10000
  std::array<uint8_t, 24> reservedEnd{};          // at 220104

  // Request i / answer j of request i, both counted from 1.
  EmulatorRequest& Request(int i) { return requests[static_cast<std::size_t>(i - 1)]; }
  const EmulatorRequest& Request(int i) const { return requests[static_cast<std::size_t>(i - 1)]; }
  EmulatorAnswer& Answer(int i, int j) {
    return Request(i).answers[static_cast<std::size_t>(j - 1)];
  }
  const EmulatorAnswer& Answer(int i, int j) const {
    return Request(i).answers[static_cast<std::size_t>(j - 1)];
  }

  bool operator==(const EmulatorList&) const = default;
};

// The defaults of a created list N: "List N", requests "Cmd_N_i" (not used),
// answers "Ans_N_i_j" with the tail "$0D" (not enabled), ASCII everywhere,
// delays 0 and every other field zero.
void SetDefaultList(EmulatorList& list, int number);

// Writes every field at its offset; the bytes behind a string's length are
// zero.
void EncodeEmulatorList(const EmulatorList& list,
                        std::span<uint8_t, EmulatorList::kRecordSize> rec);
// Reads every field. A request length above the 255 bytes of its field reads
// as 255; delays outside 0..10000 read as the nearest limit.
void DecodeEmulatorList(std::span<const uint8_t, EmulatorList::kRecordSize> rec,
                        EmulatorList& list);

}  // namespace lorvex
