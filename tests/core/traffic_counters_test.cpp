/*
 * Tests the traffic counters, the status line built from them, the backlog and fill-level watches,
 * the operating-time text and the event log that mirrors dated lines to a file sink. The counters
 * are plain fields that the tests set directly. ResetTrafficCounters clears the counts along with
 * the shown driver loss, the backlog history and the overflow latch, as the checks after each
 * reset show.
 */
#include "core/traffic_counters.h"

#include <gtest/gtest.h>

#include "core/event_log.h"
#include "support/comma_locale.h"

namespace lorvex {
namespace {

TEST(StatusLine, FormatsCountersAndPercentages) {
  TrafficCounters c;
  c.Sent = 12;
  c.Received = 40960;
  c.Output = 40960;
  c.MaxFillPercent = 0.1;
  // Both percentages get one decimal: the current fill first, then the maximum in brackets.
  EXPECT_EQ(StatusLineText(c, 0.0), "T:12 R:40960 O:40960 OF:0.0(0.1)%");
  c.MaxFillPercent = 12.25;
  // A maximum of 12.25 shows as 12.3.
  EXPECT_EQ(StatusLineText(c, 100.0), "T:12 R:40960 O:40960 OF:100.0(12.3)%");
}

// The window runs under the user's locale, which may write a decimal comma.
TEST(StatusLine, WritesADecimalPointUnderACommaLocale) {
  const test::CommaLocale comma;
  // The test is skipped when no comma-decimal locale can be set on this machine.
  if (!comma.Active()) GTEST_SKIP() << test::CommaLocale::SkipReason();
  const struct {
    double fill;
    double max;
    const char* expected;
  } cases[] = {
      {0.0, 0.0, "OF:0.0(0.0)%"},
      {0.05, 12.25, "OF:0.1(12.3)%"},
      {100.0, 99.94, "OF:100.0(99.9)%"},
  };
  for (const auto& c : cases) {
    TrafficCounters counters;
    counters.MaxFillPercent = c.max;
    const std::string line = StatusLineText(counters, c.fill);
    // Only the fill part is checked, and a failure names the locale that was active.
    EXPECT_NE(line.find(c.expected), std::string::npos) << comma.Name() << ": " << line;
  }
}

TEST(StatusLine, ShowsWhatTheDriverDroppedUntilTheCountersAreReset) {
  TrafficCounters c;
  c.Received = 7;
  c.Output = 7;
  // With no driver losses, the line has no Lost part.
  EXPECT_FALSE(DriverLossShown(c));
  c.DriverLost = 3;
  EXPECT_EQ(StatusLineText(c, 0.0), "T:0 R:7 O:7 OF:0.0(0.0)% Lost:3");
  EXPECT_TRUE(DriverLossShown(c));
  // The reset also clears DriverLost, so the Lost part goes away again.
  ResetTrafficCounters(c);
  EXPECT_EQ(StatusLineText(c, 0.0), "T:0 R:0 O:0 OF:0.0(0.0)%");
  EXPECT_FALSE(DriverLossShown(c));
}

TEST(BacklogWatch, TurnsYellowAfterMoreThanHundredStaleTicksUntilReset) {
  TrafficCounters c;
  c.Received = 500;
  // Output trails Received by 100 and neither changes, so the backlog stays the same on every
  // tick.
  c.Output = 400;
  int firstYellow = -1;
  for (int tick = 1; tick <= 150; ++tick) {
    if (UpdateBacklogWatch(c) && firstYellow < 0) firstYellow = tick;
  }
  // The first tick only records the backlog; 101 stale ticks follow it.
  EXPECT_EQ(firstYellow, 102);
  ResetTrafficCounters(c);
  EXPECT_FALSE(UpdateBacklogWatch(c));  // backlog shrank to 0
}

TEST(FillLevel, OverflowEventOncePerMaximum) {
  TrafficCounters c;
  EventLog events;
  const TimeStamp now = EncodeTimeStamp(2026, 12, 15, 10, 0, 0);
  // 99.999 counts as an overflow, so the first call logs one event and returns true.
  EXPECT_TRUE(UpdateFillLevel(c, 99.999, events, now));
  // The same maximum again returns false and logs nothing.
  EXPECT_FALSE(UpdateFillLevel(c, 99.999, events, now));
  ASSERT_EQ(events.Lines().size(), 1u);
  EXPECT_EQ(events.Lines()[0], " [10:00:00:000] : Input buffer overflow");
  ResetTrafficCounters(c);
  // After a reset the latch is clear, and the next overflow logs a second line.
  UpdateFillLevel(c, 99.9995, events, now);
  EXPECT_EQ(events.Lines().size(), 2u);
}

TEST(OperatingTime, WholeMinutesAsDaysHoursMinutes) {
  const TimeStamp start = EncodeTimeStamp(2026, 12, 1, 8, 0, 0);
  EXPECT_EQ(OperatingTimeText(start, start), "0000:00:00");
  // One day, two hours and five minutes; the 59 seconds are dropped, not rounded up.
  EXPECT_EQ(OperatingTimeText(start, EncodeTimeStamp(2026, 12, 2, 10, 5, 59)), "0001:02:05");
}

class CollectingSink : public EventFileSink {
 public:
  // Keeps every line the log mirrors so the test can check the dated form.
  void WriteEventLine(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

TEST(EventLog, EmptiesTheMemoPastThousandLinesAndMirrorsDatedLines) {
  EventLog log;
  CollectingSink sink;
  log.SetFileSink(&sink);
  const TimeStamp t = EncodeTimeStamp(2026, 12, 15, 14, 3, 7, 52);
  log.WriteLogEvent("Port open OK COM3", t);
  EXPECT_EQ(log.Lines().back(), " [14:03:07:052] : Port open OK COM3");
  // The memo line carries only the time, while the file sink gets the same event with the date.
  EXPECT_EQ(sink.lines.back(), " [2026/12/15 14:03:07:052] : Port open OK COM3");
  for (int i = 2; i <= 1001; ++i) log.WriteLogEvent("e", t);
  EXPECT_EQ(log.Lines().size(), 1001u);  // the 1001st is still appended
  log.WriteLogEvent("next", t);
  // The 1002nd event finds more than 1000 lines, so the memo is emptied before that event is
  // appended.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], " [14:03:07:052] : next");
}

}  // namespace
}  // namespace lorvex
