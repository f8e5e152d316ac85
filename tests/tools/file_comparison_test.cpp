// The file comparison: loading with its 8 MiB limit, the dump's cells and
// colours, the difference rows and stepping through them.
#include "tools/file_comparison.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/pty_pair.h"

namespace lorvex {
namespace {

using Bytes = std::vector<uint8_t>;

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Byte i holds i mod 256, so the expected value at every offset is known.
Bytes Counting(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i);
  return b;
}

struct Comparison {
  test::TempDir dir;
  std::unique_ptr<FileComparison> files = std::make_unique<FileComparison>();

  void LoadAndCompare(const Bytes& first, const Bytes& second) {
    WriteFile(dir.File("a.bin"), first);
    WriteFile(dir.File("b.bin"), second);
    // An ASSERT in this helper returns only from the helper, and the calling test goes on.
    ASSERT_TRUE(files->Load(0, dir.File("a.bin")).opened);
    ASSERT_TRUE(files->Load(1, dir.File("b.bin")).opened);
    files->Compare();
  }
};

// Rows hold 16 bytes, row 0 is the heading, and offset o falls in row o / 16 + 1; RowCount is the
// longer file's length / 16 + 2, so 48 bytes give 5 rows and 33 give 4.
TEST(FileComparison, DifferenceRows) {
  Bytes differAt5And7And40 = Counting(48);
  differAt5And7And40[5] ^= 1;
  differAt5And7And40[7] ^= 1;
  differAt5And7And40[40] ^= 1;
  Bytes lastByteOfShorter = Counting(18);
  lastByteOfShorter[17] ^= 1;
  const struct {
    const char* what;
    Bytes first, second;
    std::vector<std::size_t> rows;
    std::size_t rowCount;
  } cases[] = {
      {"two bytes of a row, one of another", Counting(48), differAt5And7And40, {1, 3}, 5},
      {"second longer", Counting(16), Counting(40), {2}, 4},
      {"a difference in the row where the shorter ends", Counting(20), lastByteOfShorter, {2}, 3},
      {"both empty", {}, {}, {}, 2},
      {"one empty", {}, Counting(3), {1}, 2},
      // Identical files: nothing to step through.
      {"identical", Counting(33), Counting(33), {}, 4},
  };
  // When one file is longer, only the row where the shorter one ends is listed: 16 bytes against
  // 40 give row 2 and not row 3 as well.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Comparison cmp;
    cmp.LoadAndCompare(c.first, c.second);
    EXPECT_EQ(cmp.files->DifferenceRows(), c.rows);
    EXPECT_EQ(cmp.files->RowCount(), c.rowCount);
    // Stepping is possible only when there is at least one difference row.
    EXPECT_EQ(cmp.files->CanStep(), !c.rows.empty());
  }
}

TEST(FileComparison, CellTexts) {
  Comparison cmp;
  Bytes first = Counting(20);
  first[17] = 0xAB;
  cmp.LoadAndCompare(first, Counting(16));
  // Column 0 is the offset, 1 to 16 are the first file's bytes, 17 is the separator and 18 to 33
  // are the second file's bytes; row 0 heads the columns with 00 to 0F and has no offset.
  const FileComparison& f = *cmp.files;
  const struct {
    std::size_t row;
    int column;
    const char* text;
  } cases[] = {
      {0, 0, ""},   {0, 1, "00"},       {0, 16, "0F"}, {0, 17, ""},   {0, 18, "00"},
      {0, 33, "0F"}, {1, 0, "000000"},  {2, 0, "000010"}, {1, 1, "00"}, {1, 16, "0F"},
      {1, 33, "0F"}, {2, 2, "AB"},      {2, 4, "13"},  {2, 5, ""},    {2, 19, ""},
      {1, 17, ""},   {3, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "/" + std::to_string(c.column));
    // Cells past a file's end, and rows past RowCount, are empty: row 2, column 5 would be offset
    // 20 of a 20-byte file.
    EXPECT_EQ(f.CellText(c.row, c.column), c.text);
  }
}

TEST(FileComparison, OffsetsOfALongDump) {
  Comparison cmp;
  cmp.LoadAndCompare(Counting(0x12345), Counting(1));
  EXPECT_EQ(cmp.files->RowCount(), 0x1234u + 2);
  // Row 0x1235 starts at offset (0x1235 − 1) × 16 = 0x12340, shown in six hex digits; column 5 is
  // offset 0x12344, whose byte is 0x44.
  EXPECT_EQ(cmp.files->CellText(0x1235, 0), "012340");
  EXPECT_EQ(cmp.files->CellText(0x1235, 5), "44");
}

// Files of 20 and 16 bytes that agree on the first 16: row 2 only, and the
// four bytes only the first file has are red, as are the empty cells opposite.
TEST(FileComparison, BytesOfOnlyOneFileAreRed) {
  Comparison cmp;
  cmp.LoadAndCompare(Counting(20), Counting(16));
  const FileComparison& f = *cmp.files;
  EXPECT_EQ(f.DifferenceRows(), (std::vector<std::size_t>{2}));
  for (int column = 0; column < FileComparison::kColumnCount; ++column) {
    const bool extraByte = (column >= 1 && column <= 4) || (column >= 18 && column <= 21);
    SCOPED_TRACE(column);
    // Columns 1 to 4 are offsets 16 to 19 of the first file, and columns 18 to 21 are the empty
    // cells opposite them.
    EXPECT_EQ(f.CellPaint(2, column), column == 17       ? DumpCellPaint::kSeparator
                                      : extraByte        ? DumpCellPaint::kDifferent
                                                         : DumpCellPaint::kNormal);
    EXPECT_NE(f.CellPaint(1, column), DumpCellPaint::kDifferent);
    EXPECT_NE(f.CellPaint(0, column), DumpCellPaint::kDifferent);
  }
}

TEST(FileComparison, NavigationWraps) {
  Comparison cmp;
  Bytes second = Counting(64);
  second[3] = 0xFF;
  second[20] = 0xFF;
  second[60] = 0xFF;
  cmp.LoadAndCompare(Counting(64), second);
  FileComparison& f = *cmp.files;
  // Offsets 3, 20 and 60 fall in rows 1, 2 and 4.
  ASSERT_EQ(f.DifferenceRows(), (std::vector<std::size_t>{1, 2, 4}));
  // Stepping starts from the first difference row, so the first Next gives 2, and it wraps from 4
  // back to 1.
  EXPECT_EQ(f.NextDifference(), 2u);
  EXPECT_EQ(f.NextDifference(), 4u);
  EXPECT_EQ(f.NextDifference(), 1u);
  EXPECT_EQ(f.PreviousDifference(), 4u);
  EXPECT_EQ(f.PreviousDifference(), 2u);
  f.Compare();
  // Compare starts stepping again from row 1, so Previous wraps to 4.
  EXPECT_EQ(f.PreviousDifference(), 4u);
}

TEST(FileComparison, CaptionAndLoadState) {
  Comparison cmp;
  WriteFile(cmp.dir.File("a.bin"), Counting(20));
  EXPECT_FALSE(cmp.files->CanCompare());
  const FileComparison::LoadResult r = cmp.files->Load(0, cmp.dir.File("a.bin"));
  // The caption is the path followed by the size in bytes.
  EXPECT_EQ(r.caption, cmp.dir.File("a.bin") + " Size: 20 bytes");
  EXPECT_FALSE(r.overLimit);
  // Comparing needs both sides loaded.
  EXPECT_FALSE(cmp.files->CanCompare());
  EXPECT_FALSE(cmp.files->Load(1, cmp.dir.File("missing.bin")).opened);
  // A failed load on a side that is not yet loaded leaves it unloaded.
  EXPECT_FALSE(cmp.files->Loaded(1));
  ASSERT_TRUE(cmp.files->Load(1, cmp.dir.File("a.bin")).opened);
  EXPECT_TRUE(cmp.files->CanCompare());

  // A file that cannot be opened leaves the side loaded: a missing one, and
  // anything that is no regular file (a FIFO would hang the window, a device
  // never end), which is not even opened.
  ASSERT_EQ(::mkfifo(cmp.dir.File("fifo").c_str(), 0644), 0);
  const struct {
    std::string path;
    std::string error;
  } refused[] = {
      {cmp.dir.File("missing.bin"), cmp.dir.File("missing.bin") + ": No such file or directory"},
      {cmp.dir.Path(), cmp.dir.Path() + ": a folder, not a regular file"},
      {cmp.dir.File("fifo"), cmp.dir.File("fifo") + ": a FIFO, not a regular file"},
      {"/dev/zero", "/dev/zero: a character device, not a regular file"},
  };
  for (const auto& c : refused) {
    const FileComparison::LoadResult r2 = cmp.files->Load(1, c.path);
    EXPECT_FALSE(r2.opened);
    // A missing file reports the system's error text; any other path is refused by its kind.
    EXPECT_EQ(r2.error, c.error);
    EXPECT_TRUE(cmp.files->Loaded(1));
  }
  EXPECT_TRUE(cmp.files->CanCompare());
}

// A file of 8 MiB and one byte: flagged, and only its first 8 MiB count.
TEST(FileComparison, FilesOver8MiBAreCut) {
  Comparison cmp;
  Bytes big = Counting(FileComparison::kMaxFileBytes + 1);
  big.back() = 0x5A;
  WriteFile(cmp.dir.File("big.bin"), big);
  big.pop_back();
  WriteFile(cmp.dir.File("exact.bin"), big);
  const FileComparison::LoadResult r = cmp.files->Load(0, cmp.dir.File("big.bin"));
  // A file one byte over the limit is flagged and cut to kMaxFileBytes, and its caption reports
  // the cut size.
  EXPECT_TRUE(r.overLimit);
  EXPECT_EQ(cmp.files->Size(0), FileComparison::kMaxFileBytes);
  EXPECT_EQ(r.caption, cmp.dir.File("big.bin") + " Size: 8388608 bytes");
  // A file of exactly the limit is flagged as well.
  EXPECT_TRUE(cmp.files->Load(1, cmp.dir.File("exact.bin")).overLimit);
  cmp.files->Compare();
  // Both files are cut to the same 8 MiB, so the extra 0x5A byte gives no difference row.
  EXPECT_TRUE(cmp.files->DifferenceRows().empty());
  EXPECT_EQ(cmp.files->RowCount(), FileComparison::kMaxFileBytes / 16 + 2);
}

}  // namespace
}  // namespace lorvex
