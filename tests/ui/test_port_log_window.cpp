// The windows "Port 1 log" and "Port 2 log": "Out Log" keeps one direction
// out of the view and the file, the background lives in the port's header,
// and a real A1 on a pseudo-terminal writes its packets into the window
// shown for it while the window leaves the port when it closes.

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <chrono>
#include <memory>
#include <string>

#include "core/clock.h"
#include "core/prompt.h"
#include "parsers/hex_test_bytes.h"
#include "ports/add_port_settings.h"
#include "support/pty_pair.h"
#include "terminal/main_terminal.h"
#include "terminal/settings_session.h"
#include "ui/ports/port_log_window.h"
#include "ui/widgets/ui_path.h"

namespace {

using lorvex::Direction;

struct Rig {
  lorvex::SystemClock clock;
  lorvex::RecordingPrompt prompt;
  lorvex::MainTerminal terminal{clock, prompt};
  lorvex::AddPortHeader header;
  TFormPort1Log window{prompt, nullptr};
  QString chosenFile;  // what the "Start LOG" dialog answers

  Rig() {
    window.SetStartLogChooser([this](const QString&, const QString&) { return chosenFile; });
  }
  lorvex::AdditionalPort& A1() { return terminal.additionalPorts().Port(0); }
  template <typename T = QWidget>
  T* Find(const char* name) {
    T* w = window.findChild<T*>(name);
    if (w == nullptr) qWarning("no control %s", name);
    return w;
  }
  QPlainTextEdit* View() { return Find<QPlainTextEdit>("CWinLog"); }
  QString Shown() {
    window.Flush();
    return View()->toPlainText();
  }
  void Click(const char* name) { QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton); }
};

std::string FileText(const std::string& path) {
  const lorvex::test::Bytes bytes = lorvex::test::ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

class PortLogWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void windowsAreNamedForTheirPorts();
  void outLogKeepsOneDirectionOutOfViewAndFile_data();
  void outLogKeepsOneDirectionOutOfViewAndFile();
  void backgroundLivesInTheHeaderAndClosingLeavesThePort();
  void realPortPacketsReachTheShownWindow();
};

void PortLogWindowTest::windowsAreNamedForTheirPorts() {
  lorvex::RecordingPrompt prompt;
  TFormPort1Log first(prompt, nullptr);
  TFormPort2Log second(prompt, nullptr);
  QCOMPARE(first.objectName(), QString("FormPort1Log"));
  QCOMPARE(first.windowTitle(), QString("Port 1 log"));
  QCOMPARE(first.Index(), 0);
  QCOMPARE(second.objectName(), QString("FormPort2Log"));
  QCOMPARE(second.windowTitle(), QString("Port 2 log"));
  QCOMPARE(second.Index(), 1);
  QVERIFY(first.findChild<QRadioButton*>("rbTxRx")->isChecked());
}

void PortLogWindowTest::outLogKeepsOneDirectionOutOfViewAndFile_data() {
  QTest::addColumn<QString>("radio");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QString>("written");
  QTest::newRow("TX + RX") << "rbTxRx" << "tx 1\nrx 1\ntx 2"
                           << "tx 1\r\nrx 1\r\ntx 2\r\n";
  QTest::newRow("TX Only") << "rbTxOnly" << "tx 1\ntx 2" << "tx 1\r\ntx 2\r\n";
  QTest::newRow("RX Only") << "rbRxOnly" << "rx 1" << "rx 1\r\n";
}

// The lines come through the port's sink, as the port's tick hands them.
void PortLogWindowTest::outLogKeepsOneDirectionOutOfViewAndFile() {
  QFETCH(QString, radio);
  QFETCH(QString, shown);
  QFETCH(QString, written);
  lorvex::test::TempDir dir;
  Rig rig;
  rig.window.Show(rig.A1(), rig.header);
  QCOMPARE(rig.A1().LogWindow(), static_cast<lorvex::PortLogSink*>(&rig.window));
  rig.Click(radio.toLatin1().constData());
  const std::string path = dir.File("port 1.txt");
  rig.chosenFile = FromPath(path);
  rig.Click("btnStartLog");
  QCOMPARE(rig.Find<QPushButton>("btnStartLog")->text(), QString("Stop LOG"));

  lorvex::PortLogSink& sink = *rig.A1().LogWindow();
  sink.AddLine("tx 1", 0x0000FF, Direction::kSent);
  sink.AddLine("rx 1", 0x008000, Direction::kReceived);
  sink.AddLine("tx 2", 0x0000FF, Direction::kSent);
  QTRY_COMPARE(rig.View()->toPlainText(), shown);  // shown by the event loop itself
  QCOMPARE(QString::fromStdString(FileText(path)), written);
  QVERIFY(rig.prompt.messages.empty());
}

void PortLogWindowTest::backgroundLivesInTheHeaderAndClosingLeavesThePort() {
  lorvex::test::TempDir dir;
  Rig rig;
  rig.header.logBackground = 0x00FFFF;  // yellow, 0x00BBGGRR
  rig.window.Show(rig.A1(), rig.header);
  QVERIFY(rig.window.isVisible());
  QCOMPARE(rig.View()->palette().color(QPalette::Base), QColor(255, 255, 0));
  rig.window.SetColourChooser([](const QColor&, const QString&) { return QColor(0, 0, 255); });
  rig.Click("btnColor");
  QCOMPARE(rig.View()->palette().color(QPalette::Base), QColor(0, 0, 255));
  QCOMPARE(rig.header.logBackground, uint32_t{0x00FFFF});  // kept until the close

  rig.chosenFile = FromPath(dir.File("log.txt"));
  rig.Click("btnStartLog");
  rig.window.AddLine("shown", 0, Direction::kReceived);
  QCOMPARE(rig.Shown(), QString("shown"));

  rig.window.close();
  QCOMPARE(rig.header.logBackground, uint32_t{0xFF0000});
  QCOMPARE(rig.A1().LogWindow(), nullptr);
  QCOMPARE(rig.window.Port(), nullptr);
  QCOMPARE(rig.View()->toPlainText(), QString());
  auto* startLog = rig.Find<QPushButton>("btnStartLog");
  QCOMPARE(startLog->text(), QString("Start LOG"));
  QCOMPARE(startLog->toolTip(), QString());
  QCOMPARE(FileText(dir.File("log.txt")), std::string("shown\r\n"));

  // Shown again: the header's colour, whatever it became meanwhile.
  rig.header.logBackground = 0x00FF00;
  rig.window.Show(rig.A1(), rig.header);
  QCOMPARE(rig.View()->palette().color(QPalette::Base), QColor(0, 255, 0));
  QCOMPARE(rig.A1().LogWindow(), static_cast<lorvex::PortLogSink*>(&rig.window));
  QVERIFY(rig.prompt.messages.empty());
}

// A1 opened through the settings session on a pty: the peer's packet and a
// packet sent on A1 become lines of the window after the port's ticks.
void PortLogWindowTest::realPortPacketsReachTheShownWindow() {
  lorvex::test::TempDir dir;
  Rig rig;
  lorvex::SettingsSession session(dir.Path(), rig.terminal);
  (void)session.StartUp();
  lorvex::test::PtyPair pty;
  QVERIFY(!session.addPorts().OpenPort(0, pty.SlavePath(), lorvex::LineSettings{}).failed());
  rig.window.Show(rig.A1(), session.addPorts().Header(0));

  const auto ticksUntil = [&](const QString& part) {
    QElapsedTimer since;
    since.start();
    while (!rig.Shown().contains(part) && since.elapsed() < 10000) {
      rig.terminal.AdditionalPortsTick();
      QTest::qWait(2);
    }
    return rig.Shown().contains(part);
  };
  pty.Write(std::string("PEER-PACKET"));
  QVERIFY2(ticksUntil("PEER-PACKET"), qPrintable(rig.Shown()));
  (void)rig.terminal.send().SendToAddPort("TO-PEER", "", lorvex::SendMode::kAscii,
                                          lorvex::kFirstAPort);
  QVERIFY2(ticksUntil("TO-PEER"), qPrintable(rig.Shown()));
  QCOMPARE(pty.Read(7, std::chrono::seconds(5)).size(), std::size_t{7});

  // Closed: the port's later packets go nowhere near the window.
  rig.window.close();
  QCOMPARE(rig.A1().LogWindow(), nullptr);
  pty.Write(std::string("LATER"));
  QVERIFY(lorvex::test::WaitUntil([&] {
    rig.terminal.AdditionalPortsTick();
    return rig.A1().counters().Received >= 16;
  }));
  QCOMPARE(rig.Shown(), QString());
}

QTEST_MAIN(PortLogWindowTest)
#include "test_port_log_window.moc"
