#include "send/command_history.h"

#include <algorithm>

namespace lorvex {

CommandHistory::CommandHistory() {
  // Every entry holds its longest text without growing, so recording a
  // command never allocates.
  for (std::string& e : entries_) e.reserve(kMaxEntryLength);
}

bool CommandHistory::Record(std::string_view command) {
  if (command.empty() || command.size() >= kMaxEntryLength) return false;
  std::size_t freed = kEntries - 1;
  for (std::size_t i = kEntries; i-- > 0;) {
    if (entries_[i] == command) {
      freed = i;
      break;
    }
  }
  // Entries 1..freed move down one place; the freed string comes to the top
  // and takes the command.
  std::rotate(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(freed),
              entries_.begin() + static_cast<std::ptrdiff_t>(freed) + 1);
  entries_[0].assign(command);
  return true;
}

void CommandHistory::SetEntry(std::size_t number, std::string_view text) {
  entries_[number - 1].assign(text.substr(0, kMaxEntryLength));
}

void CommandHistory::Clear() {
  for (std::string& e : entries_) e.clear();
}

std::vector<std::string> CommandHistory::Entries() const {
  return std::vector<std::string>(entries_.begin(), entries_.end());
}

void CommandHistory::Load(const std::vector<std::string>& entries) {
  for (std::size_t i = 0; i < kEntries; ++i) {
    if (i < entries.size()) {
      SetEntry(i + 1, entries[i]);
    } else {
      entries_[i].clear();
    }
  }
}

std::vector<std::string> CommandHistory::PopupItems(std::string_view commandLine) const {
  std::vector<std::string> items;
  for (const std::string& e : entries_) {
    if (!e.empty() && std::string_view(e).substr(0, commandLine.size()) == commandLine) {
      items.push_back(e);
    }
  }
  return items;
}

}  // namespace lorvex
