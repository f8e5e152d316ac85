/*
 * POSIX file access for the settings files. SafeFileWriter writes to path + ".tmp", flushes that
 * file and renames it over the target; RecordFileReader reads fixed-size records; the remaining
 * helpers move unusable files aside under a free name. The writer's state is its descriptor: Open
 * creates the temporary, Write appends, and Commit fsyncs, closes, renames and flushes the folder.
 * A failure or destruction before Commit closes and unlinks the temporary. Errors carry the
 * operation, the path and the system message converted to the code page.
 */
#include "config/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/code_page.h"
#include "core/file_size.h"

namespace lorvex {
namespace {

// Messages are texts of the code page; the path shows as such text.
Error IoError(const std::string& what, const std::string& path, int err) {
  // The error number comes in as a parameter, captured by the caller before other calls can
  // overwrite errno.
  return Error::Make(ErrorCode::kIo,
                     what + " \"" + PathText(path) + "\": " + Utf8ToCp1251(std::strerror(err)));
}

std::string FolderOf(const std::string& path) {
  // Examples: "cfg" gives ".", "/cfg" gives "/", and "a/b/cfg" gives "a/b".
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The rename itself is made durable by flushing the folder; file systems that
// cannot flush a folder have nothing to lose here, so a failure is ignored.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

SafeFileWriter::SafeFileWriter(std::string path)
    : path_(std::move(path)), tempPath_(path_ + ".tmp") {}

SafeFileWriter::~SafeFileWriter() { Abandon(); }

void SafeFileWriter::Abandon() {
  // fd_ below zero means nothing is open or Commit already ran, so a committed file is never
  // unlinked here.
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(tempPath_.c_str());
}

Error SafeFileWriter::Open() {
  // Any earlier unfinished temporary is discarded first, and O_TRUNC empties a .tmp file left over
  // from an earlier run.
  Abandon();
  fd_ = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) return IoError("Cannot create", tempPath_, errno);
  return Error::None();
}

Error SafeFileWriter::Write(std::span<const uint8_t> bytes) {
  if (fd_ < 0) return Error::Make(ErrorCode::kIo, "File not open: \"" + PathText(tempPath_) + "\"");
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      // An interrupted write is retried with the same remaining bytes.
      if (errno == EINTR) continue;
      const int err = errno;
      // A failed write abandons the temporary, so the writer needs a new Open before any further
      // Write or Commit succeeds.
      Abandon();
      return IoError("Cannot write", tempPath_, err);
    }
    // A partial write advances by the count actually written, and the loop writes the rest.
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return Error::None();
}

Error SafeFileWriter::Commit() {
  if (fd_ < 0) return Error::Make(ErrorCode::kIo, "File not open: \"" + PathText(tempPath_) + "\"");
  // The content is flushed before the rename, so it is on disk before it takes the target's name.
  if (::fsync(fd_) != 0) {
    const int err = errno;
    Abandon();
    return IoError("Cannot flush", tempPath_, err);
  }
  const int closeResult = ::close(fd_);
  // errno is saved right after close, before anything else can change it. fd_ is cleared either
  // way, so the descriptor is not closed a second time by Abandon.
  const int closeErr = errno;
  fd_ = -1;
  if (closeResult != 0) {
    ::unlink(tempPath_.c_str());
    return IoError("Cannot close", tempPath_, closeErr);
  }
  // rename replaces the target in one step, so the target path shows either the old content or the
  // complete new content.
  if (::rename(tempPath_.c_str(), path_.c_str()) != 0) {
    const int err = errno;
    ::unlink(tempPath_.c_str());
    return IoError("Cannot replace", path_, err);
  }
  SyncFolder(FolderOf(path_));
  return Error::None();
}

Error WriteFileWhole(const std::string& path, std::span<const uint8_t> bytes) {
  SafeFileWriter writer(path);
  // Open, Write and Commit run in that order; any error return before Commit leaves the destructor
  // to unlink the temporary.
  if (Error e = writer.Open()) return e;
  if (Error e = writer.Write(bytes)) return e;
  return writer.Commit();
}

RecordFileReader::~RecordFileReader() {
  if (fd_ >= 0) ::close(fd_);
}

Error RecordFileReader::Open(const std::string& path) {
  // Reopening closes the earlier file first, so a reader holds at most one descriptor.
  if (fd_ >= 0) ::close(fd_);
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return IoError("Cannot open", path, errno);
  return Error::None();
}

Error RecordFileReader::ReadRecord(std::span<uint8_t> buffer, bool& complete) {
  complete = false;
  if (fd_ < 0) return Error::Make(ErrorCode::kIo, "File not open");
  std::size_t filled = 0;
  while (filled < buffer.size()) {
    const ssize_t n = ::read(fd_, buffer.data() + filled, buffer.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error::Make(ErrorCode::kIo, std::string("Cannot read: ") + std::strerror(errno));
    }
    // Even if part of the buffer was already filled, end of file returns success with complete
    // false.
    if (n == 0) return Error::None();  // end of file before the record was full
    filled += static_cast<std::size_t>(n);
  }
  complete = true;
  return Error::None();
}

bool FileExistsForLoading(const std::string& path) { return FileSizeOf(path) > 0; }

bool PathExists(const std::string& path) {
  struct stat st {};
  // lstat does not follow symbolic links, so a dangling link still counts as existing and its name
  // is not reused.
  return ::lstat(path.c_str(), &st) == 0;
}

Error RenameToFreeName(const std::string& from, const std::string& to, std::string& renamedTo) {
  std::string candidate = to;
  // Example: with "f.bad" and "f.bad1" both taken, the candidate becomes "f.bad2". The existence
  // check and the rename are separate steps.
  for (int n = 1; PathExists(candidate); ++n) candidate = to + std::to_string(n);
  if (::rename(from.c_str(), candidate.c_str()) != 0) return IoError("Cannot rename", from, errno);
  // renamedTo is changed only when the rename succeeded.
  renamedTo = candidate;
  return Error::None();
}

Error KeepUnreadableFile(const std::string& path, std::string& keptAs) {
  return RenameToFreeName(path, path + ".bad", keptAs);
}

Error KeepSettingsFileAside(const std::string& path, std::string_view fileName,
                            std::string_view consequence, std::string& eventLine) {
  std::string keptAs;
  if (Error e = KeepUnreadableFile(path, keptAs)) return e;
  const auto slash = keptAs.find_last_of('/');
  // Only the last path component appears in the event line.
  const std::string keptName = slash == std::string::npos ? keptAs : keptAs.substr(slash + 1);
  eventLine = "Settings file " + std::string(fileName) + " " + std::string(consequence) +
              "; the file was kept as " + keptName;
  return Error::None();
}

}  // namespace lorvex
