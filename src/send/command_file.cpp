/*
 * Loads a command file line by line into a CommandFileList, one chunk per Step call. Start resets
 * all state, opens the file and checks its size. The caller then calls Step until the state leaves
 * kReading, or calls Cancel. The list keeps all lines in one string with the end offset of each
 * line. Lines too long are skipped, and the load ends early at maxLines or when memory runs out.
 */
#include "send/command_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>


namespace lorvex {

// --- List ----------------------------------------------------------------------

void CommandFileList::Clear() {
  // Give the memory of a big file back, not just its length.
  std::string().swap(text_);
  // Swapping with empty containers frees their capacity, which clear() would keep.
  std::vector<std::size_t>().swap(ends_);
}

// ends_ holds each line's end offset in text_: lines "ab" and "c" give text "abc" and ends {2, 3}.
void CommandFileList::Append(std::string_view line) {
  text_.append(line);
  ends_.push_back(text_.size());
}

// index must be below the line count, since ends_[index] is read unchecked; with ends {2, 3},
// Line(1) is substr(2, 1), "c".
std::string_view CommandFileList::Line(std::size_t index) const {
  const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(text_).substr(begin, ends_[index] - begin);
}

// --- Loader --------------------------------------------------------------------

CommandFileLoader::CommandFileLoader(uint64_t maxLines, std::size_t chunkBytes)
    : maxLines_(maxLines), chunk_(chunkBytes == 0 ? 1 : chunkBytes) {}

CommandFileLoader::~CommandFileLoader() { CloseFile(); }

// Start must precede Step; it returns kInvalid at once when the file cannot be opened or is too
// large, with the reason set.
CommandFileLoadState CommandFileLoader::Start(const std::string& path, CommandFileList& list) {
  CloseFile();
  list.Clear();
  list_ = &list;
  bytesRead_ = 0;
  fileSize_ = 0;
  linesRead_ = 0;
  line_.clear();
  lineTooLong_ = false;
  lineStarted_ = false;
  afterCr_ = false;
  reason_.clear();
  if (Error e = file_.Open(path); e.failed()) {
    reason_ = e.message;
    return Finish(CommandFileLoadState::kInvalid);
  }
  fileSize_ = file_.Size();
  if (fileSize_ > kMaxFileBytes) {
    reason_ = std::to_string(fileSize_) + " bytes, more than the " +
              std::to_string(kMaxFileBytes) + " a command file may have";
    return Finish(CommandFileLoadState::kInvalid);
  }
  state_ = CommandFileLoadState::kReading;
  return state_;
}

CommandFileLoadState CommandFileLoader::Step() {
  if (state_ != CommandFileLoadState::kReading) return state_;
  // Never more than the size checked at the start, even if the file grows.
  const std::size_t want =
      static_cast<std::size_t>(std::min<int64_t>(static_cast<int64_t>(chunk_.size()),
                                                 fileSize_ - bytesRead_));
  ssize_t n = 0;
  if (want > 0) {
    do {
      n = ::read(file_.Fd(), chunk_.data(), want);
    } while (n < 0 && errno == EINTR);
  }
  // A read error after some lines keeps them as a loaded file.
  if (n < 0) {
    if (list_->Empty()) reason_ = std::strerror(errno);
    return Finish(list_->Empty() ? CommandFileLoadState::kInvalid : CommandFileLoadState::kLoaded);
  }
  if (n == 0) {
    if (lineStarted_) EndLine();  // the last line needs no line end
    // The last EndLine may have reached maxLines and already finished.
    if (state_ != CommandFileLoadState::kReading) return state_;
    return Finish(list_->Empty() ? CommandFileLoadState::kInvalid : CommandFileLoadState::kLoaded);
  }
  bytesRead_ += n;
  try {
    for (ssize_t i = 0; i < n && state_ == CommandFileLoadState::kReading; ++i) {
      const char c = chunk_[static_cast<std::size_t>(i)];
      // CR LF counts as one line end, while a lone CR or LF each end a line, so "a\r\rb" gives
      // "a", "" and "b".
      if (c == '\n' && afterCr_) {  // the LF of a CR LF pair
        afterCr_ = false;
        continue;
      }
      afterCr_ = c == '\r';
      if (c == '\n' || c == '\r') {
        EndLine();
        continue;
      }
      lineStarted_ = true;
      if (lineTooLong_) continue;
      // A line reaching kLineLimit - 1 characters is dropped whole but still counts toward
      // maxLines when it ends.
      if (line_.size() + 1 >= CommandFileList::kLineLimit) {
        lineTooLong_ = true;  // skipped; its characters are not kept
        line_.clear();
      } else {
        line_.push_back(c);
      }
    }
  } catch (const std::bad_alloc&) {
    // No memory for more lines: keep what fits, as for a file too large.
    return Finish(list_->Empty() ? CommandFileLoadState::kInvalid
                                 : CommandFileLoadState::kLargeFile);
  }
  return state_;
}

// Also ends the load once linesRead_ reaches maxLines_, which can stop Step's loop mid-chunk.
void CommandFileLoader::EndLine() {
  if (!lineTooLong_) list_->Append(line_);
  line_.clear();
  lineTooLong_ = false;
  lineStarted_ = false;
  ++linesRead_;
  if (linesRead_ >= maxLines_) {
    Finish(list_->Empty() ? CommandFileLoadState::kInvalid : CommandFileLoadState::kLargeFile);
  }
}

void CommandFileLoader::Cancel() {
  // Only a running load can be cancelled; the lines read so far stay in the list.
  if (state_ == CommandFileLoadState::kReading) Finish(CommandFileLoadState::kIdle);
}

int CommandFileLoader::Percent() const {
  // A finished load shows 100 whatever its result, a cancelled or unstarted one 0.
  if (state_ != CommandFileLoadState::kReading) return state_ == CommandFileLoadState::kIdle ? 0 : 100;
  if (fileSize_ <= 0) return 0;
  // Example: 300 of 1,200 bytes read gives 25.
  const int64_t percent = bytesRead_ * 100 / fileSize_;
  return static_cast<int>(percent > 100 ? 100 : percent);
}

CommandFileLoadState CommandFileLoader::Finish(CommandFileLoadState state) {
  CloseFile();
  line_.clear();
  // Frees the line buffer, which may have grown to almost kLineLimit.
  line_.shrink_to_fit();
  state_ = state;
  return state_;
}

void CommandFileLoader::CloseFile() { file_.Close(); }

// Returns commandDir only when it names an existing directory, otherwise an empty string.
std::string CommandFileDialogFolder(const std::string& commandDir) {
  if (commandDir.empty()) return {};
  struct stat st {};
  if (::stat(commandDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  return commandDir;
}

}  // namespace lorvex
