#pragma once
// "Start LOG in file" of the HEX parser: one line per packet and enabled list
// into a file the user chose, with a pause ("||" / ">"), "Log only events to
// a file" and the written line count. A file that cannot be written is closed
// and the reason reported; nothing else stops.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/error.h"

namespace lorvex {

inline constexpr std::string_view kHexLogStartCaption = "Start LOG in file";
inline constexpr std::string_view kHexLogStopCaption = "Stop LOG in file";
inline constexpr std::string_view kHexLogPauseHint = "Pause logging to file";
inline constexpr std::string_view kHexLogResumeHint = "Resume logging to file";

class HexParserFileLog {
 public:
  HexParserFileLog() = default;
  ~HexParserFileLog();
  HexParserFileLog(const HexParserFileLog&) = delete;
  HexParserFileLog& operator=(const HexParserFileLog&) = delete;

  // Creates or overwrites path; resets the pause and the line count.
  Error Start(const std::string& path);
  void Stop();
  bool IsOpen() const { return file_ != nullptr; }
  const std::string& Path() const { return path_; }

  void TogglePause() { paused_ = !paused_; }
  bool Paused() const { return paused_; }
  void SetEventsOnly(bool on) { eventsOnly_ = on; }
  bool EventsOnly() const { return eventsOnly_; }
  int64_t LinesWritten() const { return lines_; }

  // Writes line and a line end. On failure the file is closed and the error
  // (with the system's reason) returned for the event line.
  Error WriteLine(std::string_view line);

  // Captions of the window's controls.
  std::string_view ButtonCaption() const { return IsOpen() ? kHexLogStopCaption : kHexLogStartCaption; }
  std::string_view PauseCaption() const { return paused_ ? ">" : "||"; }
  std::string_view PauseHint() const { return paused_ ? kHexLogResumeHint : kHexLogPauseHint; }
  std::string LinesText() const;  // "Lines in the log: N"
  std::string FileLabel() const;  // "LOG: " + file name, empty when closed

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  bool paused_ = false;
  bool eventsOnly_ = false;
  int64_t lines_ = 0;
};

}  // namespace lorvex
