#pragma once
// Files the program reads whole (settings files, command files, emulator
// lists, files to compare) are regular files and nothing else: a FIFO would
// block the reader until some writer comes, a device such as /dev/zero never
// ends, and opening a serial device may switch its lines. None of them is
// opened. The size is known before the first byte is read, so a caller can
// refuse a file that is too large at once.

#include <cstdint>
#include <string>

#include "core/error.h"

namespace lorvex {

// What is at a path, for messages: "a FIFO", "a character device", "a block
// device", "a folder", "a socket", "a link to nothing", "a regular file",
// "nothing" (no such path). Links are followed.
std::string FileKindText(const std::string& path);

// True when path is a regular file or a link to one.
bool IsRegularFile(const std::string& path);

// A regular file opened for reading.
class RegularFileReader {
 public:
  RegularFileReader() = default;
  ~RegularFileReader();
  RegularFileReader(const RegularFileReader&) = delete;
  RegularFileReader& operator=(const RegularFileReader&) = delete;

  // Opens path when it is a regular file (a link to one included). Errors
  // give the reason alone, the caller knows the path: kNotFound with the
  // system's words when the path does not exist, kBadInput "a FIFO, not a
  // regular file" (and the like) for anything else, kIo for other failures.
  Error Open(const std::string& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  // The size when it was opened.
  int64_t Size() const { return size_; }

 private:
  int fd_ = -1;
  int64_t size_ = 0;
};

}  // namespace lorvex
