#pragma once
// The message filter of the main log (FiltrLog, cbbFilterLOg) with its match
// counter (CntCmpLvl), and "Skip Reps", the suppression of a line equal to the
// one before it. Both are asked by MemoUpd for every line of every caller and
// direction, so a sent "AT" and its echo share one previous text.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "receive/log_rule_settings.h"
#include "receive/main_log.h"

namespace lorvex {

// cbbFilterLOg item + 1, as stored in the global settings record.
enum class FilterMode : int32_t { kCapture = 1, kOutInLog = 2, kNoFilter = 3, kNoOutInLog = 4 };

inline constexpr std::array<std::string_view, 4> kFilterModeItems = {
    "Capture", "Out in log", "No filter", "No out in log"};
inline constexpr std::string_view kInitialMatchLabel = "Match cnt: 0";

// The filter text field is yellow while a filtering mode is chosen: after the
// mode changes, when the field is clicked, and when it is left with text in it.
enum class FilterFieldEvent : uint8_t { kModeChanged, kClicked, kLeft };
bool FilterFieldYellow(int32_t filterMode, std::string_view text, FilterFieldEvent event);

class LogFilter {
 public:
  explicit LogFilter(const LogRuleGlobalSettings& settings);

  // "Skip Reps": true drops the line; otherwise it becomes the previous text.
  bool SkipRepeat(std::string_view text);
  // Counts the filter text in the line and decides show and capture.
  LineDecision Decide(std::string_view text);

  // The filter text changed (typed, or loaded with a set): the match count
  // starts again at 0.
  void SetFilterText(std::string_view text);
  const std::string& FilterText() const { return filterText_; }

  uint32_t MatchCount() const { return matchCount_; }
  void ResetMatchCount() { matchCount_ = 0; }
  // CntCmpLvl: Match cnt "f" : n
  std::string MatchLabelText() const;

  // Occurrences of the filter text found by deleting its first occurrence
  // from a copy of text until none is left ("aabb" holds "ab" twice).
  uint32_t CountByRemoval(std::string_view text);

 private:
  const LogRuleGlobalSettings& settings_;
  std::string filterText_;
  // KMP borders of the filter text: border_[k] is the longest proper border
  // of its first k characters.
  std::vector<uint32_t> border_;
  // Matcher state after each kept character; grows to the longest line seen.
  std::vector<uint32_t> states_;
  uint32_t matchCount_ = 0;
  std::string previousText_;
};

}  // namespace lorvex
