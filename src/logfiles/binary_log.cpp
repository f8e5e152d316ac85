/*
 * Writes the main port's raw traffic to a LogFile, filtered by direction using the options stored
 * by Create.
 */
#include "logfiles/binary_log.h"

namespace lorvex {

Error BinaryLog::Create(const std::string& path, const BinaryLogOptions& options) {
  options_ = options;
  return file_.Open(path, LogFileMode::kReplace);
}

Error BinaryLog::WriteReceived(const uint8_t* bytes, std::size_t n) {
  // A closed file, a disabled direction or zero bytes is not an error: nothing is written and None
  // is returned.
  if (!file_.IsOpen() || !options_.rx || n == 0) return Error::None();
  return file_.Write(bytes, n);
}

Error BinaryLog::WriteSent(const uint8_t* bytes, std::size_t n) {
  if (!file_.IsOpen() || !options_.tx || n == 0) return Error::None();
  return file_.Write(bytes, n);
}

}  // namespace lorvex
