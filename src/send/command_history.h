#pragma once
// The history of sent commands: 500 entries, entry 1 the most recent, each
// at most 255 characters; an empty entry holds no command. It is loaded from
// and saved to its file by the configuration files; this class keeps it in
// memory and decides how a sent command enters it.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lorvex {

class CommandHistory {
 public:
  static constexpr std::size_t kEntries = 500;
  // Longest text an entry holds (a length byte and 255 characters on file).
  static constexpr std::size_t kMaxEntryLength = 255;

  CommandHistory();

  // Records a sent command: the entry equal to it (the one nearest the end
  // when several are), or else entry 500, leaves its place; the entries above
  // move down by one and the command becomes entry 1. Commands of 255
  // characters or more are not recorded, and neither is an empty command (it
  // would push out the oldest command for nothing). Returns whether it was
  // recorded.
  bool Record(std::string_view command);

  // Entry number 1..500; empty for an empty entry.
  std::string_view Entry(std::size_t number) const { return entries_[number - 1]; }
  // Loading: stores the text (cut to 255 characters) as entry number 1..500.
  void SetEntry(std::size_t number, std::string_view text);
  void Clear();
  // All 500 entries in order, for the history file.
  std::vector<std::string> Entries() const;
  // Takes the entries read from the history file: entry 1 first; missing
  // ones are empty, those beyond 500 are ignored.
  void Load(const std::vector<std::string>& entries);

  // The history pop-up lstFastOldCmd: in history order, every non-empty entry
  // that begins with the command line's text (all of them for an empty line).
  std::vector<std::string> PopupItems(std::string_view commandLine) const;

 private:
  std::array<std::string, kEntries> entries_;
};

}  // namespace lorvex
