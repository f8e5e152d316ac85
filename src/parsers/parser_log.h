#pragma once
// The parser log window's rules ("ParserHEX Log"): the character count of its
// text with the cap that clears it, the optional copy of every line into a
// file ("Start LOG" / "Stop LOG"), its background colour and whether it is
// open. The window shows the lines; this class decides when the text is
// cleared and writes the file.
//
// Lines are code page bytes as the parser makes them; the file gets them
// unchanged, each followed by CR LF. Paths stay in the file system's bytes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/error.h"

namespace lorvex {

inline constexpr std::string_view kParserLogCaption = "ParserHEX Log";
inline constexpr std::string_view kParserLogStartCaption = "Start LOG";
inline constexpr std::string_view kParserLogStopCaption = "Stop LOG";

class ParserLog {
 public:
  // A text holding more than this many characters is cleared before the
  // next line is added.
  static constexpr std::size_t kMaxChars = 1'500'000;
  static constexpr uint32_t kDefaultBackground = 0xFFFFFF;

  ParserLog() = default;
  ~ParserLog();
  ParserLog(const ParserLog&) = delete;
  ParserLog& operator=(const ParserLog&) = delete;

  // The window is shown with the background the lists keep.
  void Open(uint32_t background);
  bool IsOpen() const { return open_; }
  // Closing stops the file copy (its error, if any, is returned), clears the
  // text and marks the log closed. Background() is then what every list takes.
  Error Close();

  uint32_t Background() const { return background_; }
  // "Background color".
  void SetBackground(uint32_t colour) { background_ = colour; }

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
    return FileOpen() ? kParserLogStopCaption : kParserLogStartCaption;
  }

 private:
  Error WriteToFile(std::string_view line);

  std::FILE* file_ = nullptr;
  std::string path_;
  std::size_t chars_ = 0;
  uint32_t background_ = kDefaultBackground;
  bool open_ = false;
};

}  // namespace lorvex
