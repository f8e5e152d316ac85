#pragma once
// The rules of a log window's text ("ParserHEX Log", "Port 1 log", "Port 2
// log"): the character count of its text with the cap that clears it, the
// optional copy of every line into a file ("Start LOG" / "Stop LOG"), its
// background colour, whether it is open, and which directions it takes
// ("Out Log"). The window shows the lines; this class decides when the text
// is cleared, which lines are taken and writes the file.
//
// Lines are code page bytes as their makers write them; the file gets them
// unchanged, each followed by CR LF. Paths stay in the file system's bytes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/error.h"
#include "receive/packet_text.h"

namespace lorvex {

inline constexpr std::string_view kWindowLogStartCaption = "Start LOG";
inline constexpr std::string_view kWindowLogStopCaption = "Stop LOG";

// "Out Log": the lines of both directions, or of one only.
enum class DirectionFilter : uint8_t {
  kBoth = 0,          // "TX + RX"
  kSentOnly = 1,      // "TX Only"
  kReceivedOnly = 2,  // "RX Only"
};

class WindowTextLog {
 public:
  // A text holding more than this many characters is cleared before the
  // next line is added.
  static constexpr std::size_t kMaxChars = 1'500'000;
  static constexpr uint32_t kDefaultBackground = 0xFFFFFF;

  WindowTextLog() = default;
  ~WindowTextLog();
  WindowTextLog(const WindowTextLog&) = delete;
  WindowTextLog& operator=(const WindowTextLog&) = delete;

  // The window is shown with the background its owner keeps.
  void Open(uint32_t background);
  bool IsOpen() const { return open_; }
  // Closing stops the file copy (its error, if any, is returned), clears the
  // text and marks the log closed. Background() is then what the owner keeps.
  Error Close();

  uint32_t Background() const { return background_; }
  // "Background color".
  void SetBackground(uint32_t colour) { background_ = colour; }

  // "Out Log". A line of the other direction is neither shown nor written.
  void SetDirectionFilter(DirectionFilter filter) { filter_ = filter; }
  DirectionFilter Filter() const { return filter_; }
  bool Takes(Direction direction) const {
    return filter_ == DirectionFilter::kBoth ||
           static_cast<uint8_t>(filter_) == static_cast<uint8_t>(direction);
  }

  struct Added {
    bool clearFirst = false;  // the text is to be emptied before this line
    Error fileError;          // the file copy failed and was closed
  };
  // A line the window is about to show (ignored while the log is closed).
  // The line end counts as one character.
  Added AddLine(std::string_view line);
  // "Clear".
  void Clear() { chars_ = 0; }
  std::size_t Chars() const { return chars_; }

  // "Start LOG": creates or overwrites path; every later line is also written
  // there. A file already open is closed first.
  Error StartFile(const std::string& path);
  // "Stop LOG".
  Error StopFile();
  bool FileOpen() const { return file_ != nullptr; }
  const std::string& FilePath() const { return path_; }
  std::string_view FileButtonCaption() const {
    return FileOpen() ? kWindowLogStopCaption : kWindowLogStartCaption;
  }

 private:
  Error WriteToFile(std::string_view line);

  std::FILE* file_ = nullptr;
  std::string path_;
  std::size_t chars_ = 0;
  uint32_t background_ = kDefaultBackground;
  DirectionFilter filter_ = DirectionFilter::kBoth;
  bool open_ = false;
};

}  // namespace lorvex
