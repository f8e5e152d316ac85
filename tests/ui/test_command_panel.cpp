// The command panel against the real core and a real pseudo-terminal: a
// command typed and sent with Enter reaches the device and the log, the
// device's answer comes back as a received line; the history pop-up, the
// marker list, the send mode, the "Open port" dialog and the window "List of
// sent commands ".

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/prompt.h"
#include "support/pty_pair.h"
#include "terminal/main_terminal.h"
#include "ui/terminal/command_tools.h"
#include "ui/receive/log_view.h"
#include "ui/terminal/main_window.h"
#include "ui/ports/open_port_dialog.h"
#include "window_rig.h"

namespace {

using lorvex::uitest::Bytes;
using lorvex::uitest::DeviceReads;
using lorvex::uitest::LogHasLine;
using lorvex::uitest::TypePortName;

struct Rig : lorvex::uitest::WindowRig<lorvex::SystemClock> {
  Rig() { lorvex::uitest::ActivateWindow(window); }
  QLineEdit* CommandLine() { return Find<QLineEdit>("MainStrCmd"); }
  QLineEdit* Suffix() { return Find<QLineEdit>("AddStrCmd"); }
};

}  // namespace

class CommandPanelTest : public QObject {
  Q_OBJECT

 private slots:
  void commandRoundTripOnAPty();
  void historyPopupMarkerListAndHexMode();
  void closedPortShowsTheOpenPortDialog();
  void sentCommandsWindowRecordsWhileOpen();
};

void CommandPanelTest::commandRoundTripOnAPty() {
  lorvex::test::PtyPair pty;
  Rig rig;
  TypePortName(rig.window, pty.SlavePath());
  QTest::mouseClick(rig.Find<QPushButton>("BTConnect"), Qt::LeftButton);
  QCOMPARE(rig.Find<QPushButton>("BTConnect")->text(), QString("Disconnect"));
  QCOMPARE(rig.Find<QComboBox>("cbbSendMode")->currentText(), QString("ASCII"));
  QCOMPARE(rig.Suffix()->text(), QString("$0D"));

  QLineEdit* line = rig.CommandLine();
  line->setFocus();
  QTest::keyClicks(line, "AT+GMR");
  QTest::keyClick(line, Qt::Key_Return);
  QCOMPARE(DeviceReads(pty, 7), Bytes("AT+GMR\r"));
  QCOMPARE(line->text(), QString());  // Enter empties the line once sent
  QVERIFY(LogHasLine(rig.terminal.log().Live(), "AT+GMR"));
  QCOMPARE(rig.terminal.send().history().Entry(1), std::string_view("AT+GMR"));

  pty.Write("OK\r\n");
  QTRY_VERIFY_WITH_TIMEOUT(LogHasLine(rig.terminal.log().Live(), "OK"), 5000);
  QTRY_VERIFY(rig.Find<LogView>("CMainWindow")->AllText().contains("OK"));

  // Ctrl+Enter sends and keeps the line; Esc empties it without sending.
  QTest::keyClicks(line, "ATI");
  QTest::keyClick(line, Qt::Key_Return, Qt::ControlModifier);
  QCOMPARE(DeviceReads(pty, 4), Bytes("ATI\r"));
  QCOMPARE(line->text(), QString("ATI"));
  QTest::mouseClick(rig.Find<QPushButton>("BtSend"), Qt::LeftButton);  // "->" is Ctrl+Enter
  QCOMPARE(DeviceReads(pty, 4), Bytes("ATI\r"));
  QCOMPARE(line->text(), QString("ATI"));
  QTest::keyClick(line, Qt::Key_Escape);
  QCOMPARE(line->text(), QString());
  QCOMPARE(rig.terminal.send().statistics().packets, uint32_t{3});

  // Up arrow clears the log.
  QTest::keyClick(line, Qt::Key_Up);
  QCOMPARE(rig.terminal.log().Live().LineCount(), std::size_t{0});

  // Enter in the suffix field sends nothing.
  QTest::keyClick(rig.Suffix(), Qt::Key_Return);
  QCOMPARE(rig.terminal.send().statistics().packets, uint32_t{3});

  // The line is the core's command line: a macro chosen in "Manual" mode
  // shows up in it, and what is typed is what the sending modes send.
  QCOMPARE(rig.terminal.sendingModes().ChooseCommand("ATE0"), lorvex::ChoiceOutcome::kPutInCommandLine);
  QTRY_COMPARE(line->text(), QString("ATE0"));
  QTest::keyClicks(line, "1");
  QCOMPARE(rig.terminal.sendingModes().panel().commandLine, std::string("ATE01"));
  QTest::mouseClick(rig.Find<QPushButton>("BTConnect"), Qt::LeftButton);
}

void CommandPanelTest::historyPopupMarkerListAndHexMode() {
  lorvex::test::PtyPair pty;
  Rig rig;
  TypePortName(rig.window, pty.SlavePath());
  QTest::mouseClick(rig.Find<QPushButton>("BTConnect"), Qt::LeftButton);
  QLineEdit* line = rig.CommandLine();
  for (const char* command : {"AT+GMR", "ATI", "AT+CSQ"}) {
    line->setText(command);
    QTest::keyClick(line, Qt::Key_Return);
  }
  DeviceReads(pty, 7 + 4 + 7);

  // Down arrow: the entries beginning with the line, most recent first.
  line->setFocus();
  QTest::keyClicks(line, "AT+");
  QTest::keyRelease(line, Qt::Key_Down);
  auto* popup = rig.Find<QListWidget>("lstFastOldCmd");
  QVERIFY(popup->isVisible());
  QCOMPARE(popup->count(), 2);
  QCOMPARE(popup->item(0)->text(), QString("AT+CSQ"));
  QCOMPARE(popup->width(), line->width() + rig.Find<QWidget>("Button50")->width() + 1);
  QTRY_VERIFY(popup->hasFocus());
  QTest::keyClick(popup, Qt::Key_Down);
  QTest::keyClick(popup, Qt::Key_Return);
  QVERIFY(!popup->isVisible());
  QCOMPARE(line->text(), QString("AT+GMR"));
  QTRY_VERIFY(line->hasFocus());
  QTest::mouseClick(rig.Find<QPushButton>("Button50"), Qt::LeftButton);  // all entries
  QCOMPARE(popup->count(), 1);  // the line "AT+GMR" matches itself only
  QTest::keyClick(popup, Qt::Key_Escape);
  QVERIFY(!popup->isVisible());
  QCOMPARE(line->text(), QString("AT+GMR"));

  // The marker list takes the place of the statistics panel.
  QWidget* stats = rig.Find("PStats");
  auto* markers = rig.Find<QListWidget>("LBTail");
  QVERIFY(stats->isVisible());
  QTest::keyRelease(rig.Suffix(), Qt::Key_Down);
  QVERIFY(markers->isVisible());
  QVERIFY(!stats->isVisible());
  QCOMPARE(markers->count(), 11);
  QCOMPARE(markers->item(10)->text(), QString("[SUM_LLS]"));
  QTest::keyClick(markers, Qt::Key_Escape);  // no change
  QVERIFY(!markers->isVisible());
  QVERIFY(stats->isVisible());
  QCOMPARE(rig.Suffix()->text(), QString("$0D"));

  // HEX mode with "[SUM_MBUS]" picked from the list.
  rig.Find<QComboBox>("cbbSendMode")->setCurrentIndex(1);
  QTest::mouseClick(rig.Find<QPushButton>("Button51"), Qt::LeftButton);
  markers->setCurrentRow(9);
  QTest::keyClick(markers, Qt::Key_Return);
  QCOMPARE(rig.Suffix()->text(), QString("[SUM_MBUS]"));
  QTRY_VERIFY(rig.Suffix()->hasFocus());
  QVERIFY(stats->isVisible());
  line->setText("01 03 00 00 00 01");
  QTest::keyClick(line, Qt::Key_Return);
  QCOMPARE(DeviceReads(pty, 8), (std::vector<uint8_t>{1, 3, 0, 0, 0, 1, 0x84, 0x0A}));
  QVERIFY(LogHasLine(rig.terminal.log().Live(), "01 03 00 00 00 01 84 0A"));

  // A click on the panel hides an open list.
  QTest::mouseClick(rig.Find<QPushButton>("Button50"), Qt::LeftButton);
  QVERIFY(popup->isVisible());
  QTest::mouseClick(rig.Find("MainPanel"), Qt::LeftButton, {}, QPoint(2, 2));
  QVERIFY(!popup->isVisible());
  QTest::mouseClick(rig.Find<QPushButton>("BTConnect"), Qt::LeftButton);
}

void CommandPanelTest::closedPortShowsTheOpenPortDialog() {
  lorvex::test::PtyPair pty;
  Rig rig;
  TOpenPortError* dialog = rig.window.CommandSide()->OpenPortDialog();
  rig.terminal.SetOpenPortDialog([dialog] { return dialog->Ask(); });
  TypePortName(rig.window, pty.SlavePath());
  bool shown = false;
  QTimer::singleShot(50, [&] {
    shown = dialog->isVisible();
    auto* open = dialog->findChild<QPushButton*>("BtOpenPort");
    QCOMPARE(open->text(), QString("Open port"));
    open->click();
  });
  rig.CommandLine()->setText("ATZ");
  QTest::keyClick(rig.CommandLine(), Qt::Key_Return);
  QVERIFY(shown);
  QVERIFY(rig.terminal.connection().IsPortOpen());  // the dialog's button connected
  QCOMPARE(rig.CommandLine()->text(), QString("ATZ"));  // nothing was sent: kept
  QCOMPARE(rig.terminal.send().statistics().packets, uint32_t{0});
  QTest::mouseClick(rig.Find<QPushButton>("BTConnect"), Qt::LeftButton);
}

void CommandPanelTest::sentCommandsWindowRecordsWhileOpen() {
  lorvex::test::PtyPair pty;
  Rig rig;
  TypePortName(rig.window, pty.SlavePath());
  QTest::mouseClick(rig.Find<QPushButton>("BTConnect"), Qt::LeftButton);

  auto* menu = rig.Find<QPushButton>("BtAddFunctions");
  auto* sentButton = rig.Find<QPushButton>("CSLbt");
  QVERIFY(!sentButton->isVisible());  // the tool buttons wait for the menu
  QTest::mouseClick(menu, Qt::LeftButton);
  QVERIFY(sentButton->isVisible());
  QVERIFY(menu->font().bold() && menu->font().underline());
  QTest::mouseClick(sentButton, Qt::LeftButton);
  auto* window = rig.window.findChild<QWidget*>("DataSendLog");
  QVERIFY(window->isVisible());
  QCOMPARE(window->windowTitle(), QString("List of sent commands "));
  QVERIFY(sentButton->font().bold());
  QTest::mouseClick(window->findChild<QCheckBox*>("ChMode"), Qt::LeftButton);

  rig.CommandLine()->setText("AT");
  QTest::keyClick(rig.CommandLine(), Qt::Key_Return);
  DeviceReads(pty, 3);
  auto* memo = window->findChild<LogView*>("WindowLog");
  QTRY_VERIFY(memo->AllText().startsWith("[A] AT"));
  QTRY_COMPARE(window->findChild<QProgressBar*>("pbFlow")->value(), 1);
  QTest::mouseClick(window->findChild<QPushButton*>("ClrButton"), Qt::LeftButton);
  QCOMPARE(memo->AllText(), QString());

  window->close();
  QVERIFY(!sentButton->font().bold());
  rig.CommandLine()->setText("AT");
  QTest::keyClick(rig.CommandLine(), Qt::Key_Return);
  DeviceReads(pty, 3);
  QCOMPARE(rig.terminal.send().sentLog().Lines().LineCount(), std::size_t{0});  // not recording

  // A click in the log closes the menu.
  QTest::mouseClick(rig.Find<LogView>("CMainWindow")->viewport(), Qt::LeftButton);
  QVERIFY(!sentButton->isVisible());
  QVERIFY(!menu->font().bold());
  QTest::mouseClick(rig.Find<QPushButton>("BTConnect"), Qt::LeftButton);
}

QTEST_MAIN(CommandPanelTest)
#include "test_command_panel.moc"
