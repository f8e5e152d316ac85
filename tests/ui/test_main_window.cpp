// The main window against the real core: its controls, page buttons and
// bindings, a connection to a real pseudo-terminal (which the port list never
// moves), the "Open port" question, a flood of short lines, the log window
// settings and the window program's own options.

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <memory>
#include <thread>
#include <unistd.h>

#include "core/clock.h"
#include "core/prompt.h"
#include "support/pty_pair.h"
#include "terminal/main_terminal.h"
#include "ui/terminal/command_tools.h"
#include "ui/receive/log_settings_window.h"
#include "ui/receive/log_view.h"
#include "ui/terminal/main_window.h"
#include "ui/ports/open_port_dialog.h"
#include "ui/widgets/up_down_buttons.h"
#include "window_rig.h"

namespace {

using lorvex::uitest::ConnectTo;
using lorvex::uitest::LogHasLine;

// The window over a core that answers every message by itself.
struct Rig : lorvex::uitest::WindowRig<lorvex::SystemClock> {
  // The status label where the connection test looks for the received-byte count, such as " R:7 "
  // after a 7-byte line.
  QString StatusText() { return Find<QLabel>("StaticText3")->text(); }
};

}  // namespace

// Each slot makes a fresh Rig; where a PtyPair is declared before the Rig it is destroyed after
// it, so the window lets go of the port before the pty closes.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void everyNamedControlIsThere();
  void pageButtonsShowOneWorkPageAtATime();
  void separationControlsWriteTheCoreRecord();
  void connectReceiveAndPauseOnAPty();
  void modemLinesOfAPtyAreGreyAndSayNotSupported();
  void portPanelNeverMovesTheConnection();
  void openPortQuestionSaysWhatBecameOfTheCommand();
  void floodOfShortLinesKeepsTheWindowResponsive();
  void logWindowSettingsCancelRestoresAndSaveKeeps();
  void screenshotOptionWritesPngAndExits();
};

// Each control is looked up by object name; QVERIFY2 prints the missing name, so one failure names
// the widget.
void MainWindowTest::everyNamedControlIsThere() {
  Rig rig;
  const char* const widgets[] = {
      "BTConnect", "BtOptConn", "ConnOpt", "ComPort", "BaudRate", "ComBits", "ParityBox",
      "ComStopBits", "cbbHandsHaking", "AutoConnect", "ChAconnPort", "SendAsReconn", "ChInv",
      "Chchk2", "StaticText3", "BTResetCnt", "lblLostData", "ctxt1", "ctxt2", "TextTime", "PStats",
      "EventLog", "pnlSep", "BtLineSep", "BtAutoClear", "BtFIFO", "BtAutoExpand", "BtEventLive",
      "btnLOG", "grpLineSeparator", "ChSepTime", "EdtPauseRx", "ud1", "ChSepCnt", "EdtCntSep",
      "ud2", "grp3", "ChSep0D", "ChSep0A", "ChSep00", "ChSep0D0A", "grp7", "chk1", "edt100",
      "edt101", "edt102", "edt103", "chk2", "edt2", "edt99", "edt104", "CheckBox4", "edt105",
      "edt106", "ChSepSymbol", "EdtSymAdd", "chk3", "edt107", "edt108", "edt109", "edt110",
      "chk4", "edt111", "edt112", "edt113", "chk5", "edt114", "edt115", "CheckBox3", "Edt98",
      "grp8", "ChCBBefByte1", "EdtBefSym1", "ChCBBefByte2", "EdtBefSym2", "Fifo", "ResRingBuf",
      "ResetFIFO", "chk6", "OutMode", "cbbReadMode", "ChVisPort", "VisTime", "CntBytesBox",
      "ChDir", "chkAddDate", "chkOutNonPrintASCII", "CMainWindow", "sendAnsBTStartStop",
      "SecondWindow", "SecondWindowAdd", "sendAnsBTBTLog", "Bt1", "BTFont"};
  for (const char* name : widgets) QVERIFY2(rig.Find(name) != nullptr, name);
  // Timers are not widgets: they are looked up with findChild<QTimer*> on the window itself.
  for (const char* name : {"RxTimer", "CustomFunctions", "CheckConnect", "tmrMinutes",
                           "tmrAutoConnect", "tmrAutoResetFIFO"}) {
    QVERIFY2(rig.window.findChild<QTimer*>(name) != nullptr, name);
  }

  QCOMPARE(rig.window.windowTitle(), QString("Lorvex v7.137v"));
  QCOMPARE(rig.Find<QPushButton>("BTConnect")->text(), QString("Connect"));
  QCOMPARE(rig.Find<QLabel>("ctxt2")->text(), QString("0000:00:00"));
  auto* baud = rig.Find<QComboBox>("BaudRate");
  // Twelve rates, the last at index 11 being 1843200; the box is editable, so other rates can be
  // typed in.
  QCOMPARE(baud->count(), 12);
  QCOMPARE(baud->itemText(11), QString("1843200"));
  QVERIFY(baud->isEditable());
  QCOMPARE(rig.Find<QComboBox>("cbbReadMode")->itemText(3), QString("CUSTOM"));
  // CheckConnect runs exactly while AutoConnect is ticked.
  QVERIFY(!rig.window.findChild<QTimer*>("CheckConnect")->isActive());
}

void MainWindowTest::pageButtonsShowOneWorkPageAtATime() {
  Rig rig;
  rig.window.show();
  // The separator panel shows with the tool menu.
  QTest::mouseClick(rig.Find<QPushButton>("BtAddFunctions"), Qt::LeftButton);
  auto* fifoButton = rig.Find<QPushButton>("BtFIFO");
  auto* lineSepButton = rig.Find<QPushButton>("BtLineSep");
  QWidget* fifoPage = rig.Find("Fifo");
  QWidget* lineSepPage = rig.Find("grpLineSeparator");
  QWidget* panel = rig.Find("pnlSep");
  QVERIFY(lineSepPage->isVisible());  // the first page is open at start
  // Height taken while the first page is open, as the reference for the shrink checked after the
  // FIFO page closes again.
  const int openHeight = panel->sizeHint().height();

  // Opening a page closes the other: only the open page's button is bold and underlined.
  QTest::mouseClick(fifoButton, Qt::LeftButton);
  QVERIFY(fifoPage->isVisible());
  QVERIFY(!lineSepPage->isVisible());
  QVERIFY(fifoButton->font().bold() && fifoButton->font().underline());
  QVERIFY(!lineSepButton->font().bold());

  QTest::mouseClick(fifoButton, Qt::LeftButton);  // second click closes it
  QVERIFY(!fifoPage->isVisible());
  QVERIFY(!fifoButton->font().bold());
  // With no page open the panel's size hint is smaller than with one open.
  QVERIFY(panel->sizeHint().height() < openHeight);
}

void MainWindowTest::separationControlsWriteTheCoreRecord() {
  Rig rig;
  rig.window.show();
  lorvex::SeparationSettings& sep = rig.terminal.separation();
  using Rule = lorvex::SeparationSettings::AfterRule;

  auto* edt2 = rig.Find<QLineEdit>("edt2");
  edt2->clear();
  // The field accepts only hexadecimal digits, so typing "g5" leaves "5".
  QTest::keyClicks(edt2, "g5");  // 'g' is no hexadecimal digit
  QCOMPARE(edt2->text(), QString("5"));
  // The value is taken on focus loss: it is padded to two digits ("05"), written as byte 0x05 of
  // the second sequence rule, and the tooltip gives it in decimal.
  QFocusEvent focusOut(QEvent::FocusOut);
  QApplication::sendEvent(edt2, &focusOut);
  QCOMPARE(edt2->text(), QString("05"));
  QCOMPARE(sep.after[Rule::kSequence2].bytes[0], uint8_t{0x05});
  QCOMPARE(edt2->toolTip(), QString("Dec: 5"));

  // Ticking chk2 turns the rule on in the core record and paints both edt2 and edt104 green.
  QTest::mouseClick(rig.Find<QCheckBox>("chk2"), Qt::LeftButton);
  QVERIFY(sep.after[Rule::kSequence2].on);
  QCOMPARE(edt2->palette().color(QPalette::Base), QColor(0, 255, 0));
  QCOMPARE(rig.Find("edt104")->palette().color(QPalette::Base), QColor(0, 255, 0));

  // ud1 steps the pause by the core's rule and the edit shows it.
  auto* pause = rig.Find<QLineEdit>("EdtPauseRx");
  // From 100, one step of ud1 gives 150 in both the core's pauseMs and the edit, so the edit reads
  // back what the core computed.
  pause->setText("100");
  emit rig.Find<UpDownButtons>("ud1")->Up();
  QCOMPARE(sep.pauseMs, 150);
  QCOMPARE(pause->text(), QString("150"));
}

void MainWindowTest::connectReceiveAndPauseOnAPty() {
  lorvex::test::PtyPair pty;
  Rig rig;
  rig.window.show();

  ConnectTo(rig.window, pty.SlavePath());
  QCOMPARE(rig.Find<QPushButton>("BTConnect")->text(), QString("Disconnect"));
  QVERIFY(rig.Find<QPlainTextEdit>("EventLog")->toPlainText().contains("Port open OK "));
  QVERIFY(!rig.Find("ComPort")->isEnabled());

  // "hello\r\n" is 7 bytes, hence " R:7 " in the status, and its two 'l' bytes give a histogram
  // count of 2.
  pty.Write("hello\r\n");
  QTRY_VERIFY_WITH_TIMEOUT(rig.StatusText().contains(" R:7 "), 5000);
  QCOMPARE(rig.terminal.fifo().ReceivedHistogram('l'), uint32_t{2});
  // Reception reaches the log asynchronously, so these checks wait up to 5 s instead of reading
  // once.
  QTRY_VERIFY_WITH_TIMEOUT(LogHasLine(rig.terminal.log().Live(), "hello"), 5000);
  QTRY_VERIFY(rig.Find<QLabel>("ctxt1")->text().toInt() > 0);

  // Pause: the snapshot view takes the main log's place; lines keep arriving
  // in the hidden live log.
  QTest::mouseClick(rig.Find<QPushButton>("sendAnsBTStartStop"), Qt::LeftButton);
  // While paused the button shows ">" and the snapshot view replaces CMainWindow.
  QCOMPARE(rig.Find<QPushButton>("sendAnsBTStartStop")->text(), QString(">"));
  QVERIFY(!rig.Find("CMainWindow")->isVisible());
  QVERIFY(rig.Find("SecondWindow")->isVisible());
  // The snapshot ends with the STOP marker line and is frozen: "world" reaches only the live log
  // until the pause is lifted.
  QVERIFY(rig.Find<LogView>("SecondWindow")->AllText().endsWith(">>>>>>>>>> STOP <<<<<<<<<<"));
  pty.Write("world\r\n");
  QTRY_VERIFY_WITH_TIMEOUT(LogHasLine(rig.terminal.log().Live(), "world"), 5000);
  QVERIFY(!rig.Find<LogView>("SecondWindow")->AllText().contains("world"));
  QTest::mouseClick(rig.Find<QPushButton>("sendAnsBTStartStop"), Qt::LeftButton);
  // Resuming shows the main view again, now holding the line that came in during the pause.
  QVERIFY(rig.Find("CMainWindow")->isVisible());
  QVERIFY(rig.Find<LogView>("CMainWindow")->AllText().contains("world"));

  // The disconnect is logged and the port selector is enabled again.
  QTest::mouseClick(rig.Find<QPushButton>("BTConnect"), Qt::LeftButton);
  QCOMPARE(rig.Find<QPushButton>("BTConnect")->text(), QString("Connect"));
  QVERIFY(rig.Find<QPlainTextEdit>("EventLog")->toPlainText().contains("Port close OK "));
  QVERIFY(rig.Find("ComPort")->isEnabled());
}

// A pty has no modem lines: the lamps turn grey with the hint, and the
// switches and "Break" say so in the event memo, never in a message box.
void MainWindowTest::modemLinesOfAPtyAreGreyAndSayNotSupported() {
  lorvex::test::PtyPair pty;
  Rig rig;
  rig.window.show();
  // Before the connect, Break is disabled, the break length is 250 and DTR is ticked.
  QVERIFY(!rig.Find("BtBreak")->isEnabled());  // closed
  QCOMPARE(rig.Find<QLineEdit>("EdtBreakMs")->text(), QString("250"));
  QVERIFY(rig.Find<QCheckBox>("ChDtr")->isChecked());

  ConnectTo(rig.window, pty.SlavePath());
  for (const char* lamp : {"LampCts", "LampDsr", "LampDcd", "LampRi"}) {
    // The lamps are updated some time after the connect, so each check waits up to 5 s for the
    // hint, then requires the lamp to be disabled.
    QTRY_VERIFY_WITH_TIMEOUT(
        rig.Find(lamp)->toolTip().endsWith("not supported by this device"), 5000);
    QVERIFY(!rig.Find(lamp)->isEnabled());
  }
  QTRY_VERIFY(rig.Find("BtBreak")->isEnabled());
  // Unticking DTR and pressing Break both fail on a pty; the failures go to EventLog and
  // prompt.messages stays empty.
  QTest::mouseClick(rig.Find<QCheckBox>("ChDtr"), Qt::LeftButton);
  QTest::mouseClick(rig.Find<QPushButton>("BtBreak"), Qt::LeftButton);
  const QString events = rig.Find<QPlainTextEdit>("EventLog")->toPlainText();
  QVERIFY2(events.contains("DTR: not supported by this device"), qPrintable(events));
  QVERIFY2(events.contains("Break: not supported by this device"), qPrintable(events));
  QVERIFY(rig.prompt.messages.empty());
  // The core still records DTR as off after the refused switch.
  QVERIFY(!rig.terminal.connection().Lines().Dtr());
}

// Opening "Port" rescans the ports; the connection keeps its own port, so the
// disconnect names it and no other device is ever opened.
void MainWindowTest::portPanelNeverMovesTheConnection() {
  lorvex::test::PtyPair pty;
  Rig rig;
  rig.window.show();
  ConnectTo(rig.window, pty.SlavePath());
  QVERIFY(rig.terminal.connection().IsPortOpen());

  // Opening the port panel rescans the ports, yet the combo box, the connection's portName and the
  // button's tooltip all still name the pty.
  QTest::mouseClick(rig.Find<QPushButton>("BtOptConn"), Qt::LeftButton);
  QVERIFY(rig.Find("ConnOpt")->isVisible());
  QCOMPARE(rig.Find<QComboBox>("ComPort")->currentText(), QString::fromStdString(pty.SlavePath()));
  QCOMPARE(rig.terminal.connection().Settings().portName, pty.SlavePath());
  QVERIFY(rig.Find<QPushButton>("BtOptConn")->toolTip().startsWith(
      QString::fromStdString(pty.SlavePath() + " ")));

  // The close message ends with the pty path, so the port that gets closed is the one that was
  // opened.
  QTest::mouseClick(rig.Find<QPushButton>("BTConnect"), Qt::LeftButton);
  QVERIFY(rig.Find<QPlainTextEdit>("EventLog")->toPlainText().endsWith(
      QString::fromStdString("Port close OK " + pty.SlavePath())));
}

// Sending on a closed port asks "Open port" with a message saying that the
// port is closed and the command was not sent.
void MainWindowTest::openPortQuestionSaysWhatBecameOfTheCommand() {
  Rig rig;
  lorvex::uitest::ActivateWindow(rig.window);
  TOpenPortError* dialog = rig.window.CommandSide()->OpenPortDialog();
  // The core's "Open port" question is routed to the window's dialog, so the Return key below
  // opens it.
  rig.terminal.SetOpenPortDialog([dialog] { return dialog->Ask(); });
  QString shown;
  // The 50 ms timer fires inside the dialog's own event loop, started by the Return key: it copies
  // the message only if the label is visible, then rejects; if the label is hidden, shown stays
  // empty and the comparison fails.
  QTimer::singleShot(50, [&] {
    if (auto* message = dialog->findChild<QLabel*>("LbPortClosed"); message && message->isVisible()) {
      shown = message->text();
    }
    dialog->reject();  // closed without "Open port"
  });
  auto* line = rig.Find<QLineEdit>("MainStrCmd");
  line->setText("ATZ");
  QTest::keyClick(line, Qt::Key_Return);
  QCOMPARE(shown, QString("The port is closed: the command was not sent and is not queued.\n"
                          "\"Open port\" connects the port; then send the command again."));
  QVERIFY(!rig.terminal.connection().IsPortOpen());
  // Rejecting the question leaves the port closed and counts no sent packet.
  QCOMPARE(rig.terminal.send().statistics().packets, uint32_t{0});
}

// A device that sends short lines as fast as the pty takes them must not
// freeze the window: timers keep firing and the log follows.
void MainWindowTest::floodOfShortLinesKeepsTheWindowResponsive() {
  lorvex::test::PtyPair pty;
  ::fcntl(pty.MasterFd(), F_SETFL, ::fcntl(pty.MasterFd(), F_GETFL) | O_NONBLOCK);
  Rig rig;
  rig.window.show();
  ConnectTo(rig.window, pty.SlavePath());
  QCOMPARE(rig.Find<QPushButton>("BTConnect")->text(), QString("Disconnect"));

  // Shared with the device thread; it is set only after the heartbeat stops.
  std::atomic<bool> stop{false};
  // The device never waits past the end of the flood: once the test stops
  // pumping, a full receive FIFO leaves the pty full, and a blocking write
  // would keep the join below from returning.
  std::thread device([&] {
    std::string burst;
    // One burst is 2000 lines of "ab\n", 6000 bytes per write.
    for (int i = 0; i < 2000; ++i) burst += "ab\n";
    while (!stop.load()) {
      // With the master non-blocking, a full pty makes the write fail at once; the thread waits up
      // to 10 ms for room and checks stop again, so it never blocks past the end of the flood.
      if (::write(pty.MasterFd(), burst.data(), burst.size()) < 0) {
        pollfd p{pty.MasterFd(), POLLOUT, 0};
        ::poll(&p, 1, 10);
      }
    }
  });

  // Every 10 ms heartbeat records the time since the previous one; during the 1.5 s wait the event
  // loop runs the window and the heartbeat, and the longest gap must stay under 500 ms.
  QElapsedTimer sinceLastBeat;
  qint64 longestGap = 0;
  QTimer heartbeat;
  QObject::connect(&heartbeat, &QTimer::timeout, [&] {
    longestGap = std::max(longestGap, sinceLastBeat.restart());
  });
  sinceLastBeat.start();
  heartbeat.start(10);
  QTest::qWait(1500);
  heartbeat.stop();
  stop = true;
  device.join();

  qInfo("longest gap between 10 ms heartbeats during the flood: %lld ms, lines: %zu",
        static_cast<long long>(longestGap), rig.terminal.log().Live().LineCount());
  QVERIFY2(longestGap < 500, "the event loop stalled during the flood");
  // The automatic clean may just have emptied the log: count what it was given.
  QVERIFY(rig.terminal.counters().Output > 3000);
  // After the flood the main view must still follow the end, and the port is closed before the Rig
  // is destroyed.
  auto* view = rig.Find<LogView>("CMainWindow");
  QTRY_VERIFY(view->FollowsEnd());
  QTest::mouseClick(rig.Find<QPushButton>("BTConnect"), Qt::LeftButton);
}

void MainWindowTest::logWindowSettingsCancelRestoresAndSaveKeeps() {
  Rig rig;
  rig.window.show();
  lorvex::LogWindowSettings& live = rig.terminal.windowSettings();
  // A copy taken before any edit, to compare against once the form is closed without saving.
  const lorvex::LogWindowSettings before = live;
  auto* mainLog = rig.Find<LogView>("CMainWindow");
  TFormFont* form = rig.window.FontWindow();
  // The colour chooser is replaced, so Button4 gets (10, 20, 30) without opening a dialog.
  form->SetColourChooser([](const QColor&, const QString&) { return QColor(10, 20, 30); });

  QTest::mouseClick(rig.Find<QPushButton>("BTFont"), Qt::LeftButton);
  QVERIFY(form->isVisible());
  QCOMPARE(form->windowTitle(), QString("Log window settings"));
  auto* size = form->findChild<QSlider*>("TrackBar1");
  size->setValue(20);  // applies while the track bar moves
  QCOMPARE(mainLog->font().pointSize(), 20);
  QCOMPARE(form->findChild<QLabel*>("lblFontSize")->text(), QString("20"));
  // Button4 applies the chosen background to the main log at once, before any save.
  QTest::mouseClick(form->findChild<QPushButton*>("Button4"), Qt::LeftButton);
  QCOMPARE(mainLog->Background(), QColor(10, 20, 30));
  // Closing the form restores the font size, the background and quietSeconds, so this 9 is never
  // kept.
  form->findChild<QLineEdit*>("edt1")->setText("9");
  form->close();  // closing without saving restores
  QCOMPARE(live.fontSize, before.fontSize);
  QCOMPARE(live.backgroundColour, before.backgroundColour);
  QCOMPARE(live.quietSeconds, before.quietSeconds);
  QCOMPARE(mainLog->font().pointSize(), before.fontSize);

  QTest::mouseClick(rig.Find<QPushButton>("BTFont"), Qt::LeftButton);
  size->setValue(14);
  // chk1 turns bold on; Button3 saves and hides the form, keeping size 14, bold and 7 quiet
  // seconds.
  QTest::mouseClick(form->findChild<QCheckBox*>("chk1"), Qt::LeftButton);
  auto* quietTime = form->findChild<QLineEdit*>("edt1");
  quietTime->clear();
  // The field accepts digits only, so "x7" leaves "7".
  QTest::keyClicks(quietTime, "x7");  // digits only
  QCOMPARE(quietTime->text(), QString("7"));
  QTest::mouseClick(form->findChild<QPushButton*>("Button3"), Qt::LeftButton);
  QVERIFY(!form->isVisible());
  QCOMPARE(live.fontSize, 14);
  QVERIFY(live.bold);
  QCOMPARE(live.quietSeconds, 7);
  QCOMPARE(mainLog->font().pointSize(), 14);
  QVERIFY(mainLog->font().bold());
}

void MainWindowTest::screenshotOptionWritesPngAndExits() {
  lorvex::test::TempDir dir;
  const QString shot = QString::fromStdString(dir.File("shot.png"));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The child program runs on the offscreen platform, so it needs no display.
  env.insert("QT_QPA_PLATFORM", "offscreen");

  QProcess run;
  run.setProcessEnvironment(env);
  // The program path comes from LORVEX_GUI_PATH; the settings go to a folder inside the temporary
  // directory, and the screenshot goes to shot.png.
  run.start(LORVEX_GUI_PATH, {"--config-dir", QString::fromStdString(dir.File("cfg")),
                              "--screenshot", shot});
  // Allows the child up to 60 s; it must exit normally with code 0 and leave a PNG larger than 400
  // by 300.
  QVERIFY(run.waitForFinished(60000));
  QCOMPARE(run.exitStatus(), QProcess::NormalExit);
  QCOMPARE(run.exitCode(), 0);
  const QImage image(shot);
  QVERIFY(!image.isNull());
  QVERIFY(image.width() > 400 && image.height() > 300);

  QProcess wrong;
  wrong.setProcessEnvironment(env);
  wrong.start(LORVEX_GUI_PATH, {"--no-such-option"});
  QVERIFY(wrong.waitForFinished(60000));
  // An unknown option gives exit code 2 and "unknown option" on standard error.
  QCOMPARE(wrong.exitCode(), 2);
  QVERIFY(wrong.readAllStandardError().contains("unknown option"));
}

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
