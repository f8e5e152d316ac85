#include "logfiles/window_text_log.h"

#include <cerrno>
#include <cstring>

#include "core/code_page.h"

namespace lorvex {

namespace {

std::string Reason(int err) { return std::strerror(err != 0 ? err : EIO); }

}  // namespace

WindowTextLog::~WindowTextLog() { (void)StopFile(); }  // nobody is left to tell

void WindowTextLog::Open(uint32_t background) {
  background_ = background;
  open_ = true;
}

Error WindowTextLog::Close() {
  Error e = StopFile();
  chars_ = 0;
  open_ = false;
  return e;
}

WindowTextLog::Added WindowTextLog::AddLine(std::string_view line) {
  Added added;
  if (!open_) return added;
  if (chars_ > kMaxChars) {
    added.clearFirst = true;
    chars_ = 0;
  }
  chars_ += line.size() + 1;
  added.fileError = WriteToFile(line);
  return added;
}

Error WindowTextLog::StartFile(const std::string& path) {
  if (Error e = StopFile(); e.failed()) return e;
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    return Error::Make(ErrorCode::kOpenFailed,
                       "Open file error: " + PathText(path) + ": " + Reason(errno));
  }
  file_ = f;
  path_ = path;
  return Error::None();
}

Error WindowTextLog::StopFile() {
  if (file_ == nullptr) return Error::None();
  errno = 0;
  const bool ok = std::fclose(file_) == 0;
  const int err = errno;
  file_ = nullptr;
  const std::string path = std::move(path_);
  path_.clear();
  if (ok) return Error::None();
  return Error::Make(ErrorCode::kIo, "Close file error: " + PathText(path) + ": " + Reason(err));
}

Error WindowTextLog::WriteToFile(std::string_view line) {
  if (file_ == nullptr) return Error::None();
  errno = 0;
  // Flushed per line: what the window showed is in the file even if the
  // program ends abruptly, and a full disk is seen at the line that hit it.
  const bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size() &&
                  std::fputs("\r\n", file_) >= 0 && std::fflush(file_) == 0;
  if (ok) return Error::None();
  const int err = errno;
  const std::string path = path_;
  (void)StopFile();  // the write error below is the one that matters
  return Error::Make(ErrorCode::kIo, "Write file error: " + PathText(path) + ": " + Reason(err) +
                                         "; the LOG file is closed");
}

}  // namespace lorvex
