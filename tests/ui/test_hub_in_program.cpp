// The hub in the running program, as a user meets it: "Add ports [1..16]"
// of the menu opens its window; eight peers on B1..B8 show in the main log
// under their aliases and in the hub pane, with the main window's "B_n"
// buttons named after them; B1 is forwarded to B2 and B3; B4 is recorded
// into a text file. The program closes, starts again on the same settings
// folder and has everything as it was left: aliases, port names, recording.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <array>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "ports/hub_port_settings_file.h"
#include "support/pty_pair.h"
#include "ui/ports/forwarding_dialog.h"
#include "ui/ports/hub_log_pane.h"
#include "ui/ports/multi_port_panel.h"
#include "ui/ports/multi_port_window.h"
#include "ui/widgets/ui_path.h"
#include "window_rig.h"

using lorvex::test::PtyPair;
using lorvex::test::TempDir;
using lorvex::uitest::StartedProgram;

namespace {

constexpr int kPeers = 8;

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TFormMultiPort* OpenHub(StartedProgram& program) {
  auto* button = program.Find<QPushButton>("BtMultiPort");
  if (button == nullptr || !button->isEnabled()) return nullptr;
  button->click();
  auto* hub = program.window->findChild<TFormMultiPort*>();
  return hub != nullptr && hub->isVisible() && button->font().bold() ? hub : nullptr;
}

template <typename T = QWidget>
T* RowControl(TFormMultiPort* hub, const char* base, int row) {
  return hub->findChild<T*>(QString(base) + QString::number(row));
}

// What a peer has read so far, gathered across calls.
struct PeerReads {
  bool Has(PtyPair& pty, const std::string& part) {
    const std::vector<uint8_t> bytes = pty.Read(256, std::chrono::milliseconds(20));
    text.append(bytes.begin(), bytes.end());
    return text.find(part) != std::string::npos;
  }
  std::string text;
};

}  // namespace

class HubInProgramTest : public QObject {
  Q_OBJECT

 private slots:
  void eightPeersForwardedRecordedAndKeptOverARestart();
};

void HubInProgramTest::eightPeersForwardedRecordedAndKeptOverARestart() {
  TempDir folder;
  const std::string record = folder.Path() + "/b4.log";
  std::array<std::unique_ptr<PtyPair>, kPeers + 1> peer;
  for (int n = 1; n <= kPeers; ++n) peer[static_cast<std::size_t>(n)] = std::make_unique<PtyPair>();
  const auto pty = [&peer](int n) -> PtyPair& { return *peer[static_cast<std::size_t>(n)]; };
  {
    StartedProgram program(folder.Path());
    TFormMultiPort* hub = OpenHub(program);
    QVERIFY(hub != nullptr);
    auto* panel = hub->Panel();
    // B1 is given the alias "GPS" before it connects.
    hub->SelectPort(1);
    hub->findChild<QLineEdit*>("Edt1")->setText("GPS");

    for (int n = 1; n <= kPeers; ++n) {
      RowControl<QComboBox>(hub, "cbbPort", n)->setEditText(FromPath(pty(n).SlavePath()));
      QTest::mouseClick(RowControl(hub, "BtConnect", n), Qt::LeftButton);
      QVERIFY2(program.terminal.hub().Port(n).IsOpen(), qPrintable(QString::number(n)));
    }
    // "B_1" of the main window is named after its port, "B_2" too.
    auto* b1 = program.Find<QWidget>("pnlSendInAdd")->findChild<QPushButton*>("Bt6");
    QTRY_VERIFY(b1->isEnabled());
    QCOMPARE(b1->toolTip(), QString("GPS"));

    for (int n = 1; n <= kPeers; ++n) pty(n).Write("peer " + std::to_string(n) + "\r");
    QTRY_VERIFY_WITH_TIMEOUT(
        lorvex::uitest::LogHasLine(program.terminal.log().Live(), "[     GPS]peer 1"), 10000);
    for (int n = 2; n <= kPeers; ++n) {
      const std::string line = "[   Port" + std::to_string(n) + "]peer " + std::to_string(n);
      QTRY_VERIFY_WITH_TIMEOUT(lorvex::uitest::LogHasLine(program.terminal.log().Live(), line),
                               10000);
    }
    // The pane follows the selected port.
    QTest::mouseClick(RowControl(hub, "BtSelect", 5), Qt::LeftButton);
    pty(5).Write("watched\r");
    QTRY_VERIFY_WITH_TIMEOUT(hub->Pane()->toPlainText().contains("[   Port5]watched"), 10000);

    // B1 forwarded to B2 and B3.
    QTest::mouseClick(RowControl(hub, "BtSelect", 1), Qt::LeftButton);
    panel->SetForwardingRunner([](TFormSetSendData& dialog) {
      dialog.Box(2)->click();
      dialog.Box(3)->click();
      QTest::mouseClick(dialog.findChild<QPushButton*>("BtOK"), Qt::LeftButton);
      return dialog.result();
    });
    QTest::mouseClick(hub->findChild<QPushButton*>("BtReSend"), Qt::LeftButton);
    pty(1).Write("$GPRMC,1\r");
    std::array<PeerReads, kPeers + 1> reads;
    QTRY_VERIFY_WITH_TIMEOUT(reads[2].Has(pty(2), "$GPRMC,1\r"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(reads[3].Has(pty(3), "$GPRMC,1\r"), 10000);
    QVERIFY(!reads[4].Has(pty(4), "GPRMC"));
    QVERIFY(!reads[1].Has(pty(1), "GPRMC"));

    // B4 recorded.
    hub->Dialogs().chooseFile = [&record](const QString&, const QString&) {
      return FromPath(record);
    };
    program.prompt.choice = 0;  // "Overwrite"
    RowControl<QCheckBox>(hub, "ChTextFile", 4)->click();
    QVERIFY(program.terminal.hub().Port(4).TextFileOn());
    pty(4).Write("recorded\r");
    QTRY_VERIFY_WITH_TIMEOUT(
        lorvex::uitest::LogHasLine(program.terminal.log().Live(), "[   Port4]recorded"), 10000);

    program.window->close();  // the program ends
    for (int n = 1; n <= kPeers; ++n) QVERIFY(!program.terminal.hub().Port(n).IsOpen());
  }
  QVERIFY(FileText(record).find("[   Port4]recorded") != std::string::npos);
  QFile stored(QString::fromStdString(folder.File(std::string(lorvex::kHubPortsFileName))));
  QCOMPARE(stored.size(), static_cast<qint64>(lorvex::kHubPortsFileSize));

  StartedProgram program(folder.Path());
  TFormMultiPort* hub = OpenHub(program);
  QVERIFY(hub != nullptr);
  hub->SelectPort(1);
  QCOMPARE(hub->findChild<QLineEdit*>("Edt1")->text(), QString("GPS"));
  // Each row's record keeps its last port (a name too long for the record's
  // ten characters is not kept); the scan offers it first while it exists
  // among the serial devices.
  for (int n = 1; n <= kPeers; ++n) {
    const std::string& path = pty(n).SlavePath();
    if (path.size() > lorvex::HubPortRecord::kPortNameCapacity) continue;
    QCOMPARE(program.session.hubPorts().Port(n).portName, path);
  }
  // Recording of B4 goes on into the same file; forwarding starts empty.
  QVERIFY(RowControl<QCheckBox>(hub, "ChTextFile", 4)->isChecked());
  QVERIFY(program.terminal.hub().Port(4).TextFileOn());
  QVERIFY(!program.terminal.hub().Forwards(1, 2));
  RowControl<QComboBox>(hub, "cbbPort", 4)->setEditText(FromPath(pty(4).SlavePath()));
  QTest::mouseClick(RowControl(hub, "BtConnect", 4), Qt::LeftButton);
  pty(4).Write("again\r");
  QTRY_VERIFY_WITH_TIMEOUT(
      lorvex::uitest::LogHasLine(program.terminal.log().Live(), "[   Port4]again"), 10000);
  program.window->close();
  const std::string text = FileText(record);
  QVERIFY(text.find("[   Port4]recorded") != std::string::npos);
  QVERIFY(text.find("[   Port4]again") != std::string::npos);
}

QTEST_MAIN(HubInProgramTest)
#include "test_hub_in_program.moc"
