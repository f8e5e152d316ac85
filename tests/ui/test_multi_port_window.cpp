// The window "Add ports [1..16]": a first start shows every row at the
// record's defaults, a row connected to a pseudo-terminal puts the peer's
// packets into the main log under the port's alias, and closing the window
// closes the ports and writes "CfgPortsB_test1", which the next start reads.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/prompt.h"
#include "ports/hub_port_settings_file.h"
#include "receive/log_store.h"
#include "support/pty_pair.h"
#include "terminal/main_terminal.h"
#include "terminal/settings_session.h"
#include "ui/ports/forwarding_dialog.h"
#include "ui/ports/hub_log_pane.h"
#include "ui/ports/log_port_window.h"
#include "ui/ports/multi_port_panel.h"
#include "ui/ports/multi_port_window.h"
#include "ui/widgets/ui_path.h"
#include "ui/widgets/ui_text.h"

namespace {

using lorvex::test::PtyPair;
using lorvex::test::TempDir;

// Stands in for the user: it keeps every message in order, answers each yes/no question with its
// default and each choice with the first button, so no test ever waits on a dialog.
class RecordingPrompt final : public lorvex::Prompt {
 public:
  // openErrorsSaySo compares this whole vector, so any extra message, not only a missing one,
  // fails that test.
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  bool AskYesNo(const std::string&, bool defaultYes) override { return defaultYes; }
  int AskChoice(const std::string&, const std::string&, const std::vector<lorvex::PromptButton>&,
                int) override {
    return 0;  // "Overwrite"
  }
  std::vector<std::string> messages;
};

// One program run on a settings folder: the core, its settings and the window.
struct Rig {
  // The terminal is declared before the session, so it already exists (built from clock and
  // prompt) when the session is given it here.
  explicit Rig(const std::string& folder) : session(folder, terminal) {
    // StartUp has to run before the window is made, because the window is built over the session's
    // hub port records.
    session.StartUp();
    window = std::make_unique<TFormMultiPort>(terminal, session.hubPorts());
    // Each file dialog takes the next queued answer in order; once the queue is empty it gets an
    // empty string.
    window->Dialogs().chooseFile = [this](const QString&, const QString&) {
      return files.empty() ? QString() : files.takeFirst();
    };
    // Opening a viewer does nothing here, so no external window appears during a test.
    window->Dialogs().viewFile = [](const QString&) {};
    // Messages from start-up are dropped so each test sees only the messages its own clicks cause.
    prompt.messages.clear();
  }
  template <typename T = QWidget>
  T* Find(const QString& name) {
    T* w = window->findChild<T*>(name);
    if (w == nullptr) qWarning("no control %s", qPrintable(name));
    return w;
  }
  template <typename T = QWidget>
  T* Find(const char* base, int row) {
    return Find<T>(QString(base) + QString::number(row));
  }

  lorvex::SystemClock clock;
  RecordingPrompt prompt;
  lorvex::MainTerminal terminal{clock, prompt};
  lorvex::SettingsSession session;
  std::unique_ptr<TFormMultiPort> window;
  // Filled by tests before a click that asks for a file; consumed front first.
  QStringList files;  // what the file dialogs answer, in turn
};

// What the record keeps of a device name: a name longer than its 10-character
// field is refused (and said in the event log), never cut.
std::string StoredName(const std::string& path) {
  // A path exactly kPortNameCapacity long is still kept because the test is <=; one character more
  // gives an empty name.
  return path.size() <= lorvex::HubPortRecord::kPortNameCapacity ? path : std::string();
}

std::string FileText(const std::string& path) {
  // Binary mode keeps "\r\n" as written, which the exact comparisons of file contents need.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool MainLogHas(const lorvex::LogStore& store, std::string_view part) {
  // Linear scan of every stored line for a substring, so the match may sit anywhere in a line.
  for (std::size_t i = 0; i < store.LineCount(); ++i) {
    if (store.Line(i).find(part) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

// Each slot makes its own TempDir and Rig, so the tests share no settings folder and no window.
class MultiPortWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void firstStartShowsTheDefaultsOfEveryRow();
  void connectedRowPutsPacketsIntoTheMainLogUnderItsAlias();
  void openErrorsSaySo();
  void aliasNamesThePortsLines();
  void setForAllKeepsEachPortsAliasAndColours();
  void forwardingSendsAPortsPacketsOnItsTargets();
  void closingClosesThePortsAndWritesTheRecords();
  void textFileRecordsAndResumesAtTheNextStart();
  void portLogWindowsShowTheirPortsLinesAndTile();
  void rewriteAllEmptiesTheFilesBeingRecorded();
  void cuttingRulesInUseAreLime();
};

void MultiPortWindowTest::firstStartShowsTheDefaultsOfEveryRow() {
  TempDir dir;
  Rig rig(dir.Path());
  QCOMPARE(rig.window->objectName(), QString("FormMultiPort"));
  QCOMPARE(rig.window->windowTitle(), QString("Add ports [1..16]"));
  // The window's tick runs from creation; closing stops it.
  QVERIFY(rig.window->Ticking());
  // The settings file already exists right after start-up at this size, and
  // closingClosesThePortsAndWritesTheRecords requires the same size again after the window closes.
  QCOMPARE(std::filesystem::file_size(dir.Path() + "/CfgPortsB_test1"), uintmax_t{10176});
  for (int n = 1; n <= lorvex::kHubPortCount; ++n) {
    QCOMPARE(rig.Find<QComboBox>("cbbBaud", n)->currentText(), QString("1200"));
    QCOMPARE(rig.Find<QComboBox>("cbbBits", n)->currentText(), QString("8"));
    QCOMPARE(rig.Find<QComboBox>("cbbParity", n)->currentText(), QString("NO"));
    QCOMPARE(rig.Find<QComboBox>("cbbStop", n)->currentText(), QString("1"));
    QCOMPARE(rig.Find<QComboBox>("cbbHandshake", n)->currentText(), QString("None"));
    QVERIFY(rig.Find<QCheckBox>("ChMainLog", n)->isChecked());
    QVERIFY(!rig.Find<QCheckBox>("ChSecondLog", n)->isChecked());
    QVERIFY(!rig.Find<QCheckBox>("ChParsers", n)->isChecked());
    QCOMPARE(rig.Find<QPushButton>("BtConnect", n)->text(), QString("Connect"));
    // With the default alias a port shows as "Port" plus its number.
    QCOMPARE(rig.terminal.hub().Port(n).ShownName(), "Port" + std::to_string(n));
  }
  QCOMPARE(rig.window->SelectedPort(), 1);

  // "All" boxes tick or untick one receiver on every row.
  rig.Find<QCheckBox>("ChAllParsers")->click();
  // Two clicks must leave toMainLog off on every row, while ChAllParsers, clicked once, leaves
  // toParsers on.
  rig.Find<QCheckBox>("ChAllMainLog")->click();
  rig.Find<QCheckBox>("ChAllMainLog")->click();
  // Every change is checked in three places: the box, the session's stored record and the
  // terminal's live settings, so the window must update both record and live copy.
  for (int n = 1; n <= lorvex::kHubPortCount; ++n) {
    QVERIFY(rig.Find<QCheckBox>("ChParsers", n)->isChecked());
    QVERIFY(rig.session.hubPorts().Port(n).toParsers);
    QVERIFY(rig.terminal.hub().Port(n).Live().toParsers);
    QVERIFY(!rig.session.hubPorts().Port(n).toMainLog);
  }
}

void MultiPortWindowTest::connectedRowPutsPacketsIntoTheMainLogUnderItsAlias() {
  TempDir dir;
  Rig rig(dir.Path());
  rig.window->show();
  PtyPair pty;
  // The pseudo-terminal's slave path is typed as the row's device, as a user would type it.
  rig.Find<QComboBox>("cbbPort", 3)->setEditText(FromPath(pty.SlavePath()));
  QTest::mouseClick(rig.Find("BtConnect", 3), Qt::LeftButton);
  QVERIFY(rig.terminal.hub().Port(3).IsOpen());
  QCOMPARE(rig.Find<QPushButton>("BtConnect", 3)->text(), QString("Disconnect"));
  // While a port is open its line settings are locked.
  QVERIFY(!rig.Find("cbbBaud", 3)->isEnabled());
  QCOMPARE(rig.session.hubPorts().Port(3).portName, StoredName(pty.SlavePath()));

  // The "\r" ends the packet, since a hub port cuts at $0D by default.
  pty.Write("hello hub\r");
  // The alias is right-aligned in eight places: "Port3" is five characters, so three spaces go
  // before it.
  QTRY_VERIFY_WITH_TIMEOUT(MainLogHas(rig.terminal.log().Live(), "[   Port3]hello hub"), 10000);
  // The activity light goes on with the bytes and off 50 quiet ticks later.
  // (Ticking by hand without the event loop, so the tick that saw them was the last.)
  const uint32_t before = rig.terminal.hub().Port(3).counters().ReceivedTotal;
  pty.Write("x\r");
  QVERIFY(lorvex::test::WaitUntil(
      [&] {
        // The window is ticked by hand in the wait loop, so the tick that counted "x\r" is the
        // last tick before the light check below.
        rig.window->Tick();
        return rig.terminal.hub().Port(3).counters().ReceivedTotal > before;
      },
      std::chrono::seconds(10)));
  QVERIFY(rig.Find("shpActivity", 3)->autoFillBackground());
  // QTRY runs the event loop, so the window's own ticks resume and switch the light off after the
  // quiet period.
  QTRY_VERIFY_WITH_TIMEOUT(!rig.Find("shpActivity", 3)->autoFillBackground(), 10000);
  // Row 4 received nothing, so its light never went on.
  QVERIFY(!rig.Find("shpActivity", 4)->autoFillBackground());

  // Without "MainLog" the packets stay out of the main log.
  QTest::mouseClick(rig.Find("ChMainLog", 3), Qt::LeftButton);
  QVERIFY(!rig.session.hubPorts().Port(3).toMainLog);
  QVERIFY(!rig.terminal.hub().Port(3).Live().toMainLog);
  // The row's ">" gives the hub pane its lines (the pane starts empty).
  QTest::mouseClick(rig.Find("BtSelect", 3), Qt::LeftButton);
  QCOMPARE(rig.window->SelectedPort(), 3);
  // Packets that arrived before the selection are not replayed into the pane.
  QVERIFY(rig.window->Pane()->toPlainText().isEmpty());
  pty.Write("quiet\r");
  QTRY_VERIFY_WITH_TIMEOUT(rig.window->Pane()->toPlainText().contains("[   Port3]quiet"), 10000);
  QVERIFY(!MainLogHas(rig.terminal.log().Live(), "quiet"));
  // Received total of the selected port: "hello hub\r" 10 + "x\r" 2 + "quiet\r" 6 = 18 bytes.
  QTRY_COMPARE_WITH_TIMEOUT(rig.Find<QLabel>("lblReceived")->text(), QString("18"), 10000);

  // The same button disconnects, and the row's settings unlock again.
  QTest::mouseClick(rig.Find("BtConnect", 3), Qt::LeftButton);
  QVERIFY(!rig.terminal.hub().Port(3).IsOpen());
  QCOMPARE(rig.Find<QPushButton>("BtConnect", 3)->text(), QString("Connect"));
  QVERIFY(rig.Find("cbbBaud", 3)->isEnabled());
}

void MultiPortWindowTest::openErrorsSaySo() {
  TempDir dir;
  Rig rig(dir.Path());
  auto* list = rig.Find<QComboBox>("cbbPort", 5);
  // With the list and text empty there is no device name, which gives the first message without
  // trying to open anything.
  list->clear();
  list->setEditText(QString());
  QTest::mouseClick(rig.Find("BtConnect", 5), Qt::LeftButton);
  // A path that does not exist gives the second message, and the row stays closed.
  list->setEditText(FromPath(dir.Path() + "/no-such-device"));
  QTest::mouseClick(rig.Find("BtConnect", 5), Qt::LeftButton);
  QCOMPARE(rig.prompt.messages,
           (std::vector<std::string>{"Choose your port!", "Port open error!"}));
  QVERIFY(!rig.terminal.hub().Port(5).IsOpen());
  QCOMPARE(rig.Find<QPushButton>("BtConnect", 5)->text(), QString("Connect"));
}

void MultiPortWindowTest::closingClosesThePortsAndWritesTheRecords() {
  TempDir dir;
  const std::string file = dir.Path() + "/CfgPortsB_test1";
  // The peer lives outside the inner block, because its path is still compared after the rig is
  // gone.
  PtyPair pty;
  {
    // The rig lives in its own scope so it is destroyed before a separate store reads the file
    // back.
    Rig rig(dir.Path());
    rig.window->show();
    // The file written at start-up is removed, so its presence after closing proves that closing
    // wrote it.
    std::filesystem::remove(file);
    auto* baud = rig.Find<QComboBox>("cbbBaud", 2);
    // An edited baud value reaches the live settings at once, before any connect.
    baud->setEditText("9600");
    // Parity index 2 is what opens as Parity::kEven and is stored as parityIndex 2.
    rig.Find<QComboBox>("cbbParity", 2)->setCurrentIndex(2);
    QTest::mouseClick(rig.Find("ChParsers", 7), Qt::LeftButton);
    QCOMPARE(rig.terminal.hub().Port(2).Live().baudRate, 9600u);
    rig.Find<QComboBox>("cbbPort", 2)->setEditText(FromPath(pty.SlavePath()));
    QTest::mouseClick(rig.Find("BtConnect", 2), Qt::LeftButton);
    QCOMPARE(rig.terminal.hub().Port(2).Line().baudRate, 9600u);
    QCOMPARE(rig.terminal.hub().Port(2).Line().parity, lorvex::Parity::kEven);

    // One close does three things: it closes the open port, stops the tick and writes the records.
    rig.window->close();
    QVERIFY(!rig.terminal.hub().Port(2).IsOpen());
    QVERIFY(!rig.window->Ticking());
    QCOMPARE(std::filesystem::file_size(file), uintmax_t{10176});
  }
  lorvex::HubPortSettingsStore store(dir.Path());
  (void)store.Load();
  QCOMPARE(store.Port(2).baudRate, 9600u);
  QCOMPARE(store.Port(2).parityIndex, 2);
  QCOMPARE(store.Port(2).portName, StoredName(pty.SlavePath()));
  QVERIFY(store.Port(7).toParsers);
  // Row 6 keeps its default, showing that the click changed row 7 only.
  QVERIFY(!store.Port(6).toParsers);
}

void MultiPortWindowTest::aliasNamesThePortsLines() {
  TempDir dir;
  Rig rig(dir.Path());
  rig.window->show();
  QTest::mouseClick(rig.Find("BtSelect", 4), Qt::LeftButton);
  // The label spells the port with a space, while the default alias has none.
  QCOMPARE(rig.Find<QLabel>("ctxt1")->text(), QString("Port 4"));
  auto* alias = rig.Find<QLineEdit>("Edt1");
  QCOMPARE(alias->text(), QString("Port4"));
  alias->clear();
  // Each keystroke updates the stored alias and the shown name, with no confirming step.
  QTest::keyClicks(alias, "PLC");
  QCOMPARE(rig.session.hubPorts().Port(4).alias, std::string("PLC"));
  QCOMPARE(rig.terminal.hub().Port(4).ShownName(), std::string("PLC"));

  PtyPair pty;
  rig.Find<QComboBox>("cbbPort", 4)->setEditText(FromPath(pty.SlavePath()));
  QTest::mouseClick(rig.Find("BtConnect", 4), Qt::LeftButton);
  pty.Write("valve open\r");
  // A shorter alias gets more padding: "PLC" is three characters, so five spaces precede it.
  QTRY_VERIFY_WITH_TIMEOUT(MainLogHas(rig.terminal.log().Live(), "[     PLC]valve open"), 10000);
  QTRY_VERIFY_WITH_TIMEOUT(rig.window->Pane()->toPlainText().contains("[     PLC]valve open"),
                           10000);

  // Another row's ">" shows that port and leaves the alias where it was.
  QTest::mouseClick(rig.Find("BtSelect", 5), Qt::LeftButton);
  // Selecting another row reloads the alias field from that row without writing it back over row
  // 4.
  QCOMPARE(alias->text(), QString("Port5"));
  QVERIFY(rig.window->Pane()->toPlainText().isEmpty());
  QCOMPARE(rig.session.hubPorts().Port(4).alias, std::string("PLC"));
}

void MultiPortWindowTest::setForAllKeepsEachPortsAliasAndColours() {
  TempDir dir;
  Rig rig(dir.Path());
  rig.window->show();
  // The colour dialog is replaced so the click below returns a fixed colour without user input.
  rig.window->Panel()->SetColourChooser([](const QColor&) { return QColor(0x10, 0x20, 0x30); });
  QTest::mouseClick(rig.Find("BtSelect", 6), Qt::LeftButton);
  QTest::mouseClick(rig.Find("shpColor"), Qt::LeftButton);
  // Colours are stored in BGR order, which is why ToBgr is used for the comparison.
  QCOMPARE(rig.session.hubPorts().Port(6).colour, ToBgr(QColor(0x10, 0x20, 0x30)));

  QTest::mouseClick(rig.Find("BtSelect", 3), Qt::LeftButton);
  // Paste and "Set for all" stay disabled until settings have been copied.
  QVERIFY(!rig.Find("BtPasteSettings")->isEnabled());
  QVERIFY(!rig.Find("BtSetForAll")->isEnabled());
  // The loop below pins the mapping: ChSep0A sets separation.lineEnd0A, ChTimePlus sets timePrefix
  // and Chchk7 sets separation.after[0].on.
  rig.Find<QCheckBox>("ChSep0A")->click();
  rig.Find<QCheckBox>("ChTimePlus")->click();
  rig.Find<QCheckBox>("Chchk7")->click();
  QVERIFY(rig.terminal.hub().Port(3).Live().separation.lineEnd0A);
  QVERIFY(rig.terminal.hub().Port(3).Live().separation.after[0].on);
  QTest::mouseClick(rig.Find("BtCopySettings"), Qt::LeftButton);
  // Copies row 3's settings to every row but keeps each row's alias and colour.
  QTest::mouseClick(rig.Find("BtSetForAll"), Qt::LeftButton);
  for (int n = 1; n <= lorvex::kHubPortCount; ++n) {
    const lorvex::HubPortRecord& r = rig.session.hubPorts().Port(n);
    QVERIFY(r.separation.lineEnd0A);
    QVERIFY(r.timePrefix);
    QVERIFY(r.separation.after[0].on);
    QVERIFY(rig.terminal.hub().Port(n).Live().separation.lineEnd0A);
    QCOMPARE(r.alias, "Port" + std::to_string(n));
    QCOMPARE(rig.terminal.hub().Port(n).ShownName(), "Port" + std::to_string(n));
  }
  QCOMPARE(rig.session.hubPorts().Port(6).colour, ToBgr(QColor(0x10, 0x20, 0x30)));
  // Row 5 was never coloured and keeps colour 0, so row 6's colour did not spread.
  QCOMPARE(rig.session.hubPorts().Port(5).colour, 0u);

  // "Paste settings" takes the alias with the rest.
  QTest::mouseClick(rig.Find("BtSelect", 9), Qt::LeftButton);
  // Unlike "Set for all", paste also copies the alias, so row 9 becomes "Port3" in the record and
  // the field.
  QTest::mouseClick(rig.Find("BtPasteSettings"), Qt::LeftButton);
  QCOMPARE(rig.session.hubPorts().Port(9).alias, std::string("Port3"));
  QCOMPARE(rig.Find<QLineEdit>("Edt1")->text(), QString("Port3"));
}

void MultiPortWindowTest::forwardingSendsAPortsPacketsOnItsTargets() {
  TempDir dir;
  Rig rig(dir.Path());
  rig.window->show();
  std::array<std::unique_ptr<PtyPair>, 3> pty;
  const int rows[3] = {2, 5, 7};
  for (std::size_t i = 0; i < 3; ++i) {
    pty[i] = std::make_unique<PtyPair>();
    rig.Find<QComboBox>("cbbPort", rows[i])->setEditText(FromPath(pty[i]->SlavePath()));
    QTest::mouseClick(rig.Find("BtConnect", rows[i]), Qt::LeftButton);
    QVERIFY(rig.terminal.hub().Port(rows[i]).IsOpen());
  }
  QTest::mouseClick(rig.Find("BtSelect", 2), Qt::LeftButton);

  // The dialog shows row 2 with its own box disabled; 5 and 7 are ticked, OK.
  QString caption;
  // Replaces the dialog's modal run: if row 2's own box is enabled or 5 is already ticked, it
  // rejects, leaving the matrix empty so the loop below fails.
  rig.window->Panel()->SetForwardingRunner([&caption](TFormSetSendData& dialog) {
    caption = dialog.windowTitle();
    if (dialog.Box(2)->isEnabled() || dialog.Box(5)->isChecked()) return int{QDialog::Rejected};
    dialog.Box(5)->click();
    dialog.Box(7)->click();
    QTest::mouseClick(dialog.findChild<QPushButton*>("BtOK"), Qt::LeftButton);
    return dialog.result();
  });
  QTest::mouseClick(rig.Find("BtReSend"), Qt::LeftButton);
  QCOMPARE(caption, QString("PortB_2 Data Forwarding"));
  for (int t = 1; t <= lorvex::kHubPortCount; ++t) {
    // Only 2→5 and 2→7 may be set afterwards, no other target.
    QCOMPARE(rig.terminal.hub().Forwards(2, t), t == 5 || t == 7);
  }

  pty[0]->Write("relay\r");
  std::array<std::string, 3> got;
  const auto received = [&](std::size_t i) {
    // Reads up to 64 bytes waiting 20 ms and keeps adding to got[i], since a packet can arrive in
    // pieces.
    const std::vector<uint8_t> bytes = pty[i]->Read(64, std::chrono::milliseconds(20));
    got[i].append(bytes.begin(), bytes.end());
    return got[i].find("relay") != std::string::npos;
  };
  // The pane of B2 shows the packet and the lines of its copies.
  QTRY_VERIFY_WITH_TIMEOUT(rig.window->Pane()->toPlainText().contains("[   Port7]relay"), 10000);
  QVERIFY(rig.window->Pane()->toPlainText().contains("[   Port5]relay"));
  QTRY_VERIFY_WITH_TIMEOUT(received(1), 10000);
  QTRY_VERIFY_WITH_TIMEOUT(received(2), 10000);
  // Checked last, after both targets have been served, so a copy sent back to the source would
  // have had time to arrive.
  QVERIFY(!received(0));  // never back to the port it came from

  // "Cancel" leaves the row; a reset clears the whole matrix.
  QVERIFY(!rig.terminal.hub().SetForward(9, 3, true).failed());
  rig.window->Panel()->SetForwardingRunner([](TFormSetSendData& dialog) {
    dialog.Box(5)->click();
    // Ticks made before a rejection are dropped, so 2→5 must still be set.
    return int{QDialog::Rejected};
  });
  QTest::mouseClick(rig.Find("BtReSend"), Qt::LeftButton);
  QVERIFY(rig.terminal.hub().Forwards(2, 5));
  rig.window->Panel()->SetForwardingRunner([](TFormSetSendData& dialog) {
    // The reset button followed by acceptance clears the whole matrix, including the 9→3 entry.
    QTest::mouseClick(dialog.findChild<QPushButton*>("BtResetForwarding"), Qt::LeftButton);
    return int{QDialog::Accepted};
  });
  QTest::mouseClick(rig.Find("BtReSend"), Qt::LeftButton);
  QVERIFY(!rig.terminal.hub().Forwards(2, 5));
  QVERIFY(!rig.terminal.hub().Forwards(2, 7));
  QVERIFY(!rig.terminal.hub().Forwards(9, 3));

  // "Disconnect all" closes the three and gives their rows back.
  QTest::mouseClick(rig.Find("BtDisconnectAll"), Qt::LeftButton);
  for (int n : rows) {
    QVERIFY(!rig.terminal.hub().Port(n).IsOpen());
    QCOMPARE(rig.Find<QPushButton>("BtConnect", n)->text(), QString("Connect"));
    QVERIFY(rig.Find("cbbPort", n)->isEnabled());
  }
}

void MultiPortWindowTest::textFileRecordsAndResumesAtTheNextStart() {
  TempDir dir;
  const std::string log = dir.Path() + "/hub8.log";
  PtyPair pty;
  {
    Rig rig(dir.Path());
    rig.window->show();
    // Ticking "text file" asks for a file name; this queued answer is taken.
    rig.files = {FromPath(log)};
    rig.Find<QCheckBox>("ChTextFile", 8)->click();
    QVERIFY(rig.terminal.hub().Port(8).TextFileOn());
    QVERIFY(rig.Find<QCheckBox>("ChTextFile", 8)->isChecked());
    QCOMPARE(rig.session.hubPorts().Port(8).textFile, log);
    QVERIFY(rig.session.hubPorts().Port(8).textFileOn);
    rig.Find<QComboBox>("cbbPort", 8)->setEditText(FromPath(pty.SlavePath()));
    QTest::mouseClick(rig.Find("BtConnect", 8), Qt::LeftButton);
    pty.Write("first run\r");
    QTRY_VERIFY_WITH_TIMEOUT(MainLogHas(rig.terminal.log().Live(), "first run"), 10000);
    // Closing stops the recording for this run but leaves textFileOn in the stored record.
    rig.window->close();
    QVERIFY(!rig.terminal.hub().Port(8).TextFileOn());
    QVERIFY(FileText(log).find("[   Port8]first run") != std::string::npos);
  }
  // The flag stayed in the record: the next start appends to the same file.
  Rig rig(dir.Path());
  // A new rig on the same folder reads that flag and restarts the recording at start-up.
  QVERIFY(rig.terminal.hub().Port(8).TextFileOn());
  QVERIFY(rig.Find<QCheckBox>("ChTextFile", 8)->isChecked());
  rig.Find<QCheckBox>("ChTextFile", 8)->click();  // off; the viewer question is answered empty
  QVERIFY(!rig.terminal.hub().Port(8).TextFileOn());
  QVERIFY(!rig.session.hubPorts().Port(8).textFileOn);
  // Switching recording off leaves the earlier text in the file.
  QVERIFY(FileText(log).find("[   Port8]first run") != std::string::npos);
}

void MultiPortWindowTest::portLogWindowsShowTheirPortsLinesAndTile() {
  TempDir dir;
  Rig rig(dir.Path());
  rig.window->show();
  PtyPair two;
  PtyPair six;
  for (const auto& [row, pty] : {std::pair{2, &two}, std::pair{6, &six}}) {
    rig.Find<QComboBox>("cbbPort", row)->setEditText(FromPath(pty->SlavePath()));
    QTest::mouseClick(rig.Find("BtConnect", row), Qt::LeftButton);
    QVERIFY(rig.terminal.hub().Port(row).IsOpen());
  }
  QVERIFY(rig.window->LogWindow(2) == nullptr);  // made on first use
  QTest::mouseClick(rig.Find("BtLog", 2), Qt::LeftButton);
  TFormLogPort* log = rig.window->LogWindow(2);
  QVERIFY(log != nullptr && log->isVisible());
  // The title is "PortB_" plus the row, the device path and the alias.
  QCOMPARE(log->windowTitle(), "PortB_2 " + FromPath(two.SlavePath()) + " Port2");
  // The hub port holds a pointer to its log window and drops it when the window closes.
  QVERIFY(rig.terminal.hub().Port(2).LogWindow() == log);
  two.Write("to the log\r");
  QTRY_VERIFY_WITH_TIMEOUT(log->Memo()->toPlainText().contains("[   Port2]to the log"), 10000);
  // The window gets only its own port's lines, never port 6's.
  QVERIFY(!log->Memo()->toPlainText().contains("Port6"));

  // A memo above 50,000 characters is emptied before the next line.
  log->AddLine(std::string(TFormLogPort::kCharacterCap + 1, 'x'));
  log->AddLine("next");
  QCOMPARE(log->Memo()->toPlainText(), QString("next"));
  QTest::mouseClick(log->findChild<QPushButton*>("BtClearLogPort"), Qt::LeftButton);
  QVERIFY(log->Memo()->toPlainText().isEmpty());

  // Closed, the window takes no more lines.
  log->close();
  QVERIFY(rig.terminal.hub().Port(2).LogWindow() == nullptr);
  two.Write("unseen\r");
  // Waiting for the main log ensures the packet was fully handled before the memo is checked.
  QTRY_VERIFY_WITH_TIMEOUT(MainLogHas(rig.terminal.log().Live(), "unseen"), 10000);
  QVERIFY(log->Memo()->toPlainText().isEmpty());

  // "Logs": a window for each open port, side by side.
  QTest::mouseClick(rig.Find("BtLogs"), Qt::LeftButton);
  TFormLogPort* second = rig.window->LogWindow(6);
  QVERIFY(log->isVisible() && second != nullptr && second->isVisible());
  QVERIFY(rig.window->LogWindow(1) == nullptr);
  const QRect area = rig.window->screen()->geometry();
  // Half the screen width rounded up, e.g. 1921 gives 961.
  const int width = (area.width() + 1) / 2;
  QCOMPARE(log->geometry().width(), width);
  // The second window starts exactly one width to the right of the first.
  QCOMPARE(second->geometry().x() - log->geometry().x(), width);
  QCOMPARE(log->geometry().x(), area.left() + 5);

  // Closing the hub window destroys its log windows.
  rig.window->close();
  // The hub window's references to its log windows are gone after closing, and so is the port's
  // pointer.
  QVERIFY(rig.window->LogWindow(2) == nullptr && rig.window->LogWindow(6) == nullptr);
  QVERIFY(rig.terminal.hub().Port(6).LogWindow() == nullptr);
}

void MultiPortWindowTest::rewriteAllEmptiesTheFilesBeingRecorded() {
  TempDir dir;
  const std::string text = dir.Path() + "/hub4.log";
  const std::string binary = dir.Path() + "/hub4.bin";
  const std::string idle = dir.Path() + "/hub5.log";
  PtyPair pty;
  Rig rig(dir.Path());
  rig.window->show();
  // Answers are taken in click order: text and binary for row 4, then text for row 5.
  rig.files = {FromPath(text), FromPath(binary), FromPath(idle)};
  rig.Find<QCheckBox>("ChTextFile", 4)->click();
  rig.Find<QCheckBox>("ChBinFile", 4)->click();
  rig.Find<QCheckBox>("ChTextFile", 5)->click();
  QVERIFY(rig.terminal.hub().Port(4).TextFileOn() && rig.terminal.hub().Port(4).BinFileOn());
  rig.Find<QComboBox>("cbbPort", 4)->setEditText(FromPath(pty.SlavePath()));
  QTest::mouseClick(rig.Find("BtConnect", 4), Qt::LeftButton);
  pty.Write("before\r");
  QTRY_VERIFY_WITH_TIMEOUT(MainLogHas(rig.terminal.log().Live(), "before"), 10000);

  // The rewrite buttons empty the files but keep both recordings running.
  QTest::mouseClick(rig.Find("BtRewrTxt"), Qt::LeftButton);
  QTest::mouseClick(rig.Find("BtRewrBin"), Qt::LeftButton);
  QVERIFY(rig.terminal.hub().Port(4).TextFileOn() && rig.terminal.hub().Port(4).BinFileOn());
  QVERIFY(!rig.Find("ChTextFile", 4)->autoFillBackground());
  pty.Write("after\r");
  QTRY_VERIFY_WITH_TIMEOUT(MainLogHas(rig.terminal.log().Live(), "after"), 10000);
  rig.window->close();
  // Only the line received after the rewrite remains, with the cut byte shown as [$0D] and a
  // "\r\n" line end.
  QCOMPARE(QString::fromStdString(FileText(text)), QString("[   Port4]after[$0D]\r\n"));
  // The binary file holds the raw bytes received after the rewrite, "\r" included.
  QCOMPARE(QString::fromStdString(FileText(binary)), QString("after\r"));
  // Row 5's file stays on disk even though nothing arrived on that port.
  QVERIFY(std::filesystem::exists(idle));
}

void MultiPortWindowTest::cuttingRulesInUseAreLime() {
  TempDir dir;
  Rig rig(dir.Path());
  rig.window->show();
  // A hub port cuts at $0D and after a pause: those two are lime.
  QVERIFY(rig.Find("ChSep0D")->autoFillBackground());
  QVERIFY(rig.Find("EdtPause")->autoFillBackground());
  QVERIFY(!rig.Find("ChSep0A")->autoFillBackground());
  QVERIFY(!rig.Find("EdtBytesRec")->autoFillBackground());
  // Turning a cutting rule on colours it at once; for the byte count the edit field is the part
  // that gets coloured.
  rig.Find<QCheckBox>("ChSep0A")->click();
  QVERIFY(rig.Find("ChSep0A")->autoFillBackground());
  rig.Find<QCheckBox>("ChBytesRec")->click();
  QVERIFY(rig.Find("EdtBytesRec")->autoFillBackground());
  // Another port shows its own rules.
  QTest::mouseClick(rig.Find("BtSelect", 9), Qt::LeftButton);
  // Selecting row 9 shows that row's default rules, not row 3's changed ones.
  QVERIFY(!rig.Find("ChSep0A")->autoFillBackground());
  QVERIFY(!rig.Find("EdtBytesRec")->autoFillBackground());
}

// Creates the application object and runs every private slot as a test.
QTEST_MAIN(MultiPortWindowTest)
#include "test_multi_port_window.moc"
