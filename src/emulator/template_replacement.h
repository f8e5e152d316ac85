#pragma once
// Template replacement of an answer at send time. In a pass, each template of
// the list that is on and not empty has its first occurrence in the answer
// (found ignoring case) replaced by one of its replacements that are on,
// drawn at random; passes repeat until one leaves the text unchanged, so
// every occurrence gets its own draw.
//
// A replacement that contains its own template would make the passes go on
// for ever. They are bounded: at most kMaxPasses passes (enough for an answer
// of 255 templates), and a replacement that would make the text longer than
// kMaxLength ends the replacing with the text as it is.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/random_source.h"
#include "emulator/answer_queue.h"
#include "emulator/template_store.h"

namespace lorvex {

class TemplateReplacer {
 public:
  static constexpr std::size_t kMaxPasses = 256;
  static constexpr std::size_t kMaxLength = AnswerQueue::kMaxTextBytes;
  // Draws of a replacement number before a template is skipped in a pass.
  static constexpr int kMaxDraws = 51;

  // The work texts are reserved here, so replacing allocates nothing.
  explicit TemplateReplacer(RandomSource& random);

  // The answer with its templates replaced; valid until the next call.
  std::string_view Replace(std::string_view answer, const ListTemplates& block, bool hexMode);
  // Passes the last Replace ran (the last one left the text unchanged unless
  // a limit ended it).
  std::size_t LastPasses() const { return lastPasses_; }

 private:
  enum class PassResult { kUnchanged, kChanged, kTooLong };
  PassResult RunPass(const ListTemplates& block, bool hexMode);
  // The drawn replacement 1..10 of a template, or 0 when kMaxDraws draws
  // found none that is on.
  int DrawReplacement(const AnswerTemplate& tpl);

  RandomSource& random_;
  std::string text_;
  std::string insert_;
  std::size_t lastPasses_ = 0;
};

// A letter of the Windows-1251 code page as its small letter (Latin and
// Cyrillic, Ё included); every other byte as it is.
char FoldCp1251Case(char c);
// Position of the first occurrence of needle in text (both in the code page),
// letters compared without regard to case; npos when there is none.
std::size_t FindIgnoringCase(std::string_view text, std::string_view needle);

}  // namespace lorvex
