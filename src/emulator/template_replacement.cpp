#include "emulator/template_replacement.h"

#include <algorithm>

namespace lorvex {
namespace {

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr std::size_t kMaxInsertLength = 2 * TemplateStore::kTextCapacity + 2;

}  // namespace

std::size_t FindIgnoringCase(std::string_view text, std::string_view needle) {
  if (needle.empty() || needle.size() > text.size()) return std::string_view::npos;
  const auto at = std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                              [](char a, char b) { return FoldCase(a) == FoldCase(b); });
  return at == text.end() ? std::string_view::npos : static_cast<std::size_t>(at - text.begin());
}

TemplateReplacer::TemplateReplacer(RandomSource& random) : random_(random) {
  text_.reserve(kMaxLength);
  insert_.reserve(kMaxInsertLength);
}

std::string_view TemplateReplacer::Replace(std::string_view answer, const ListTemplates& block,
                                           bool hexMode) {
  text_.assign(answer.substr(0, kMaxLength));
  lastPasses_ = 0;
  while (lastPasses_ < kMaxPasses) {
    ++lastPasses_;
    if (RunPass(block, hexMode) != PassResult::kChanged) break;
  }
  return text_;
}

TemplateReplacer::PassResult TemplateReplacer::RunPass(const ListTemplates& block, bool hexMode) {
  PassResult result = PassResult::kUnchanged;
  for (const AnswerTemplate& tpl : block.templates) {
    if (!tpl.on || tpl.text.empty()) continue;
    const std::size_t at = FindIgnoringCase(text_, tpl.text);
    if (at == std::string::npos) continue;
    const int k = DrawReplacement(tpl);
    if (k == 0) continue;
    insert_.clear();
    AppendReplacementText(tpl.Replacement(k).text, hexMode, insert_);
    if (text_.size() - tpl.text.size() + insert_.size() > kMaxLength) return PassResult::kTooLong;
    if (std::string_view(text_).substr(at, tpl.text.size()) != insert_)
      result = PassResult::kChanged;
    text_.replace(at, tpl.text.size(), insert_);
  }
  return result;
}

int TemplateReplacer::DrawReplacement(const AnswerTemplate& tpl) {
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    const int k = 1 + static_cast<int>(random_.Below(kReplacementsPerTemplate));
    if (tpl.Replacement(k).on) return k;
  }
  return 0;
}

}  // namespace lorvex
