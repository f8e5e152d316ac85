#include "receive/log_store.h"

namespace lorvex {

void LogStore::Append(std::string_view text, LogColour colour) {
  lines_.push_back({chars_.size(), static_cast<uint32_t>(text.size()), colour});
  chars_.insert(chars_.end(), text.begin(), text.end());
  ++revision_;
}

void LogStore::Append(std::string_view first, std::string_view second, LogColour colour) {
  lines_.push_back(
      {chars_.size(), static_cast<uint32_t>(first.size() + second.size()), colour});
  chars_.insert(chars_.end(), first.begin(), first.end());
  chars_.insert(chars_.end(), second.begin(), second.end());
  ++revision_;
}

void LogStore::Assign(const LogStore& other) {
  chars_ = other.chars_;
  lines_ = other.lines_;
  ++revision_;
}

void LogStore::Clear() {
  chars_.clear();
  lines_.clear();
  ++revision_;
}

std::string LogStore::AllText() const {
  std::string out;
  out.reserve(chars_.size() + lines_.size());
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) out.push_back('\n');
    out.append(Line(i));
  }
  return out;
}

}  // namespace lorvex
