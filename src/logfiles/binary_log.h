#pragma once
// The binary log file: the raw bytes of the main port, received and sent, one
// after the other, with no header, separators or time stamps.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/error.h"
#include "logfiles/log_file.h"

namespace lorvex {

struct BinaryLogOptions {
  bool tx = true;  // sent bytes
  bool rx = true;  // received bytes
};

class BinaryLog {
 public:
  // Creates the file, replacing one that exists.
  Error Create(const std::string& path, const BinaryLogOptions& options);
  bool IsOpen() const { return file_.IsOpen(); }

  // Append the bytes when that direction is enabled. An error means the disk
  // refused the write; the file is then closed.
  Error WriteReceived(const uint8_t* bytes, std::size_t n);
  Error WriteSent(const uint8_t* bytes, std::size_t n);

  Error Flush() { return file_.Flush(); }
  Error Close() { return file_.Close(); }
  void Abandon() { file_.Abandon(); }
  const LogFile& File() const { return file_; }

 private:
  LogFile file_;
  BinaryLogOptions options_;
};

}  // namespace lorvex
