#include "emulator/emulator_list.h"

#include <algorithm>
#include <string>

#include "core/binary_record.h"

namespace lorvex {
namespace {

using namespace record;

constexpr std::size_t kRowCount = 17;
constexpr std::size_t kColumnCount = 16;

// Offsets of the record; r is a row 0..16, j a column 0..15 (both from 0 here).
constexpr std::size_t kNameAt = 0;
constexpr std::size_t RequestBytesAt(std::size_t i) { return 251 + 255 * i; }
constexpr std::size_t kReservedAfterRequestsAt = 4331;
constexpr std::size_t RequestLengthAt(std::size_t i) { return 4332 + 4 * i; }
constexpr std::size_t AnswerTextAt(std::size_t i, std::size_t j) {
  return 4396 + 4096 * i + 256 * j;
}
constexpr std::size_t FirstReservedStringAt(std::size_t r, std::size_t j) {
  return 69932 + 4096 * r + 256 * j;
}
constexpr std::size_t TailAt(std::size_t r, std::size_t j) { return 139564 + 528 * r + 33 * j; }
constexpr std::size_t ModeAt(std::size_t r, std::size_t j) { return 148540 + 16 * r + j; }
constexpr std::size_t EnabledAt(std::size_t r, std::size_t j) { return 148812 + 16 * r + j; }
constexpr std::size_t kReservedMarksAt = 149084;
constexpr std::size_t SecondReservedStringAt(std::size_t r, std::size_t j) {
  return 149086 + 4096 * r + 256 * j;
}
constexpr std::size_t ReservedByteAt(std::size_t r, std::size_t j) { return 218718 + 16 * r + j; }
constexpr std::size_t kReservedBeforeValuesAt = 218990;
constexpr std::size_t ReservedValueAt(std::size_t r, std::size_t j) {
  return 218992 + 64 * r + 4 * j;
}
constexpr std::size_t kReservedPairAt = 220080;
constexpr std::size_t kReservedBeforeDelaysAt = 220088;
constexpr std::size_t kDelayMinAt = 220096;
constexpr std::size_t kDelayMaxAt = 220100;
constexpr std::size_t kReservedEndAt = 220104;

static_assert(kReservedEndAt + 24 == EmulatorList::kRecordSize);
static_assert(TailAt(kRowCount, 0) == ModeAt(0, 0));

template <std::size_t N>
void PutBytes(std::span<uint8_t> rec, std::size_t offset, const std::array<uint8_t, N>& bytes) {
  std::copy(bytes.begin(), bytes.end(), rec.begin() + static_cast<std::ptrdiff_t>(offset));
}

template <std::size_t N>
void GetBytes(std::span<const uint8_t> rec, std::size_t offset, std::array<uint8_t, N>& bytes) {
  std::copy_n(rec.begin() + static_cast<std::ptrdiff_t>(offset), N, bytes.begin());
}

// The reserved fields and the mode and enabled flags of cell (r, j).
struct CellFlags {
  bool hex;
  bool enabled;
};

void EncodeCell(std::span<uint8_t> rec, std::size_t r, std::size_t j, const EmulatorCellReserve& c,
                CellFlags flags) {
  PutBytes(rec, FirstReservedStringAt(r, j), c.firstString);
  PutBytes(rec, SecondReservedStringAt(r, j), c.secondString);
  PutU8(rec, ReservedByteAt(r, j), c.byte);
  PutU32(rec, ReservedValueAt(r, j), c.value);
  PutFlag(rec, ModeAt(r, j), flags.hex);
  PutFlag(rec, EnabledAt(r, j), flags.enabled);
}

CellFlags DecodeCell(std::span<const uint8_t> rec, std::size_t r, std::size_t j,
                     EmulatorCellReserve& c) {
  GetBytes(rec, FirstReservedStringAt(r, j), c.firstString);
  GetBytes(rec, SecondReservedStringAt(r, j), c.secondString);
  c.byte = GetU8(rec, ReservedByteAt(r, j));
  c.value = GetU32(rec, ReservedValueAt(r, j));
  return {GetFlag(rec, ModeAt(r, j)), GetFlag(rec, EnabledAt(r, j))};
}

int32_t DelayInRange(int32_t ms) { return std::clamp(ms, 0, EmulatorList::kMaxDelayMs); }

}  // namespace

bool EmulatorRequest::HasEnabledAnswer() const {
  return std::any_of(answers.begin(), answers.end(),
                     [](const EmulatorAnswer& a) { return a.enabled; });
}

void SetDefaultList(EmulatorList& list, int number) {
  list = EmulatorList{};
  const std::string n = std::to_string(number);
  list.name = "List " + n;
  for (int i = 1; i <= kEmulatorRequestCount; ++i) {
    EmulatorRequest& request = list.Request(i);
    const std::string text = "Cmd_" + n + "_" + std::to_string(i);
    std::copy(text.begin(), text.end(), request.bytes.begin());
    request.length = static_cast<uint32_t>(text.size());
    for (int j = 1; j <= kEmulatorAnswerCount; ++j) {
      EmulatorAnswer& answer = list.Answer(i, j);
      answer.text = "Ans_" + n + "_" + std::to_string(i) + "_" + std::to_string(j);
      answer.tail = "$0D";
    }
  }
}

void EncodeEmulatorList(const EmulatorList& list,
                        std::span<uint8_t, EmulatorList::kRecordSize> rec) {
  std::fill(rec.begin(), rec.end(), uint8_t{0});
  PutString(rec, kNameAt, EmulatorList::kNameCapacity, list.name);
  PutU8(rec, kReservedAfterRequestsAt, list.reservedAfterRequests);
  for (std::size_t i = 0; i < kColumnCount; ++i) {
    const EmulatorRequest& request = list.requests[i];
    PutBytes(rec, RequestBytesAt(i), request.bytes);
    PutU32(rec, RequestLengthAt(i), request.length);
    PutBytes(rec, TailAt(0, i), request.reservedTail);
    EncodeCell(rec, 0, i, request.reserve, {request.hex, request.used});
    for (std::size_t j = 0; j < kColumnCount; ++j) {
      const EmulatorAnswer& answer = request.answers[j];
      PutString(rec, AnswerTextAt(i, j), EmulatorList::kAnswerCapacity, answer.text);
      PutString(rec, TailAt(i + 1, j), EmulatorList::kTailCapacity, answer.tail);
      EncodeCell(rec, i + 1, j, answer.reserve, {answer.hex, answer.enabled});
    }
  }
  PutBytes(rec, kReservedMarksAt, list.reservedMarks);
  PutBytes(rec, kReservedBeforeValuesAt, list.reservedBeforeValues);
  PutU32(rec, kReservedPairAt, list.reservedPair[0]);
  PutU32(rec, kReservedPairAt + 4, list.reservedPair[1]);
  PutBytes(rec, kReservedBeforeDelaysAt, list.reservedBeforeDelays);
  PutI32(rec, kDelayMinAt, list.delayMinMs);
  PutI32(rec, kDelayMaxAt, list.delayMaxMs);
  PutBytes(rec, kReservedEndAt, list.reservedEnd);
}

void DecodeEmulatorList(std::span<const uint8_t, EmulatorList::kRecordSize> rec,
                        EmulatorList& list) {
  list.name = GetString(rec, kNameAt, EmulatorList::kNameCapacity);
  list.reservedAfterRequests = GetU8(rec, kReservedAfterRequestsAt);
  for (std::size_t i = 0; i < kColumnCount; ++i) {
    EmulatorRequest& request = list.requests[i];
    GetBytes(rec, RequestBytesAt(i), request.bytes);
    request.length =
        std::min<uint32_t>(GetU32(rec, RequestLengthAt(i)), EmulatorRequest::kByteCapacity);
    GetBytes(rec, TailAt(0, i), request.reservedTail);
    const CellFlags flags = DecodeCell(rec, 0, i, request.reserve);
    request.hex = flags.hex;
    request.used = flags.enabled;
    for (std::size_t j = 0; j < kColumnCount; ++j) {
      EmulatorAnswer& answer = request.answers[j];
      answer.text = GetString(rec, AnswerTextAt(i, j), EmulatorList::kAnswerCapacity);
      answer.tail = GetString(rec, TailAt(i + 1, j), EmulatorList::kTailCapacity);
      const CellFlags answerFlags = DecodeCell(rec, i + 1, j, answer.reserve);
      answer.hex = answerFlags.hex;
      answer.enabled = answerFlags.enabled;
    }
  }
  GetBytes(rec, kReservedMarksAt, list.reservedMarks);
  GetBytes(rec, kReservedBeforeValuesAt, list.reservedBeforeValues);
  list.reservedPair[0] = GetU32(rec, kReservedPairAt);
  list.reservedPair[1] = GetU32(rec, kReservedPairAt + 4);
  GetBytes(rec, kReservedBeforeDelaysAt, list.reservedBeforeDelays);
  list.delayMinMs = DelayInRange(GetI32(rec, kDelayMinAt));
  list.delayMaxMs = DelayInRange(GetI32(rec, kDelayMaxAt));
  GetBytes(rec, kReservedEndAt, list.reservedEnd);
}

}  // namespace lorvex
