// The window "Counter of packets containing given substrings": the tabs lay
// out one, two or sixteen count columns; packets of real ports on
// pseudo-terminals show in their cells (yellow until the colour timer), a
// double click and "Reset All" reset them, "Show log" shows the labelled
// lines in "Filtered packets", and closing the window writes the lists that
// the next start reads.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>
#include <memory>
#include <string>

#include "core/clock.h"
#include "core/prompt.h"
#include "support/pty_pair.h"
#include "terminal/main_terminal.h"
#include "terminal/settings_session.h"
#include "ui/packettools/packet_counter_window.h"
#include "ui/ports/log_port_window.h"
#include "ui/widgets/ui_path.h"
#include "window_rig.h"

namespace {

using lorvex::PacketCounter;
using lorvex::test::PtyPair;
using lorvex::test::TempDir;

// One program run on a settings folder: the core, its settings and the window.
struct Rig {
  explicit Rig(const std::string& folder) : session(folder, terminal) {
    (void)session.StartUp();
    window = std::make_unique<TFormPacketsCNT>(terminal, session);
    window->SetFileChooser([this](const QString&, const QString&) { return file; });
  }
  template <typename T = QWidget>
  T* Find(const QString& name) {
    T* w = window->findChild<T*>(name);
    if (w == nullptr) qWarning("no control %s", qPrintable(name));
    return w;
  }
  QLabel* Cell(int column, int row) {
    return Find<QLabel>("ctxtCount" + QString::number(PacketCounter::CellOf(column, row) + 1));
  }
  int ShownCells() {
    int shown = 0;
    for (int c = 1; c <= PacketCounter::kCells; ++c)
      shown += Find("ctxtCount" + QString::number(c))->isVisibleTo(window.get()) ? 1 : 0;
    return shown;
  }
  PacketCounter& Counter() { return terminal.packetCounter(); }

  lorvex::SystemClock clock;
  lorvex::RecordingPrompt prompt;
  lorvex::MainTerminal terminal{clock, prompt};
  lorvex::SettingsSession session;
  std::unique_ptr<TFormPacketsCNT> window;
  QString file;  // what the "Start log" dialog answers
};

}  // namespace

class PacketCounterWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void TabsLayOutTheirColumns();
  void PacketsOnPtysShowInTheirCellsAndTheLog();
  void ClosingWritesTheListsTheNextStartReads();
  void PacketFilteringInTheProgram();
};

void PacketCounterWindowTest::TabsLayOutTheirColumns() {
  TempDir dir;
  Rig rig(dir.Path());
  rig.window->Open(QColor());
  struct Case {
    int tab;
    int columns;
    const char* lastTitle;
    int editWidth;
  };
  const Case cases[] = {{0, 1, "Port MAIN", 800}, {1, 2, "PortA 2", 675}, {2, 16, "PB 16", 155},
                        {0, 1, "Port MAIN", 800}};
  for (const Case& c : cases) {
    rig.Find<QTabBar>("tbc1")->setCurrentIndex(c.tab);
    QCOMPARE(rig.ShownCells(), 16 * c.columns);
    const QString last = QString::number(c.columns);
    QCOMPARE(rig.Find<QLabel>("ctxt" + last)->text(), QString(c.lastTitle));
    QVERIFY(rig.Find("btn" + last)->isVisibleTo(rig.window.get()));
    // The next column's "Reset" is hidden; after sixteen comes "Clear List" (btn17).
    QCOMPARE(rig.Find("btn" + QString::number(c.columns + 1))->isVisibleTo(rig.window.get()),
             c.columns == 16);
    QCOMPARE(rig.Find("edt7")->width(), c.editWidth);
    QCOMPARE(rig.Find("btn17")->width(), c.editWidth);
  }
  // The list clipboard carries the MAIN list to the hub tab.
  QVERIFY(!rig.Find("Bt2")->isEnabled());
  QTest::keyClicks(rig.Find<QLineEdit>("edt3"), "main three");
  QCOMPARE(rig.Find("CheckBox3")->toolTip(), QString("[F03]:main three"));
  QTest::mouseClick(rig.Find<QPushButton>("Bt1"), Qt::LeftButton);
  QVERIFY(rig.Find("Bt2")->isEnabled());
  rig.Find<QTabBar>("tbc1")->setCurrentIndex(2);
  QCOMPARE(rig.Find<QLineEdit>("edt3")->text(), QString());
  QTest::mouseClick(rig.Find<QPushButton>("Bt2"), Qt::LeftButton);
  QCOMPARE(rig.Find<QLineEdit>("edt3")->text(), QString("main three"));
  QCOMPARE(rig.Counter().Settings().List(lorvex::SubstrListId::kB).substrings[2], "main three");
  // Esc empties a row.
  QTest::keyClick(rig.Find<QLineEdit>("edt3"), Qt::Key_Escape);
  QCOMPARE(rig.Counter().Settings().List(lorvex::SubstrListId::kB).substrings[2], "");
}

void PacketCounterWindowTest::PacketsOnPtysShowInTheirCellsAndTheLog() {
  TempDir dir;
  Rig rig(dir.Path());
  rig.window->Open(QColor());
  QTest::keyClicks(rig.Find<QLineEdit>("edt2"), "ALARM");
  rig.Find<QTabBar>("tbc1")->setCurrentIndex(2);
  QTest::keyClicks(rig.Find<QLineEdit>("edt2"), "ALARM");
  rig.Find<QCheckBox>("chk1")->click();  // labels
  QTest::mouseClick(rig.Find<QPushButton>("Bt4"), Qt::LeftButton);  // "Show log"
  TFormLogPort* log = rig.window->LogWindow();
  QVERIFY(log->isVisible());
  QCOMPARE(log->windowTitle(), QString("Filtered packets"));
  QCOMPARE(log->geometry(), rig.window->geometry());

  PtyPair b3;
  lorvex::HubPort& port = rig.terminal.hub().Port(3);
  QVERIFY(!port.Open(b3.SlavePath(), lorvex::LineSettings{}, false).failed());
  b3.Write("t ALARM\rquiet\r");
  const lorvex::PortNumber b3Number = lorvex::kFirstBPort + 2;
  QTRY_VERIFY_WITH_TIMEOUT(
      (rig.terminal.HubTick(), rig.Counter().Count(b3Number, 1) == 1), 10000);
  QTRY_COMPARE_WITH_TIMEOUT(rig.Cell(3, 2)->text(), QString("1"), 5000);
  QVERIFY(rig.Cell(3, 2)->autoFillBackground());  // yellow until the colour timer
  QTRY_VERIFY_WITH_TIMEOUT(!rig.Cell(3, 2)->autoFillBackground(), 5000);
  QVERIFY(log->Memo()->toPlainText().startsWith("[F02 PB03]:"));
  QVERIFY(log->Memo()->toPlainText().contains("t ALARM"));

  // A double click resets the cell, in yellow.
  QTest::mouseDClick(rig.Cell(3, 2), Qt::LeftButton);
  QCOMPARE(rig.Cell(3, 2)->text(), QString("0"));
  QVERIFY(rig.Cell(3, 2)->autoFillBackground());
  QCOMPARE(rig.Counter().Count(b3Number, 1), 0u);

  // The MAIN tab: the main port's packets in its one column; "Reset All".
  PtyPair mainPty;
  rig.terminal.connection().SetPortName(mainPty.SlavePath());
  rig.terminal.ToggleConnection();
  QVERIFY(rig.terminal.connection().IsPortOpen());
  rig.Find<QTabBar>("tbc1")->setCurrentIndex(0);
  mainPty.Write("ALARM main\r");
  QTRY_VERIFY_WITH_TIMEOUT(
      (rig.terminal.ReceiveTick(), rig.Counter().Count(lorvex::kMainPort, 1) == 1), 10000);
  QTRY_COMPARE_WITH_TIMEOUT(rig.Cell(1, 2)->text(), QString("1"), 5000);
  QTRY_VERIFY_WITH_TIMEOUT(log->Memo()->toPlainText().contains("[F02 MAIN]:"), 5000);
  QTest::mouseClick(rig.Find<QPushButton>("btn18"), Qt::LeftButton);
  QCOMPARE(rig.Cell(1, 2)->text(), QString("0"));

  // "Start log" on a file that cannot be made: "Error", the button stays.
  rig.file = FromPath(dir.File("no/such/folder.txt"));
  QTest::mouseClick(rig.Find<QPushButton>("Bt3"), Qt::LeftButton);
  QCOMPARE(rig.prompt.messages.back(), std::string("Error"));
  QCOMPARE(rig.Find<QPushButton>("Bt3")->text(), QString("Start log"));
  rig.file = FromPath(dir.File("filtered.txt"));
  QTest::mouseClick(rig.Find<QPushButton>("Bt3"), Qt::LeftButton);
  QCOMPARE(rig.Find<QPushButton>("Bt3")->text(), QString("Stop log"));
  QCOMPARE(rig.Find("Bt3")->toolTip(), rig.file);

  // Closed: file and log end, counting goes on, the cells wait for the next show.
  rig.window->close();
  QVERIFY(!log->isVisible());
  QVERIFY(!rig.Counter().FileOn());
  mainPty.Write("ALARM again\r");
  QTRY_VERIFY_WITH_TIMEOUT(
      (rig.terminal.ReceiveTick(), rig.Counter().Count(lorvex::kMainPort, 1) == 1), 10000);
  QCOMPARE(rig.Cell(1, 2)->text(), QString("0"));
  rig.window->Open(QColor());
  QCOMPARE(rig.Cell(1, 2)->text(), QString("1"));
  rig.terminal.Shutdown();
}

void PacketCounterWindowTest::ClosingWritesTheListsTheNextStartReads() {
  TempDir dir;
  {
    Rig rig(dir.Path());
    rig.window->Open(QColor());
    rig.Find<QTabBar>("tbc1")->setCurrentIndex(1);
    QTest::keyClicks(rig.Find<QLineEdit>("edt16"), "A sixteen");
    rig.Find<QCheckBox>("CheckBox16")->click();  // output off
    rig.Find<QCheckBox>("chk1")->click();
    rig.Find<QCheckBox>("chk3")->click();
    rig.window->CloseAtExit();
  }
  Rig again(dir.Path());
  QVERIFY(again.Find<QCheckBox>("chk1")->isChecked());
  QVERIFY(again.Find<QCheckBox>("chk3")->isChecked());
  QVERIFY(again.Find<QCheckBox>("chk2")->isChecked());
  again.window->Open(QColor());
  again.Find<QTabBar>("tbc1")->setCurrentIndex(1);
  QCOMPARE(again.Find<QLineEdit>("edt16")->text(), QString("A sixteen"));
  QVERIFY(!again.Find<QCheckBox>("CheckBox16")->isChecked());
  QVERIFY(again.Find<QCheckBox>("CheckBox15")->isChecked());
  // The header box sets every row's box.
  again.Find<QCheckBox>("CheckBox17")->click();
  const bool all = again.Find<QCheckBox>("CheckBox17")->isChecked();
  for (const bool on : again.Counter().Settings().List(lorvex::SubstrListId::kA).output)
    QCOMPARE(on, all);
}

// "Packet filtering" of the menu opens the window (bold and underlined while
// it is open); the main window's own ticks count the main port's packets;
// the program's exit closes the window, which writes the lists.
void PacketCounterWindowTest::PacketFilteringInTheProgram() {
  TempDir folder;
  {
    lorvex::uitest::StartedProgram program(folder.Path());
    auto* button = program.Find<QPushButton>("btnPacketStats");
    QVERIFY(button != nullptr && button->isEnabled());
    button->click();
    auto* counter = program.window->findChild<TFormPacketsCNT*>();
    QVERIFY(counter != nullptr && counter->isVisible());
    QVERIFY(button->font().bold() && button->font().underline());
    QTest::keyClicks(counter->findChild<QLineEdit*>("edt1"), "hello");
    PtyPair pty;
    lorvex::uitest::ConnectTo(*program.window, pty.SlavePath());
    QTRY_VERIFY(program.terminal.connection().IsPortOpen());
    pty.Write(std::string("hello\r\n"));
    auto* cell = counter->findChild<QLabel*>("ctxtCount1");
    QTRY_COMPARE_WITH_TIMEOUT(cell->text(), QString("1"), 10000);
    program.window->close();
    QVERIFY(!counter->isVisible());
  }
  lorvex::SubstrConfigStore store(folder.Path());
  (void)store.Load();
  QCOMPARE(store.Settings().List(lorvex::SubstrListId::kMain).substrings[0], std::string("hello"));
}

QTEST_MAIN(PacketCounterWindowTest)
#include "test_packet_counter_window.moc"
