#include "app/cli_console.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/code_page.h"

namespace lorvex::cli {
namespace {

constexpr std::size_t kFlushThreshold = 1 << 19;

bool WriteAll(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t written = ::write(fd, data, n);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    n -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

ConsoleOutput::ConsoleOutput() { pending_.reserve(kFlushThreshold * 2); }

void ConsoleOutput::WriteTextLogLine(std::string_view prefix, std::string_view text, TimeStamp,
                                     bool) {
  AppendCp1251AsUtf8(pending_, prefix);
  AppendCp1251AsUtf8(pending_, text);
  pending_.push_back('\n');
  if (pending_.size() >= kFlushThreshold) Flush();
}

void ConsoleOutput::OnEventLineAppended(std::string_view line) {
  std::string utf8 = Cp1251ToUtf8(line);
  utf8.push_back('\n');
  WriteAll(STDERR_FILENO, utf8.data(), utf8.size());
}

bool ConsoleOutput::Flush() {
  if (pending_.empty() || stdoutClosed_) {
    pending_.clear();
    return !stdoutClosed_;
  }
  if (!WriteAll(STDOUT_FILENO, pending_.data(), pending_.size())) stdoutClosed_ = true;
  pending_.clear();
  return !stdoutClosed_;
}

}  // namespace lorvex::cli
