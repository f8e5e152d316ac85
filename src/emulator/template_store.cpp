/*
 * Holds the answer templates of all 20 lists as one fixed record, together with the list-wide
 * switch commands and byte-code handling. The field tables say where each text and switch lies, so
 * EncodeTemplateStore and DecodeTemplateStore only run them through Write and Read. At send time,
 * AppendReplacementText turns a "$XX" replacement into raw bytes or hex digits.
 */
#include "emulator/template_store.h"

#include <algorithm>

#include "core/record_fields.h"
#include "core/display_tables.h"
#include "emulator/request_text.h"

namespace lorvex {
namespace {

using namespace record;
using T = AnswerTemplate;
using Rp = TemplateReplacement;

// Indices: n the list (0..19), t the template (0..4), k the replacement (0..9).
// The template texts are grouped by template, then list; their switches
// follow; then one block of 12850 bytes per list holds its 50 replacement
// texts and then their switches.
constexpr auto kReplacementFields =
    Table(Field(At{25700, 12850, 2560, 256}, &Rp::text, Text{TemplateStore::kTextCapacity}),
          Field(At{25700 + 12800, 12850, 10, 1}, &Rp::on, Flag{}));

// Template texts take 5 templates x 20 lists x 256 bytes (0..25600). The 100 template switches end
// at 25700, where the per-list replacement blocks begin, each holding 50 texts x 256 = 12800 bytes
// and then 50 switches.
constexpr auto kTemplateFields =
    Table(Field(At{0, 256, 5120}, &T::text, Text{TemplateStore::kTextCapacity}),
          Field(At{25600, 1, 20}, &T::on, Flag{}),
          Each(&T::replacements, kReplacementFields));

constexpr auto kStoreFields = Table(
    Each(&TemplateStore::lists, Table(Each(&ListTemplates::templates, kTemplateFields))));

// The last switch (list 20, template 5, replacement 10) lies at 25700 + 12850*19 + 12800 + 49 =
// 282699, so the record ends right after it.
static_assert(25700 + 12850 * 19 + 12800 + 10 * 4 + 9 + 1 == TemplateStore::kRecordSize);

// dollar is the position of a code's "$"; the two characters after it form the byte, so "$4A"
// gives 0x4A.
uint8_t ByteCodeAt(std::string_view text, std::size_t dollar) {
  return static_cast<uint8_t>(HexDigitValue(text[dollar + 1]) * 16 +
                              HexDigitValue(text[dollar + 2]));
}

}  // namespace

void EncodeTemplateStore(const TemplateStore& store,
                         std::span<uint8_t, TemplateStore::kRecordSize> rec) {
  // Zeroing first makes every unused text byte 0, whatever rec held before.
  std::fill(rec.begin(), rec.end(), uint8_t{0});
  Write(kStoreFields, store, rec);
}

void DecodeTemplateStore(std::span<const uint8_t, TemplateStore::kRecordSize> rec,
                         TemplateStore& store) {
  Read(kStoreFields, rec, store);
}

void SwitchTemplatesOff(ListTemplates& block) {
  for (AnswerTemplate& tpl : block.templates) {
    tpl.on = false;
    for (TemplateReplacement& r : tpl.replacements) r.on = false;
  }
}

void SwitchTemplatesOnWhereText(ListTemplates& block) {
  for (AnswerTemplate& tpl : block.templates) {
    tpl.on = !tpl.text.empty();
    for (TemplateReplacement& r : tpl.replacements) r.on = !r.text.empty();
  }
}

void ClearTemplates(ListTemplates& block) { block = ListTemplates{}; }

bool IsByteCodeText(std::string_view text) {
  // Only the first character is checked for "$": "$41$42" is a byte-code text, while "$4" is not.
  return !text.empty() && text.size() % 3 == 0 && text.front() == '$';
}

bool ByteCodeTextHasZero(std::string_view text) {
  if (!IsByteCodeText(text)) return false;
  for (std::size_t at = 0; at < text.size(); at += 3)
    if (ByteCodeAt(text, at) == 0) return true;
  return false;
}

ReplacementSignal ReplacementFieldSignal(const TemplateReplacement& replacement) {
  if (ByteCodeTextHasZero(replacement.text)) return ReplacementSignal::kYellow;
  return replacement.on ? ReplacementSignal::kLime : ReplacementSignal::kNone;
}

void AppendReplacementText(std::string_view text, bool hexMode, std::string& out) {
  if (!IsByteCodeText(text)) {
    out.append(text);
    return;
  }
  for (std::size_t at = 0; at < text.size(); at += 3) {
    const uint8_t b = ByteCodeAt(text, at);
    if (!hexMode) {
      out.push_back(static_cast<char>(b));
      continue;
    }
    // Blanks go only between codes, so "$41$42" gives "41 42" in HEX mode and the two bytes "AB"
    // in ASCII mode.
    if (at > 0) out.push_back(' ');
    AppendHexByte(out, b);
  }
}

}  // namespace lorvex
