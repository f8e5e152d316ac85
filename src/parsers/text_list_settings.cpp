/*
 * Stores a TEXT parser list in its fixed record through one field table, kListFields. The
 * constructor, WriteTextListRecord and ReadTextListRecord all share that table, so each offset is
 * stated only once. The 16 parameters are not in the table: each is a nested 904-byte record at
 * kParamsAt + j*904, handled by the parameter functions.
 */
#include "parsers/text_list_settings.h"

#include <algorithm>

#include "core/record_fields.h"

namespace lorvex {
namespace {

using namespace record;
using L = TextListSettings;
constexpr std::size_t kParamSize = TextParamSettings::kRecordSize;

constexpr auto kListFields = Table(
    Field(0, &L::currentMarker, Flag{}),
    Field(1, &L::syncWithTerminal, Flag{}),
    Field(2, &L::logMain, Flag{}),
    Field(3, &L::logSecondary, Flag{}),
    Field(4, &L::logParser, Flag{}, true),
    Field(5, &L::reserved5, U8{}).Step(1),
    Field(12, &L::logColour, U32{}),
    Field(16, &L::name, WholeText{L::kNameCapacity, "list name"}),
    Field(81, &L::reserved81, U8{}).Step(1),
    Field(14'548, &L::reserved14548, I32{}).Step(4),
    Field(14'684, &L::enabled, Flag{}, true),
    Field(14'685, &L::reserved14685, U8{}, 1).Step(1),
    Field(14'701, &L::reserved14701, U8{}).Step(1),
    Field(14'718, &L::reserved14718, U8{}).Step(1));

// 84 + 16 × 904 = 14,548, so the parameter records end exactly where reserved14548 starts and
// cannot overlap the table's fields.
static_assert(L::kParamsAt + L::kParamCount * kParamSize == 14'548);

}  // namespace

TextListSettings::TextListSettings() { SetDefaults(kListFields, *this); }

Error TextListSettings::SetName(std::string_view text) {
  // Lengths are counted in bytes: 64 passes, 65 is refused and the old name stays.
  if (text.size() > kNameCapacity) {
    return Error::Make(ErrorCode::kBadInput, "The list name takes at most " +
                                                 std::to_string(kNameCapacity) +
                                                 " characters; it was not changed");
  }
  name.assign(text);
  return Error::None();
}

TextListSettings DefaultTextList(int number) {
  TextListSettings list;
  list.name = "List " + std::to_string(number);
  return list;
}

Error WriteTextListRecord(const TextListSettings& list,
                          std::span<uint8_t, TextListSettings::kRecordSize> rec) {
  // Zeroing first leaves gaps not covered by the table, and refused texts, as zero bytes.
  std::fill(rec.begin(), rec.end(), uint8_t{0});
  Refused refused;
  Write(kListFields, list, rec, {}, &refused);
  std::string message;
  // List-level refusals are joined with ", ". Parameter errors follow with "; " and a 1-based
  // prefix such as "parameter 2: ".
  for (std::string_view what : refused) message += (message.empty() ? "" : ", ") + std::string(what);
  for (std::size_t j = 0; j < L::kParamCount; ++j) {
    const Error e = WriteTextParamRecord(
        list.params[j], rec.subspan(L::kParamsAt + j * kParamSize).first<kParamSize>());
    if (e.failed())
      message += (message.empty() ? "" : "; ") + ("parameter " + std::to_string(j + 1) + ": " + e.message);
  }
  // Even when an error is returned, every field that fit has been written.
  if (message.empty()) return Error::None();
  return Error::Make(ErrorCode::kBadInput, "Too long to be kept, not stored: " + message);
}

TextListSettings ReadTextListRecord(std::span<const uint8_t, TextListSettings::kRecordSize> rec) {
  // Starts from the defaults; every table field and every parameter is then overwritten from the
  // record.
  TextListSettings list;
  Read(kListFields, rec, list);
  for (std::size_t j = 0; j < L::kParamCount; ++j)
    list.params[j] = ReadTextParamRecord(rec.subspan(L::kParamsAt + j * kParamSize).first<kParamSize>());
  return list;
}

}  // namespace lorvex
