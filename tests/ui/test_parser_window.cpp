// The window "Parser HEX" over the real main window, settings folder and a
// pty peer: "Parser HEX" switches the parser on; binary packets shown in HEX
// mode reach the row (value, hex, count, zone colour, bold time) through the
// window's repaint timer; the list controls change the store; closing
// switches the parser off again.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <string>

#include "parsers/hex_parser_settings_store.h"
#include "support/pty_pair.h"
#include "ui/parsers/parser_window.h"
#include "window_rig.h"

namespace {

using lorvex::uitest::StartedProgram;

TFormParser* OpenParser(StartedProgram& program) {
  auto* button = program.Find<QPushButton>("BtParser");
  if (!button->isVisible()) {
    QTest::mouseClick(program.Find<QPushButton>("BtAddFunctions"), Qt::LeftButton);
  }
  QTest::mouseClick(button, Qt::LeftButton);
  return program.Find<TFormParser>("FormParser");
}

// Controls of the parser window: other windows use some of the same names.
template <typename T>
T* Part(StartedProgram& program, const char* name) {
  T* control = program.Find<TFormParser>("FormParser")->findChild<T*>(name);
  if (control == nullptr) qWarning("no control %s", name);
  return control;
}

void Click(StartedProgram& program, const char* name) {
  auto* b = program.Find<TFormParser>("FormParser")->findChild<QAbstractButton*>(name);
  if (b == nullptr) qWarning("no control %s", name);
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

// Parameter 0 of list 1: "Level", uint16 at bytes 1 (low) and 2 (high) of
// packets starting with 0x55; zone 1 (yellow) from 100 to 200, which brings
// the window forward with a notice.
void SetUpLevel(lorvex::HexParserSettingsStore& store) {
  using lorvex::ZoneBound;
  lorvex::HexParamEditor e = store.OpenParameter(0, lorvex::kWindowColour);
  e.SetEnabled(true);
  e.SetName("Level");
  e.SetType(2);
  (void)e.EditPosition(0, "1");
  (void)e.EditPosition(1, "2");
  e.SetMaskUsed(0, true);
  (void)e.EditMaskHex(0, "55");
  e.SetZoneBoundUsed(1, ZoneBound::kLower, true);
  (void)e.EditZoneBound(1, ZoneBound::kLower, "100");
  e.SetZoneBoundUsed(1, ZoneBound::kUpper, true);
  (void)e.EditZoneBound(1, ZoneBound::kUpper, "200");
  e.SetZoneExpand(1, true);
  e.SaveAndExit();
  store.CloseParameter(e);
}

QColor CellColour(QWidget* w) { return w->palette().color(QPalette::Window); }

}  // namespace

class ParserWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void packetsFromAPtyShowInTheRowWhileTheSwitchIsOn();
  void listControlsChangeTheStore();
  void resultsGoToTheMainLogAndTheParserLogWindow();
};

void ParserWindowTest::packetsFromAPtyShowInTheRowWhileTheSwitchIsOn() {
  QTemporaryDir dir;
  lorvex::test::PtyPair pty;
  StartedProgram program(dir.path().toStdString());
  SetUpLevel(program.session.hexParser());
  program.Find<QComboBox>("cbbReadMode")->setCurrentIndex(1);  // HEX
  lorvex::uitest::ConnectTo(*program.window, pty.SlavePath());
  QCOMPARE(program.Find<QPushButton>("BTConnect")->text(), QString("Disconnect"));

  // Off: nothing is parsed.
  pty.Write(std::string("\x55\x96\x00", 3));
  QTRY_VERIFY_WITH_TIMEOUT(
      lorvex::uitest::LogHasLine(program.terminal.log().Live(), "55 96 00"), 5000);
  TFormParser* form = OpenParser(program);
  QVERIFY(form->isVisible());
  // Activation resets the packet counter: let it happen before the packets.
  (void)QTest::qWaitForWindowActive(form);
  QVERIFY(program.terminal.HexParserOn());
  QVERIFY(program.Find<QPushButton>("BtParser")->font().bold());
  QVERIFY(program.Find<QPushButton>("BtParser")->font().underline());
  auto* value = Part<QLabel>(program, "LbValue1");
  QCOMPARE(value->text(), QString("Wait..."));
  QCOMPARE(Part<QLabel>(program, "LbCount1")->text(), QString());

  // A file log on a full device: the first line fails, the log closes with
  // the system's reason and parsing goes on.
  form->SetLogFileChooser([] { return QString("/dev/full"); });
  Click(program, "BtLogFile");
  QCOMPARE(Part<QPushButton>(program, "BtLogFile")->text(), QString("Stop LOG in file"));
  QVERIFY(Part<QPushButton>(program, "BtLogPause")->isEnabled());

  // 300 is in no zone; 150 in zone 1; a packet of another mask does not count.
  const struct {
    std::string bytes;
    int counter;
  } packets[] = {{std::string("\x55\x2C\x01", 3), 1},
                 {std::string("\x55\x96\x00", 3), 2},
                 {std::string("\xAA\x10\x00", 3), 3}};
  auto* counter = Part<QLabel>(program, "LbPacketCount");
  for (const auto& p : packets) {
    pty.Write(p.bytes);
    QTRY_COMPARE_WITH_TIMEOUT(counter->text(), QString("Cnt : %1").arg(p.counter), 5000);
  }
  QCOMPARE(value->text(), QString("150"));
  QCOMPARE(Part<QPushButton>(program, "BtLogFile")->text(), QString("Start LOG in file"));
  QVERIFY(!Part<QPushButton>(program, "BtLogPause")->isEnabled());
  QVERIFY(program.Find<QPlainTextEdit>("EventLog")->toPlainText().contains("No space left"));
  QCOMPARE(Part<QLabel>(program, "LbHex1")->text(), QString("0096"));
  QCOMPARE(Part<QLabel>(program, "LbCount1")->text(), QString("2"));
  QCOMPARE(CellColour(value), QColor(255, 255, 0));  // zone 1, yellow
  QCOMPARE(CellColour(Part<QLabel>(program, "LbName1")), QColor(255, 255, 0));
  QVERIFY(!Part<QLabel>(program, "LbTime1")->font().bold());  // the last packet missed
  QCOMPARE(Part<QLineEdit>(program, "EdtInput")->text(), QString("AA 10 00 "));
  QCOMPARE(Part<QLabel>(program, "LbStatusPort")->text(), QString("Port: Port MAIN"));

  // Zone 1 asked for the window: the notice shows, not modal; its answer
  // reaches the engine.
  auto* notice = form->findChild<QWidget*>("FormParserEvent");
  QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), 5000);
  QCOMPARE(notice->findChild<QPlainTextEdit*>("ctxtreq1")->toPlainText(), QString("1: Level"));
  QTest::mouseClick(notice->findChild<QCheckBox*>("chk1"), Qt::LeftButton, {}, QPoint(8, 8));
  QTest::mouseClick(notice->findChild<QPushButton*>("Bt2"), Qt::LeftButton);
  QVERIFY(!notice->isVisible());
  QVERIFY(!form->Engine()->NotifyArmed(1, 0));

  // The value cell makes the controlled parameter; a double click on the
  // count resets it.
  QTest::mouseClick(value, Qt::LeftButton);
  QVERIFY(Part<QLabel>(program, "LbControlled")->text().startsWith(" 1. Level  Min: 150 ["));
  QVERIFY(Part<QPushButton>(program, "BtResetMinMax")->isEnabled());
  QTest::mouseDClick(Part<QLabel>(program, "LbCount1"), Qt::LeftButton);
  QCOMPARE(Part<QLabel>(program, "LbCount1")->text(), QString());

  // The radio button makes the graph parameter: only its buffer button is
  // enabled; that button empties the buffer and leaves no graph parameter.
  auto* fill = Part<QLabel>(program, "LbBufFill");
  QCOMPARE(fill->text(), QString());
  Click(program, "RbGraph1");
  QCOMPARE(fill->text(), QString("Buf 1 Fill: 0.00%"));
  QVERIFY(Part<QPushButton>(program, "BtClrBuf1")->isEnabled());
  QVERIFY(!Part<QPushButton>(program, "BtClrBuf2")->isEnabled());
  QCOMPARE(form->Engine()->Buffer(0).WriteIndex(), 2u);
  Click(program, "BtClrBuf1");
  QCOMPARE(form->Engine()->Buffer(0).WriteIndex(), 0u);
  QVERIFY(!Part<QRadioButton>(program, "RbGraph1")->isChecked());
  QVERIFY(!Part<QPushButton>(program, "BtClrBuf1")->isEnabled());
  QCOMPARE(fill->text(), QString());

  // "Graph" opens the graph window; "Chart" never fails silently.
  Click(program, "BtGraph1");
  auto* graph = program.Find<QWidget>("FormGraph");
  QTRY_VERIFY_WITH_TIMEOUT(graph->isVisible(), 5000);
  graph->close();
  Click(program, "BtChart2");
  QCOMPARE(program.prompt.messages.back(), std::string("Parser of this parameter is disabled!"));

  // Closing: off again, the button's font back, the lists written.
  form->close();
  QVERIFY(!program.terminal.HexParserOn());
  QVERIFY(!program.Find<QPushButton>("BtParser")->font().bold());
  pty.Write(std::string("\x55\x01\x00", 3));
  QTRY_VERIFY_WITH_TIMEOUT(
      lorvex::uitest::LogHasLine(program.terminal.log().Live(), "55 01 00"), 5000);
  QCOMPARE(form->Engine()->Count(1, 0), 0);  // reset above, not parsed since
  lorvex::HexParserSettingsStore reread(dir.path().toStdString(), 0);
  QCOMPARE(reread.Load().source, lorvex::HexParserLoadSource::kCurrentFile);
  QCOMPARE(reread.List(1).params[0].name, std::string("Level"));
}

// "Main" and "Parser" with ">" pressed: each matching packet gives one
// "[ParsH001]" line in the main log and in the window "ParserHEX Log".
void ParserWindowTest::resultsGoToTheMainLogAndTheParserLogWindow() {
  QTemporaryDir dir;
  lorvex::test::PtyPair pty;
  StartedProgram program(dir.path().toStdString());
  SetUpLevel(program.session.hexParser());
  program.Find<QComboBox>("cbbReadMode")->setCurrentIndex(1);  // HEX
  lorvex::uitest::ConnectTo(*program.window, pty.SlavePath());
  TFormParser* form = OpenParser(program);
  (void)QTest::qWaitForWindowActive(form);
  if (!Part<QCheckBox>(program, "CBMain")->isChecked()) Click(program, "CBMain");
  if (!Part<QCheckBox>(program, "CBParser")->isChecked()) Click(program, "CBParser");
  Click(program, "BtOutput");
  QVERIFY(form->Engine()->ResultLogging());
  Click(program, "BtParserLog");
  auto* logWindow = program.Find<QWidget>("frmParserLog");
  QVERIFY(logWindow != nullptr && logWindow->isVisible());
  auto* memo = logWindow->findChild<QPlainTextEdit*>("reLog");

  pty.Write(std::string("\x55\x2C\x01", 3));
  QTRY_VERIFY_WITH_TIMEOUT(memo->toPlainText().contains("[ParsH001]"), 5000);
  QVERIFY(memo->toPlainText().contains("Level=300"));
  QTRY_VERIFY_WITH_TIMEOUT(
      lorvex::uitest::LogHasLine(program.terminal.log().Live(), "Level=300"), 5000);

  // Closed, the log window takes no more lines; the main log still does.
  logWindow->close();
  QVERIFY(!form->Engine()->Windows().parserLogOpen);
  pty.Write(std::string("\x55\x2D\x01", 3));
  QTRY_VERIFY_WITH_TIMEOUT(
      lorvex::uitest::LogHasLine(program.terminal.log().Live(), "Level=301"), 5000);
  QVERIFY(memo->toPlainText().isEmpty());
  form->close();
}

void ParserWindowTest::listControlsChangeTheStore() {
  QTemporaryDir dir;
  StartedProgram program(dir.path().toStdString());
  lorvex::HexParserSettingsStore& store = program.session.hexParser();
  TFormParser* form = OpenParser(program);
  QVERIFY(form->isVisible());
  QCOMPARE(Part<QLabel>(program, "LbListNum")->text(), QString("001"));
  QVERIFY(!Part<QPushButton>(program, "BtPrev")->isEnabled());
  // Everything fits the window's 948 x 704, so a 1366 x 768 screen.
  QVERIFY(form->minimumSizeHint().width() <= 948 && form->minimumSizeHint().height() <= 704);

  Click(program, "BtNext");
  QCOMPARE(store.CurrentList(), 2);
  QCOMPARE(Part<QLabel>(program, "LbListNum")->text(), QString("002"));
  QVERIFY(Part<QPushButton>(program, "BtPrev")->isEnabled());
  auto* name = Part<QLineEdit>(program, "EdtListName");
  QCOMPARE(name->text(), QString::fromUtf8("Parser \u2116 2"));
  name->selectAll();
  QTest::keyClicks(name, "Pressure");
  QCOMPARE(store.List(2).name, std::string("Pressure"));

  // "Enable this list" and "Disable other lists".
  auto* enable = Part<QCheckBox>(program, "CBEnableList");
  QVERIFY(enable->isChecked());
  Click(program, "CBEnableList");
  QVERIFY(!store.Options(2).enabled);
  QVERIFY(store.Options(1).enabled);
  QCOMPARE(enable->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  Click(program, "BtOtherLists");
  QVERIFY(!store.Options(1).enabled && !store.Options(200).enabled);
  QCOMPARE(Part<QPushButton>(program, "BtOtherLists")->text(), QString("Enable other lists"));
  Click(program, "BtOtherLists");
  QVERIFY(store.Options(2).enabled && store.Options(200).enabled);
  QVERIFY(enable->isChecked());

  // The drop-down list: 200 entries; Enter picks one.
  Click(program, "BtListDrop");
  auto* lists = Part<QListWidget>(program, "LBLists");
  QVERIFY(lists->isVisible());
  QCOMPARE(lists->count(), 200);
  QCOMPARE(lists->item(1)->text(), QString("002.Pressure"));
  lists->setCurrentRow(4);
  QTest::keyClick(lists, Qt::Key_Return);
  QCOMPARE(store.CurrentList(), 5);
  QVERIFY(!lists->isVisible());
  QCOMPARE(Part<QLabel>(program, "LbListNum")->text(), QString("005"));

  // "Sync. with terminal list" lets the terminal set choose the list.
  Click(program, "CBSyncTerminal");
  QVERIFY(store.SyncWithTerminal());
  auto* nextSet = program.Find<QPushButton>("ListInc");  // the macros' set selector
  QVERIFY(nextSet->isEnabled());
  nextSet->click();
  QCOMPARE(program.session.CurrentSet(), 2);
  QCOMPARE(store.CurrentList(), 2);
  QCOMPARE(Part<QLabel>(program, "LbListNum")->text(), QString("002"));

  // "COPY List" / "PASTE List" and the guarded "CLEAR List".
  Click(program, "BtCopyList");
  QVERIFY(Part<QPushButton>(program, "BtPasteList")->isEnabled());
  QVERIFY(!Part<QPushButton>(program, "BtClearList")->isEnabled());
  Click(program, "RBClearArm");
  QVERIFY(Part<QPushButton>(program, "BtClearList")->isEnabled());

  // A log file that cannot be created says why and stays off.
  form->SetLogFileChooser([] { return QString("/nonexistent-dir/parser.log"); });
  Click(program, "BtLogFile");
  QCOMPARE(Part<QPushButton>(program, "BtLogFile")->text(), QString("Start LOG in file"));
  QVERIFY(!Part<QPushButton>(program, "BtLogPause")->isEnabled());
  QVERIFY(program.Find<QPlainTextEdit>("EventLog")->toPlainText().contains("parser.log"));
  form->close();
}

QTEST_MAIN(ParserWindowTest)
#include "test_parser_window.moc"
