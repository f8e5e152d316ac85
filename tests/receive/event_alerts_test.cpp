#include "receive/event_alerts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log_rules_bench.h"

namespace lorvex {
namespace {

using test::RecordingPresenter;
using test::RulesBench;

TEST(EventAlerts, ByteCountAlertFiresOnceForABigTickAndMovesTheMark) {
  RulesBench bench;
  RecordingPresenter presenter(&bench.pump);
  bench.rules.alerts().SetPresenter(&presenter);
  bench.set().byteCountAlert = true;
  bench.set().byteCountAlertThreshold = 1000;

  const TimeStamp t = bench.clock.Now();
  bench.Arrive(std::string(3000, 'x'));
  bench.Tick();
  EXPECT_EQ(bench.Events(),
            std::vector<std::string>{RulesBench::EventLine("Read more 1000 bytes", t)});
  EXPECT_EQ(bench.pump.ByteAlertMark(), 3000u);
  EXPECT_EQ(presenter.shown, std::vector<std::string>{"Read more 1000 bytes"});
  EXPECT_EQ(presenter.shownInsideTick, 0);
  EXPECT_EQ(presenter.restores, 1);  // "Automatically maximize" is on by default

  bench.Arrive(std::string(1000, 'x'));  // exactly the value is not more
  bench.Tick();
  EXPECT_EQ(bench.Events().size(), 1u);

  // While unticked the mark follows the total.
  bench.set().byteCountAlert = false;
  bench.Arrive(std::string(5000, 'x'));
  bench.Tick();
  EXPECT_EQ(bench.pump.ByteAlertMark(), 9000u);
  EXPECT_EQ(bench.Events().size(), 1u);
}

TEST(EventAlerts, NoDataAlertAfterTheQuietTimeWhileThePortIsOpen) {
  RulesBench bench;
  bench.set().noDataAlert = true;
  bench.set().noDataAlertMs = 100;
  bench.set().maximizeOnAlert = false;
  bench.Arrive("A\n");
  bench.Ticks(101);  // quiet for 100 ms: not more than the value yet
  EXPECT_TRUE(bench.Events().empty());
  const TimeStamp t = bench.clock.Now();
  bench.Tick();
  EXPECT_EQ(bench.Events(), std::vector<std::string>{RulesBench::EventLine("No read data 100 ms", t)});
  bench.Ticks(100);
  EXPECT_EQ(bench.Events().size(), 1u);  // counted again from the alert
  bench.Tick();
  EXPECT_EQ(bench.Events().size(), 2u);

  bench.Ticks(500, /*portOpen=*/false);
  EXPECT_EQ(bench.Events().size(), 2u);
}

TEST(EventAlerts, SubstringAlertUsesTheLineTimeAndReceivedLinesOnly) {
  RulesBench bench;
  bench.set().substringAlert = true;
  bench.set().alertSubstring = "ERR";
  bench.Sent("ERR sent");
  EXPECT_TRUE(bench.Events().empty());
  const TimeStamp lineTime = EncodeTimeStamp(2026, 12, 15, 9, 0, 0, 5);
  bench.log.MemoUpd("", "got ERR 7", lineTime, "", "", "", "", true, 0);
  EXPECT_EQ(bench.Events(),
            std::vector<std::string>{RulesBench::EventLine("Rec substring ( ERR )", lineTime)});
  bench.set().alertSubstring.clear();
  bench.Received("ERR");
  EXPECT_EQ(bench.Events().size(), 1u);

  bench.set().fileSentAlert = true;
  bench.rules.alerts().RaiseFileSentAlert("data.bin");
  EXPECT_EQ(bench.Events().back(), RulesBench::EventLine("File sent data.bin", bench.clock.Now()));
}

// Reception goes on while a notice is open; the notice closes by itself after
// 30 s, and its kind then stays quiet for this set until its check box is
// clicked again.
TEST(EventAlerts, NoticeDoesNotStopReceptionAndTimesOut) {
  RulesBench bench;
  RecordingPresenter presenter(&bench.pump);
  bench.rules.alerts().SetPresenter(&presenter);
  bench.set().substringAlert = true;
  bench.set().alertSubstring = "ERR";

  bench.Arrive("ERR 1\n");
  bench.Tick();
  ASSERT_EQ(presenter.shown, std::vector<std::string>{"Rec substring ( ERR )"});
  EXPECT_EQ(presenter.shownInsideTick, 0);
  for (int i = 0; i < 30; ++i) {  // a line every second while the notice is open
    bench.Arrive("line\n");
    bench.Tick();
    bench.clock.AdvanceMillis(999);
    bench.rules.HousekeepingTick();
  }
  EXPECT_EQ(bench.LogLines().size(), 31u);
  EXPECT_FALSE(bench.rules.alerts().Notice().IsOpen());
  EXPECT_EQ(presenter.closes, 1);
  EXPECT_FALSE(bench.rules.alerts().Flags().Get(AlertKind::kSubstring, 1));

  bench.Arrive("ERR 2\n");
  bench.Tick();
  EXPECT_EQ(bench.Events().size(), 2u);  // written, not shown
  EXPECT_EQ(presenter.shown.size(), 1u);

  bench.rules.alerts().AlertSettingChanged(AlertKind::kSubstring);
  bench.Arrive("ERR 3\n");
  bench.Tick();
  EXPECT_EQ(presenter.shown.size(), 2u);
}

TEST(EventAlerts, DoNotNotifyHoldsForItsKindAndSetOnly) {
  RulesBench bench;
  RecordingPresenter presenter;
  EventAlerts& alerts = bench.rules.alerts();
  alerts.SetPresenter(&presenter);
  bench.set().fileSentAlert = true;
  alerts.SetCurrentSet(5);

  alerts.RaiseFileSentAlert("a");
  alerts.DeliverAlerts();
  alerts.SetNoticeDoNotNotify(true);
  alerts.AcknowledgeNotice();
  EXPECT_FALSE(alerts.Flags().Get(AlertKind::kFileSent, 5));
  EXPECT_TRUE(alerts.Flags().Get(AlertKind::kFileSent, 6));
  EXPECT_TRUE(alerts.Flags().Get(AlertKind::kNoData, 5));

  alerts.RaiseFileSentAlert("b");
  alerts.DeliverAlerts();
  EXPECT_EQ(presenter.shown.size(), 1u);
  alerts.SetCurrentSet(6);
  alerts.RaiseFileSentAlert("c");
  alerts.DeliverAlerts();
  EXPECT_EQ(presenter.shown.back(), "File sent c");

  // "Event setup" closes with the box as it is, and opens the alert page.
  alerts.ChooseNoticeEventSetup();
  EXPECT_EQ(presenter.setups, 1);
  EXPECT_TRUE(alerts.Flags().Get(AlertKind::kFileSent, 6));
}

TEST(EventAlerts, NoticesRaisedMeanwhileWaitOnePerKind) {
  RulesBench bench;
  RecordingPresenter presenter;
  EventAlerts& alerts = bench.rules.alerts();
  alerts.SetPresenter(&presenter);
  bench.set().fileSentAlert = true;
  bench.set().substringAlert = true;
  bench.set().alertSubstring = "E";

  alerts.RaiseFileSentAlert("1");
  alerts.DeliverAlerts();
  bench.Received("E a");
  bench.Received("E b");  // replaces the waiting substring notice
  alerts.RaiseFileSentAlert("2");
  alerts.DeliverAlerts();
  EXPECT_EQ(presenter.shown.size(), 1u);
  EXPECT_EQ(bench.Events().size(), 4u);  // every alert is in the event log

  alerts.AcknowledgeNotice();
  EXPECT_EQ(presenter.shown.back(), "Rec substring ( E )");
  alerts.AcknowledgeNotice();
  EXPECT_EQ(presenter.shown.back(), "File sent 2");
  // Asked not to be notified: a waiting notice of the same kind is dropped.
  alerts.RaiseFileSentAlert("3");
  alerts.SetNoticeDoNotNotify(true);
  alerts.AcknowledgeNotice();
  EXPECT_EQ(presenter.shown.size(), 3u);
  EXPECT_FALSE(alerts.NoticeWaiting());
}

TEST(EventAlerts, WithoutAPresenterOnlyTheEventLineRemains) {
  RulesBench bench;
  bench.set().byteCountAlert = true;
  bench.set().byteCountAlertThreshold = 1;
  bench.Arrive("abc\n");
  bench.Tick();
  EXPECT_EQ(bench.Events().size(), 1u);
  EXPECT_FALSE(bench.rules.alerts().NoticeWaiting());
  EXPECT_EQ(bench.LogLines().size(), 1u);

  // A presenter attached later is not handed old alerts.
  RecordingPresenter presenter;
  bench.rules.alerts().SetPresenter(&presenter);
  bench.rules.HousekeepingTick();
  EXPECT_TRUE(presenter.shown.empty());
  EXPECT_EQ(presenter.restores, 0);
}

}  // namespace
}  // namespace lorvex
