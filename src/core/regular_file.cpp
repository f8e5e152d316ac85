/*
 * Tells what sits at a path and opens only regular files for reading. Open looks at the path with
 * stat before touching it, opens it non-blocking, then checks the open descriptor again with
 * fstat, so a path replaced between the two checks is still refused. The size kept is the one from
 * that last fstat. FileKindText and IsRegularFile classify a path the same way without opening it.
 */
#include "core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lorvex {
namespace {

const char* KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return "a regular file";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

Error NotRegular(const char* kind) {
  return Error::Make(ErrorCode::kBadInput, std::string(kind) + ", not a regular file");
}

}  // namespace

std::string FileKindText(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return KindOfMode(st.st_mode);
  // stat failed; an lstat that succeeds on a link means the link's target is missing.
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return "a link to nothing";
  return "nothing";
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

RegularFileReader::~RegularFileReader() { Close(); }

void RegularFileReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  // The size is reset with the descriptor, so a closed reader reports 0.
  fd_ = -1;
  size_ = 0;
}

Error RegularFileReader::Open(const std::string& path) {
  // Any file opened before is closed first, even when this open then fails.
  Close();
  // Looked at before it is opened: opening a device may act on it.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    const int err = errno;
    struct stat link {};
    if (err == ENOENT && ::lstat(path.c_str(), &link) == 0) return NotRegular("a link to nothing");
    return Error::Make(err == ENOENT ? ErrorCode::kNotFound : ErrorCode::kIo, std::strerror(err));
  }
  if (!S_ISREG(st.st_mode)) return NotRegular(KindOfMode(st.st_mode));
  // Non-blocking, in case a FIFO took the file's place meanwhile.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    return Error::Make(err == ENOENT ? ErrorCode::kNotFound : ErrorCode::kIo, std::strerror(err));
  }
  // Catches a path replaced after stat; the descriptor is closed before its kind is reported.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const mode_t mode = st.st_mode;
    ::close(fd);
    return NotRegular(KindOfMode(mode));
  }
  fd_ = fd;
  size_ = static_cast<int64_t>(st.st_size);
  return Error::None();
}

}  // namespace lorvex
