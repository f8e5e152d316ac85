// The window "Packet generator": value boxes ticked for the shown position
// (and by row, column and "XX"), "Copy"/"Paste", ">" in "Manual" sending to a
// pty peer, "Auto" running until "||" or until the port is found closed, and
// configurations switched, listed, cleared, read again and kept across a
// restart in "CfgPacketGenerator".

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "packettools/generator_settings_file.h"
#include "support/pty_pair.h"
#include "terminal/main_terminal.h"
#include "terminal/settings_session.h"
#include "ui/packettools/packet_generator_window.h"
#include "ui/widgets/widget_colours.h"
#include "window_rig.h"

namespace {

using lorvex::test::PtyPair;
using lorvex::test::TempDir;
using lorvex::uitest::DeviceReads;

// One program run on a settings folder: the core, its settings and the window.
struct Rig {
  // The session is built from the terminal member, so terminal must stay declared before session;
  // StartUp reads the folder's settings, and the window works on the session's own generator,
  // which is why later checks read session.packetGenerator(). The window is shown so that
  // isVisible checks in the tests mean something.
  explicit Rig(const std::string& folder) : session(folder, terminal) {
    session.StartUp();
    window = std::make_unique<TBruteForce>(terminal, session.packetGenerator());
    window->show();
  }
  template <typename T = QWidget>
  T* Find(const QString& name) {
    // A missing control only gives a warning and a null pointer; callers dereference it, so a
    // misspelled name crashes the test instead of failing one check.
    T* w = window->findChild<T*>(name);
    if (w == nullptr) qWarning("no control %s", qPrintable(name));
    return w;
  }
  // The number goes into the name in decimal, so 0x41 finds "chVal65" and 0x7E finds "chVal126".
  QCheckBox* Value(int v) { return Find<QCheckBox>(QString("chVal%1").arg(v)); }
  QString Cell(int p) { return Find<QLabel>(QString("cbPos%1").arg(p))->text(); }
  // ToggleConnection flips the state, so calling this on an open port would close it;
  // autoRunsUntilStopped closes the port with a bare toggle and then calls Connect again.
  void Connect(const PtyPair& pty) {
    terminal.connection().SetPortName(pty.SlavePath());
    terminal.connection().SetBaudText("115200");
    terminal.ToggleConnection();
  }
  // Positions 1 and 2 allow {00, 01} and {10, 11}; packets of 2 bytes.
  void TwoByTwo() {
    // The values are picked for the position shown at that moment, so each position button must be
    // clicked before its value boxes.
    Find<QPushButton>("btnPos1")->click();
    Value(0x00)->click();
    Value(0x01)->click();
    Find<QPushButton>("btnPos2")->click();
    Value(0x10)->click();
    Value(0x11)->click();
    Find<QSlider>("tbMinLength")->setValue(2);
    Find<QSlider>("tbMaxLength")->setValue(2);
  }
  void TypeInto(const char* name, const QString& text) {
    auto* edit = Find<QLineEdit>(name);
    // Selecting first makes the typed text replace the box's contents instead of adding to them.
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }

  lorvex::SystemClock clock;
  lorvex::RecordingPrompt prompt;
  lorvex::MainTerminal terminal{clock, prompt};
  lorvex::SettingsSession session;
  std::unique_ptr<TBruteForce> window;
};

// Five 2-byte packets in sequential order: position 2 changes fastest (00 10, 00 11), then
// position 1 steps (01 10, 01 11), and the fifth packet wraps back to 00 10.
const std::vector<uint8_t> kOdometer = {0x00, 0x10, 0x00, 0x11, 0x01, 0x10, 0x01, 0x11, 0x00, 0x10};

}  // namespace

class PacketGeneratorWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void valueBoxesSetTheShownPosition();
  void manualSendsOnePacketPerPress();
  void autoRunsUntilStopped();
  void configurationsSwitchAndComeBack();
  void menuButtonOpensTheWindow();
};

void PacketGeneratorWindowTest::valueBoxesSetTheShownPosition() {
  TempDir dir;
  Rig rig(dir.Path());
  QCOMPARE(rig.window->objectName(), QString("BruteForce"));
  QCOMPARE(rig.window->windowTitle(), QString("Packet generator"));
  QCOMPARE(rig.Value(0x41)->text(), QString("41:A"));
  QCOMPARE(rig.Find<QCheckBox>("chRow15")->text(), QString("FX"));
  QCOMPARE(rig.Find<QCheckBox>("chCol10")->text(), QString("XA"));
  QCOMPARE(rig.Find<QLineEdit>("edtCfgNumber")->text(), QString("001"));
  QCOMPARE(rig.Find<QSlider>("tbMinLength")->value(), 32);

  // Position 3 is index 2 in the config's allowed table.
  rig.Find<QPushButton>("btnPos3")->click();
  rig.Value(0xA5)->click();
  QCOMPARE(rig.Cell(3), QString("1"));
  QCOMPARE(FieldColour(rig.Value(0xA5)), kLime);
  QCOMPARE(FieldColour(rig.Find<QLabel>("cbPos3")), kLime);
  QVERIFY(rig.session.packetGenerator().Config(1).allowed[2][0xA5]);
  // Row 1 adds the 16 values 10..1F to A5, giving 17.
  rig.Find<QCheckBox>("chRow1")->click();  // 10..1F
  QCOMPARE(rig.Cell(3), QString("17"));
  // Column 5 adds 16 values, but 15 and A5 are already set, so only 14 are new: 17 + 14 = 31.
  rig.Find<QCheckBox>("chCol5")->click();  // x5: A5 already there
  QCOMPARE(rig.Cell(3), QString("31"));
  rig.Find<QCheckBox>("chAll")->click();
  QCOMPARE(rig.Cell(3), QString("256"));
  // A second click on "chAll" clears all 256, so the cell leaves lime and the stored flags are
  // empty.
  rig.Find<QCheckBox>("chAll")->click();
  QCOMPARE(rig.Cell(3), QString("0"));
  QVERIFY(FieldColour(rig.Find<QLabel>("cbPos3")) != kLime);
  QVERIFY(rig.session.packetGenerator().Config(1).allowed[2].none());

  // "Copy" marks the cell, "Paste" carries the flags; a change of the copied
  // position disables "Paste".
  rig.Value(0x07)->click();
  rig.Value(0x08)->click();
  rig.Find<QPushButton>("btnCopy")->click();
  QCOMPARE(rig.Find<QLabel>("cbPos3")->frameShape(), QFrame::Box);
  rig.Find<QPushButton>("btnPosNext")->click();
  QCOMPARE(rig.window->ShownPosition(), 4);
  QVERIFY(!rig.Value(0x07)->isChecked());
  // Position 4 starts empty; pasting the copied 07 and 08 gives a count of 2.
  rig.Find<QPushButton>("btnPaste")->click();
  QVERIFY(rig.Value(0x07)->isChecked());
  QCOMPARE(rig.Cell(4), QString("2"));
  rig.Find<QPushButton>("btnPosPrev")->click();
  // Changing the copied position 3 after the copy removes the box frame and disables "Paste".
  rig.Value(0x07)->click();
  QVERIFY(!rig.Find<QPushButton>("btnPaste")->isEnabled());
  QCOMPARE(rig.Find<QLabel>("cbPos3")->frameShape(), QFrame::NoFrame);

  // Raising the minimum length past the maximum moves the maximum along.
  rig.Find<QSlider>("tbMaxLength")->setValue(4);
  // 9 is above the maximum of 4, so the maximum follows to 9 in both the slider and the stored
  // config.
  rig.Find<QSlider>("tbMinLength")->setValue(9);
  QCOMPARE(rig.Find<QSlider>("tbMaxLength")->value(), 9);
  QCOMPARE(rig.session.packetGenerator().Config(1).maxLength, 9);
}

void PacketGeneratorWindowTest::manualSendsOnePacketPerPress() {
  TempDir dir;
  PtyPair pty;
  Rig rig(dir.Path());
  rig.Connect(pty);
  rig.TwoByTwo();
  QVERIFY(rig.Find<QRadioButton>("rbManual")->isChecked());
  // Manual mode sends one packet per press: three presses, 3 × 2 = 6 bytes, the first six of
  // kOdometer.
  for (int i = 0; i < 3; ++i) rig.Find<QPushButton>("btnStart")->click();
  QCOMPARE(DeviceReads(pty, 6), std::vector<uint8_t>(kOdometer.begin(), kOdometer.begin() + 6));
  QCOMPARE(rig.Find<QLabel>("lblSendCount")->text(), QString("Send: 3"));
  // After "Reset" the sequence starts over, so the next press sends the first packet 00 10 again.
  rig.Find<QPushButton>("btnReset")->click();
  QCOMPARE(rig.Find<QLabel>("lblSendCount")->text(), QString("Send: 0"));
  rig.Find<QPushButton>("btnStart")->click();
  QCOMPARE(DeviceReads(pty, 2), std::vector<uint8_t>({0x00, 0x10}));
}

void PacketGeneratorWindowTest::autoRunsUntilStopped() {
  TempDir dir;
  PtyPair pty;
  Rig rig(dir.Path());
  rig.Connect(pty);
  rig.TwoByTwo();
  rig.Find<QRadioButton>("rbAuto")->click();
  rig.TypeInto("edtMinPeriod", "1");
  rig.TypeInto("edtMaxPeriod", "2");
  // The period boxes feed the window's generator directly, which the next checks read back in
  // milliseconds.
  lorvex::PacketGenerator& g = rig.window->Generator();
  QCOMPARE(g.MinPeriodMs(), 1);
  QCOMPARE(g.MaxPeriodMs(), 2);
  auto* start = rig.Find<QPushButton>("btnStart");
  start->click();
  QCOMPARE(start->text(), QString("||"));
  // Reading all ten bytes proves at least five packets went out while "Auto" ran, hence the check
  // sent >= 5.
  QCOMPARE(DeviceReads(pty, kOdometer.size()), kOdometer);
  start->click();
  QCOMPARE(start->text(), QString(">"));
  const uint32_t sent = g.SendCount();
  QVERIFY(sent >= 5);
  // After "||" no more packets go out: the count stays put across 50 ms.
  QTest::qWait(50);
  QCOMPARE(g.SendCount(), sent);

  // The port found closed: the pipeline asks to open it, "Auto" stops.
  rig.terminal.ToggleConnection();
  // With the default answer off, the prompt records the question to open the port; exactly one is
  // expected before "Auto" stops itself.
  rig.prompt.useDefault = false;
  start->click();
  QTRY_COMPARE_WITH_TIMEOUT(start->text(), QString(">"), 5000);
  QCOMPARE(rig.prompt.questions.size(), std::size_t{1});

  // Closing the window stops "Auto" and selects "Manual".
  rig.Connect(pty);
  start->click();
  QCOMPARE(start->text(), QString("||"));
  // Closing must stop a running "Auto", restore ">" and switch the mode back to Manual.
  rig.window->close();
  QVERIFY(!g.AutoRunning());
  QCOMPARE(start->text(), QString(">"));
  QVERIFY(rig.Find<QRadioButton>("rbManual")->isChecked());
  QCOMPARE(g.SendMode(), lorvex::GeneratorSendMode::kManual);
}

void PacketGeneratorWindowTest::configurationsSwitchAndComeBack() {
  TempDir dir;
  {
    // The block ends the first run before the second Rig reads the same folder; Shutdown writes
    // the configurations and must not fail.
    Rig rig(dir.Path());
    rig.Value(0x41)->click();
    rig.TypeInto("edtCfgName", "First");
    // A fresh configuration has the default name "Cfg_2", no flags, and "Prev" turns on only past
    // 001.
    rig.Find<QPushButton>("btnCfgNext")->click();
    QCOMPARE(rig.Find<QLineEdit>("edtCfgNumber")->text(), QString("002"));
    QVERIFY(rig.Find<QPushButton>("btnCfgPrev")->isEnabled());
    QCOMPARE(rig.Find<QLineEdit>("edtCfgName")->text(), QString("Cfg_2"));
    QVERIFY(!rig.Value(0x41)->isChecked());
    rig.Value(0x42)->click();
    // Random mode is stored as busting 1, checked after the restart.
    rig.Find<QRadioButton>("rbRandom")->click();
    rig.TypeInto("edtCfgName", "Second");

    rig.Find<QPushButton>("btnCfgList")->click();
    auto* list = rig.Find<QListWidget>("lstCfg");
    QVERIFY(list->isVisible());
    // Every one of the 100 configurations is listed as "NNN. name", including unused defaults.
    QCOMPARE(list->count(), 100);
    QCOMPARE(list->item(0)->text(), QString("001. First"));
    QCOMPARE(list->item(99)->text(), QString("100. Cfg_100"));
    // Emitting the signal stands in for a real double click: it selects configuration 001 and
    // hides the list.
    emit list->itemDoubleClicked(list->item(0));
    QVERIFY(!list->isVisible());
    QCOMPARE(rig.Find<QLineEdit>("edtCfgNumber")->text(), QString("001"));
    QVERIFY(!rig.Find<QPushButton>("btnCfgPrev")->isEnabled());
    QVERIFY(rig.Value(0x41)->isChecked());
    QVERIFY(rig.Find<QRadioButton>("rbSequential")->isChecked());
    QVERIFY(!rig.session.Shutdown().failed());
  }
  // The restart opens on configuration 001, whose name and flags came from the file.
  Rig rig(dir.Path());
  QCOMPARE(rig.Find<QLineEdit>("edtCfgName")->text(), QString("First"));
  QVERIFY(rig.Value(0x41)->isChecked());
  const lorvex::GeneratorConfig& second = rig.session.packetGenerator().Config(2);
  QCOMPARE(second.name, std::string("Second"));
  QVERIFY(second.allowed[0][0x42]);
  QCOMPARE(second.busting, uint8_t{1});

  // "Clear cfg" empties the working copy and position 1's stored flags;
  // "Read cfg" reads the stored ones back from the file, the boxes show the
  // working copy.
  rig.Find<QPushButton>("btnClearCfg")->click();
  QCOMPARE(rig.Cell(1), QString("0"));
  QVERIFY(!rig.Value(0x41)->isChecked());
  QVERIFY(rig.session.packetGenerator().Config(1).allowed[0].none());
  // "Read cfg" restores the stored flags for 0x41, but the box stays clear because the boxes show
  // the cleared working copy.
  rig.Find<QPushButton>("btnReadCfg")->click();
  QVERIFY(rig.session.packetGenerator().Config(1).allowed[0][0x41]);
  QVERIFY(!rig.Value(0x41)->isChecked());
}

// The main window's "Packet generator" opens the window made at start-up
// (bold and underlined while it is open); its packets go out on the port the
// main window connected.
void PacketGeneratorWindowTest::menuButtonOpensTheWindow() {
  TempDir dir;
  PtyPair pty;
  lorvex::uitest::StartedProgram program(dir.Path());
  lorvex::uitest::ConnectTo(*program.window, pty.SlavePath());
  QTRY_VERIFY(program.terminal.connection().IsPortOpen());
  auto* menuButton = program.Find<QPushButton>("BrutForceBT");
  QVERIFY(menuButton != nullptr && menuButton->isEnabled());
  menuButton->click();
  auto* generator = program.window->findChild<TBruteForce*>();
  QVERIFY(generator != nullptr && generator->isVisible());
  QVERIFY(menuButton->font().bold() && menuButton->font().underline());
  // Value 126 is 0x7E; with both lengths at 1 each packet is that single byte.
  generator->findChild<QCheckBox*>("chVal126")->click();
  generator->findChild<QSlider*>("tbMinLength")->setValue(1);
  generator->findChild<QSlider*>("tbMaxLength")->setValue(1);
  // The default Manual mode sends exactly one packet per press, so one byte is read.
  generator->findChild<QPushButton*>("btnStart")->click();
  QCOMPARE(DeviceReads(pty, 1), std::vector<uint8_t>{0x7E});
  // Closing the generator takes the bold font off the menu button.
  generator->close();
  QVERIFY(!menuButton->font().bold());
}

QTEST_MAIN(PacketGeneratorWindowTest)
#include "test_packet_generator_window.moc"
