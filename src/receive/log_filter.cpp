#include "receive/log_filter.h"

namespace lorvex {

bool FilterFieldYellow(int32_t filterMode, std::string_view text, FilterFieldEvent event) {
  if (filterMode == static_cast<int32_t>(FilterMode::kNoFilter)) return false;
  switch (event) {
    case FilterFieldEvent::kModeChanged:
    case FilterFieldEvent::kClicked:
      return true;
    case FilterFieldEvent::kLeft:
      return !text.empty();
  }
  return false;
}

LogFilter::LogFilter(const LogRuleGlobalSettings& settings) : settings_(settings) {
  border_.assign(1, 0);
}

bool LogFilter::SkipRepeat(std::string_view text) {
  if (settings_.skipRepeats && text == previousText_) return true;
  previousText_.assign(text);
  return false;
}

LineDecision LogFilter::Decide(std::string_view text) {
  LineDecision decision;
  if (filterText_.empty()) return decision;
  const uint32_t found = CountByRemoval(text);
  matchCount_ += found;
  // Removal finds something exactly when the line contains the filter text.
  const bool contains = found > 0;
  switch (static_cast<FilterMode>(settings_.filterMode)) {
    case FilterMode::kCapture:
      decision.capture = contains;
      break;
    case FilterMode::kOutInLog:
      decision.show = contains;
      break;
    case FilterMode::kNoOutInLog:
      decision.show = !contains;
      break;
    case FilterMode::kNoFilter:
      break;
  }
  return decision;
}

void LogFilter::SetFilterText(std::string_view text) {
  filterText_.assign(text);
  matchCount_ = 0;
  const std::size_t m = filterText_.size();
  border_.assign(m + 1, 0);
  uint32_t k = 0;
  for (std::size_t i = 1; i < m; ++i) {
    while (k > 0 && filterText_[i] != filterText_[k]) k = border_[k];
    if (filterText_[i] == filterText_[k]) ++k;
    border_[i + 1] = k;
  }
}

std::string LogFilter::MatchLabelText() const {
  std::string label = "Match cnt \"";
  label += filterText_;
  label += "\" : ";
  label += std::to_string(matchCount_);
  return label;
}

// Deleting the first occurrence again and again, done in one pass: the kept
// characters form a stack with the matcher state after each of them. When the
// state reaches a whole match, that match is the first occurrence of the
// current copy (nothing kept before it holds one, and every earlier end was
// checked), so it is popped and matching goes on from the state before it.
// Linear in the line's length where literal deletion would be quadratic.
uint32_t LogFilter::CountByRemoval(std::string_view text) {
  const std::size_t m = filterText_.size();
  if (m == 0) return 0;
  if (states_.size() < text.size() + 1) states_.resize(text.size() + 1);
  std::size_t top = 0;
  states_[0] = 0;
  uint32_t found = 0;
  for (const char c : text) {
    uint32_t k = states_[top];
    while (k > 0 && filterText_[k] != c) k = border_[k];
    if (filterText_[k] == c) ++k;
    states_[++top] = k;
    if (k == m) {
      top -= m;
      ++found;
    }
  }
  return found;
}

}  // namespace lorvex
