// The window "Answer emulator" against the real core and a real
// pseudo-terminal: opened from the tool menu, a request and its answer typed
// into the rows answer the device by themselves ("Auto"), a match in "Manual"
// switches the window to the list and request that matched and waits for the
// answer's send button, a request that is too long is refused, and closing
// the window stops the emulator and keeps its modes in the global settings.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <chrono>
#include <string>

#include "core/clock.h"
#include "support/pty_pair.h"
#include "ui/emulator/answer_emulator_window.h"
#include "ui/terminal/main_window.h"
#include "ui/widgets/widget_colours.h"
#include "window_rig.h"

namespace {

using lorvex::uitest::Bytes;
using lorvex::uitest::ConnectTo;
using lorvex::uitest::DeviceReads;

// Window rig on the system clock, activated as soon as it is built so the key and mouse events
// sent later go to this window.
struct Rig : lorvex::uitest::WindowRig<lorvex::SystemClock> {
  Rig() { lorvex::uitest::ActivateWindow(window); }
};

// "Add menu..." and then "Answer emulator".
TFormAnsSensor* OpenEmulator(QWidget& window) {
  // The emulator's button stays hidden until the tool menu is open, so the menu is clicked only
  // when the button is not visible; this lets the closing test call this twice.
  auto* button = window.findChild<QPushButton*>("BtAnsList");
  if (!button->isVisible()) {
    QTest::mouseClick(window.findChild<QPushButton*>("BtAddFunctions"), Qt::LeftButton);
  }
  QTest::mouseClick(button, Qt::LeftButton);
  // The window is found by its object name after the click, so this returns null if the click did
  // not create it.
  return window.findChild<TFormAnsSensor*>("FormAnsSensor");
}

template <typename T = QWidget>
T* Control(QWidget* emulator, const QString& name) {
  // A missing name gets a warning that names it, so a crash on the null pointer returned can be
  // traced to the control.
  T* control = emulator->findChild<T*>(name);
  if (control == nullptr) qWarning("no control %s", qPrintable(name));
  return control;
}

// Replaces the edit's text by typing and stores it with Enter.
void TypeAndEnter(QLineEdit* edit, const QString& text) {
  // Clearing first makes the typed text replace the field's stored text instead of being added to
  // it.
  edit->clear();
  QTest::keyClicks(edit, text);
  // Return is what stores the field; until then the field only shows typed text, which it marks in
  // bold.
  QTest::keyClick(edit, Qt::Key_Return);
}

// Clicks the box's indicator (the boxes of the rows have no caption).
void Tick(QCheckBox* box) {
  // The default click lands on the widget's centre; with no caption that can miss the indicator,
  // so the click goes 8 pixels in, at half height.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

void Click(QWidget* emulator, const QString& name) {
  // Taken as QAbstractButton so one helper clicks both radio buttons and push buttons.
  QTest::mouseClick(Control<QAbstractButton>(emulator, name), Qt::LeftButton);
}

}  // namespace

class AnswerEmulatorWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void autoAnswersTheDeviceWithTheTypedAnswer();
  void manualShowsTheMatchAndSendsOnItsButton();
  void aTooLongRequestIsRefusedAndEscShowsTheStoredOne();
  void closingStopsTheEmulatorAndKeepsItsModes();
};

void AnswerEmulatorWindowTest::autoAnswersTheDeviceWithTheTypedAnswer() {
  lorvex::test::PtyPair pty;
  Rig rig;
  ConnectTo(rig.window, pty.SlavePath());
  // "Disconnect" on the button shows the port is open before the emulator is set up.
  QCOMPARE(rig.Find<QPushButton>("BTConnect")->text(), QString("Disconnect"));

  TFormAnsSensor* emulator = OpenEmulator(rig.window);
  QVERIFY(emulator->isVisible());
  QCOMPARE(emulator->windowTitle(), QString("Answer emulator"));
  auto* menuButton = rig.Find<QPushButton>("BtAnsList");
  // While the emulator is open its menu button is bold and underlined, and the core takes packets
  // for it.
  QVERIFY(menuButton->font().bold() && menuButton->font().underline());
  QVERIFY(rig.terminal.emulator().PacketInputOn());

  auto* request = Control<QLineEdit>(emulator, "EdCmd1");
  request->clear();
  QTest::keyClicks(request, "AT");
  QVERIFY(request->font().bold());  // typed, not stored yet
  QTest::keyClick(request, Qt::Key_Return);
  QVERIFY(!request->font().bold());
  Tick(Control<QCheckBox>(emulator, "ChCmdUsed1"));
  TypeAndEnter(Control<QLineEdit>(emulator, "EdAns1"), "OK");
  // The tail "$0D" puts a carriage return after "OK", which is why the device reads 3 bytes,
  // "OK\r", below.
  TypeAndEnter(Control<QLineEdit>(emulator, "EdTail1"), "$0D");
  Tick(Control<QCheckBox>(emulator, "ChAnsEnabled1"));
  Click(emulator, "RbAuto");

  auto* startStop = Control<QPushButton>(emulator, "BtStartStop");
  QCOMPARE(startStop->text(), QString(">"));
  QCOMPARE(startStop->toolTip(), QString("Get started"));
  // A row's send button is disabled while the emulator is stopped and enabled once it runs.
  QVERIFY(!Control<QPushButton>(emulator, "BtSendManual1")->isEnabled());
  QTest::mouseClick(startStop, Qt::LeftButton);
  QCOMPARE(startStop->text(), QString("||"));
  QCOMPARE(startStop->toolTip(), QString("Stop work"));
  QVERIFY(Control<QPushButton>(emulator, "BtSendManual1")->isEnabled());

  pty.Write("AT\r");
  // In "Auto" the answer goes out with no click, as soon as the device's "AT\r" matches the stored
  // request.
  QCOMPARE(DeviceReads(pty, 3), Bytes("OK\r"));
  auto* readCount = Control<QLabel>(emulator, "LblRead");
  QTRY_COMPARE_WITH_TIMEOUT(readCount->text(), QString("Read : 1"), 5000);
  // Only the start of the label is checked, since "Send :" is followed by more fields.
  QTRY_VERIFY(Control<QLabel>(emulator, "LblSend")->text().startsWith("Send : 1 0 0"));
  QTRY_VERIFY(Control<QLineEdit>(emulator, "EdIncoming")->text().contains("AT"));
  QCOMPARE(Control<QLineEdit>(emulator, "EdIncomingMode")->text(), QString("ASCII"));

  // The port is closed through the button before the rig and the pty go away.
  QTest::mouseClick(rig.Find<QPushButton>("BTConnect"), Qt::LeftButton);
}

void AnswerEmulatorWindowTest::manualShowsTheMatchAndSendsOnItsButton() {
  lorvex::test::PtyPair pty;
  Rig rig;
  ConnectTo(rig.window, pty.SlavePath());
  TFormAnsSensor* emulator = OpenEmulator(rig.window);
  Click(emulator, "RbManual");
  // "All" matches against every list, so a request stored in list 3 is found while list 1 is
  // shown.
  Click(emulator, "RbAll");

  // Request 2 of list 3 with its first answer.
  Click(emulator, "BtNextList");
  Click(emulator, "BtNextList");
  auto* listName = Control<QLineEdit>(emulator, "EdListName");
  QCOMPARE(listName->text(), QString("List 3"));
  TypeAndEnter(Control<QLineEdit>(emulator, "EdCmd2"), "PING");
  Tick(Control<QCheckBox>(emulator, "ChCmdUsed2"));
  // Selecting request 2 makes the answer rows show its answers, named here by list, request and
  // answer: 3, 2, 1.
  Click(emulator, "BtSelCmd2");
  auto* answer = Control<QLineEdit>(emulator, "EdAns1");
  QCOMPARE(answer->text(), QString("Ans_3_2_1"));
  TypeAndEnter(answer, "PONG");
  Tick(Control<QCheckBox>(emulator, "ChAnsEnabled1"));

  // The window goes back to list 1 before the packet comes.
  Click(emulator, "BtPrevList");
  // Going back to list 1 makes the switch to list 3 on the match visible.
  Click(emulator, "BtPrevList");
  QCOMPARE(listName->text(), QString("List 1"));
  QCOMPARE(answer->text(), QString("Ans_1_1_1"));
  Click(emulator, "BtStartStop");

  pty.Write("PING\r");
  QTRY_COMPARE_WITH_TIMEOUT(listName->text(), QString("List 3"), 5000);
  QTRY_COMPARE(answer->text(), QString("PONG"));
  QCOMPARE(Control<QLineEdit>(emulator, "EdCmd2")->text(), QString("PING"));
  auto* marker = Control<QLabel>(emulator, "ImgMarker");
  auto* row2 = Control<QWidget>(emulator, "EdCmd2");
  // The marker counts as beside row 2 when their vertical centres are at most 4 pixels apart.
  QTRY_VERIFY(qAbs(marker->geometry().center().y() - row2->geometry().center().y()) <= 4);
  QCOMPARE(Control<QLabel>(emulator, "LblRead")->text(), QString("Read : 1"));
  // In "Manual" a match queues nothing and sends nothing until the answer's button is clicked.
  QCOMPARE(rig.terminal.emulator().QueuedAnswers(), std::size_t{0});
  QCOMPARE(rig.terminal.send().statistics().packets, uint32_t{0});

  Click(emulator, "BtSendManual1");
  // The 5 bytes are "PONG" and a carriage return, which this test's answer has without its tail
  // being set here.
  QCOMPARE(DeviceReads(pty, 5), Bytes("PONG\r"));
  QTRY_VERIFY(Control<QLabel>(emulator, "LblSend")->text().startsWith("Send : 1 0 0"));

  QTest::mouseClick(rig.Find<QPushButton>("BTConnect"), Qt::LeftButton);
}

void AnswerEmulatorWindowTest::aTooLongRequestIsRefusedAndEscShowsTheStoredOne() {
  // This test needs no port: only the field's check and the stored request are looked at.
  Rig rig;
  TFormAnsSensor* emulator = OpenEmulator(rig.window);
  auto* request = Control<QLineEdit>(emulator, "EdCmd1");
  QCOMPARE(request->text(), QString("Cmd_1_1"));

  // 255 characters are refused: the field turns red and the stored request keeps its 7 bytes,
  // "Cmd_1_1".
  TypeAndEnter(request, QString(255, QChar('x')));
  QCOMPARE(FieldColour(request), kRed);
  const lorvex::EmulatorRequest& stored = rig.terminal.emulator().CurrentList().Request(1);
  QCOMPARE(stored.length, uint32_t{7});
  QCOMPARE(std::string(stored.Bytes().begin(), stored.Bytes().end()), std::string("Cmd_1_1"));

  // Esc puts the stored text back and clears both the red and the bold.
  QTest::keyClick(request, Qt::Key_Escape);
  QCOMPARE(request->text(), QString("Cmd_1_1"));
  QVERIFY(FieldColour(request) != kRed);
  QVERIFY(!request->font().bold());
}

void AnswerEmulatorWindowTest::closingStopsTheEmulatorAndKeepsItsModes() {
  lorvex::test::TempDir dir;
  // A started program over a temporary directory, so the global settings written on close are real
  // ones.
  lorvex::uitest::StartedProgram run(dir.Path());
  TFormAnsSensor* emulator = OpenEmulator(*run.window);
  Click(emulator, "RbAuto");
  Click(emulator, "RbOnlyThisOne");
  Click(emulator, "BtStartStop");
  QVERIFY(run.terminal.emulator().Running());

  emulator->close();
  // Closing stops a running emulator and turns packet input off.
  QVERIFY(!run.terminal.emulator().Running());
  QVERIFY(!run.terminal.emulator().PacketInputOn());
  // "Auto" and "Only this one" are each stored as 1.
  QCOMPARE(run.session.config().Global().emulatorWorkMode, 1);
  QCOMPARE(run.session.config().Global().emulatorUseList, 1);
  QVERIFY(!run.Find<QPushButton>("BtAnsList")->font().bold());

  // On reopening, packet input is on again and the emulator is stopped, while the modes come back
  // checked from the settings.
  emulator = OpenEmulator(*run.window);
  QVERIFY(run.terminal.emulator().PacketInputOn());
  QCOMPARE(Control<QPushButton>(emulator, "BtStartStop")->text(), QString(">"));
  QCOMPARE(Control<QPushButton>(emulator, "BtStartStop")->toolTip(), QString("Get started"));
  QVERIFY(!Control<QPushButton>(emulator, "BtSendManual1")->isEnabled());
  QVERIFY(Control<QRadioButton>(emulator, "RbAuto")->isChecked());
  QVERIFY(Control<QRadioButton>(emulator, "RbOnlyThisOne")->isChecked());
}

QTEST_MAIN(AnswerEmulatorWindowTest)
#include "test_answer_emulator_window.moc"
