/*
 * Maps SubstrSettings and SubstrConfigRecord to fixed byte offsets of a record, through the field
 * tables of core/record_fields.h. kListFields lays out one list, and kSettingsFields repeats it
 * for each list and adds the three options. kRecordFields adds the name and the reserved areas.
 * The same tables supply the defaults and drive both writing and reading, so every offset and
 * default lives in one place.
 */
#include "packettools/substr_config.h"

#include <algorithm>
#include <utility>

#include "core/record_fields.h"

namespace lorvex {
namespace {

using namespace record;
using R = SubstrConfigRecord;
using S = SubstrSettings;

// A row field holds kSubstrCapacity characters plus one byte, and rows lie Step(kStringField)
// apart.
constexpr std::size_t kStringField = kSubstrCapacity + 1;
constexpr std::size_t kListStrings = kSubstrRows * kStringField;  // 4096 per list

// List k's substrings lie at 4096 k, its flags at 12288 + 16 k.
constexpr auto kListFields = Table(
    Field(At{0, kListStrings}, &SubstrList::substrings, WholeText{kSubstrCapacity, "substring"},
          "")
        .Step(kStringField),
    Field(At{12'288, kSubstrRows}, &SubstrList::output, Flag{}, true).Step(1));

// Defaults here are an empty substring, output on, label and tx off, rx on. DefaultSubstrSettings
// takes them from this table.
constexpr auto kSettingsFields = Table(
    Each(&S::lists, kListFields),
    Field(25'208, &S::label, Flag{}, false),
    Field(25'212, &S::tx, Flag{}, false),
    Field(25'213, &S::rx, Flag{}, true));

// The reserved fields cover the bytes between the settings' fields and are copied raw, which keeps
// them as read.
constexpr auto kRecordFields = Table(
    Part(&R::settings, kSettingsFields),
    Field(12'336, &R::reserved12336, U8{}).Step(1),
    Field(12'384, &R::reserved12384, U8{}).Step(1),
    Field(24'672, &R::name, WholeText{kSubstrCapacity, "record name"}),
    Field(24'928, &R::reserved24928, U8{}).Step(1),
    Field(25'184, &R::reserved25184, U32{}).Step(4),
    Field(25'209, &R::reserved25209, U8{}).Step(1),
    Field(25'214, &R::reserved25214, U8{}).Step(1),
    Field(25'216, &R::reserved25216, U32{}).Step(4),
    Field(25'280, &R::reserved25280, U32{}).Step(4));

}  // namespace

Error SubstrSettings::SetSubstring(SubstrListId id, int row, std::string_view text) {
  // The row is 0-based but the message is 1-based: row 16 reports row 17.
  if (row < 0 || row >= kSubstrRows)
    return Error::Make(ErrorCode::kBadInput, "No substring row " + std::to_string(row + 1));
  // Refused rather than cut, so the row keeps its previous text.
  if (text.size() > kSubstrCapacity) {
    return Error::Make(ErrorCode::kBadInput, "The substring is longer than " +
                                                 std::to_string(kSubstrCapacity) +
                                                 " characters and was not stored");
  }
  List(id).substrings[static_cast<std::size_t>(row)].assign(text);
  return Error::None();
}

SubstrSettings DefaultSubstrSettings() {
  SubstrSettings s;
  SetDefaults(kSettingsFields, s);
  return s;
}

SubstrConfigRecord::SubstrConfigRecord(int number)
    : settings(DefaultSubstrSettings()), name("Name " + std::to_string(number)) {}

Error WriteSubstrConfigRecord(const SubstrConfigRecord& record,
                              std::span<uint8_t, SubstrConfigRecord::kRecordSize> rec) {
  // Bytes that no field covers are therefore written as 0.
  std::fill(rec.begin(), rec.end(), uint8_t{0});
  Refused refused;
  Write(kRecordFields, record, rec, {}, &refused);
  // Stored empty rather than cut: a cut substring counts other packets.
  return RefusedValuesError(refused);
}

SubstrConfigRecord ReadSubstrConfigRecord(
    std::span<const uint8_t, SubstrConfigRecord::kRecordSize> rec) {
  SubstrConfigRecord record;
  Read(kRecordFields, rec, record);
  return record;
}

}  // namespace lorvex
