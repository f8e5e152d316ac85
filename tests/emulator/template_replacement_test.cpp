// Template replacement with a scripted random source: every occurrence gets
// its own draw, byte codes follow the answer's mode, and a replacement that
// contains its own template ends after a bounded number of passes.
#include "emulator/template_replacement.h"

#include <gtest/gtest.h>

#include "emulator_test_data.h"

namespace lorvex {
namespace {

// Template 1 "#" with replacements 1 "1" and 2 "2" on, 3 "3" off.
ListTemplates HashTemplate() {
  ListTemplates block;
  AnswerTemplate& tpl = block.Template(1);
  tpl.text = "#";
  tpl.on = true;
  tpl.Replacement(1) = {"1", true};
  tpl.Replacement(2) = {"2", true};
  tpl.Replacement(3) = {"3", false};
  return block;
}

TEST(TemplateReplacement, EveryOccurrenceGetsItsOwnEnabledReplacement) {
  const struct {
    std::vector<uint32_t> draws;  // 0-based replacement numbers
    const char* expected;
  } cases[] = {{{0, 0}, "11"},
               {{0, 1}, "12"},
               {{1, 0}, "21"},
               {{1, 1}, "22"},
               {{2, 9, 1, 0}, "21"}};  // 3 is off and 10 is empty-and-off: drawn again
  const ListTemplates block = HashTemplate();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    test::ScriptedRandomSource random(c.draws);
    TemplateReplacer replacer(random);
    EXPECT_EQ(replacer.Replace("##", block, false), c.expected);
    EXPECT_EQ(replacer.LastPasses(), 3u);  // two replacing passes and one that changed nothing
    for (const uint32_t bound : random.bounds) EXPECT_EQ(bound, 10u);
  }
}

TEST(TemplateReplacement, TextsModesAndSwitches) {
  const struct {
    const char* what;
    const char* answer;
    const char* tpl;
    bool tplOn;
    const char* replacement;
    bool hex;
    const char* expected;
  } cases[] = {
      {"byte codes, ASCII answer", "<X>", "X", true, "$41$42", false, "<AB>"},
      {"byte codes, HEX answer", "01 X 03", "X", true, "$41$42", true, "01 41 42 03"},
      {"case is ignored", "Hello NAME", "name", true, "Bob", false, "Hello Bob"},
      {"template off", "Hello NAME", "name", false, "Bob", false, "Hello NAME"},
      {"empty template", "Hello", "", true, "Bob", false, "Hello"},
      {"not in the answer", "Hello", "zz", true, "Bob", false, "Hello"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ListTemplates block;
    block.Template(3).text = c.tpl;
    block.Template(3).on = c.tplOn;
    block.Template(3).Replacement(1) = {c.replacement, true};
    test::ScriptedRandomSource random({0});
    TemplateReplacer replacer(random);
    EXPECT_EQ(replacer.Replace(c.answer, block, c.hex), c.expected);
  }
}

// Texts are in the 8-bit code page (Windows-1251): every letter of it folds,
// Cyrillic included; other bytes 32 apart stay different.
TEST(TemplateReplacement, TemplatesAreFoundIgnoringTheCaseOfEveryLetter) {
  const struct {
    const char* what;
    const char* text;
    const char* needle;
    std::size_t at;
  } cases[] = {
      {"Latin", "Hello NAME", "name", 6},
      {"Cyrillic", "\xCF\xF0\xE8\xE2\xE5\xF2 \xC8\xCC\xDF", "\xE8\xEC\xFF", 7},  // имя in ИМЯ
      {"small in capital text", "\xC0\xC1\xC2", "\xE0\xE1\xE2", 0},  // абв in АБВ
      {"Yo", "x\xB8\xCB\xCA\xC0", "\xA8\xEB\xEA\xE0", 1},            // Ёлка in ёЛКА
      {"Ukrainian and Serbian", "\xBF\xBA\xB3\xB4\x9A\xBC", "\xAF\xAA\xB2\xA5\x8A\xA3", 0},
      {"Ya and ya", "\xDF", "\xFF", 0},
      {"@ is not `", "`", "@", std::string_view::npos},
      {"[ is not {", "{", "[", std::string_view::npos},
      {"No. is not TM", "\x99", "\xB9", std::string_view::npos},
      {"Yo is not Ye", "\xC5", "\xB8", std::string_view::npos},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FindIgnoringCase(c.text, c.needle), c.at);
  }
  ListTemplates block;
  block.Template(1) = {"\xC8\xCC\xDF", true, {}};  // ИМЯ
  block.Template(1).Replacement(1) = {"Bob", true};
  test::ScriptedRandomSource random({0});
  TemplateReplacer replacer(random);
  EXPECT_EQ(replacer.Replace("\xE8\xEC\xFF!", block, false), "Bob!");
}

TEST(TemplateReplacement, NoReplacementOnAfter51DrawsSkipsTheTemplate) {
  ListTemplates block = HashTemplate();
  block.Template(1).Replacement(1).on = false;
  block.Template(1).Replacement(2).on = false;
  test::ScriptedRandomSource random({0});
  TemplateReplacer replacer(random);
  EXPECT_EQ(replacer.Replace("a#", block, false), "a#");
  EXPECT_EQ(random.draws, TemplateReplacer::kMaxDraws);
}

TEST(TemplateReplacement, AReplacementHoldingItsTemplateStopsAfterThePassLimit) {
  ListTemplates block;
  block.Template(1).text = "#";
  block.Template(1).on = true;
  block.Template(1).Replacement(1) = {"a#", true};
  test::ScriptedRandomSource random({0});
  TemplateReplacer replacer(random);
  const std::string out(replacer.Replace("#", block, false));
  EXPECT_EQ(replacer.LastPasses(), TemplateReplacer::kMaxPasses);
  EXPECT_EQ(out, std::string(TemplateReplacer::kMaxPasses, 'a') + "#");
}

TEST(TemplateReplacement, TheTextNeverGrowsBeyondItsLimit) {
  ListTemplates block;
  for (AnswerTemplate& tpl : block.templates) {  // five templates, 1270 characters more a pass
    tpl.text = "#";
    tpl.on = true;
    tpl.Replacement(1) = {std::string(254, 'x') + "#", true};
  }
  test::ScriptedRandomSource random({0});
  TemplateReplacer replacer(random);
  const std::size_t n = replacer.Replace("#", block, false).size();
  EXPECT_LE(n, TemplateReplacer::kMaxLength);
  EXPECT_GT(n, TemplateReplacer::kMaxLength - 255);
}

}  // namespace
}  // namespace lorvex
