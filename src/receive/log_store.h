#pragma once
// The lines of a log window: text in the 8-bit code page plus a colour per
// line, kept in one growing character buffer so that memory follows the
// log's character count. Widgets paint only the visible lines from here and
// repaint when the revision changes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lorvex {

// A colour as 0x00BBGGRR.
using LogColour = uint32_t;

class LogStore {
 public:
  void Append(std::string_view text, LogColour colour);
  // One line made of two pieces (a prefix and a text), without joining them
  // first.
  void Append(std::string_view first, std::string_view second, LogColour colour);
  // Replaces the lines with a copy of another store's; the revision still
  // grows, so views of this store repaint.
  void Assign(const LogStore& other);
  void Clear();

  std::size_t LineCount() const { return lines_.size(); }
  std::string_view Line(std::size_t i) const {
    const LineEntry& e = lines_[i];
    return {chars_.data() + e.offset, e.length};
  }
  LogColour Colour(std::size_t i) const { return lines_[i].colour; }
  // Characters of all lines, without line ends.
  std::size_t CharCount() const { return chars_.size(); }
  // Grows with every change, so views know when to repaint.
  uint64_t Revision() const { return revision_; }
  // All lines joined with "\n" (the copy of the whole log).
  std::string AllText() const;

 private:
  struct LineEntry {
    std::size_t offset;
    uint32_t length;
    LogColour colour;
  };
  std::vector<char> chars_;
  std::vector<LineEntry> lines_;
  uint64_t revision_ = 0;
};

}  // namespace lorvex
