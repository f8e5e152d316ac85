#pragma once
// Local date-time stamps and the millisecond week clock.
//
// A TimeStamp counts whole days since 1899-12-30 00:00 local time plus the time
// of day as a fraction of a day. A value that is not greater than zero stands
// for a missing time.

#include <cstdint>
#include <string>

namespace lorvex {

using TimeStamp = double;

// Day 0 of the stamp scale is 1899-12-30; the Unix epoch is day 25569.
inline constexpr double kUnixEpochDay = 25569.0;
inline constexpr int64_t kMillisPerDay = 86'400'000;
inline constexpr int64_t kMillisPerWeek = 7 * kMillisPerDay;

struct DateTimeParts {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int dayOfWeek = 0;  // Monday 1 .. Sunday 7
};

DateTimeParts DecodeTimeStamp(TimeStamp t);
TimeStamp EncodeTimeStamp(int year, int month, int day, int hour = 0, int minute = 0,
                          int second = 0, int millisecond = 0);

// " [hh:nn:ss:zzz] " or " [yyyy/mm/dd hh:nn:ss:zzz] "; empty when show is off;
// "NO Time" for a missing stamp whatever the flags say.
std::string TimeStampText(bool show, bool withDate, TimeStamp t);
// Same text appended to out, without allocating when out has room.
void AppendTimeStampText(std::string& out, bool show, bool withDate, TimeStamp t);
// Appends "hh:nn:ss:zzz" of t (no brackets, no date).
void AppendClockText(std::string& out, TimeStamp t);

// Milliseconds since Monday 00:00:00.000 of the stamp's week, 0 .. 604,799,999.
int64_t WeekMillis(TimeStamp t);

// Milliseconds elapsed from an earlier week-clock reading to a later one,
// absorbing the weekly jump back to 0.
int64_t WeekMillisSince(int64_t earlier, int64_t now);

}  // namespace lorvex
