/*
 * Tests the layer that saves a file by replacing it whole through a temporary file beside it,
 * reads fixed-size records, sets unreadable files aside and refuses anything that is not a regular
 * file. Each test works in a TempDir, makes fixtures with WriteBytes and checks them with
 * ReadBytes and PathExists. Failures come back as Error values, whose kIo code and message text
 * the tests check. A writer goes through Open, Write and Commit. A writer destroyed before Commit
 * must leave the old contents and no ".tmp" file.
 */
#include "core/safe_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "config/config_test_bytes.h"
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
  // The old content is longer than the new, so a write in place without truncating would leave
  // trailing bytes and fail the exact comparison.
  WriteBytes(path, Bytes(1000, 7));
  ASSERT_FALSE(WriteFileWhole(path, Bytes{1, 2, 3}).failed());
  EXPECT_EQ(ReadBytes(path), (Bytes{1, 2, 3}));
  // The temporary file's name is the target path with ".tmp" appended, and none may remain after a
  // successful write.
  EXPECT_FALSE(PathExists(path + ".tmp"));
}

TEST(SafeFile, AnUnfinishedWriteLeavesTheOldFile) {
  TempDir dir;
  const std::string path = dir.File("CnfgLVX");
  WriteBytes(path, Bytes{9, 9});
  {
    SafeFileWriter writer(path);
    ASSERT_FALSE(writer.Open().failed());
    // These 5000 bytes reach only the temporary file; the target keeps its two old bytes unless
    // Commit runs.
    ASSERT_FALSE(writer.Write(Bytes(5000, 1)).failed());
    // destroyed without Commit, as after a failed write
  }
  EXPECT_EQ(ReadBytes(path), (Bytes{9, 9}));
  EXPECT_FALSE(PathExists(path + ".tmp"));
}

TEST(SafeFile, FailuresAreErrorValues) {
  TempDir dir;
  WriteBytes(dir.File("plain"), Bytes{1});
  // The parent "plain" is a regular file, so no file can be created under it, and the message must
  // name the file that failed.
  const Error e = WriteFileWhole(dir.File("plain") + "/ListConfig", Bytes{1});
  EXPECT_EQ(e.code, ErrorCode::kIo);
  EXPECT_NE(e.message.find("ListConfig"), std::string::npos);

  RecordFileReader reader;
  EXPECT_EQ(reader.Open(dir.File("missing")).code, ErrorCode::kIo);
  bool complete = true;
  Bytes buf(4);
  // Reading after a failed Open is itself an error, and complete is set to false rather than left
  // at its earlier true.
  EXPECT_EQ(reader.ReadRecord(buf, complete).code, ErrorCode::kIo);
  EXPECT_FALSE(complete);
}

TEST(SafeFile, RecordsUntilTheEndOfTheFile) {
  TempDir dir;
  WriteBytes(dir.File("f"), Bytes{1, 2, 3, 4, 5});
  RecordFileReader reader;
  ASSERT_FALSE(reader.Open(dir.File("f")).failed());
  // The record size is the buffer's length: five bytes in two-byte records give two full records
  // and a one-byte remainder.
  Bytes rec(2);
  bool complete = false;
  ASSERT_FALSE(reader.ReadRecord(rec, complete).failed());
  EXPECT_TRUE(complete);
  EXPECT_EQ(rec, (Bytes{1, 2}));
  ASSERT_FALSE(reader.ReadRecord(rec, complete).failed());
  EXPECT_TRUE(complete);
  ASSERT_FALSE(reader.ReadRecord(rec, complete).failed());
  EXPECT_FALSE(complete);  // one byte left: a short record
}

TEST(SafeFile, KeptFilesNeverReplaceEachOther) {
  TempDir dir;
  const std::string path = dir.File("ListConfig");
  std::string keptAs;
  // Each keep takes the first free name (".bad", then ".bad1", then ".bad2"), so an earlier kept
  // file is never overwritten.
  for (const char* expected : {"ListConfig.bad", "ListConfig.bad1", "ListConfig.bad2"}) {
    // Index 14 is the character just after "ListConfig.bad": the terminating zero for the first
    // name, then '1' and '2', so each kept file's content tells which round made it.
    WriteBytes(path, Bytes{static_cast<uint8_t>(expected[14])});
    ASSERT_FALSE(KeepUnreadableFile(path, keptAs).failed());
    EXPECT_EQ(keptAs, dir.File(expected));
    EXPECT_FALSE(PathExists(path));
  }
  // After two later keeps, the first kept file still holds its zero byte and the second its '1'.
  EXPECT_EQ(ReadBytes(dir.File("ListConfig.bad")), (Bytes{0}));
  EXPECT_EQ(ReadBytes(dir.File("ListConfig.bad1")), (Bytes{'1'}));
  EXPECT_EQ(KeepUnreadableFile(path, keptAs).code, ErrorCode::kIo);  // nothing to keep
}

TEST(SafeFile, EmptyFilesDoNotExistForLoading) {
  TempDir dir;
  EXPECT_FALSE(FileExistsForLoading(dir.File("none")));
  WriteBytes(dir.File("empty"), Bytes{});
  // A zero-length file counts as absent for loading, though PathExists still sees it.
  EXPECT_FALSE(FileExistsForLoading(dir.File("empty")));
  EXPECT_TRUE(PathExists(dir.File("empty")));
  WriteBytes(dir.File("one"), Bytes{0});
  EXPECT_TRUE(FileExistsForLoading(dir.File("one")));
}

TEST(SafeFile, SavesThroughAChainOfLinksAndKeepsThePermissions) {
  TempDir dir;
  TempDir other;
  WriteBytes(other.File("real"), Bytes{1});
  // Mode 0640 is set so the test can check that the replacement keeps it and does not take a new
  // file's default mode.
  ASSERT_EQ(::chmod(other.File("real").c_str(), 0640), 0);
  std::filesystem::create_symlink(other.File("real"), other.File("middle"));
  std::filesystem::create_symlink(other.File("middle"), dir.File("CnfgLVX"));
  // The write follows CnfgLVX to middle to real and replaces only the last target, so both links
  // stay links and the temporary file is made beside real.
  ASSERT_FALSE(WriteFileWhole(dir.File("CnfgLVX"), Bytes{4, 5}).failed());
  EXPECT_EQ(std::filesystem::read_symlink(dir.File("CnfgLVX")), other.File("middle"));
  EXPECT_EQ(std::filesystem::read_symlink(other.File("middle")), other.File("real"));
  EXPECT_EQ(ReadBytes(other.File("real")), (Bytes{4, 5}));
  struct stat st {};
  ASSERT_EQ(::stat(other.File("real").c_str(), &st), 0);
  // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
  // file-type bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_FALSE(PathExists(other.File("real.tmp")));
  EXPECT_FALSE(PathExists(dir.File("CnfgLVX.tmp")));
}

TEST(SafeFile, OnlyRegularFilesAreReplacedOrRead) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0644), 0);  // no writer: opening it could block
  // The link reaches a character device, which would never run out of bytes if read.
  std::filesystem::create_symlink("/dev/zero", dir.File("device"));
  std::filesystem::create_symlink(dir.File("gone"), dir.File("dangling"));
  std::filesystem::create_directory(dir.File("folder"));
  const struct {
    const char* name;
    const char* kind;
  } cases[] = {{"fifo", "a FIFO"},
               {"device", "a character device"},
               {"dangling", "a link to nothing"},
               {"folder", "a folder"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(c.name);
    const Error written = WriteFileWhole(path, Bytes{1, 2});
    EXPECT_EQ(written.code, ErrorCode::kIo);
    // The message is checked exactly: the quoted path, then the kind of file found.
    EXPECT_EQ(written.message,
              "Not replaced \"" + path + "\": " + c.kind + ", not a regular file");
    RecordFileReader reader;
    const Error opened = reader.Open(path);
    EXPECT_EQ(opened.code, ErrorCode::kIo);
    EXPECT_NE(opened.message.find(std::string(c.kind) + ", not a regular file"), std::string::npos)
        << opened.message;
    // None of these count as present for loading, and no temporary file is left beside any of
    // them.
    EXPECT_FALSE(FileExistsForLoading(path));
    EXPECT_FALSE(PathExists(path + ".tmp"));
  }
  // The refused files stay as they were: the FIFO is still a FIFO and the dangling link still a
  // link.
  EXPECT_TRUE(std::filesystem::is_fifo(dir.File("fifo")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("dangling")));
}

TEST(SafeFile, StaleTemporaryFilesGoAndThoseOfARunningSaveStay) {
  TempDir dir;
  TempDir other;
  const std::string path = dir.File("ListConfig");
  WriteBytes(path + ".tmp", Bytes(100, 1));  // a save killed half-way
  WriteBytes(other.File("CnfgLVX"), Bytes{1});
  std::filesystem::create_symlink(other.File("CnfgLVX"), dir.File("CnfgLVX"));
  WriteBytes(other.File("CnfgLVX.tmp"), Bytes{2});  // beside the link's target
  // Cleanup returns the paths it removed, and for a link it looks beside the link's target, where
  // a save would have put its temporary file.
  EXPECT_EQ(RemoveStaleTemporaryFiles(path), std::vector<std::string>{path + ".tmp"});
  EXPECT_EQ(RemoveStaleTemporaryFiles(dir.File("CnfgLVX")),
            std::vector<std::string>{other.File("CnfgLVX.tmp")});
  // A second run finds nothing left to remove.
  EXPECT_TRUE(RemoveStaleTemporaryFiles(path).empty());

  SafeFileWriter running(path);  // another program saving right now
  ASSERT_FALSE(running.Open().failed());
  ASSERT_FALSE(running.Write(Bytes(10, 3)).failed());
  // The temporary file that an open writer is still filling is kept, so its Commit just below
  // still succeeds.
  EXPECT_TRUE(RemoveStaleTemporaryFiles(path).empty());
  ASSERT_FALSE(running.Commit().failed());
  EXPECT_EQ(ReadBytes(path), Bytes(10, 3));

  ASSERT_EQ(::mkfifo((path + ".tmp").c_str(), 0644), 0);  // not ours: left alone
  EXPECT_TRUE(RemoveStaleTemporaryFiles(path).empty());
  EXPECT_TRUE(std::filesystem::is_fifo(path + ".tmp"));
  // With a FIFO in the temporary file's place, the save fails with kIo instead of writing through
  // it.
  EXPECT_EQ(WriteFileWhole(path, Bytes{1}).code, ErrorCode::kIo);
}

}  // namespace
}  // namespace lorvex
