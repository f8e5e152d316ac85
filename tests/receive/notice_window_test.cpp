/*
 * Tests NoticeWindow against a ManualClock, calling TimerTick by hand to stand in for the timer.
 * Left alone, a shown notice closes after 30 s as kTimedOut and reports that the user should not
 * be notified again. Touching the check box stops that timer, and Show starts each notice afresh
 * with the box unchecked. A last test checks that the 30 s count holds when the clock crosses the
 * end of the week.
 */
#include "receive/notice_window.h"

#include <gtest/gtest.h>

namespace lorvex {
namespace {

TEST(NoticeWindow, LeftAloneItClosesAfterThirtySecondsAskingNotToNotify) {
  ManualClock clock;
  NoticeWindow notice(clock);
  notice.Show(kLogAlertSource, "Read more 1000 bytes");
  EXPECT_TRUE(notice.IsOpen());
  EXPECT_EQ(notice.Message(), "Read more 1000 bytes");
  EXPECT_FALSE(notice.CheckBoxChecked());
  EXPECT_FALSE(notice.DoNotNotify());

  // At 29,999 ms the notice is still open, and one more millisecond closes it, so the limit is
  // exactly 30,000 ms.
  clock.AdvanceMillis(29'999);
  notice.TimerTick();
  EXPECT_TRUE(notice.IsOpen());
  clock.AdvanceMillis(1);
  notice.TimerTick();
  EXPECT_FALSE(notice.IsOpen());
  EXPECT_EQ(notice.End(), NoticeEnd::kTimedOut);
  EXPECT_TRUE(notice.DoNotNotify());
}

TEST(NoticeWindow, TheCheckBoxSetsTheResultAndStopsTheTimer) {
  ManualClock clock;
  NoticeWindow notice(clock);
  notice.Show(kLogAlertSource, "m");
  // Setting the check box, even if it is cleared again later, stops the timer, so the notice then
  // waits for a button press.
  notice.SetDoNotNotify(true);
  clock.AdvanceMillis(60'000);
  notice.TimerTick();
  EXPECT_TRUE(notice.IsOpen());  // waits for the user now
  notice.SetDoNotNotify(false);
  EXPECT_FALSE(notice.TimerRunning());
  notice.Acknowledge();
  EXPECT_EQ(notice.End(), NoticeEnd::kOk);
  EXPECT_FALSE(notice.DoNotNotify());

  // Each showing starts afresh, "Event setup" closes with the box's state.
  notice.Show(3, "value alert");
  EXPECT_TRUE(notice.TimerRunning());
  EXPECT_FALSE(notice.CheckBoxChecked());
  EXPECT_EQ(notice.Source(), 3);
  notice.SetDoNotNotify(true);
  notice.ChooseEventSetup();
  EXPECT_EQ(notice.End(), NoticeEnd::kEventSetup);
  EXPECT_TRUE(notice.DoNotNotify());
}

TEST(NoticeWindow, TheTimerSurvivesTheWeeklyWrap) {
  // Ten seconds before the end of the week, so the 30 s limit falls ten seconds into Monday. The
  // notice is still open 20 s in and closed at 30 s.
  ManualClock clock(EncodeTimeStamp(2026, 12, 20, 23, 59, 50));  // a Sunday
  NoticeWindow notice(clock);
  notice.Show(kLogAlertSource, "m");
  clock.AdvanceMillis(20'000);  // Monday 00:00:10
  notice.TimerTick();
  EXPECT_TRUE(notice.IsOpen());
  clock.AdvanceMillis(10'000);
  notice.TimerTick();
  EXPECT_FALSE(notice.IsOpen());
}

}  // namespace
}  // namespace lorvex
