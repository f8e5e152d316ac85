/*
 * Keeps the statistics window's start and stop, edited as six text fields each. Edit turns each
 * text into a number through Digits, uses the field's default in its place, checks the whole date
 * and time, and only then stores the stamp. TextsOf goes the other way through DecodeTimeStamp.
 * Enclose snaps the window to whole seconds around a loaded file's entries.
 */
#include "parsers/buffer_time_window.h"

#include <optional>

namespace lorvex {
namespace {

constexpr int kStartYear = 1970;
constexpr int kStopYear = 2070;
// Adding this value moves a stamp by one second, so stamps count in days.
constexpr double kSecond = 1.0 / 86'400.0;

std::optional<int> Digits(std::string_view text) {
  // Empty text or more than four characters gives no value, e.g. "12345" falls back to the
  // default.
  if (text.empty() || text.size() > 4) return std::nullopt;
  int v = 0;
  for (char c : text) {
    // Any non-digit, such as a sign or a space, gives no value, e.g. "-1" falls back to the
    // default.
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The caller checks month 1..12 first and && stops early, so the index always stays in range.
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// t without its milliseconds.
TimeStamp WholeSecond(TimeStamp t) {
  const DateTimeParts d = DecodeTimeStamp(t);
  return EncodeTimeStamp(d.year, d.month, d.day, d.hour, d.minute, d.second);
}

}  // namespace

bool BufferTimeWindow::AcceptsKey(char key) { return key == '\b' || (key >= '0' && key <= '9'); }

std::size_t BufferTimeWindow::MaxLength(std::size_t field) { return field == 0 ? 4 : 2; }

bool BufferTimeWindow::Edit(WindowEnd end, const Texts& texts) {
  const int defaults[kFields] = {end == WindowEnd::kStart ? kStartYear : kStopYear, 1, 1, 0, 0, 0};
  int v[kFields];
  for (std::size_t i = 0; i < kFields; ++i) v[i] = Digits(texts[i]).value_or(defaults[i]);
  // Digits never gives a negative value, so only upper limits are needed for the time fields. Year
  // 0 is invalid.
  const bool valid = v[0] >= 1 && v[1] >= 1 && v[1] <= 12 && v[2] >= 1 &&
                     v[2] <= DaysIn(v[0], v[1]) && v[3] <= 23 && v[4] <= 59 && v[5] <= 59;
  if (!valid) return false;
  const TimeStamp t = EncodeTimeStamp(v[0], v[1], v[2], v[3], v[4], v[5]);
  (end == WindowEnd::kStart ? start_ : stop_) = t;
  return true;
}

BufferTimeWindow::Texts BufferTimeWindow::TextsOf(WindowEnd end) const {
  const DateTimeParts d = DecodeTimeStamp(End(end));
  // No zero padding is added, e.g. March shows as "3".
  return {std::to_string(d.year),   std::to_string(d.month),  std::to_string(d.day),
          std::to_string(d.hour),   std::to_string(d.minute), std::to_string(d.second)};
}

void BufferTimeWindow::SetNow(WindowEnd end, TimeStamp now) {
  (end == WindowEnd::kStart ? start_ : stop_) = now;
}

void BufferTimeWindow::WholeBuffer() {
  start_ = EncodeTimeStamp(kStartYear, 1, 1);
  stop_ = EncodeTimeStamp(kStopYear, 1, 1);
}

void BufferTimeWindow::Enclose(TimeStamp earliest, TimeStamp latest) {
  start_ = WholeSecond(earliest);
  // Because Contains is strict, an earliest entry at exactly 12:00:00.000 needs start 11:59:59. An
  // entry at 12:00:00.250 keeps start 12:00:00.
  if (DecodeTimeStamp(earliest).millisecond == 0) start_ -= kSecond;
  // For example, latest 12:00:05.000 gives stop 12:00:06, and latest 12:00:05.700 also gives
  // 12:00:06.
  stop_ = WholeSecond(latest) + kSecond;
}

}  // namespace lorvex
