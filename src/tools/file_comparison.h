#pragma once
// The file comparison of the utilities window: two files of at most 8 MiB
// each, shown side by side as hexadecimal dumps of 16 bytes to a row, with
// the rows that differ listed for stepping through them.
//
// The grid is never built cell by cell: the window asks for the text and the
// paint of each visible cell, so a dump of half a million rows costs nothing
// until it is looked at.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/reserved_array.h"

namespace lorvex {

enum class DumpCellPaint : uint8_t { kNormal, kSeparator, kDifferent };

class FileComparison {
 public:
  static constexpr std::size_t kMaxFileBytes = 8388608;
  static constexpr std::size_t kReadBlockBytes = 8192;
  static constexpr int kBytesPerRow = 16;
  static constexpr int kOffsetColumn = 0;
  static constexpr int kSeparatorColumn = 17;
  static constexpr int kColumnCount = 34;
  static constexpr const char* kOverLimitMessage = "Size file over 8MB";

  struct LoadResult {
    bool opened = false;
    bool overLimit = false;  // 8 MiB or more: the rest of the file is ignored
    std::string caption;     // for the file's button
    std::string error;       // why the file could not be read, when it could not
  };

  FileComparison();

  // which: 0 the first file, 1 the second. A file that cannot be opened
  // leaves that side as it was; one that fails while being read leaves that
  // side unloaded.
  LoadResult Load(int which, const std::string& path);
  bool Loaded(int which) const { return side_[which].loaded; }
  std::size_t Size(int which) const { return side_[which].size; }
  bool CanCompare() const { return Loaded(0) && Loaded(1); }

  // Sizes the dump, builds the difference list and makes its first entry
  // current.
  void Compare();

  std::size_t RowCount() const { return rows_; }
  std::string CellText(std::size_t row, int column) const;
  DumpCellPaint CellPaint(std::size_t row, int column) const;

  const std::vector<std::size_t>& DifferenceRows() const { return differences_; }
  bool CanStep() const { return !differences_.empty(); }
  // The row of the entry made current; 0 when the list is empty.
  std::size_t NextDifference();
  std::size_t PreviousDifference();

 private:
  struct Side {
    ReservedArray<uint8_t> bytes{kMaxFileBytes};
    std::size_t size = 0;
    bool loaded = false;
  };

  std::string ByteText(int which, std::size_t offset) const;
  static bool IsDataColumn(int column);
  void BuildDifferences();

  Side side_[2];
  std::size_t comparedSize_[2] = {0, 0};  // the sizes the dump was built for
  std::size_t rows_ = 0;
  std::vector<std::size_t> differences_;
  std::size_t current_ = 0;
};

// The button caption of a loaded file.
std::string LoadedFileCaption(const std::string& path, std::size_t size);

}  // namespace lorvex
