/*
 * Checks the file helpers that the settings code saves and loads with. WriteFileWhole replaces a
 * file whole and leaves no .tmp beside it. SafeFileWriter keeps the old file unless committed.
 * Failures come back as error values that name the path. RecordFileReader reads fixed-size records
 * and reports a short one as incomplete. KeepUnreadableFile moves a file to a .bad name that never
 * overwrites an earlier one, and empty files count as absent for loading.
 */
#include "config/safe_file.h"

#include <gtest/gtest.h>

#include "config_test_bytes.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using test::Bytes;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

TEST(SafeFile, ReplacesTheFileWholeAndLeavesNothingBeside) {
  TempDir dir;
  const std::string path = dir.File("ListConfig");
  WriteBytes(path, Bytes(1000, 7));
  // An error value is false on success, so ASSERT_FALSE expects no error.
  ASSERT_FALSE(WriteFileWhole(path, Bytes{1, 2, 3}));
  EXPECT_EQ(ReadBytes(path), (Bytes{1, 2, 3}));
  EXPECT_FALSE(PathExists(path + ".tmp"));
}

TEST(SafeFile, AnUnfinishedWriteLeavesTheOldFile) {
  TempDir dir;
  const std::string path = dir.File("CnfgLVX");
  WriteBytes(path, Bytes{9, 9});
  {
    SafeFileWriter writer(path);
    ASSERT_FALSE(writer.Open());
    ASSERT_FALSE(writer.Write(Bytes(5000, 1)));
    // destroyed without Commit, as after a failed write
  }
  EXPECT_EQ(ReadBytes(path), (Bytes{9, 9}));
  EXPECT_FALSE(PathExists(path + ".tmp"));
}

TEST(SafeFile, FailuresAreErrorValues) {
  TempDir dir;
  WriteBytes(dir.File("plain"), Bytes{1});
  // The parent of this path is a regular file, so the write must fail, and the message must name
  // the file.
  const Error e = WriteFileWhole(dir.File("plain") + "/ListConfig", Bytes{1});
  EXPECT_EQ(e.code, ErrorCode::kIo);
  EXPECT_NE(e.message.find("ListConfig"), std::string::npos);

  RecordFileReader reader;
  // A reader whose Open failed also gets an I/O error from ReadRecord and reports the record as
  // incomplete.
  EXPECT_EQ(reader.Open(dir.File("missing")).code, ErrorCode::kIo);
  bool complete = true;
  Bytes buf(4);
  EXPECT_EQ(reader.ReadRecord(buf, complete).code, ErrorCode::kIo);
  EXPECT_FALSE(complete);
}

TEST(SafeFile, RecordsUntilTheEndOfTheFile) {
  TempDir dir;
  WriteBytes(dir.File("f"), Bytes{1, 2, 3, 4, 5});
  RecordFileReader reader;
  ASSERT_FALSE(reader.Open(dir.File("f")));
  Bytes rec(2);
  bool complete = false;
  ASSERT_FALSE(reader.ReadRecord(rec, complete));
  EXPECT_TRUE(complete);
  EXPECT_EQ(rec, (Bytes{1, 2}));
  ASSERT_FALSE(reader.ReadRecord(rec, complete));
  EXPECT_TRUE(complete);
  ASSERT_FALSE(reader.ReadRecord(rec, complete));
  EXPECT_FALSE(complete);  // one byte left: a short record
}

TEST(SafeFile, KeptFilesNeverReplaceEachOther) {
  TempDir dir;
  const std::string path = dir.File("ListConfig");
  std::string keptAs;
  for (const char* expected : {"ListConfig.bad", "ListConfig.bad1", "ListConfig.bad2"}) {
    // expected[14] is the character after "ListConfig.bad": the terminating zero, then '1', then
    // '2'. So each kept copy's single byte tells which pass made it.
    WriteBytes(path, Bytes{static_cast<uint8_t>(expected[14])});
    ASSERT_FALSE(KeepUnreadableFile(path, keptAs));
    EXPECT_EQ(keptAs, dir.File(expected));
    EXPECT_FALSE(PathExists(path));
  }
  EXPECT_EQ(ReadBytes(dir.File("ListConfig.bad")), (Bytes{0}));
  EXPECT_EQ(ReadBytes(dir.File("ListConfig.bad1")), (Bytes{'1'}));
  EXPECT_EQ(KeepUnreadableFile(path, keptAs).code, ErrorCode::kIo);  // nothing to keep
}

TEST(SafeFile, EmptyFilesDoNotExistForLoading) {
  TempDir dir;
  EXPECT_FALSE(FileExistsForLoading(dir.File("none")));
  WriteBytes(dir.File("empty"), Bytes{});
  EXPECT_FALSE(FileExistsForLoading(dir.File("empty")));
  EXPECT_TRUE(PathExists(dir.File("empty")));
  WriteBytes(dir.File("one"), Bytes{0});
  EXPECT_TRUE(FileExistsForLoading(dir.File("one")));
}

}  // namespace
}  // namespace lorvex
