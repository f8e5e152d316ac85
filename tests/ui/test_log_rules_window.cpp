// The window side of the log rules against the real core on a pty: the
// notice window's answers and time-out, reception going on while a notice is
// open, the filter row and statistics labels, and the pages' input fields.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <string>

#include "core/clock.h"
#include "core/prompt.h"
#include "support/pty_pair.h"
#include "terminal/main_terminal.h"
#include "ui/terminal/main_window.h"
#include "ui/receive/notice_window.h"
#include "ui/receive/separation_panel.h"
#include "window_rig.h"

namespace {

using lorvex::uitest::ConnectTo;

// The window over a core whose time moves only when the test says so.
struct Rig : lorvex::uitest::WindowRig<lorvex::ManualClock> {
  TFormEvent* Notice() { return Find<TFormEvent>("FormEvent"); }
  int EventCount(const QString& text) {
    return static_cast<int>(Find<QPlainTextEdit>("EventLog")->toPlainText().count(text));
  }
};

// Opens a page of the separation panel, with the "Add menu..." panel that
// holds it when the window has one.
void ShowPage(Rig& rig, SeparationPanel::PageIndex page) {
  SeparationPanel* pages = rig.window.SeparationPages();
  if (!pages->isVisible()) {
    if (auto* addMenu = rig.window.findChild<QPushButton*>("BtAddFunctions")) addMenu->click();
  }
  if (pages->ShownPage() != page) pages->PageButtonClick(page);
}

void Retype(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  edit->del();
  QTest::keyClicks(edit, text);
}

bool LogHasLine(const lorvex::LogStore& store, std::string_view text) {
  for (std::size_t i = 0; i < store.LineCount(); ++i) {
    if (store.Line(i).find(text) != std::string_view::npos) return true;
  }
  return false;
}

const QString kAlarmEvent = "Rec substring ( ALARM )";

// Sends a line with the alarm text and waits until its event line is there;
// the notice (if any) is delivered in the same receive tick.
void RaiseAlarm(Rig& rig, lorvex::test::PtyPair& pty, int n) {
  const int before = rig.EventCount(kAlarmEvent);
  pty.Write("ALARM " + std::to_string(n) + "\r");
  QTRY_COMPARE_WITH_TIMEOUT(rig.EventCount(kAlarmEvent), before + 1, 5000);
  QCoreApplication::processEvents();
}

}  // namespace

class LogRulesWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void receptionGoesOnWhileANoticeIsOpen();
  void noticeAnswersDecideTheNextNotices();
  void filterRowAndStatisticsFollowTheCore();
  void pageFieldsWriteTheCoreAtOnce();
};

// Required: no packet is lost while a notice window is open.
void LogRulesWindowTest::receptionGoesOnWhileANoticeIsOpen() {
  lorvex::test::PtyPair pty;
  Rig rig;
  rig.window.show();
  ShowPage(rig, SeparationPanel::kEventAlert);
  QTest::mouseClick(rig.Find<QCheckBox>("ChAexpStr"), Qt::LeftButton);
  Retype(rig.Find<QLineEdit>("EdtAExpStr"), "ALARM");
  ConnectTo(rig.window, pty.SlavePath());

  RaiseAlarm(rig, pty, 1);
  TFormEvent* notice = rig.Notice();
  QVERIFY(notice->isVisible());
  QCOMPARE(notice->windowTitle(), QString("Event"));
  QCOMPARE(notice->findChild<QPlainTextEdit*>("ctxtreq1")->toPlainText(), kAlarmEvent);
  QCOMPARE(notice->focusWidget(), notice->findChild<QWidget*>("Bt2"));

  constexpr int kPackets = 300;
  for (int i = 0; i < kPackets; ++i) {
    pty.Write("pkt " + std::to_string(i) + "\r");
    if (i % 20 == 19) QTest::qWait(20);
  }
  QTRY_VERIFY_WITH_TIMEOUT(LogHasLine(rig.terminal.log().Live(), "pkt " + std::to_string(kPackets - 1)),
                           5000);
  QVERIFY(notice->isVisible());

  // 30 s later the notice ends by itself.
  rig.clock.AdvanceMillis(lorvex::NoticeWindow::kTimeoutMs + 1);
  notice->tmr1Timer();
  QVERIFY(!notice->isVisible());
  for (int i = 0; i < kPackets; ++i) {
    QVERIFY2(LogHasLine(rig.terminal.log().Live(), "pkt " + std::to_string(i)),
             qPrintable(QString("packet %1 missing").arg(i)));
  }
  QTest::mouseClick(rig.Find<QPushButton>("BTConnect"), Qt::LeftButton);
}

void LogRulesWindowTest::noticeAnswersDecideTheNextNotices() {
  lorvex::test::PtyPair pty;
  Rig rig;
  rig.window.show();
  ShowPage(rig, SeparationPanel::kEventAlert);
  auto* alertBox = rig.Find<QCheckBox>("ChAexpStr");
  QTest::mouseClick(alertBox, Qt::LeftButton);
  Retype(rig.Find<QLineEdit>("EdtAExpStr"), "ALARM");
  ConnectTo(rig.window, pty.SlavePath());
  TFormEvent* notice = rig.Notice();

  // A notice left alone for 30 s ends and stops the next ones of its kind.
  RaiseAlarm(rig, pty, 1);
  QVERIFY(notice->isVisible());
  QVERIFY(notice->findChild<QTimer*>("tmr1")->isActive());
  rig.clock.AdvanceMillis(lorvex::NoticeWindow::kTimeoutMs + 1);
  QTRY_VERIFY(!notice->isVisible());  // the housekeeping tick sees the time is up
  RaiseAlarm(rig, pty, 2);
  QVERIFY(!notice->isVisible());

  // Clicking the alert's box again turns its notices back on.
  QTest::mouseClick(alertBox, Qt::LeftButton);
  QTest::mouseClick(alertBox, Qt::LeftButton);
  QVERIFY(rig.terminal.rules().settings().set.substringAlert);
  RaiseAlarm(rig, pty, 3);
  QVERIFY(notice->isVisible());
  // Closing by the frame counts as "OK": the next alert notifies again.
  notice->close();
  QVERIFY(!notice->isVisible());
  RaiseAlarm(rig, pty, 4);
  QVERIFY(notice->isVisible());
  auto* doNotNotify = notice->findChild<QCheckBox*>("chk1");
  QVERIFY(!doNotNotify->isChecked());
  QTest::mouseClick(doNotNotify, Qt::LeftButton);
  QVERIFY(!notice->findChild<QTimer*>("tmr1")->isActive());  // the box stops the timer
  rig.clock.AdvanceMillis(lorvex::NoticeWindow::kTimeoutMs + 1);
  QTest::qWait(250);
  QVERIFY(notice->isVisible());  // no time-out once the box was clicked
  QTest::mouseClick(notice->findChild<QPushButton*>("Bt2"), Qt::LeftButton);
  QVERIFY(!notice->isVisible());
  RaiseAlarm(rig, pty, 5);
  QVERIFY(!notice->isVisible());

  // "Event setup" closes the notice and opens the "Event alert" page.
  QTest::mouseClick(alertBox, Qt::LeftButton);
  QTest::mouseClick(alertBox, Qt::LeftButton);
  ShowPage(rig, SeparationPanel::kLineSep);
  if (auto* addMenu = rig.window.findChild<QPushButton*>("BtAddFunctions")) {
    addMenu->click();  // the menu with the pages closes
    QVERIFY(!rig.window.SeparationPages()->isVisible());
  }
  RaiseAlarm(rig, pty, 6);
  QVERIFY(notice->isVisible());
  QVERIFY(!doNotNotify->isChecked());  // each showing starts cleared
  QTest::mouseClick(notice->findChild<QPushButton*>("Bt1"), Qt::LeftButton);
  QVERIFY(!notice->isVisible());
  QCOMPARE(rig.window.SeparationPages()->ShownPage(), int(SeparationPanel::kEventAlert));
  QVERIFY(rig.window.SeparationPages()->isVisible());

  // ChExpOnly brings a minimised main window back.
  rig.window.showMinimized();
  QVERIFY(rig.window.isMinimized());
  RaiseAlarm(rig, pty, 7);
  QVERIFY(!rig.window.isMinimized());
  QTest::mouseClick(rig.Find<QPushButton>("BTConnect"), Qt::LeftButton);
}

void LogRulesWindowTest::filterRowAndStatisticsFollowTheCore() {
  lorvex::test::PtyPair pty;
  Rig rig;
  rig.window.show();
  auto* filter = rig.Find<QLineEdit>("FiltrLog");
  auto* mode = rig.Find<QComboBox>("cbbFilterLOg");
  auto* matches = rig.Find<QLabel>("CntCmpLvl");
  QCOMPARE(mode->count(), 4);
  QCOMPARE(mode->currentText(), QString("No filter"));
  QCOMPARE(matches->text(), QString("Match cnt: 0"));
  QCOMPARE(rig.Find<QLabel>("LRead")->text(), QString("Read: 0"));
  QCOMPARE(rig.Find<QLabel>("MinTimeWait")->text(), QString("MIN_T_W:  NA"));

  Retype(filter, "OK");
  mode->setCurrentIndex(3);  // "No out in log"
  QCOMPARE(rig.terminal.rules().settings().global.filterMode, 4);
  QCOMPARE(filter->palette().color(QPalette::Base), QColor(255, 255, 0));
  QCOMPARE(matches->text(), QString("Match cnt \"OK\" : 0"));
  QTest::mouseClick(rig.Find<QCheckBox>("AScroll"), Qt::LeftButton);
  QVERIFY(rig.terminal.rules().settings().global.skipRepeats);

  ConnectTo(rig.window, pty.SlavePath());
  pty.Write("OK OK\rERR\rERR\rEND\r");
  QTRY_VERIFY_WITH_TIMEOUT(LogHasLine(rig.terminal.log().Live(), "END"), 5000);
  QVERIFY(!LogHasLine(rig.terminal.log().Live(), "OK"));
  QCOMPARE(rig.terminal.log().Live().LineCount(), std::size_t{2});  // ERR once, END
  QTRY_COMPARE(matches->text(), QString("Match cnt \"OK\" : 2"));
  QTRY_COMPARE(rig.Find<QLabel>("LRead")->text(), QString("Read: 4"));  // every packet counts

  // Leaving the field stores the text in the set; "No filter" takes the colour away.
  QFocusEvent focusOut(QEvent::FocusOut);
  QApplication::sendEvent(filter, &focusOut);
  QCOMPARE(rig.terminal.rules().settings().set.filterText, std::string("OK"));
  mode->setCurrentIndex(2);
  QVERIFY(filter->palette().color(QPalette::Base) != QColor(255, 255, 0));

  QTest::mouseClick(rig.Find<QPushButton>("BTClrStat"), Qt::LeftButton);
  QCOMPARE(rig.Find<QLabel>("LRead")->text(), QString("Read: 0"));
  QCOMPARE(rig.Find<QLabel>("LSend")->text(), QString("Send: 0"));
  QCOMPARE(rig.Find<QLabel>("MaxTimeWait")->text(), QString("MAX_T_W: NA"));
  QCOMPARE(matches->text(), QString("Match cnt \"OK\" : 0"));
  QVERIFY(rig.Find<QPlainTextEdit>("EventLog")->toPlainText().isEmpty());
  QTest::mouseClick(rig.Find<QPushButton>("BTConnect"), Qt::LeftButton);
}

void LogRulesWindowTest::pageFieldsWriteTheCoreAtOnce() {
  Rig rig;
  rig.window.show();
  lorvex::LogRuleSetSettings& set = rig.terminal.rules().settings().set;
  ShowPage(rig, SeparationPanel::kAutoClear);
  QVERIFY(rig.Find("grp2")->isVisible());

  // Numeric fields: taken within their digit count, red and unchanged otherwise;
  // leaving shows the value in force.
  struct Case {
    const char* field;
    QString typed;
    int32_t lorvex::LogRuleSetSettings::*setting;
    int32_t expected;
    bool red;
  };
  const Case cases[] = {
      {"EdtCntClr", "5000", &lorvex::LogRuleSetSettings::autoCleanLimit, 5000, false},
      {"EdtCntClr", "", &lorvex::LogRuleSetSettings::autoCleanLimit, 5000, true},
      {"EdtNoData", "250", &lorvex::LogRuleSetSettings::noDataAlertMs, 250, false},
      {"EdtCntExpBytes", "123456789", &lorvex::LogRuleSetSettings::byteCountAlertThreshold,
       123456789, false},
  };
  for (const Case& c : cases) {
    auto* edit = rig.Find<QLineEdit>(c.field);
    Retype(edit, c.typed);
    QCOMPARE(set.*c.setting, c.expected);
    QCOMPARE(edit->palette().color(QPalette::Base) == QColor(255, 0, 0), c.red);
  }
  auto* limit = rig.Find<QLineEdit>("EdtCntClr");
  QTest::keyClicks(limit, "12345678x");  // seven digits at most, digits only
  QCOMPARE(limit->text(), QString("1234567"));
  QFocusEvent focusOut(QEvent::FocusOut);
  Retype(limit, "");
  QApplication::sendEvent(limit, &focusOut);
  QCOMPARE(limit->text(), QString("1234567"));

  // HEX auto-clean text: only the form the HEX log shows can be typed.
  auto* hex = rig.Find<QLineEdit>("EdtAutoClrStrHex");
  Retype(hex, "0d 0A ff");
  QCOMPARE(hex->text(), QString("0 0A "));
  QCOMPARE(set.autoCleanHex, std::string("0 0A "));
  // A text of 250 characters is refused.
  auto* ascii = rig.Find<QLineEdit>("EdtAutoClrStrAscii");
  ascii->setText(QString(249, 'a'));
  QCOMPARE(set.autoCleanAscii.size(), std::size_t{249});
  ascii->setText(QString(250, 'b'));
  QCOMPARE(set.autoCleanAscii.size(), std::size_t{249});
  QCOMPARE(ascii->palette().color(QPalette::Base), QColor(255, 0, 0));

  for (const auto& [box, flag] :
       std::initializer_list<std::pair<const char*, bool lorvex::LogRuleSetSettings::*>>{
           {"ChWhSendClr", &lorvex::LogRuleSetSettings::clearBeforeSend},
           {"ChClrLogStrHex", &lorvex::LogRuleSetSettings::autoCleanHexOn},
           {"ChClrLogStrAscii", &lorvex::LogRuleSetSettings::autoCleanAsciiOn},
           {"ChCBNoData", &lorvex::LogRuleSetSettings::noDataAlert},
           {"ChCntExpBytes", &lorvex::LogRuleSetSettings::byteCountAlert},
           {"ChFileSendEv", &lorvex::LogRuleSetSettings::fileSentAlert},
           {"ChExpOnly", &lorvex::LogRuleSetSettings::maximizeOnAlert}}) {
    auto* check = rig.Find<QCheckBox>(box);
    const bool before = set.*flag;
    check->click();
    QVERIFY2(set.*flag != before, box);
  }

  // Loading a set puts its values into the fields.
  lorvex::LogRuleSetSettings loaded;
  loaded.autoCleanAscii = "reset";
  loaded.noDataAlertMs = 777;
  loaded.filterText = "ERR";
  rig.terminal.rules().ApplySet(loaded, 2);
  rig.window.LoadFromCore();
  QCOMPARE(ascii->text(), QString("reset"));
  QCOMPARE(rig.Find<QLineEdit>("EdtNoData")->text(), QString("777"));
  QCOMPARE(rig.Find<QLineEdit>("FiltrLog")->text(), QString("ERR"));
  QCOMPARE(rig.Find<QLabel>("CntCmpLvl")->text(), QString("Match cnt \"ERR\" : 0"));
  QVERIFY(!rig.Find<QCheckBox>("ChCBNoData")->isChecked());
}

QTEST_MAIN(LogRulesWindowTest)
#include "test_log_rules_window.moc"
