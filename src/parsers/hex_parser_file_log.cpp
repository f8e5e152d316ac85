/*
 * Writes text lines into a file opened by Start, each followed by CR LF and flushed at once, and
 * counts them. A failed write closes the file, after which WriteLine returns no error and writes
 * nothing until Start succeeds again.
 */
#include "parsers/hex_parser_file_log.h"

#include <cerrno>
#include <cstring>

namespace lorvex {

HexParserFileLog::~HexParserFileLog() { Stop(); }

Error HexParserFileLog::Start(const std::string& path) {
  // Closing any open file first keeps a second Start from leaving the earlier handle open.
  Stop();
  paused_ = false;
  lines_ = 0;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr)
    return Error::Make(ErrorCode::kOpenFailed,
                       "Parser HEX log file " + path + ": " + std::strerror(errno));
  file_ = f;
  path_ = path;
  return Error::None();
}

void HexParserFileLog::Stop() {
  if (file_ == nullptr) return;
  (void)std::fclose(file_);  // a failing close was already seen by the last write's flush
  file_ = nullptr;
  path_.clear();
}

Error HexParserFileLog::WriteLine(std::string_view line) {
  if (file_ == nullptr) return Error::None();
  // Cleared so that a failure which sets no errno is reported as EIO rather than as a stale code.
  errno = 0;
  const bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size() &&
                  std::fputs("\r\n", file_) >= 0 && std::fflush(file_) == 0;
  if (ok) {
    ++lines_;
    return Error::None();
  }
  const int err = errno != 0 ? errno : EIO;
  Error e = Error::Make(ErrorCode::kIo, "Parser HEX log file " + path_ +
                                            " closed: " + std::strerror(err));
  // The message is built before Stop because Stop clears path_.
  Stop();
  return e;
}

std::string HexParserFileLog::LinesText() const {
  return "Lines in the log: " + std::to_string(lines_);
}

std::string HexParserFileLog::FileLabel() const { return IsOpen() ? "LOG: " + path_ : ""; }

}  // namespace lorvex
