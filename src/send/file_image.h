#pragma once
// A file to be sent, read into a fixed buffer a chunk per call: the window
// calls Step() from a timer and stays responsive while a large file comes
// in, and a read can be cancelled between two chunks.
//
// Only a regular file is read, and only as far as its size when it was
// opened (at most the buffer's capacity). A file that changes while it is
// read (its size or modification time differ at the end from those at the
// start, or it ends early) or fails to read is reported as such and never
// taken as a whole file: the caller sends nothing of it.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/regular_file.h"

namespace lorvex {

// The buffer of each way of sending a file: 16 MiB.
inline constexpr std::size_t kFileBufferBytes = std::size_t{16} << 20;

enum class FileImageState : uint8_t {
  kIdle,     // nothing started, or cancelled
  kReading,  // more to read: call Step() again
  kLoaded,   // Loaded() bytes of the file are in the buffer, unchanged since the start
  kFailed,   // not opened, a read failed or the file changed: Reason() says which
};

class FileImageLoader {
 public:
  static constexpr std::size_t kChunkBytes = 256 * 1024;

  // buffer: capacity bytes that outlive the loader.
  FileImageLoader(uint8_t* buffer, std::size_t capacity, std::size_t chunkBytes = kChunkBytes);

  // Opens path (the file system's bytes). kFailed at once when the file
  // cannot be opened or is no regular file.
  FileImageState Start(const std::string& path);
  // Reads one chunk; the state after it.
  FileImageState Step();
  // Stops reading and closes the file.
  void Cancel();

  FileImageState State() const { return state_; }
  bool Reading() const { return state_ == FileImageState::kReading; }
  // The file's size when it was opened, and how much of it goes into the buffer.
  int64_t FileSize() const { return fileSize_; }
  std::size_t Wanted() const { return wanted_; }
  // Bytes in the buffer so far.
  std::size_t Loaded() const { return loaded_; }
  // The file is larger than the buffer: only its first capacity bytes are read.
  bool Truncated() const { return fileSize_ > static_cast<int64_t>(capacity_); }
  // 0..100 of what is to be read.
  int Percent() const;
  // Why the file failed (not found, changed while read, a read error).
  const std::string& Reason() const { return reason_; }
  const uint8_t* Data() const { return buffer_; }

 private:
  FileImageState Fail(std::string reason);
  bool ChangedSinceStart() const;

  uint8_t* buffer_;
  std::size_t capacity_;
  std::size_t chunkBytes_;
  FileImageState state_ = FileImageState::kIdle;
  RegularFileReader file_;
  std::string reason_;
  int64_t fileSize_ = 0;
  std::size_t wanted_ = 0;
  std::size_t loaded_ = 0;
  // The file's identity and modification time when it was opened.
  dev_t device_ = 0;
  ino_t inode_ = 0;
  int64_t mtimeSeconds_ = 0;
  int64_t mtimeNanos_ = 0;
};

}  // namespace lorvex
