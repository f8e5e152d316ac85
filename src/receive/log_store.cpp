#include "receive/log_store.h"

#include <algorithm>
#include <cstring>

namespace lorvex {

uint32_t LogStore::BlockWithRoom(std::size_t n) {
  if (charBlocks_.empty() || charBlocks_.back().capacity - charBlocks_.back().used < n) {
    // A line longer than a block gets a block of its own size.
    CharBlock block;
    block.capacity = std::max(kCharBlockSize, n);
    block.data = std::make_unique_for_overwrite<char[]>(block.capacity);
    charBlocks_.push_back(std::move(block));
  }
  return static_cast<uint32_t>(charBlocks_.size() - 1);
}

void LogStore::AddLine(uint32_t block, std::size_t offset, std::size_t length, LogColour colour) {
  if (lineCount_ >> kLineBlockBits == lineBlocks_.size()) {
    lineBlocks_.push_back(std::make_unique_for_overwrite<LineEntry[]>(kLineBlockSize));
  }
  lineBlocks_[lineCount_ >> kLineBlockBits][lineCount_ & (kLineBlockSize - 1)] = {
      block, static_cast<uint32_t>(offset), static_cast<uint32_t>(length), colour};
  ++lineCount_;
  charCount_ += length;
  ++revision_;
}

void LogStore::Append(std::string_view text, LogColour colour) { Append(text, {}, colour); }

void LogStore::Append(std::string_view first, std::string_view second, LogColour colour) {
  const std::size_t length = first.size() + second.size();
  const uint32_t b = BlockWithRoom(length);
  CharBlock& block = charBlocks_[b];
  const std::size_t offset = block.used;
  if (!first.empty()) std::memcpy(block.data.get() + offset, first.data(), first.size());
  if (!second.empty()) {
    std::memcpy(block.data.get() + offset + first.size(), second.data(), second.size());
  }
  block.used += length;
  AddLine(b, offset, length, colour);
}

void LogStore::Assign(const LogStore& other) {
  if (this == &other) return;
  Clear();
  for (std::size_t i = 0; i < other.LineCount(); ++i) Append(other.Line(i), other.Colour(i));
}

void LogStore::Clear() {
  charBlocks_.clear();
  lineBlocks_.clear();
  lineCount_ = 0;
  charCount_ = 0;
  ++revision_;
}

std::string LogStore::AllText() const {
  std::string out;
  out.reserve(charCount_ + lineCount_);
  for (std::size_t i = 0; i < lineCount_; ++i) {
    if (i > 0) out.push_back('\n');
    out.append(Line(i));
  }
  return out;
}

}  // namespace lorvex
