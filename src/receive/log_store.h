#pragma once
// The lines of a log window: text in the 8-bit code page plus a colour per
// line, so that memory follows the log's character count. Widgets paint only
// the visible lines from here and repaint when the revision changes.
//
// Characters and line entries live in fixed-size blocks that are never moved:
// a store of millions of lines grows without ever copying what it holds, so an
// append never stalls its caller (one big buffer would, each time it doubles).

#include <cstddef>
#include <cstdint>
#include <memory>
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

  std::size_t LineCount() const { return lineCount_; }
  std::string_view Line(std::size_t i) const {
    const LineEntry& e = Entry(i);
    return {charBlocks_[e.block].data.get() + e.offset, e.length};
  }
  LogColour Colour(std::size_t i) const { return Entry(i).colour; }
  // Characters of all lines, without line ends.
  std::size_t CharCount() const { return charCount_; }
  // Grows with every change, so views know when to repaint.
  uint64_t Revision() const { return revision_; }
  // All lines joined with "\n" (the copy of the whole log).
  std::string AllText() const;

 private:
  static constexpr std::size_t kCharBlockSize = 1u << 20;
  static constexpr unsigned kLineBlockBits = 16;
  static constexpr std::size_t kLineBlockSize = std::size_t{1} << kLineBlockBits;

  struct LineEntry {
    uint32_t block;   // index into charBlocks_
    uint32_t offset;  // within that block
    uint32_t length;
    LogColour colour;
  };
  struct CharBlock {
    std::unique_ptr<char[]> data;
    std::size_t capacity = 0;
    std::size_t used = 0;
  };

  const LineEntry& Entry(std::size_t i) const {
    return lineBlocks_[i >> kLineBlockBits][i & (kLineBlockSize - 1)];
  }
  // Room for n more characters in one block; returns that block's index.
  uint32_t BlockWithRoom(std::size_t n);
  void AddLine(uint32_t block, std::size_t offset, std::size_t length, LogColour colour);

  std::vector<CharBlock> charBlocks_;
  std::vector<std::unique_ptr<LineEntry[]>> lineBlocks_;
  std::size_t lineCount_ = 0;
  std::size_t charCount_ = 0;
  uint64_t revision_ = 0;
};

}  // namespace lorvex
