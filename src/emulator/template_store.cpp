#include "emulator/template_store.h"

#include <algorithm>

#include "core/binary_record.h"
#include "core/display_tables.h"
#include "emulator/request_text.h"

namespace lorvex {
namespace {

using namespace record;

// Offsets of the record; t, n and k counted from 0 here.
constexpr std::size_t TemplateTextAt(std::size_t t, std::size_t n) { return 5120 * t + 256 * n; }
constexpr std::size_t TemplateOnAt(std::size_t t, std::size_t n) { return 25600 + 20 * t + n; }
constexpr std::size_t ReplacementTextAt(std::size_t n, std::size_t t, std::size_t k) {
  return 25700 + 12850 * n + 2560 * t + 256 * k;
}
constexpr std::size_t ReplacementOnAt(std::size_t n, std::size_t t, std::size_t k) {
  return 25700 + 12850 * n + 12800 + 10 * t + k;
}
static_assert(ReplacementOnAt(19, 4, 9) + 1 == TemplateStore::kRecordSize);

template <typename Fn>
void ForEachCell(Fn fn) {
  for (std::size_t n = 0; n < 20; ++n)
    for (std::size_t t = 0; t < kTemplatesPerList; ++t) fn(n, t);
}

uint8_t ByteCodeAt(std::string_view text, std::size_t dollar) {
  return static_cast<uint8_t>(HexDigitValue(text[dollar + 1]) * 16 +
                              HexDigitValue(text[dollar + 2]));
}

}  // namespace

void EncodeTemplateStore(const TemplateStore& store,
                         std::span<uint8_t, TemplateStore::kRecordSize> rec) {
  std::fill(rec.begin(), rec.end(), uint8_t{0});
  ForEachCell([&](std::size_t n, std::size_t t) {
    const AnswerTemplate& tpl = store.lists[n].templates[t];
    PutString(rec, TemplateTextAt(t, n), TemplateStore::kTextCapacity, tpl.text);
    PutFlag(rec, TemplateOnAt(t, n), tpl.on);
    for (std::size_t k = 0; k < kReplacementsPerTemplate; ++k) {
      PutString(rec, ReplacementTextAt(n, t, k), TemplateStore::kTextCapacity,
                tpl.replacements[k].text);
      PutFlag(rec, ReplacementOnAt(n, t, k), tpl.replacements[k].on);
    }
  });
}

void DecodeTemplateStore(std::span<const uint8_t, TemplateStore::kRecordSize> rec,
                         TemplateStore& store) {
  ForEachCell([&](std::size_t n, std::size_t t) {
    AnswerTemplate& tpl = store.lists[n].templates[t];
    tpl.text = GetString(rec, TemplateTextAt(t, n), TemplateStore::kTextCapacity);
    tpl.on = GetFlag(rec, TemplateOnAt(t, n));
    for (std::size_t k = 0; k < kReplacementsPerTemplate; ++k) {
      tpl.replacements[k].text =
          GetString(rec, ReplacementTextAt(n, t, k), TemplateStore::kTextCapacity);
      tpl.replacements[k].on = GetFlag(rec, ReplacementOnAt(n, t, k));
    }
  });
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
    if (at > 0) out.push_back(' ');
    AppendHexByte(out, b);
  }
}

}  // namespace lorvex
