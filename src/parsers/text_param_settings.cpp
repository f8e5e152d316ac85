/*
 * Stores one TEXT parser parameter in its 904-byte record through the field table kParamFields.
 * The constructor's defaults, WriteTextParamRecord and ReadTextParamRecord all share that table.
 * The three text setters go through SetWhole, which refuses a text rather than cutting it. Writing
 * zero-fills the record, writes the table, and turns any texts the table refused into one error.
 */
#include "parsers/text_param_settings.h"

#include <algorithm>

#include "core/record_fields.h"

namespace lorvex {
namespace {

using namespace record;
using P = TextParamSettings;

// Entries with a fourth argument carry a non-zero default, such as the name "---", parameter
// number 1 and multiplier 1.
constexpr auto kParamFields = Table(
    Field(0, &P::name, WholeText{P::kNameCapacity, "name"}, "---"),
    Field(65, &P::enabled, Flag{}),
    Field(66, &P::reserved66, U8{}).Step(1),
    Field(68, &P::rowColour, U32{}, P::kDefaultRowColour),
    Field(72, &P::type, U8{}),
    Field(73, &P::sourcePort, U8{}),
    Field(74, &P::startSubstring, WholeText{P::kSubstringCapacity, "starting substring"}),
    Field(91, &P::lineBeginning, WholeText{P::kSubstringCapacity, "beginning of line"}),
    Field(108, &P::separators, U8{}).Step(1),
    Field(114, &P::reserved114, U8{}).Step(1),
    Field(116, &P::paramNumber, I32{}, 1),
    Field(120, &P::barCentre, I32{}),
    Field(124, &P::barStep, I32{}, P::kDefaultBarStep),
    Field(128, &P::upperUsed, Flag{}).Step(1),
    Field(132, &P::lowerUsed, Flag{}).Step(1),
    Field(136, &P::expand, Flag{}).Step(1),
    Field(140, &P::upper, I32{}).Step(4),
    Field(156, &P::lower, I32{}).Step(4),
    Field(172, &P::multiplier, I32{}, 1),
    Field(176, &P::reserved176, I32{}).Step(4),
    Field(240, &P::reserved240, I32{}).Step(4),
    Field(308, &P::reserved308, U8{}, 1).Step(1),
    Field(325, &P::reserved325, U8{}).Step(1),
    Field(342, &P::reserved342, U8{}).Step(1),
    Field(903, &P::reserved903, U8{}));

// Lengths are counted in bytes, and on refusal the field keeps its value. A 17-byte starting
// substring, for example, gives "The starting substring takes at most 16 characters; it was not
// changed".
Error SetWhole(std::string& field, std::size_t capacity, std::string_view what,
               std::string_view text) {
  if (text.size() > capacity) {
    return Error::Make(ErrorCode::kBadInput, "The " + std::string(what) + " takes at most " +
                                                 std::to_string(capacity) +
                                                 " characters; it was not changed");
  }
  field.assign(text);
  return Error::None();
}

}  // namespace

TextParamSettings::TextParamSettings() {
  SetDefaults(kParamFields, *this);
  // Set after the table defaults, so a new parameter splits its line at commas.
  separators[0] = ',';
}

Error TextParamSettings::SetName(std::string_view text) {
  return SetWhole(name, kNameCapacity, "name", text);
}
Error TextParamSettings::SetStartSubstring(std::string_view text) {
  return SetWhole(startSubstring, kSubstringCapacity, "starting substring", text);
}
Error TextParamSettings::SetLineBeginning(std::string_view text) {
  return SetWhole(lineBeginning, kSubstringCapacity, "beginning of line", text);
}

// The line beginning, zones, chart settings and multiplier are left as they are. With all
// separators zero and number 0, the field would be the whole line.
void ClearTextParameter(TextParamSettings& p, uint32_t rowColour) {
  p.name.clear();
  p.startSubstring.clear();
  p.separators = {};
  p.paramNumber = 0;
  p.type = static_cast<uint8_t>(TextValueType::kString);
  p.sourcePort = 0;
  p.enabled = false;
  p.rowColour = rowColour;
}

Error WriteTextParamRecord(const TextParamSettings& s,
                           std::span<uint8_t, TextParamSettings::kRecordSize> rec) {
  // Zeroing first makes bytes outside the table zero and leaves a refused text empty.
  std::fill(rec.begin(), rec.end(), uint8_t{0});
  Refused refused;
  Write(kParamFields, s, rec, {}, &refused);
  return RefusedValuesError(refused);
}

TextParamSettings ReadTextParamRecord(
    std::span<const uint8_t, TextParamSettings::kRecordSize> rec) {
  // Starts from the defaults; every table field is then read from the record.
  TextParamSettings s;
  Read(kParamFields, rec, s);
  return s;
}

}  // namespace lorvex
