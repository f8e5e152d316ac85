/*
 * Checks how the log filter decides each line (shown, captured) per filter mode, how its match
 * counter counts a line by deleting the filter text again and again, and how repeat skipping and
 * capture behave once the rules sit behind the main log in a RulesBench. The last case covers the
 * free helpers that colour the filter field and check what the edit fields accept. The decision
 * table builds a new filter per case, while the counter test reuses one filter and relies on
 * SetFilterText restarting the count.
 */
#include "receive/log_filter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "log_rules_bench.h"

namespace lorvex {
namespace {

using test::RulesBench;

struct DecisionCase {
  int32_t mode;
  const char* filter;
  const char* line;
  bool show;
  bool capture;
};

TEST(LogFilter, DecisionTable) {
  // Only mode 1 ever captures; mode 2 shows only lines with the text, mode 4 hides them, and mode
  // 3 shows every line.
  const DecisionCase cases[] = {
      // An empty filter text shows every line in every mode.
      {1, "", "ERR", true, false},
      {2, "", "ERR", true, false},
      {3, "", "ERR", true, false},
      {4, "", "ERR", true, false},
      {1, "ERR", "an ERR here", true, true},
      {1, "ERR", "all fine", true, false},
      {2, "OK", "OK", true, false},
      {2, "OK", "ERR", false, false},
      {3, "OK", "OK", true, false},
      {3, "OK", "ERR", true, false},
      {4, "OK", "OK", false, false},
      {4, "OK", "ERR", true, false},
      // No mode stored: nothing is filtered.
      {0, "OK", "ERR", true, false},
  };
  // Fresh settings and a fresh filter per case, so no text or count carries over from an earlier
  // row.
  for (const DecisionCase& c : cases) {
    LogRuleGlobalSettings global;
    global.filterMode = c.mode;
    LogFilter filter(global);
    filter.SetFilterText(c.filter);
    const LineDecision d = filter.Decide(c.line);
    EXPECT_EQ(d.show, c.show) << c.mode << " '" << c.filter << "' '" << c.line << "'";
    EXPECT_EQ(d.capture, c.capture) << c.mode << " '" << c.filter << "' '" << c.line << "'";
  }
}

// Deletes the first occurrence again and again, literally.
uint32_t CountByLiteralRemoval(std::string text, const std::string& f) {
  uint32_t n = 0;
  // Each pass erases the first occurrence found and counts it; for "ab" in "aabb" the first erase
  // leaves "ab", the second leaves "", giving 2.
  for (std::size_t at; (at = text.find(f)) != std::string::npos; ++n) text.erase(at, f.size());
  return n;
}

TEST(LogFilter, MatchCounterCountsByRepeatedRemoval) {
  LogRuleGlobalSettings global;
  LogFilter filter(global);
  EXPECT_EQ(kInitialMatchLabel, "Match cnt: 0");

  struct Case {
    const char* filter;
    const char* line;
    uint32_t count;
  };
  const Case cases[] = {
      {"ab", "aabb", 2},     // the removal joins a new occurrence
      {"aba", "ababa", 1},   // overlapping occurrences count once
      {"ab", "abab", 2},
      {"ab", "ba", 0},
      {"abc", "aabcbcc", 2},
      {"x", "", 0},
  };
  // SetFilterText before each Decide restarts the count, so MatchCount holds that one line's count
  // alone.
  for (const Case& c : cases) {
    filter.SetFilterText(c.filter);
    filter.Decide(c.line);
    EXPECT_EQ(filter.MatchCount(), c.count) << c.filter << " in " << c.line;
  }

  // The count adds up over lines, in every mode; a new filter text restarts it.
  filter.SetFilterText("ab");
  // "aabb" adds 2 and "xaby" adds 1, which is the 3 in the label below.
  filter.Decide("aabb");
  filter.Decide("xaby");
  EXPECT_EQ(filter.MatchLabelText(), "Match cnt \"ab\" : 3");
  filter.SetFilterText("OK");
  EXPECT_EQ(filter.MatchLabelText(), "Match cnt \"OK\" : 0");

  // The one-pass count agrees with literal removal on random texts.
  std::mt19937 random(7);
  // Letters from 'a' to 'c' only, so matches, overlaps and joins after a removal come often; the
  // fixed seed 7 keeps every run the same.
  auto randomText = [&random](std::size_t maxLength) {
    std::string s(std::uniform_int_distribution<std::size_t>(0, maxLength)(random), 'a');
    for (char& c : s) c = static_cast<char>('a' + std::uniform_int_distribution<int>(0, 2)(random));
    return s;
  };
  for (int i = 0; i < 3000; ++i) {
    std::string f = randomText(4);
    // An empty filter text would never end the literal loop, since find("") always succeeds and
    // erasing it removes nothing.
    if (f.empty()) f = "a";
    const std::string line = randomText(40);
    filter.SetFilterText(f);
    ASSERT_EQ(filter.CountByRemoval(line), CountByLiteralRemoval(line, f)) << f << " in " << line;
  }
}

TEST(LogFilter, SkipRepsSharesThePreviousTextAcrossDirections) {
  RulesBench bench;
  // The sent "AT" counts as the previous text, so the received echo right after it is dropped.
  bench.global().skipRepeats = true;
  bench.Sent("AT");
  bench.Received("AT");  // the echo of the sent line
  bench.Received("OK");
  bench.Received("OK");
  bench.Received("AT");  // a different line in between lets it through
  EXPECT_EQ(bench.LogLines(), (std::vector<std::string>{"AT", "OK", "AT"}));

  // A skipped line reaches no other rule: it is not counted.
  bench.rules.filter().SetFilterText("AT");
  // Skipped as a repeat of the last "AT", so the filter's Decide never sees it and the count stays
  // 0.
  bench.Received("AT");
  EXPECT_EQ(bench.rules.filter().MatchCount(), 0u);

  bench.global().skipRepeats = false;
  bench.Received("AT");
  bench.Received("AT");
  EXPECT_EQ(bench.LogLines().size(), 5u);
}

TEST(LogFilter, CaptureShowsTheLineThenPausesOnce) {
  RulesBench bench;
  bench.global().filterMode = static_cast<int32_t>(FilterMode::kCapture);
  bench.rules.filter().SetFilterText("ERR");
  bench.Received("fine");
  bench.Received("an ERR");
  EXPECT_TRUE(bench.log.Paused());
  EXPECT_EQ(bench.LogLines(), (std::vector<std::string>{"fine", "an ERR"}));
  // The line count of the snapshot taken at the first capture.
  const std::size_t frozen = bench.log.Snapshot().LineCount();
  bench.Received("ERR again");  // already paused: the snapshot stays
  EXPECT_EQ(bench.log.Snapshot().LineCount(), frozen);
  EXPECT_EQ(bench.LogLines().size(), 3u);
}

TEST(LogFilter, FieldColourAndInputRules) {
  // Modes 2 and 4 turn yellow on a mode change or click even with no text; mode 1 only when left
  // with text; mode 3 not when clicked.
  EXPECT_TRUE(FilterFieldYellow(2, "", FilterFieldEvent::kModeChanged));
  EXPECT_TRUE(FilterFieldYellow(4, "", FilterFieldEvent::kClicked));
  EXPECT_TRUE(FilterFieldYellow(1, "x", FilterFieldEvent::kLeft));
  EXPECT_FALSE(FilterFieldYellow(1, "", FilterFieldEvent::kLeft));
  EXPECT_FALSE(FilterFieldYellow(3, "x", FilterFieldEvent::kClicked));

  // Rule texts up to 249 characters are taken; 250 is refused.
  EXPECT_TRUE(RuleTextTaken(std::string(249, 'a')));
  EXPECT_FALSE(RuleTextTaken(std::string(250, 'a')));
  // At most seven digits; an empty text gives no value.
  EXPECT_EQ(AutoCleanLimitEditValue("1234567"), 1234567);
  EXPECT_EQ(AutoCleanLimitEditValue("12345678"), std::nullopt);
  EXPECT_EQ(AutoCleanLimitEditValue(""), std::nullopt);
  EXPECT_EQ(NoDataEditValue("0"), 0);
  EXPECT_EQ(ByteCountAlertEditValue("999999999"), 999999999);
  // Nine digits is the largest taken, and any non-digit refuses the whole text.
  EXPECT_EQ(ByteCountAlertEditValue("1000000000"), std::nullopt);
  EXPECT_EQ(ByteCountAlertEditValue("12a"), std::nullopt);
  // Only upper-case hex digits and space are accepted.
  EXPECT_TRUE(AutoCleanHexAcceptsKey('D'));
  EXPECT_TRUE(AutoCleanHexAcceptsKey(' '));
  EXPECT_FALSE(AutoCleanHexAcceptsKey('d'));
  EXPECT_FALSE(AutoCleanHexAcceptsKey('G'));
}

}  // namespace
}  // namespace lorvex
