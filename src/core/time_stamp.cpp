/*
 * Converts stamps (days since 1899-12-30 plus the fraction of a day) to and from calendar parts,
 * writes them as bracketed text, and derives the millisecond clock of the week. Decoding rounds to
 * whole milliseconds first, then maps the day count through Gregorian calendar arithmetic.
 */
#include "core/time_stamp.h"

#include <cmath>

namespace lorvex {
namespace {

// Civil date from a day count relative to 1970-01-01 (proleptic Gregorian).
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  // Shifts the count so that day 0 is 0000-03-01; years then run March to February and the leap
  // day falls at a year's end. Each era is 146097 days, or 400 years.
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  // Month indexes 0 to 9 are March to December, 10 and 11 are January and February, which belong
  // to the next civil year.
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
  month = static_cast<int>(m);
  day = static_cast<int>(d);
}

int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // January and February count as months 10 and 11 of the year before, the inverse of
  // CivilFromDays.
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Splits a stamp into whole days and milliseconds of the day, rounding to the
// nearest millisecond so that 0.999999 ms below a second does not show as 999.
void SplitStamp(TimeStamp t, int64_t& days, int64_t& millisOfDay) {
  // t of 1.5 gives 129,600,000 ms, that is day 1 at 43,200,000 ms (noon).
  const auto totalMillis = static_cast<int64_t>(std::llround(t * static_cast<double>(kMillisPerDay)));
  days = totalMillis / kMillisPerDay;
  millisOfDay = totalMillis % kMillisPerDay;
  // Division truncates toward zero: t of -0.25 gives days 0 and -21,600,000 ms, corrected here to
  // day -1 at 64,800,000 ms.
  if (millisOfDay < 0) {
    millisOfDay += kMillisPerDay;
    days -= 1;
  }
}

void AppendDigits(std::string& out, int value, int width) {
  char buf[12];
  int n = 0;
  // A negative value writes as 0.
  auto v = static_cast<unsigned>(value < 0 ? 0 : value);
  do {
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  // Zeros pad to width: 7 at width 3 writes "007".
  for (int i = n; i < width; ++i) out.push_back('0');
  while (n > 0) out.push_back(buf[--n]);
}

}  // namespace

DateTimeParts DecodeTimeStamp(TimeStamp t) {
  int64_t days = 0;
  int64_t ms = 0;
  SplitStamp(t, days, ms);
  DateTimeParts p;
  CivilFromDays(days - static_cast<int64_t>(kUnixEpochDay), p.year, p.month, p.day);
  p.hour = static_cast<int>(ms / 3'600'000);
  p.minute = static_cast<int>(ms / 60'000 % 60);
  p.second = static_cast<int>(ms / 1000 % 60);
  p.millisecond = static_cast<int>(ms % 1000);
  // Day 0 (1899-12-30) was a Saturday, day 6 of a week that starts on Monday.
  p.dayOfWeek = static_cast<int>(((days % 7) + 7 + 5) % 7) + 1;
  return p;
}

TimeStamp EncodeTimeStamp(int year, int month, int day, int hour, int minute, int second,
                          int millisecond) {
  const int64_t days = DaysFromCivil(year, month, day) + static_cast<int64_t>(kUnixEpochDay);
  const int64_t ms = ((hour * 60LL + minute) * 60LL + second) * 1000LL + millisecond;
  // Noon of 1970-01-01 encodes as 25569.5.
  return static_cast<double>(days) + static_cast<double>(ms) / static_cast<double>(kMillisPerDay);
}

namespace {
// "hh:nn:ss:zzz"
void AppendClockParts(std::string& out, const DateTimeParts& p) {
  AppendDigits(out, p.hour, 2);
  out.push_back(':');
  AppendDigits(out, p.minute, 2);
  out.push_back(':');
  AppendDigits(out, p.second, 2);
  out.push_back(':');
  AppendDigits(out, p.millisecond, 3);
}
}  // namespace

void AppendTimeStampText(std::string& out, bool show, bool withDate, TimeStamp t) {
  // The test also catches NaN, since NaN > 0 is false; the missing case is checked before show.
  if (!(t > 0)) {
    out += "NO Time";
    return;
  }
  if (!show) return;
  const DateTimeParts p = DecodeTimeStamp(t);
  out += " [";
  if (withDate) {
    AppendDigits(out, p.year, 4);
    out.push_back('/');
    AppendDigits(out, p.month, 2);
    out.push_back('/');
    AppendDigits(out, p.day, 2);
    out.push_back(' ');
  }
  AppendClockParts(out, p);
  out += "] ";
}

void AppendClockText(std::string& out, TimeStamp t) { AppendClockParts(out, DecodeTimeStamp(t)); }

std::string TimeStampText(bool show, bool withDate, TimeStamp t) {
  std::string out;
  AppendTimeStampText(out, show, withDate, t);
  return out;
}

int64_t WeekMillis(TimeStamp t) {
  const DateTimeParts p = DecodeTimeStamp(t);
  return ((p.dayOfWeek - 1) * 86'400LL + p.hour * 3'600LL + p.minute * 60LL + p.second) * 1000LL +
         p.millisecond;
}

int64_t WeekMillisSince(int64_t earlier, int64_t now) {
  // earlier 604,799,000 and now 500 give 500 + 604,800,000 - 604,799,000 = 1,500 ms.
  return now >= earlier ? now - earlier : now + kMillisPerWeek - earlier;
}

}  // namespace lorvex
