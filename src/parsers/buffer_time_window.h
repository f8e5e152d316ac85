#pragma once
// The time window of the HEX parser's statistics: a start and a stop stamp,
// each shown in six edits (year, month, day, hour, minute, second). An edit
// takes digits only; every change recomputes its end from the six texts, a
// text that is not a number counting as the field's default (1970 for the
// start year, 2070 for the stop year, 1 for month and day, 0 for the rest).
// Texts that do not form a valid date and time leave the end as it was.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/time_stamp.h"

namespace lorvex {

enum class WindowEnd { kStart, kStop };

class BufferTimeWindow {
 public:
  static constexpr std::size_t kFields = 6;
  using Texts = std::array<std::string, kFields>;
  // The hints of the six edits.
  static constexpr std::array<std::string_view, kFields> kHints = {"Year", "Month",  "Day",
                                                                   "Hour", "Minute", "Second"};

  BufferTimeWindow() { WholeBuffer(); }

  TimeStamp Start() const { return start_; }
  TimeStamp Stop() const { return stop_; }
  TimeStamp End(WindowEnd end) const { return end == WindowEnd::kStart ? start_ : stop_; }
  // start < t < stop
  bool Contains(TimeStamp t) const { return start_ < t && t < stop_; }

  // Digits and backspace ('\b') pass.
  static bool AcceptsKey(char key);
  // Characters an edit holds: 4 for the year, 2 for the others.
  static std::size_t MaxLength(std::size_t field);

  // The six edits of an end changed: true when they gave a valid date and
  // time, which became the end.
  bool Edit(WindowEnd end, const Texts& texts);
  // What the six edits of an end show: the stored time.
  Texts TextsOf(WindowEnd end) const;

  // "Now" beside "Time start:" or "Time stop:".
  void SetNow(WindowEnd end, TimeStamp now);
  // "The whole buffer": 1970-01-01 00:00:00 to 2070-01-01 00:00:00.
  void WholeBuffer();
  // Whole seconds around the entries of a loaded file: the last whole second
  // before the earliest and the first after the latest, so that every loaded
  // entry lies inside.
  void Enclose(TimeStamp earliest, TimeStamp latest);

 private:
  TimeStamp start_ = 0.0;
  TimeStamp stop_ = 0.0;
};

}  // namespace lorvex
