/*
 * Tests the conversion between calendar parts and TimeStamp, a count of days whose day 0 is
 * 1899-12-30, exact to the millisecond, and the text and week-offset helpers built on it.
 */
#include "core/time_stamp.h"

#include <gtest/gtest.h>

namespace lorvex {
namespace {

TEST(TimeStampText, FormatsTimeAndDateWithBlanksAroundBrackets) {
  const TimeStamp t = EncodeTimeStamp(2026, 3, 9, 14, 3, 7, 52);
  // Milliseconds are padded to three digits (52 shows as 052), with one blank on each side of the
  // brackets.
  EXPECT_EQ(TimeStampText(true, false, t), " [14:03:07:052] ");
  EXPECT_EQ(TimeStampText(true, true, t), " [2026/03/09 14:03:07:052] ");
  // The date flag alone shows nothing, because the first flag decides whether any stamp is
  // written.
  EXPECT_EQ(TimeStampText(false, true, t), "");
}

TEST(TimeStampText, MissingStampReadsNoTimeWhateverTheFlags) {
  for (bool show : {false, true}) {
    for (bool withDate : {false, true}) {
      // Zero and negative stamps count as missing and override both flags.
      EXPECT_EQ(TimeStampText(show, withDate, 0.0), "NO Time");
      EXPECT_EQ(TimeStampText(show, withDate, -3.5), "NO Time");
    }
  }
}

TEST(TimeStamp, RoundTripsToTheMillisecond) {
  const TimeStamp t = EncodeTimeStamp(2026, 12, 31, 23, 59, 59, 999);
  const DateTimeParts p = DecodeTimeStamp(t);
  EXPECT_EQ(p.year, 2026);
  EXPECT_EQ(p.month, 12);
  EXPECT_EQ(p.day, 31);
  EXPECT_EQ(p.hour, 23);
  EXPECT_EQ(p.minute, 59);
  EXPECT_EQ(p.second, 59);
  EXPECT_EQ(p.millisecond, 999);
  EXPECT_DOUBLE_EQ(EncodeTimeStamp(1899, 12, 30), 0.0);
  EXPECT_DOUBLE_EQ(EncodeTimeStamp(1970, 1, 1), kUnixEpochDay);
}

TEST(WeekMillis, CountsFromMondayMidnight) {
  // 2026-12-14 is a Monday, 2026-12-20 a Sunday.
  EXPECT_EQ(WeekMillis(EncodeTimeStamp(2026, 12, 14)), 0);
  // Tuesday 01:02:03.004 is one day of 86400 s plus 3723 s, in milliseconds, plus 4.
  EXPECT_EQ(WeekMillis(EncodeTimeStamp(2026, 12, 15, 1, 2, 3, 4)), ((86400 + 3723) * 1000LL) + 4);
  // The last millisecond of Sunday is 7 × 86400000 − 1.
  EXPECT_EQ(WeekMillis(EncodeTimeStamp(2026, 12, 20, 23, 59, 59, 999)), 604'799'999);
  EXPECT_EQ(WeekMillis(EncodeTimeStamp(2026, 12, 21)), 0);
}

TEST(WeekMillis, ElapsedTimeAbsorbsTheWeeklyJump) {
  EXPECT_EQ(WeekMillisSince(1000, 1500), 500);
  // The counter wrapped at 604800000 between the two readings: 100 ms to the end of the week plus
  // 50 gives 150.
  EXPECT_EQ(WeekMillisSince(604'799'900, 50), 150);
}

}  // namespace
}  // namespace lorvex
