#pragma once
// An append-only log file with its own write buffer. Log lines arrive on the
// receive path, so a write only copies into the buffer; the buffer goes to the
// disk when it is full, when the owner flushes (about twice a second) and when
// the file is closed. The buffer is reserved once per file, never per line.
//
// Paths are the file system's own bytes (UTF-8), passed to the system call as
// they are; only the messages show them as text of the 8-bit code page.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/error.h"

namespace lorvex {

enum class LogFileMode {
  kReplace,  // create the file, emptying one that exists
  kAppend,   // append to the file, creating it when missing
};

class LogFile {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  LogFile() = default;
  ~LogFile();  // closes, writing what is buffered
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  Error Open(const std::string& path, LogFileMode mode);
  bool IsOpen() const { return fd_ >= 0; }

  // Buffers the bytes; writes the buffer out first when they do not fit. On a
  // failed write the file is closed (its buffer dropped) and the error given.
  Error Write(std::string_view bytes);
  Error Write(const uint8_t* bytes, std::size_t n);
  // Writes the buffer out; the same failure rule as Write.
  Error Flush();
  // Writes the buffer out and closes; closing a closed file does nothing.
  Error Close();
  // Closes without writing the buffer (after a failure elsewhere).
  void Abandon();
  // Empties the file and drops what is buffered for it; the file stays open
  // and the next write goes to its start. A failure leaves it open as it was.
  Error Truncate();

  std::size_t Pending() const { return used_; }
  // The system's error number of the last failure (0 when none).
  int LastErrno() const { return lastErrno_; }

 private:
  Error WriteOut(const char* data, std::size_t n);
  Error Fail(ErrorCode code, std::string_view what, int err);

  int fd_ = -1;
  std::string path_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  int lastErrno_ = 0;
};

// The system's text of an error number, in the 8-bit code page.
std::string SystemErrorText(int err);
bool IsExistingDirectory(const std::string& path);
bool IsExistingFile(const std::string& path);

}  // namespace lorvex
