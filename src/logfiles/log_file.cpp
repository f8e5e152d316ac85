/*
 * Buffers log bytes in memory and writes them to a POSIX file descriptor. Open allocates the 64
 * KiB buffer once per object and keeps it across files. Write copies into the buffer, Flush and
 * Close push it out through WriteOut, and any failed system call goes through Fail. Fail closes
 * the descriptor and records errno, so later writes report the file as not open.
 */
#include "logfiles/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "core/code_page.h"

namespace lorvex {

std::string SystemErrorText(int err) { return Utf8ToCp1251(std::strerror(err)); }

bool IsExistingDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsExistingFile(const std::string& path) {
  struct stat st {};
  // True for any path that stat finds, a directory included.
  return ::stat(path.c_str(), &st) == 0;
}

// An owner that must know whether the last lines reached the disk closes first.
LogFile::~LogFile() { (void)Close(); }

Error LogFile::Open(const std::string& path, LogFileMode mode) {
  // An owner that cares about the last file's end closes it first.
  (void)Close();
  path_ = path;
  lastErrno_ = 0;
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC |
                    (mode == LogFileMode::kReplace ? O_TRUNC : O_APPEND);
  // The 0666 mode is narrowed by the process umask.
  fd_ = ::open(path.c_str(), flags, 0666);
  if (fd_ < 0) return Fail(ErrorCode::kOpenFailed, "Cannot create file", errno);
  if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferSize);
  used_ = 0;
  return Error::None();
}

Error LogFile::Write(const uint8_t* bytes, std::size_t n) {
  return Write(std::string_view(reinterpret_cast<const char*>(bytes), n));
}

Error LogFile::Write(std::string_view bytes) {
  if (fd_ < 0) return Error::Make(ErrorCode::kIo, "File not open: \"" + PathText(path_) + "\"");
  // Example: with 60000 bytes buffered, a 10000-byte piece does not fit in 65536, so the buffer is
  // written out and the piece is copied to its start.
  if (bytes.size() > kBufferSize - used_) {
    if (Error e = Flush(); e.failed()) return e;
    // A piece larger than the whole buffer goes straight to the disk.
    if (bytes.size() > kBufferSize) return WriteOut(bytes.data(), bytes.size());
  }
  std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
  return Error::None();
}

Error LogFile::Flush() {
  if (fd_ < 0 || used_ == 0) return Error::None();
  const std::size_t n = used_;
  // used_ is cleared before writing, so a failed write drops the buffer along with the file.
  used_ = 0;
  return WriteOut(buffer_.get(), n);
}

Error LogFile::WriteOut(const char* data, std::size_t n) {
  // write may take fewer bytes than asked or be interrupted, so the loop goes on until every byte
  // is out.
  while (n > 0) {
    const ssize_t written = ::write(fd_, data, n);
    if (written < 0) {
      if (errno == EINTR) continue;
      return Fail(ErrorCode::kIo, "Cannot write file", errno);
    }
    data += written;
    n -= static_cast<std::size_t>(written);
  }
  return Error::None();
}

Error LogFile::Close() {
  if (fd_ < 0) return Error::None();
  // The descriptor is given back whatever the flush did: a file that cannot
  // be written must not stay open until the program ends.
  Error flushed = Flush();
  // A failed flush has already closed the descriptor through Fail.
  if (fd_ < 0) return flushed;
  const int fd = fd_;
  fd_ = -1;
  used_ = 0;
  // A close error is reported only when the flush succeeded, so the first failure is the one
  // returned.
  if (::close(fd) != 0 && !flushed.failed())
    return Fail(ErrorCode::kIo, "Cannot write file", errno);
  return flushed;
}

Error LogFile::Truncate() {
  if (fd_ < 0) return Error::Make(ErrorCode::kIo, "File not open: \"" + PathText(path_) + "\"");
  // The offset is also moved back to 0, so the next write starts at the beginning.
  if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) {
    lastErrno_ = errno;
    return Error::Make(ErrorCode::kIo, "Cannot empty file \"" + PathText(path_) + "\": " +
                                           SystemErrorText(lastErrno_));
  }
  used_ = 0;
  return Error::None();
}

void LogFile::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  used_ = 0;
}

Error LogFile::Fail(ErrorCode code, std::string_view what, int err) {
  Abandon();
  lastErrno_ = err;
  std::string message(what);
  message += " \"";
  message += PathText(path_);
  message += "\": ";
  message += SystemErrorText(err);
  return Error::Make(code, std::move(message));
}

}  // namespace lorvex
