/*
 * Writes main-log lines to standard output through a buffer and event lines straight to standard
 * error, converting both from the 8-bit code page to UTF-8. Log lines gather in pending_ until it
 * reaches kFlushThreshold. A long line that is all ASCII skips the buffer and goes out in one
 * writev, but only after the buffer has been flushed, so the output order is kept. A failed write
 * to standard output sets stdoutClosed_; from then on buffered text is thrown away and Flush
 * returns false.
 */
#include "app/cli_console.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/code_page.h"

namespace lorvex::cli {
namespace {

// 1 << 19 is 524288 bytes. The constructor reserves twice this, so the buffer has room for a line
// appended just below the threshold.
constexpr std::size_t kFlushThreshold = 1 << 19;
// Lines at least this long skip the buffer when they need no conversion.
constexpr std::size_t kDirectLine = 1 << 16;

// Tests eight bytes at a time: a byte with its high bit set makes the AND with the mask nonzero,
// and the tail loop checks the last 0 to 7 bytes. memcpy avoids an unaligned load. An empty view
// counts as ASCII.
bool IsAscii(std::string_view text) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, text.data() + i, 8);
    if ((word & 0x8080808080808080ull) != 0) return false;
  }
  for (; i < text.size(); ++i) {
    if (static_cast<uint8_t>(text[i]) >= 0x80) return false;
  }
  return true;
}

// Restarts after EINTR. After a partial write it drops the parts written whole and moves into the
// first part written in part, changing the caller's array. Example: parts of 3, 5 and 1 bytes with
// 4 written drop the first part, leaving 1; the second part then starts 1 byte in with 4 bytes
// left.
bool WriteAllVec(int fd, iovec* parts, int count) {
  while (count > 0) {
    const ssize_t written = ::writev(fd, parts, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    auto left = static_cast<std::size_t>(written);
    while (count > 0 && left >= parts->iov_len) {
      left -= parts->iov_len;
      ++parts;
      --count;
    }
    if (count > 0) {
      parts->iov_base = static_cast<char*>(parts->iov_base) + left;
      parts->iov_len -= left;
    }
  }
  return true;
}

// Loops until all n bytes are out; an interrupted write is retried, and any other error returns
// false at once.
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
  // ASCII bytes come out the same after the conversion to UTF-8, so only a long line made wholly
  // of ASCII can use the caller's bytes unchanged.
  if (text.size() >= kDirectLine && IsAscii(prefix) && IsAscii(text)) {
    // A long line goes out as it is, without a copy into the buffer.
    if (!Flush()) return;
    char newline = '\n';
    iovec parts[3] = {{const_cast<char*>(prefix.data()), prefix.size()},
                      {const_cast<char*>(text.data()), text.size()},
                      {&newline, 1}};
    if (!WriteAllVec(STDOUT_FILENO, parts, 3)) stdoutClosed_ = true;
    return;
  }
  AppendCp1251AsUtf8(pending_, prefix);
  AppendCp1251AsUtf8(pending_, text);
  pending_.push_back('\n');
  // After a failed flush, later lines still pile up until the next Flush, which throws them away
  // because stdoutClosed_ is set.
  if (pending_.size() >= kFlushThreshold) Flush();
}

void ConsoleOutput::OnEventLineAppended(std::string_view line) {
  std::string utf8 = Cp1251ToUtf8(line);
  utf8.push_back('\n');
  // The result is ignored, so a failure on standard error does not touch stdoutClosed_.
  WriteAll(STDERR_FILENO, utf8.data(), utf8.size());
}

bool ConsoleOutput::Flush() {
  // Once standard output is closed, the buffer is emptied without writing, so it cannot keep
  // growing.
  if (pending_.empty() || stdoutClosed_) {
    pending_.clear();
    return !stdoutClosed_;
  }
  if (!WriteAll(STDOUT_FILENO, pending_.data(), pending_.size())) stdoutClosed_ = true;
  pending_.clear();
  return !stdoutClosed_;
}

}  // namespace lorvex::cli
