/*
 * Saves files so that a failed or interrupted save leaves the old content in place: SafeFileWriter
 * writes a temporary file beside the target, flushes it and renames it over the target, with the
 * calls made in the order Open, Write, Commit. An exclusive lock on the temporary file is held
 * from Open until after the rename, and RemoveStaleTemporaryFiles deletes only a temporary file
 * whose lock it can take. SaveTargetOf decides which file a save replaces, so a symbolic link is
 * saved through rather than replaced. The rest reads fixed-size records or a file prefix and moves
 * an unusable file aside under a free ".bad" name.
 */
#include "core/safe_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/code_page.h"
#include "core/file_size.h"

namespace lorvex {
namespace {

// Messages are texts of the code page; the path shows as such text.
Error IoError(const std::string& what, const std::string& path, int err) {
  // The message reads what, the path in quotes, then the system's text for err converted to the
  // code page.
  return Error::Make(ErrorCode::kIo,
                     what + " \"" + PathText(path) + "\": " + Utf8ToCp1251(std::strerror(err)));
}

// "a/b" gives "a", "b" gives "." and "/b" gives "/".
std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The rename itself is made durable by flushing the folder; file systems that
// cannot flush a folder have nothing to lose here, so a failure is ignored.
void SyncFolder(const std::string& folder) {
  // O_DIRECTORY makes the open fail on anything that is not a folder, and such a failure is silent
  // like a failed fsync.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The file at fd is still the one named path (a clean-up may have removed it
// between the open and the lock).
bool SameFileAtPath(int fd, const std::string& path) {
  // Identity is the device and inode pair; lstat does not follow a link, so a link now standing at
  // path never matches the opened file.
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

Error NotReplaced(const std::string& path, const std::string& kind) {
  return Error::Make(ErrorCode::kIo,
                     "Not replaced \"" + PathText(path) + "\": " + kind + ", not a regular file");
}

}  // namespace

Error SaveTargetOf(const std::string& path, std::string& target) {
  struct stat st {};
  // lstat looks at path itself, not at what a link names.
  if (::lstat(path.c_str(), &st) != 0) {
    // Only a missing path counts as a new file; any other lstat failure refuses the save.
    if (errno != ENOENT) return IoError("Cannot replace", path, errno);
    target = path;  // a new file
    return Error::None();
  }
  if (S_ISREG(st.st_mode)) {
    target = path;
    return Error::None();
  }
  // Anything that is neither a regular file nor a link for which IsRegularFile holds is refused
  // with its kind named.
  if (!S_ISLNK(st.st_mode) || !IsRegularFile(path)) return NotReplaced(path, FileKindText(path));
  // realpath with a null buffer allocates the result, which is released with free after being
  // copied.
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return IoError("Cannot replace", path, errno);
  target = resolved;
  std::free(resolved);
  return Error::None();
}

SafeFileWriter::SafeFileWriter(std::string path) : path_(std::move(path)) {}

SafeFileWriter::~SafeFileWriter() { Abandon(); }

void SafeFileWriter::Abandon() {
  // Returns at once when nothing is open, so the destructor after a Commit or an earlier failure
  // does nothing.
  if (fd_ < 0) return;
  ::unlink(tempPath_.c_str());  // still locked: no clean-up takes another file
  ::close(fd_);
  fd_ = -1;
}

Error SafeFileWriter::Open() {
  // Reopening first drops any unfinished file of an earlier Open.
  Abandon();
  if (Error e = SaveTargetOf(path_, target_); e.failed()) return e;
  tempPath_ = target_ + ".tmp";
  struct stat targetStat {};
  // stat follows links; a missing target leaves the new file with 0666 less the umask.
  const bool targetExists = ::stat(target_.c_str(), &targetStat) == 0;
  // A clean-up may unlink the temporary file between the open and the lock, leaving fd on a
  // nameless file; each such case reopens, at most three times.
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Never through a link, never blocking on a FIFO someone put there.
    const int fd = ::open(tempPath_.c_str(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    // O_CREAT without O_EXCL reuses a stale temporary file; it is emptied only after the lock and
    // identity checks succeed.
    if (fd < 0) return IoError("Cannot create", tempPath_, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return NotReplaced(tempPath_, FileKindText(tempPath_));
    }
    // A file system without locks only loses the protection against a
    // clean-up by another program's start; the save goes on.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      ::close(fd);
      return Error::Make(ErrorCode::kIo, "Cannot create \"" + PathText(tempPath_) +
                                             "\": another program is saving the file");
    }
    if (!SameFileAtPath(fd, tempPath_)) {
      ::close(fd);
      continue;
    }
    fd_ = fd;
    // Truncating after the lock means a file still held by another save is never emptied.
    if (::ftruncate(fd_, 0) != 0) {
      const int err = errno;
      Abandon();
      return IoError("Cannot create", tempPath_, err);
    }
    // The replaced file keeps its permissions.
    if (targetExists) ::fchmod(fd_, targetStat.st_mode & 07777);
    return Error::None();
  }
  return Error::Make(ErrorCode::kIo, "Cannot create \"" + PathText(tempPath_) +
                                         "\": removed again and again while being created");
}

Error SafeFileWriter::Write(std::span<const uint8_t> bytes) {
  if (fd_ < 0) return Error::Make(ErrorCode::kIo, "File not open: \"" + PathText(path_) + "\"");
  // write may take fewer bytes than offered, so the loop goes on until the span is used up; EINTR
  // retries with the same span.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      // After a failure the writer is closed and its file removed, so a later Commit reports the
      // file as not open.
      Abandon();
      return IoError("Cannot write", tempPath_, err);
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return Error::None();
}

Error SafeFileWriter::Commit() {
  if (fd_ < 0) return Error::Make(ErrorCode::kIo, "File not open: \"" + PathText(path_) + "\"");
  // Flushing before the rename means the target never names a file whose data has not reached the
  // disk.
  if (::fsync(fd_) != 0) {
    const int err = errno;
    Abandon();
    return IoError("Cannot flush", tempPath_, err);
  }
  // rename replaces target_ in one step; for a link target_ is the resolved file, so the link
  // itself stays.
  if (::rename(tempPath_.c_str(), target_.c_str()) != 0) {
    const int err = errno;
    Abandon();
    return IoError("Cannot replace", target_, err);
  }
  // Closed only now: the lock kept any clean-up away until the rename.
  const int closeResult = ::close(fd_);
  fd_ = -1;
  // A close interrupted by EINTR is taken as done, since fd_ is already given up.
  if (closeResult != 0 && errno != EINTR) return IoError("Cannot close", target_, errno);
  // The folder is flushed only after a successful rename, making the new name itself durable.
  SyncFolder(FolderOf(target_));
  return Error::None();
}

std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& path) {
  // Candidates are the ".tmp" beside path and, when path resolves to another file, the one beside
  // that target.
  std::vector<std::string> candidates{path + ".tmp"};
  std::string target;
  if (!SaveTargetOf(path, target).failed() && target != path) candidates.push_back(target + ".tmp");
  std::vector<std::string> removed;
  for (const std::string& temp : candidates) {
    // O_NOFOLLOW makes a link named ".tmp" fail to open, so it is skipped, and O_NONBLOCK keeps a
    // FIFO from blocking the open.
    const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // Only a regular file of an interrupted save, and only when no save holds it.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        SameFileAtPath(fd, temp) && ::unlink(temp.c_str()) == 0) {
      removed.push_back(temp);
    }
    ::close(fd);
  }
  return removed;
}

Error WriteFileWhole(const std::string& path, std::span<const uint8_t> bytes) {
  // On any failure the writer's destructor removes the temporary file, so the old file stays.
  SafeFileWriter writer(path);
  if (Error e = writer.Open(); e.failed()) return e;
  if (Error e = writer.Write(bytes); e.failed()) return e;
  return writer.Commit();
}

Error RecordFileReader::Open(const std::string& path) {
  if (Error e = file_.Open(path); e.failed()) {
    return Error::Make(ErrorCode::kIo, "Cannot open \"" + PathText(path) + "\": " +
                                 Utf8ToCp1251(e.message));
  }
  return Error::None();
}

Error RecordFileReader::ReadRecord(std::span<uint8_t> buffer, bool& complete) {
  complete = false;
  if (!file_.IsOpen()) return Error::Make(ErrorCode::kIo, "File not open");
  std::size_t filled = 0;
  // read may return less than asked, so it repeats until the buffer is full; on an early end the
  // bytes read so far stay in the buffer. A 16-byte buffer with 10 bytes left fills 10 and leaves
  // complete false.
  while (filled < buffer.size()) {
    const ssize_t n = ::read(file_.Fd(), buffer.data() + filled, buffer.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error::Make(ErrorCode::kIo, std::string("Cannot read: ") + std::strerror(errno));
    }
    if (n == 0) return Error::None();  // end of file before the record was full
    filled += static_cast<std::size_t>(n);
  }
  complete = true;
  return Error::None();
}

// Empty files and a negative FileSizeOf result both count as absent.
bool FileExistsForLoading(const std::string& path) { return FileSizeOf(path) > 0; }

bool PathExists(const std::string& path) {
  struct stat st {};
  // lstat, so a link to nothing still counts as an existing path.
  return ::lstat(path.c_str(), &st) == 0;
}

Error RenameToFreeName(const std::string& from, const std::string& to, std::string& renamedTo) {
  std::string candidate = to;
  // With "a.bad" and "a.bad1" taken the name used is "a.bad2".
  for (int n = 1; PathExists(candidate); ++n) candidate = to + std::to_string(n);
  if (::rename(from.c_str(), candidate.c_str()) != 0) return IoError("Cannot rename", from, errno);
  renamedTo = candidate;
  return Error::None();
}

namespace {

// A copy of the regular file from under a free name beside it (to, to1, ...).
Error CopyToFreeName(const std::string& from, const std::string& to, std::string& copiedTo) {
  RegularFileReader source;
  if (Error e = source.Open(from); e.failed()) {
    return Error::Make(ErrorCode::kIo, "Cannot copy \"" + PathText(from) + "\": " + e.message);
  }
  std::string candidate = to;
  for (int n = 1; PathExists(candidate); ++n) candidate = to + std::to_string(n);
  // O_EXCL fails rather than replaces when the chosen name appeared after the check.
  const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return IoError("Cannot create", candidate, errno);
  std::vector<uint8_t> block(1 << 16);
  for (;;) {
    const ssize_t n = ::read(source.Fd(), block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    bool failed = n < 0;
    // Writes the block in as many calls as write needs, stopping at the first failure.
    for (ssize_t done = 0; !failed && done < n;) {
      const ssize_t w = ::write(fd, block.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      failed = w < 0;
      done += w < 0 ? 0 : w;
    }
    // The copy is flushed once the source reaches its end (n is 0); any failure closes and removes
    // the partial copy.
    if (failed || (n == 0 && ::fsync(fd) != 0)) {
      const int err = errno;
      ::close(fd);
      ::unlink(candidate.c_str());
      return IoError("Cannot copy", from, err);
    }
    if (n == 0) break;
  }
  ::close(fd);
  copiedTo = candidate;
  return Error::None();
}

}  // namespace

Error KeepUnreadableFile(const std::string& path, std::string& keptAs) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // The link stays, so that the next save reaches its target: the target's
    // content is kept as a copy beside it.
    std::string target;
    if (Error e = SaveTargetOf(path, target); e.failed()) return e;
    return CopyToFreeName(target, target + ".bad", keptAs);
  }
  // A regular file, or a path that cannot be examined, is renamed instead of copied.
  return RenameToFreeName(path, path + ".bad", keptAs);
}

Error KeepSettingsFileAside(const std::string& path, std::string_view fileName,
                            std::string_view consequence, std::string& eventLine) {
  std::string keptAs;
  if (Error e = KeepUnreadableFile(path, keptAs); e.failed()) return e;
  // Beside the file its name alone; beside a link's target in another folder
  // the whole path.
  const auto slash = keptAs.find_last_of('/');
  // A link's target in another folder is shown with its whole path: path "/home/u/s" kept as
  // "/etc/x/s.bad" shows the full path, while "/home/u/s.bad" shows "s.bad".
  const bool besideTheFile = FolderOf(keptAs) == FolderOf(path);
  const std::string keptName = !besideTheFile ? PathText(keptAs)
                               : slash == std::string::npos ? keptAs
                                                            : keptAs.substr(slash + 1);
  eventLine = "Settings file " + std::string(fileName) + " " + std::string(consequence) +
              "; the file was kept as " + keptName;
  return Error::None();
}

Error ReadFilePrefix(const std::string& path, std::size_t size, FilePrefix& out) {
  out = FilePrefix{};
  const int64_t fileSize = FileSizeOf(path);
  if (fileSize < 0) return Error::Make(ErrorCode::kIo, "Cannot read \"" + path + "\"");
  const auto available = static_cast<uint64_t>(fileSize);
  // With size 100, a 250-byte file gives 100 bytes and longer true; a 40-byte file gives 40 bytes
  // and longer false.
  out.longer = available > size;
  out.bytes.assign(static_cast<std::size_t>(std::min<uint64_t>(available, size)), 0);
  RecordFileReader reader;
  if (Error e = reader.Open(path); e.failed()) return e;
  bool complete = false;
  if (Error e = reader.ReadRecord(out.bytes, complete); e.failed()) return e;
  // The file held fewer bytes than FileSizeOf reported a moment earlier.
  if (!complete) return Error::Make(ErrorCode::kIo, "File shrank while reading \"" + path + "\"");
  return Error::None();
}

}  // namespace lorvex
