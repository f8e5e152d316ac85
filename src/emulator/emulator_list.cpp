/*
 * Maps an EmulatorList to and from its fixed 220128-byte record through constexpr field tables.
 * The list table places fixed-offset fields and uses Each over the requests, whose table in turn
 * uses Each over the answers. Per-cell fields take their positions from the CellGrid areas.
 * Encoding zero-fills the record and then writes every field; decoding reads every field and then
 * clamps the request lengths and the delays. SetDefaultList builds the numbered default contents.
 */
#include "emulator/emulator_list.h"

#include <algorithm>
#include <string>

#include "core/record_fields.h"

namespace lorvex {
namespace {

using namespace record;
using L = EmulatorList;
using Q = EmulatorRequest;
using A = EmulatorAnswer;
using C = EmulatorCellReserve;

// The per-cell areas of the record are grids of 17 rows by 16 columns: row 0
// belongs to the requests (column j = request j), row r = 1..16 to the
// answers of request r (column j = answer j).
struct CellGrid {
  std::size_t base;
  // 17 rows of columns: the tail area's 528 bytes per row are 16 columns of 33 bytes.
  std::size_t row;     // bytes per row
  std::size_t column;  // bytes per column
};
constexpr CellGrid kFirstReservedStrings{69932, 4096, 256};
constexpr CellGrid kTails{139564, 528, 33};
constexpr CellGrid kModes{148540, 16, 1};
constexpr CellGrid kEnabled{148812, 16, 1};
constexpr CellGrid kSecondReservedStrings{149086, 4096, 256};
constexpr CellGrid kReservedBytes{218718, 16, 1};
constexpr CellGrid kReservedValues{218992, 64, 4};

// A request's cell: row 0, column = the request's index (the outer Each).
constexpr At RequestCell(const CellGrid& g) { return At{g.base, g.column}; }
// An answer's cell: row = request index + 1, column = the answer's index.
constexpr At AnswerCell(const CellGrid& g) { return At{g.base + g.row, g.row, g.column}; }

// Takes the cell function so the same four reserved fields are placed on row 0 for requests and on
// the answer rows for answers.
constexpr auto CellReserveFields(At (*cell)(const CellGrid&)) {
  return Table(Field(cell(kFirstReservedStrings), &C::firstString, U8{}).Step(1),
               Field(cell(kSecondReservedStrings), &C::secondString, U8{}).Step(1),
               Field(cell(kReservedBytes), &C::byte, U8{}),
               Field(cell(kReservedValues), &C::value, U32{}));
}

constexpr auto kAnswerFields = Table(
    Field(At{4396, 4096, 256}, &A::text, Text{L::kAnswerCapacity}),
    Field(AnswerCell(kTails), &A::tail, Text{L::kTailCapacity}),
    Field(AnswerCell(kModes), &A::hex, Flag{}),
    Field(AnswerCell(kEnabled), &A::enabled, Flag{}),
    Part(&A::reserve, CellReserveFields(AnswerCell)));

constexpr auto kRequestFields = Table(
    Field(At{251, 255}, &Q::bytes, U8{}).Step(1),
    Field(At{4332, 4}, &Q::length, U32{}),
    Field(RequestCell(kTails), &Q::reservedTail, U8{}).Step(1),
    Field(RequestCell(kModes), &Q::hex, Flag{}),
    Field(RequestCell(kEnabled), &Q::used, Flag{}),
    Part(&Q::reserve, CellReserveFields(RequestCell)),
    Each(&Q::answers, kAnswerFields));

constexpr auto kListFields = Table(
    Field(0, &L::name, Text{L::kNameCapacity}),
    Each(&L::requests, kRequestFields),
    Field(4331, &L::reservedAfterRequests, U8{}),
    Field(149084, &L::reservedMarks, U8{}).Step(1),
    Field(218990, &L::reservedBeforeValues, U8{}).Step(1),
    Field(220080, &L::reservedPair, U32{}).Step(4),
    Field(220088, &L::reservedBeforeDelays, U8{}).Step(1),
    Field(220096, &L::delayMinMs, I32{}),
    Field(220100, &L::delayMaxMs, I32{}),
    Field(220104, &L::reservedEnd, U8{}).Step(1));

// The 24 reserved bytes at 220104 end exactly at the record size.
static_assert(220104 + 24 == EmulatorList::kRecordSize);
// The tail grid's 17 rows, 139564 + 17 × 528 = 148540, end exactly where the mode grid begins.
static_assert(kTails.base + 17 * kTails.row == kModes.base);

// For example, -5 becomes 0 and 20000 becomes 10000.
int32_t DelayInRange(int32_t ms) { return std::clamp(ms, 0, EmulatorList::kMaxDelayMs); }

}  // namespace

bool EmulatorRequest::HasEnabledAnswer() const {
  return std::any_of(answers.begin(), answers.end(),
                     [](const EmulatorAnswer& a) { return a.enabled; });
}

void SetDefaultList(EmulatorList& list, int number) {
  // Reset first, so every reserved field and flag starts at zero and requests are not used.
  list = EmulatorList{};
  const std::string n = std::to_string(number);
  list.name = "List " + n;
  for (int i = 1; i <= kEmulatorRequestCount; ++i) {
    EmulatorRequest& request = list.Request(i);
    const std::string text = "Cmd_" + n + "_" + std::to_string(i);
    // The request text is stored as raw bytes; for list 20, request 16 gives "Cmd_20_16", 9 bytes.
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
  // Zero-filled first, so the bytes behind each string's length are zero.
  std::fill(rec.begin(), rec.end(), uint8_t{0});
  Write(kListFields, list, rec);
}

void DecodeEmulatorList(std::span<const uint8_t, EmulatorList::kRecordSize> rec,
                        EmulatorList& list) {
  Read(kListFields, rec, list);
  // Clamping to 255 keeps Bytes() within the 255-byte array whatever the record held.
  for (EmulatorRequest& request : list.requests)
    request.length = std::min<uint32_t>(request.length, EmulatorRequest::kByteCapacity);
  list.delayMinMs = DelayInRange(list.delayMinMs);
  list.delayMaxMs = DelayInRange(list.delayMaxMs);
}

}  // namespace lorvex
