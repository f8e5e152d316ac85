/*
 * Writes the text log lines and computes the delay lines between them. DelayLineMillis turns both
 * stamps into rounded milliseconds and caps the gap. In delay form, WriteLine writes a delay line
 * when one applies and moves the previous time forward; otherwise it writes the prefix. The text
 * and CR LF follow in both forms. Create, Close and Abandon reset the previous time to 0, so a new
 * file's first line is measured from 0.
 */
#include "logfiles/text_log.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace lorvex {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

int64_t StampMillis(TimeStamp t) {
  return std::llround(t * static_cast<double>(kMillisPerDay));
}

}  // namespace

std::optional<int64_t> DelayLineMillis(TimeStamp t, TimeStamp previous) {
  // llabs makes a clock set back give a positive gap; a gap of 120,000,000 ms gives 99,999,999,
  // and 1,000,000,000 or more gives nothing.
  const int64_t d = std::llabs(StampMillis(t) - StampMillis(previous));
  if (d >= kUnknownDelayMillis) return std::nullopt;
  return d < kMaxWrittenDelayMillis ? d : kMaxWrittenDelayMillis;
}

Error TextLog::Create(const std::string& path, const TextLogOptions& options) {
  options_ = options;
  previousDelayTime_ = 0.0;
  return file_.Open(path, LogFileMode::kReplace);
}

Error TextLog::WriteLine(std::string_view prefix, std::string_view text, TimeStamp t,
                         bool received) {
  if (!file_.IsOpen() || !(received ? options_.rx : options_.tx)) return Error::None();
  if (!options_.saveDelay) {
    if (Error e = file_.Write(prefix); e.failed()) return e;
  } else {
    if (const std::optional<int64_t> delay = DelayLineMillis(t, previousDelayTime_)) {
      char line[32];
      const std::size_t head = kDelayLinePrefix.size();
      kDelayLinePrefix.copy(line, head);
      char* end = std::to_chars(line + head, line + sizeof line, *delay).ptr;
      if (Error e = file_.Write(std::string_view(line, static_cast<std::size_t>(end - line)));
          e.failed()) {
        return e;
      }
      if (Error e = file_.Write(kLineEnd); e.failed()) return e;
    }
    previousDelayTime_ = t;
  }
  if (Error e = file_.Write(text); e.failed()) return e;
  return file_.Write(kLineEnd);
}

Error TextLog::Close() {
  previousDelayTime_ = 0.0;
  return file_.Close();
}

void TextLog::Abandon() {
  previousDelayTime_ = 0.0;
  file_.Abandon();
}

}  // namespace lorvex
