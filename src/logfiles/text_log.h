#pragma once
// The text log file: every line written to the main log, in the 8-bit code
// page, each ended by CR LF. The normal form is prefix + text exactly as
// shown. The delay form writes the text alone, preceded by a "[delay:]" line
// with the milliseconds since the previous line, so that the file can be
// replayed as a "Periodic" command file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/time_stamp.h"
#include "logfiles/log_file.h"

namespace lorvex {

inline constexpr std::string_view kDelayLinePrefix = "[delay:]";
// The largest delay written; longer pauses are written as this.
inline constexpr int64_t kMaxWrittenDelayMillis = 99'999'999;
// From this distance on the delay is taken as unknown and no delay line is
// written (always so for the first line, whose previous time is 0).
inline constexpr int64_t kUnknownDelayMillis = 1'000'000'000;

// The number written after "[delay:]" before a line of time t, or nothing.
std::optional<int64_t> DelayLineMillis(TimeStamp t, TimeStamp previous);

struct TextLogOptions {
  bool tx = true;  // sent lines
  bool rx = true;  // received lines
  bool saveDelay = false;
};

class TextLog {
 public:
  // Creates the file, replacing one that exists.
  Error Create(const std::string& path, const TextLogOptions& options);
  bool IsOpen() const { return file_.IsOpen(); }

  // Writes the line when its direction is enabled. An error means the disk
  // refused the write; the file is then closed.
  Error WriteLine(std::string_view prefix, std::string_view text, TimeStamp t, bool received);

  Error Flush() { return file_.Flush(); }
  Error Close();
  void Abandon();
  const LogFile& File() const { return file_; }

 private:
  LogFile file_;
  TextLogOptions options_;
  TimeStamp previousDelayTime_ = 0.0;  // 0 while no line was written
};

}  // namespace lorvex
