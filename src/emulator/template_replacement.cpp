/*
 * Replaces answer templates with randomly drawn replacements. Replace copies the answer into the
 * reserved text_ and runs RunPass repeatedly. Each pass swaps every switched-on template's first
 * case-blind match (FindIgnoringCase over FoldCp1251Case) for the replacement that DrawReplacement
 * picks. AppendReplacementText builds that replacement into insert_, so byte codes follow the
 * answer's HEX or ASCII mode. Replace returns a view of text_, which the next call overwrites.
 */
#include "emulator/template_replacement.h"

#include <algorithm>
#include <cstdint>

namespace lorvex {
namespace {

// The longest insert is a 255-character plain text, since a 255-character byte-code text gives at
// most 254 in HEX mode, so this reserve is never outgrown.
constexpr std::size_t kMaxInsertLength = 2 * TemplateStore::kTextCapacity + 2;

}  // namespace

char FoldCp1251Case(char c) {
  const auto b = static_cast<uint8_t>(c);
  // Latin A-Z and Cyrillic А-Я lie 32 below their small letters.
  if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF)) return static_cast<char>(b + 32);
  // The other capitals of the code page, each with its small letter.
  switch (b) {
    case 0x80: return static_cast<char>(0x90);  // Ђ ђ
    case 0x81: return static_cast<char>(0x83);  // Ѓ ѓ
    case 0x8A: return static_cast<char>(0x9A);  // Љ љ
    case 0x8C: return static_cast<char>(0x9C);  // Њ њ
    case 0x8D: return static_cast<char>(0x9D);  // Ќ ќ
    case 0x8E: return static_cast<char>(0x9E);  // Ћ ћ
    case 0x8F: return static_cast<char>(0x9F);  // Џ џ
    case 0xA1: return static_cast<char>(0xA2);  // Ў ў
    case 0xA3: return static_cast<char>(0xBC);  // Ј ј
    case 0xA5: return static_cast<char>(0xB4);  // Ґ ґ
    case 0xA8: return static_cast<char>(0xB8);  // Ё ё
    case 0xAA: return static_cast<char>(0xBA);  // Є є
    case 0xAF: return static_cast<char>(0xBF);  // Ї ї
    case 0xB2: return static_cast<char>(0xB3);  // І і
    case 0xBD: return static_cast<char>(0xBE);  // Ѕ ѕ
    default: return c;
  }
}

std::size_t FindIgnoringCase(std::string_view text, std::string_view needle) {
  if (needle.empty() || needle.size() > text.size()) return std::string_view::npos;
  const auto sameLetter = [](char a, char b) { return FoldCp1251Case(a) == FoldCp1251Case(b); };
  const auto at = std::search(text.begin(), text.end(), needle.begin(), needle.end(), sameLetter);
  return at == text.end() ? std::string_view::npos : static_cast<std::size_t>(at - text.begin());
}

TemplateReplacer::TemplateReplacer(RandomSource& random) : random_(random) {
  text_.reserve(kMaxLength);
  insert_.reserve(kMaxInsertLength);
}

std::string_view TemplateReplacer::Replace(std::string_view answer, const ListTemplates& block,
                                           bool hexMode) {
  // An answer longer than kMaxLength is cut before any replacing.
  text_.assign(answer.substr(0, kMaxLength));
  lastPasses_ = 0;
  while (lastPasses_ < kMaxPasses) {
    ++lastPasses_;
    // A pass in which every replacement equals the text it covers counts as unchanged and ends the
    // loop. Example: "A A" with template "a" and replacement "b" runs three passes, and the third
    // finds nothing.
    if (RunPass(block, hexMode) != PassResult::kChanged) break;
  }
  return text_;
}

TemplateReplacer::PassResult TemplateReplacer::RunPass(const ListTemplates& block, bool hexMode) {
  PassResult result = PassResult::kUnchanged;
  for (const AnswerTemplate& tpl : block.templates) {
    if (!tpl.on || tpl.text.empty()) continue;
    // Templates run in order within a pass, so a later template searches the text as the earlier
    // ones left it.
    const std::size_t at = FindIgnoringCase(text_, tpl.text);
    if (at == std::string::npos) continue;
    const int k = DrawReplacement(tpl);
    if (k == 0) continue;
    insert_.clear();
    AppendReplacementText(tpl.Replacement(k).text, hexMode, insert_);
    // The length is checked before replacing, so a too-long result leaves text_ holding only this
    // pass's earlier replacements.
    if (text_.size() - tpl.text.size() + insert_.size() > kMaxLength) return PassResult::kTooLong;
    if (std::string_view(text_).substr(at, tpl.text.size()) != insert_)
      result = PassResult::kChanged;
    text_.replace(at, tpl.text.size(), insert_);
  }
  return result;
}

int TemplateReplacer::DrawReplacement(const AnswerTemplate& tpl) {
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    // A draw can land on a switched-off replacement; it is then simply drawn again.
    const int k = 1 + static_cast<int>(random_.Below(kReplacementsPerTemplate));
    if (tpl.Replacement(k).on) return k;
  }
  return 0;
}

}  // namespace lorvex
