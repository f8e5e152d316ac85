/*
 * Reads a regular file into a caller's buffer one chunk per Step() call. Start() opens the file
 * and records its device, inode, size and modification time. Step() reads until the wanted bytes
 * are in, then compares the file's current status with that record. A file edited or replaced
 * during the read therefore ends in kFailed, never kLoaded.
 */
#include "send/file_image.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace lorvex {

FileImageLoader::FileImageLoader(uint8_t* buffer, std::size_t capacity, std::size_t chunkBytes)
    : buffer_(buffer), capacity_(capacity), chunkBytes_(std::max<std::size_t>(chunkBytes, 1)) {}

FileImageState FileImageLoader::Start(const std::string& path) {
  // Closing any file of an earlier load first lets Start be called again at any time.
  Cancel();
  reason_.clear();
  fileSize_ = 0;
  wanted_ = 0;
  loaded_ = 0;
  if (const Error e = file_.Open(path); e.failed()) return Fail(e.message);
  struct stat st {};
  if (::fstat(file_.Fd(), &st) != 0) return Fail(std::strerror(errno));
  device_ = st.st_dev;
  inode_ = st.st_ino;
  mtimeSeconds_ = static_cast<int64_t>(st.st_mtim.tv_sec);
  mtimeNanos_ = static_cast<int64_t>(st.st_mtim.tv_nsec);
  fileSize_ = file_.Size();
  // Wanted is the smaller of size and capacity: a 20 MiB file into a 16 MiB buffer reads 16 MiB,
  // and Truncated() reports the rest.
  wanted_ = static_cast<std::size_t>(std::min<int64_t>(fileSize_, static_cast<int64_t>(capacity_)));
  state_ = FileImageState::kReading;
  return state_;
}

FileImageState FileImageLoader::Step() {
  if (state_ != FileImageState::kReading) return state_;
  const std::size_t want = std::min(chunkBytes_, wanted_ - loaded_);
  if (want > 0) {
    const ssize_t n = ::read(file_.Fd(), buffer_ + loaded_, want);
    if (n < 0) {
      // An interrupted or would-block read leaves the state as it is, and the next Step() tries
      // again.
      if (errno == EINTR || errno == EAGAIN) return state_;
      return Fail(std::string("read error: ") + std::strerror(errno));
    }
    if (n == 0) return Fail("the file became shorter while it was read");
    loaded_ += static_cast<std::size_t>(n);
    if (loaded_ < wanted_) return state_;
  }
  // The whole of what was wanted is in: the file must still be the one
  // whose size and time were taken at the start.
  if (ChangedSinceStart()) return Fail("the file changed while it was read");
  file_.Close();
  state_ = FileImageState::kLoaded;
  return state_;
}

void FileImageLoader::Cancel() {
  file_.Close();
  if (state_ == FileImageState::kReading) state_ = FileImageState::kIdle;
}

int FileImageLoader::Percent() const {
  // With nothing to read, progress stays 0 until Step() has made the final check, and is 100 after
  // it.
  if (wanted_ == 0) return state_ == FileImageState::kReading ? 0 : 100;
  return static_cast<int>(static_cast<uint64_t>(loaded_) * 100u / wanted_);
}

FileImageState FileImageLoader::Fail(std::string reason) {
  file_.Close();
  reason_ = std::move(reason);
  state_ = FileImageState::kFailed;
  return state_;
}

bool FileImageLoader::ChangedSinceStart() const {
  struct stat st {};
  if (::fstat(file_.Fd(), &st) != 0) return true;
  return st.st_dev != device_ || st.st_ino != inode_ ||
         static_cast<int64_t>(st.st_size) != fileSize_ ||
         static_cast<int64_t>(st.st_mtim.tv_sec) != mtimeSeconds_ ||
         static_cast<int64_t>(st.st_mtim.tv_nsec) != mtimeNanos_;
}

}  // namespace lorvex
