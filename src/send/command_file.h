#pragma once
// A command file ("Cmd file..."): one command per line, shown in the list
// OldCmdList and sent by the automatic sending modes.
//
// The list keeps all lines in one block of text with their end offsets, so a
// file of a million short commands costs little more than its own size. The
// loader reads the file a chunk per call: the window calls Step() from a timer
// and can show the progress while a large file comes in, instead of freezing.
//
// Only a regular file of at most kMaxFileBytes is read, and only as far as
// its size when it was opened: a FIFO, a device such as /dev/zero or a file
// that keeps growing would otherwise block the program or never end.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/regular_file.h"

namespace lorvex {

inline constexpr std::string_view kLargeFileText = "Large file!";
inline constexpr std::string_view kInvalidCommandFileText = "Invalid command file";

class CommandFileList {
 public:
  // Lines of this many characters or more are left out of the list.
  static constexpr std::size_t kLineLimit = 255;

  void Clear();
  void Append(std::string_view line);
  std::size_t Size() const { return ends_.size(); }
  bool Empty() const { return ends_.empty(); }
  // Valid until the list changes.
  std::string_view Line(std::size_t index) const;

 private:
  std::string text_;               // every line, back to back
  std::vector<std::size_t> ends_;  // offset behind each line in text_
};

enum class CommandFileLoadState : uint8_t {
  kIdle,       // nothing started
  kReading,    // more to read: call Step() again
  kLoaded,     // the whole file is in the list
  kLargeFile,  // stopped at the line limit; the list holds what was read
  kInvalid,    // unreadable, too large, or not one line to send
};

class CommandFileLoader {
 public:
  static constexpr uint64_t kMaxLines = 500'000'000;
  static constexpr std::size_t kChunkBytes = 256 * 1024;
  // 64 MiB: two million commands of 30 characters; the list of the largest
  // file of one-character lines still takes well under half a gigabyte.
  static constexpr int64_t kMaxFileBytes = int64_t{64} << 20;

  explicit CommandFileLoader(uint64_t maxLines = kMaxLines, std::size_t chunkBytes = kChunkBytes);
  ~CommandFileLoader();
  CommandFileLoader(const CommandFileLoader&) = delete;
  CommandFileLoader& operator=(const CommandFileLoader&) = delete;

  // Empties list and opens the file (a path in the file system's bytes); the list
  // must outlive the loading. kInvalid at once when the file cannot be opened,
  // is no regular file or is larger than kMaxFileBytes.
  CommandFileLoadState Start(const std::string& path, CommandFileList& list);
  // Reads one chunk into the list and returns the state after it.
  CommandFileLoadState Step();
  // Stops reading; the list keeps what was read.
  void Cancel();

  CommandFileLoadState State() const { return state_; }
  bool Reading() const { return state_ == CommandFileLoadState::kReading; }
  // Lines read so far, those left out for their length included.
  uint64_t LinesRead() const { return linesRead_; }
  // 0..100 of the file's size.
  int Percent() const;
  // Why the file was invalid, when there is more to say than that it had no
  // line ("a FIFO, not a regular file"); empty otherwise.
  const std::string& Reason() const { return reason_; }

 private:
  void EndLine();
  CommandFileLoadState Finish(CommandFileLoadState state);
  void CloseFile();

  uint64_t maxLines_;
  std::vector<char> chunk_;
  CommandFileLoadState state_ = CommandFileLoadState::kIdle;
  CommandFileList* list_ = nullptr;
  RegularFileReader file_;
  std::string reason_;
  int64_t fileSize_ = 0;
  int64_t bytesRead_ = 0;
  uint64_t linesRead_ = 0;
  std::string line_;       // the line being read, while it is short enough
  bool lineTooLong_ = false;
  bool lineStarted_ = false;  // characters since the last line end
  bool afterCr_ = false;      // a CR ended the last line; an LF now belongs to it
};

// The folder the file dialog starts in: the "Command files dir:" setting when
// that folder exists, otherwise empty (the dialog's own choice).
std::string CommandFileDialogFolder(const std::string& commandDir);

}  // namespace lorvex
