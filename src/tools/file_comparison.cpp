/*
 * Loads two files into fixed buffers of kMaxFileBytes each and serves a side-by-side hex dump of
 * them one cell at a time. Load fills one side through ReadIntoBuffer. Compare then freezes both
 * sizes into comparedSize_, derives the row count and rebuilds the list of differing rows.
 * CellText and CellPaint read only the buffers and those frozen sizes, so they give meaningful
 * results only after Compare. NextDifference and PreviousDifference cycle through the list and
 * wrap at either end.
 */
#include "tools/file_comparison.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/regular_file.h"

namespace lorvex {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Fills the text from the right and drops any higher digits that do not fit, so Hex(0x1A2, 2)
// gives "A2". Six digits hold every row offset below kMaxFileBytes; the largest is 0x7FFFF0.
std::string Hex(std::size_t value, int digits) {
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i) {
    text[static_cast<std::size_t>(i)] = kHexDigits[value & 0xFu];
    value >>= 4;
  }
  return text;
}

struct ReadOutcome {
  long size = -1;             // bytes read; -1 on failure
  bool bufferTouched = false;  // the failure came after bytes were stored
  std::string reason;         // of the failure, as the system words it
};

// Reads the file in blocks into buffer until it ends or the buffer is full.
// Only a regular file is opened: a FIFO would hang the window, a device fill
// the buffer with whatever it gives.
ReadOutcome ReadIntoBuffer(const std::string& path, uint8_t* buffer, std::size_t capacity) {
  ReadOutcome outcome;
  RegularFileReader file;
  if (Error e = file.Open(path); e.failed()) {
    outcome.reason = e.message;
    return outcome;
  }
  std::size_t size = 0;
  while (size < capacity) {
    const std::size_t want = std::min(FileComparison::kReadBlockBytes, capacity - size);
    const ssize_t got = ::read(file.Fd(), buffer + size, want);
    // A read interrupted by a signal is retried instead of being reported as a failure.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      outcome.reason = std::strerror(errno);
      outcome.bufferTouched = true;
      return outcome;
    }
    // The loop ends at end of file or once capacity is reached; in the second case the rest of the
    // file is never read.
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  outcome.size = static_cast<long>(size);
  return outcome;
}

}  // namespace

std::string LoadedFileCaption(const std::string& path, std::size_t size) {
  return path + " Size: " + std::to_string(size) + " bytes";
}

FileComparison::FileComparison() = default;

FileComparison::LoadResult FileComparison::Load(int which, const std::string& path) {
  Side& side = side_[which];
  const ReadOutcome read = ReadIntoBuffer(path, side.bytes.data(), kMaxFileBytes);
  LoadResult result;
  if (read.size < 0) {
    result.error = path + ": " + read.reason;
    // An open failure returns before any byte is written, so the old contents stay usable. A
    // failed read may already have overwritten them, so the side is cleared.
    if (read.bufferTouched) {
      side.loaded = false;
      side.size = 0;
    }
    return result;
  }
  side.size = static_cast<std::size_t>(read.size);
  side.loaded = true;
  result.opened = true;
  // Reading stops at capacity, so a size equal to the capacity is the only sign that the limit was
  // reached.
  result.overLimit = side.size == kMaxFileBytes;
  result.caption = LoadedFileCaption(path, side.size);
  return result;
}

void FileComparison::Compare() {
  comparedSize_[0] = side_[0].size;
  comparedSize_[1] = side_[1].size;
  const std::size_t larger = std::max(comparedSize_[0], comparedSize_[1]);
  // There is one header row, one row for each started block of 16 bytes, and one more row. A
  // larger size of 33 gives 33/16+2 = 4 rows: the header and the rows at offsets 0x00, 0x10 and
  // 0x20.
  rows_ = larger / kBytesPerRow + 2;
  BuildDifferences();
  // With three entries, the next NextDifference returns entry 1 and the next PreviousDifference
  // returns entry 2.
  current_ = 0;
}

void FileComparison::BuildDifferences() {
  differences_.clear();
  const auto append = [this](std::size_t row) {
    // One entry per row however many of its bytes differ.
    if (differences_.empty() || differences_.back() != row) differences_.push_back(row);
  };
  const std::size_t smaller = std::min(comparedSize_[0], comparedSize_[1]);
  const uint8_t* a = side_[0].bytes.data();
  const uint8_t* b = side_[1].bytes.data();
  for (std::size_t offset = 0; offset < smaller; ++offset) {
    // Rows start at 1 because row 0 is the header. Offsets only grow, so the list stays sorted and
    // append only needs to check the last entry.
    if (a[offset] != b[offset]) append(offset / kBytesPerRow + 1);
  }
  // With sizes 20 and 40, the row where the shorter file ends, 20/16+1 = 2, is also marked.
  if (comparedSize_[0] != comparedSize_[1]) append(smaller / kBytesPerRow + 1);
}

bool FileComparison::IsDataColumn(int column) {
  // True for columns 1..16, which show the first file, and 18..33, which show the second.
  return column > kOffsetColumn && column < kColumnCount && column != kSeparatorColumn;
}

std::string FileComparison::ByteText(int which, std::size_t offset) const {
  if (offset >= comparedSize_[which]) return {};
  return Hex(side_[which].bytes[offset], 2);
}

std::string FileComparison::CellText(std::size_t row, int column) const {
  if (row >= rows_ || column == kSeparatorColumn || column < 0 || column >= kColumnCount) {
    return {};
  }
  const int which = column < kSeparatorColumn ? 0 : 1;
  const int byteInRow = which == 0 ? column - 1 : column - kSeparatorColumn - 1;
  // The header row labels each byte column with its position within the row, 00 to 0F.
  if (row == 0) return column == kOffsetColumn ? std::string() : Hex(byteInRow, 2);
  const std::size_t rowOffset = (row - 1) * kBytesPerRow;
  if (column == kOffsetColumn) return Hex(rowOffset, 6);
  return ByteText(which, rowOffset + static_cast<std::size_t>(byteInRow));
}

DumpCellPaint FileComparison::CellPaint(std::size_t row, int column) const {
  if (column == kSeparatorColumn) return DumpCellPaint::kSeparator;
  if (row == 0 || row >= rows_ || !IsDataColumn(column)) return DumpCellPaint::kNormal;
  // Pairs column c with column c±17, which shows the same byte of the other file; for example, 1
  // pairs with 18.
  const int opposite = column < kSeparatorColumn ? column + kSeparatorColumn
                                                 : column - kSeparatorColumn;
  // The texts are compared, so a byte present on one side and past the end on the other counts as
  // different, while two empty cells do not.
  return CellText(row, column) != CellText(row, opposite) ? DumpCellPaint::kDifferent
                                                          : DumpCellPaint::kNormal;
}

std::size_t FileComparison::NextDifference() {
  if (differences_.empty()) return 0;
  current_ = (current_ + 1) % differences_.size();
  return differences_[current_];
}

std::size_t FileComparison::PreviousDifference() {
  if (differences_.empty()) return 0;
  // Adding size() before subtracting 1 keeps the unsigned index from going below zero.
  current_ = (current_ + differences_.size() - 1) % differences_.size();
  return differences_[current_];
}

}  // namespace lorvex
