// The window "Add ports [1..2]": a first start shows set 1 with its
// defaults on both ports, set switching keeps each set's ticks, a port opened
// on a pseudo-terminal puts its packets into the main log in its colour, a
// failed open says so, "Text file" and "Bin file" record the port through the file
// dialog and the recording question, and closing the window closes the
// ports and writes "PortsAddCfg", which the next start reads back.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/prompt.h"
#include "ports/add_port_settings_file.h"
#include "receive/log_store.h"
#include "support/pty_pair.h"
#include "terminal/main_terminal.h"
#include "terminal/settings_session.h"
#include "ui/ports/add_ports_window.h"
#include "ui/widgets/ui_path.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/up_down_buttons.h"
#include "ui/widgets/widget_colours.h"

namespace {

using lorvex::test::PtyPair;
using lorvex::test::TempDir;

// Records messages and answers every question with a chosen button.
class AnsweringPrompt final : public lorvex::Prompt {
 public:
  // Collects every message shown so tests can compare the exact texts.
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  // Every yes/no question takes its default answer.
  bool AskYesNo(const std::string&, bool defaultYes) override { return defaultYes; }
  // Records the question's title and answers with choice whatever the buttons are; tests set 1 for
  // "Append" and 2 for "Change mind".
  int AskChoice(const std::string& title, const std::string&,
                const std::vector<lorvex::PromptButton>&, int) override {
    questions.push_back(title);
    return choice;
  }
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  int choice = 0;  // "Overwrite"
};

// One call of the window's port state hook: the port index, whether it is now open, and the name
// passed with it.
struct PortState {
  int port;
  bool open;
  QString name;
};

// One program run on a settings folder: the core, its settings session and
// the window, with the dialogs answered by the test.
struct Rig {
  // The session starts up before the window is built on it; the window's dialogs are then replaced
  // so no real dialog opens.
  explicit Rig(const std::string& folder) : session(folder, terminal) {
    session.StartUp();
    window = std::make_unique<TFormAddPorts>(terminal, session.addPorts());
    AddPortDialogs& d = window->Dialogs();
    d.chooseFile = [this](const QString& title, const QString&) {
      fileTitles.push_back(title);
      // An empty queue answers with an empty path, which the window takes as a cancelled dialog.
      return files.empty() ? QString() : files.takeFirst();
    };
    // The colour dialog always answers with the colour the test set last.
    d.chooseColour = [this](const QColor&) { return colour; };
    d.viewFile = [this](const QString& path) { viewed.push_back(path); };
    window->SetPortStateHook([this](int port, bool open, const QString& name) {
      states.push_back({port, open, name});
    });
    prompt.messages.clear();  // the start's own ("A new configuration file ...")
  }
  template <typename T = QWidget>
  T* Find(const char* name) {
    T* w = window->findChild<T*>(name);
    // Logs the missing name so a renamed control shows up in the test output.
    if (w == nullptr) qWarning("no control %s", name);
    return w;
  }
  void Click(const char* name) { QTest::mouseClick(Find(name), Qt::LeftButton); }
  // Types the path into the port list's edit text, then clicks its connect button.
  void Connect(const char* portList, const char* button, const std::string& path) {
    Find<QComboBox>(portList)->setEditText(FromPath(path));
    Click(button);
  }

  lorvex::SystemClock clock;
  AnsweringPrompt prompt;
  // Clock and prompt are declared before the terminal and the terminal before the session, so each
  // exists when the next one's initializer takes it.
  lorvex::MainTerminal terminal{clock, prompt};
  lorvex::SettingsSession session;
  std::unique_ptr<TFormAddPorts> window;
  QStringList files;  // what the file dialogs answer, in turn
  // Title of each file dialog opened, in order.
  QStringList fileTitles;
  // Each path the window offered to view.
  QStringList viewed;
  QColor colour;
  // Every port state hook call, in order.
  std::vector<PortState> states;
};

// The controls of one port that the tests use, by port.
struct PortNames {
  int port;
  const char* portPrefix;
  const char* mainLog;
  const char* parsers;
  const char* forward;
  std::array<const char*, 4> lineEnds;
  const char* pauseOn;
  const char* pauseEdit;
  const char* setName;
  const char* prev;
  const char* next;
  const char* setListButton;
  const char* setList;
  const char* portList;
  const char* connect;
  const char* colour;
  const char* received;
  const char* textFile;
  const char* firstSequenceBox;
  const char* firstSequenceByte;
  const char* pauseUpDown;
};

// Index 0 holds the controls of port A1 and index 1 those of A2; their names follow no common
// pattern, hence the table.
const PortNames kPorts[2] = {
    {0, "chk3", "ChSendMainLog0", "ChSendParser0", "ChSendAddPort0",
     {"chkChSep0A", "chkChSep0D", "chkChSep00", "chkChSep0D0A"}, "chkChSepTime",
     "edtEdtPauseRx", "Edt24", "BtPrevSet1", "BtNextSet1", "BtSetList1", "lstSets1",
     "cbbPortName1", "BtConnect1", "req5", "lblReceived1", "ChTextFile1", "chk7", "edt100", "ud1"},
    {1, "CheckBox1", "ChSendMainLog1", "ChSendParser1", "ChSendAddPort1",
     {"chk16", "chk17", "chk15", "chk14"}, "chk18", "edt1", "Edt25", "Bt4", "Bt5", "Bt9", "lst2",
     "cbbPortName2", "BtConnect2", "req2", "lblReceived2", "ChTextFile2", "chk20", "edt4", "ud3"},
};

bool Checked(Rig& rig, const char* name) { return rig.Find<QCheckBox>(name)->isChecked(); }

// Reads the whole file as bytes; a file that cannot be opened reads as an empty string.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The colour of the first main-log line holding part, or -1.
int64_t LineColour(const lorvex::LogStore& store, std::string_view part) {
  for (std::size_t i = 0; i < store.LineCount(); ++i) {
    if (store.Line(i).find(part) != std::string_view::npos) return store.Colour(i);
  }
  return -1;
}

}  // namespace

class AddPortsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void firstStartShowsSetOneAndSetsKeepTheirTicks();
  void trackEventsShowsTheEventAreaAndWidensTheWindow();
  void separationControlsWriteTheSetAndLightTheirEdits();
  void eventsHighlightCountAndCloseThePort();
  void openPortPutsItsPacketsIntoTheMainLogInItsColour();
  void failedOpensSaySo();
  void textFileRecordsThePortsLines();
  void closingWritesTheSettingsTheNextStartReads();
};

// On a first start both ports show set 1 with the defaults: the ticks on, forwarding off, pause
// 100, and only Next enabled.
void AddPortsWindowTest::firstStartShowsSetOneAndSetsKeepTheirTicks() {
  TempDir dir;
  Rig rig(dir.Path());
  QCOMPARE(rig.window->objectName(), QString("FormAddPorts"));
  QCOMPARE(rig.window->windowTitle(), QString("Add ports [1..2]"));
  QVERIFY(!rig.window->isVisible());
  QVERIFY(rig.window->Ticking());  // hidden, but the ports are served
  for (const PortNames& p : kPorts) {
    QCOMPARE(rig.Find<QLineEdit>(p.setName)->text(), QString("[----]"));
    for (const char* on : {p.portPrefix, p.mainLog, p.parsers, p.pauseOn}) {
      QVERIFY2(Checked(rig, on), on);
    }
    for (const char* end : p.lineEnds) QVERIFY2(Checked(rig, end), end);
    QVERIFY(!Checked(rig, p.forward));
    QCOMPARE(rig.Find<QLineEdit>(p.pauseEdit)->text(), QString("100"));
    QVERIFY(!rig.Find(p.prev)->isEnabled());
    QVERIFY(rig.Find(p.next)->isEnabled());

    // Set 2 takes the forward tick; set 1 keeps its own.
    rig.Click(p.next);
    // Sets count from 1, so Next from set 1 lands on set 2.
    QCOMPARE(rig.session.addPorts().CurrentSet(p.port), 2);
    QVERIFY(rig.Find(p.prev)->isEnabled());
    // Ticking forward on set 2 changes the live port at once; going back to set 1 loads its untick
    // into the live port, and Next brings the set 2 tick back.
    rig.Click(p.forward);
    QVERIFY(rig.terminal.additionalPorts().Port(p.port).Live().toOtherPort);
    rig.Click(p.prev);
    QVERIFY(!Checked(rig, p.forward));
    QVERIFY(!rig.terminal.additionalPorts().Port(p.port).Live().toOtherPort);
    rig.Click(p.next);
    QVERIFY(Checked(rig, p.forward));
    QVERIFY(rig.session.addPorts().Current(p.port).toOtherPort);
  }
  // "Fast port reading" on either port runs the timer without a pause.
  for (const char* fast : {"ChFastRead1", "ChFastRead2"}) {
    rig.Click(fast);
    // The interval change is polled for rather than read at once, with up to 5 s to arrive.
    QTRY_COMPARE_WITH_TIMEOUT(rig.window->TickInterval(), 0, 5000);
    rig.Click(fast);
    QTRY_COMPARE_WITH_TIMEOUT(rig.window->TickInterval(), TFormAddPorts::kTickMs, 5000);
  }
  // The other port's sets did not move with them.
  QCOMPARE(rig.session.addPorts().CurrentSet(0), 2);
  // Both ports stay on the set 2 the loop above left them on.
  QCOMPARE(rig.session.addPorts().CurrentSet(1), 2);
}

void AddPortsWindowTest::trackEventsShowsTheEventAreaAndWidensTheWindow() {
  TempDir dir;
  Rig rig(dir.Path());
  // The window is shown so that isVisible reports the panels' own state; children of a hidden
  // window are never visible.
  rig.window->show();
  auto* track = rig.Find<QPushButton>("BtTrackEvents");
  QCOMPARE(track->text(), QString("Track events"));
  QVERIFY(!rig.Find("pnlEvents1")->isVisible());
  const int narrow = rig.window->width();
  QVERIFY(narrow >= TFormAddPorts::kWindowWidth);

  rig.Click("BtTrackEvents");
  // The button text keeps its backtick exactly as the window writes it.
  QCOMPARE(track->text(), QString("Don`t track events"));
  QVERIFY(rig.session.addPorts().TrackEvents());
  QVERIFY(rig.Find("pnlEvents1")->isVisible());
  QVERIFY(rig.Find("pnlEvents2")->isVisible());
  QVERIFY(rig.window->width() >= TFormAddPorts::kWindowWidthWithEvents);
  QVERIFY(rig.window->width() > narrow);

  rig.Click("BtTrackEvents");
  QCOMPARE(track->text(), QString("Track events"));
  QVERIFY(!rig.session.addPorts().TrackEvents());
  QVERIFY(!rig.Find("pnlEvents2")->isVisible());
}

void AddPortsWindowTest::separationControlsWriteTheSetAndLightTheirEdits() {
  TempDir dir;
  Rig rig(dir.Path());
  for (const PortNames& p : kPorts) {
    const lorvex::SeparationSettings& live =
        rig.terminal.additionalPorts().Port(p.port).receiver().separation();
    auto* byte = rig.Find<QLineEdit>(p.firstSequenceByte);
    byte->clear();
    // Typing the hex digits "ab" writes 0xAB into the live separation at once, with the decimal
    // value 171 in the tooltip.
    QTest::keyClicks(byte, "ab");
    QCOMPARE(live.after[0].bytes[0], uint8_t{0xAB});
    QCOMPARE(byte->toolTip(), QString("Dec: 171"));
    QVERIFY(FieldColour(byte) != kLime);
    // The byte turns lime only once its sequence box is ticked, and the tick reaches both the live
    // port and the stored set.
    rig.Click(p.firstSequenceBox);
    QVERIFY(live.after[0].on);
    QCOMPARE(FieldColour(byte), kLime);
    QVERIFY(rig.session.addPorts().Current(p.port).separation.after[0].on);

    auto* pause = rig.Find<QLineEdit>(p.pauseEdit);
    QCOMPARE(FieldColour(pause), kLime);
    // One click on the up button takes the pause from 100 to 150, live as well.
    QTest::mouseClick(rig.Find<UpDownButtons>(p.pauseUpDown)->UpButton(), Qt::LeftButton);
    QCOMPARE(pause->text(), QString("150"));
    QCOMPARE(live.pauseMs, 150);
    // Unticking the pause turns it off live and takes the lime off its edit.
    rig.Click(p.pauseOn);
    QVERIFY(!live.pauseOn);
    QVERIFY(FieldColour(pause) != kLime);
  }
}

void AddPortsWindowTest::eventsHighlightCountAndCloseThePort() {
  TempDir dir;
  Rig rig(dir.Path());
  rig.window->show();
  PtyPair pty;
  // Connects A1 first, then switches tracking on and gives event 1 the text "OK" and, through the
  // colour dialog, a colour.
  rig.Connect("cbbPortName1", "BtConnect1", pty.SlavePath());
  rig.Click("BtTrackEvents");
  QTest::keyClicks(rig.Find<QLineEdit>("Edt26"), "OK");
  QCOMPARE(rig.session.addPorts().Current(0).event1.text, std::string("OK"));
  rig.colour = QColor(0x80, 0x00, 0x40);
  QTest::mouseClick(rig.Find("req10"), Qt::LeftButton);

  pty.Write("all OK here\r\n");
  QTRY_VERIFY_WITH_TIMEOUT(LineColour(rig.terminal.log().Live(), "all OK here") >= 0, 10000);
  // The matching line is painted with the event colour in BGR order, event 1's count rises to 1
  // and its group turns yellow.
  QCOMPARE(LineColour(rig.terminal.log().Live(), "all OK here"), int64_t{ToBgr(rig.colour)});
  QTRY_COMPARE_WITH_TIMEOUT(rig.Find<QLabel>("lblEventCount1Port1")->text(), QString("1"), 5000);
  QCOMPARE(FieldColour(rig.Find("grpEvent1Port1")), kYellow);

  // Slot 2 "Set baudrate": the port runs at the new rate and the list shows it.
  QTest::keyClicks(rig.Find<QLineEdit>("Edt28"), "speed");
  auto* rate = rig.Find<QLineEdit>("Edt29");
  rate->clear();
  QTest::keyClicks(rate, "9600");
  // Typing the rate alone is stored as event 2's rate; the test ticks CheckBox8 before sending a
  // line with the event text "speed".
  rig.Click("CheckBox8");
  QCOMPARE(rig.session.addPorts().Current(0).event2.baudRate, 9600u);
  pty.Write("speed up\r\n");
  // Up to 10 s for the port to be reopened at 9600 and the list to follow.
  QTRY_COMPARE_WITH_TIMEOUT(rig.Find<QComboBox>("cbbBaud1")->currentText(), QString("9600"),
                            10000);
  QCOMPARE(rig.terminal.additionalPorts().Port(0).Line().baudRate, 9600u);
  QCOMPARE(rig.Find<QLabel>("lblEventCount2Port1")->text(), QString("1"));

  // "Close port": the core closes the port, the window follows.
  rig.Click("ChClosePort");
  // Cleared after the tick so only the close counts; "OK, bye" holds the event 1 text "OK" and
  // should lead to exactly one hook call reporting the port closed.
  rig.states.clear();
  pty.Write("OK, bye\r\n");
  QTRY_COMPARE_WITH_TIMEOUT(rig.Find<QPushButton>("BtConnect1")->text(), QString("Connect"), 10000);
  QVERIFY(!rig.terminal.additionalPorts().Port(0).IsOpen());
  QVERIFY(rig.Find("cbbPortName1")->isEnabled());
  QCOMPARE(rig.states.size(), std::size_t{1});
  QVERIFY(!rig.states[0].open);

  // Switching the tracking off and on starts the counters at 0.
  rig.Click("BtTrackEvents");
  // Off and then on again resets the counters to 0.
  rig.Click("BtTrackEvents");
  QTRY_COMPARE_WITH_TIMEOUT(rig.Find<QLabel>("lblEventCount1Port1")->text(), QString("0"), 5000);
}

void AddPortsWindowTest::openPortPutsItsPacketsIntoTheMainLogInItsColour() {
  TempDir dir;
  Rig rig(dir.Path());
  rig.window->show();
  const std::vector<QColor> colours = {QColor(0x12, 0x34, 0x56), QColor(0xAB, 0xCD, 0xEF)};
  for (const PortNames& p : kPorts) {
    PtyPair pty;
    // Each port gets its own colour so a line cannot match the other port's colour by chance.
    rig.colour = colours[static_cast<std::size_t>(p.port)];
    QTest::mouseClick(rig.Find(p.colour), Qt::LeftButton);
    QCOMPARE(rig.session.addPorts().Current(p.port).colour, ToBgr(rig.colour));

    rig.states.clear();
    // Connecting calls the hook exactly once, with this port's index, open, and the name typed
    // into the port list.
    rig.Connect(p.portList, p.connect, pty.SlavePath());
    QVERIFY(rig.terminal.additionalPorts().Port(p.port).IsOpen());
    QCOMPARE(rig.Find<QPushButton>(p.connect)->text(), QString("Disconnect"));
    QVERIFY(!rig.Find(p.portList)->isEnabled());
    QCOMPARE(rig.states.size(), std::size_t{1});
    QCOMPARE(rig.states[0].port, p.port);
    QVERIFY(rig.states[0].open);
    QCOMPARE(rig.states[0].name, FromPath(pty.SlavePath()));

    const std::string text = "packet of port " + std::to_string(p.port + 1);
    pty.Write(text + "\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(LineColour(rig.terminal.log().Live(), text) >= 0, 10000);
    QCOMPARE(LineColour(rig.terminal.log().Live(), text), int64_t{ToBgr(rig.colour)});
    // The received count includes the "\r\n", e.g. "packet of port 1" has 16 characters, so the
    // label shows 18.
    QTRY_COMPARE_WITH_TIMEOUT(rig.Find<QLabel>(p.received)->text(),
                              QString::number(text.size() + 2), 10000);

    // Disconnecting reports a second hook call, this time closed, and unlocks the port list.
    rig.Click(p.connect);
    QVERIFY(!rig.terminal.additionalPorts().Port(p.port).IsOpen());
    QCOMPARE(rig.Find<QPushButton>(p.connect)->text(), QString("Connect"));
    QVERIFY(rig.Find(p.portList)->isEnabled());
    QCOMPARE(rig.states.size(), std::size_t{2});
    QVERIFY(!rig.states[1].open);
  }
}

void AddPortsWindowTest::failedOpensSaySo() {
  TempDir dir;
  Rig rig(dir.Path());
  // A path that does not exist fails the open: one message, no hook call, and the reason lands
  // last in the event log under "PortA 1".
  rig.Connect("cbbPortName1", "BtConnect1", dir.File("no-such-device"));
  QVERIFY(!rig.terminal.additionalPorts().Port(0).IsOpen());
  QCOMPARE(rig.prompt.messages, std::vector<std::string>{"Port open error!"});
  QCOMPARE(rig.Find<QPushButton>("BtConnect1")->text(), QString("Connect"));
  QVERIFY(rig.Find("cbbPortName1")->isEnabled());
  QVERIFY(rig.states.empty());
  // The reason is in the event log.
  const auto& events = rig.terminal.events().Lines();
  QVERIFY(!events.empty());
  QVERIFY(events.back().find("PortA 1") != std::string::npos);

  // A baud text of 8 digits is painted red and the port opens at 1200.
  PtyPair pty;
  // An eight-digit baud text does not stop the open; the port runs at 1200 with the box painted
  // red and no message.
  rig.Find<QComboBox>("cbbBaud1")->setEditText("12345678");
  rig.prompt.messages.clear();
  rig.Connect("cbbPortName1", "BtConnect1", pty.SlavePath());
  QVERIFY(rig.terminal.additionalPorts().Port(0).IsOpen());
  QCOMPARE(rig.terminal.additionalPorts().Port(0).Line().baudRate, 1200u);
  QCOMPARE(FieldColour(rig.Find("cbbBaud1")), kRed);
  QVERIFY(rig.prompt.messages.empty());

  // An empty port name is refused with its own message and A2 stays closed.
  rig.Connect("cbbPortName2", "BtConnect2", "");
  QCOMPARE(rig.prompt.messages, std::vector<std::string>{"Choose your port!"});
  QVERIFY(!rig.terminal.additionalPorts().Port(1).IsOpen());
}

void AddPortsWindowTest::textFileRecordsThePortsLines() {
  TempDir dir;
  Rig rig(dir.Path());
  PtyPair pty;
  rig.Connect("cbbPortName1", "BtConnect1", pty.SlavePath());
  const std::string log = dir.File("a1.txt");

  // Cancelling the file dialog leaves the box unticked.
  rig.Click("ChTextFile1");
  QVERIFY(!Checked(rig, "ChTextFile1"));

  rig.files = {FromPath(log)};
  rig.Click("ChTextFile1");
  QCOMPARE(rig.fileTitles.back(), QString("Select a file to record the log"));
  // The recording question is answered with choice 0, "Overwrite".
  QCOMPARE(rig.prompt.questions.back(), std::string("File recording method"));
  QVERIFY(Checked(rig, "ChTextFile1"));
  QVERIFY(rig.terminal.additionalPorts().Port(0).TextFileOn());
  QCOMPARE(rig.Find("ChTextFile1")->toolTip(), FromPath(log));

  // Waits until the line has reached the main log before unticking, so it has reached the file
  // too.
  pty.Write("first line\r\n");
  QTRY_VERIFY_WITH_TIMEOUT(
      rig.terminal.log().Live().LineCount() > 0 &&
          LineColour(rig.terminal.log().Live(), "first line") >= 0,
      10000);

  // Unticking closes the file and offers one to view.
  rig.files = {FromPath(log)};
  // Unticking opens the view dialog; its answer is passed to the viewer, and the closed file holds
  // the line.
  rig.Click("ChTextFile1");
  QVERIFY(!Checked(rig, "ChTextFile1"));
  QVERIFY(!rig.terminal.additionalPorts().Port(0).TextFileOn());
  QCOMPARE(rig.fileTitles.back(), QString("Select a file to view the log"));
  QCOMPARE(rig.viewed, QStringList{FromPath(log)});
  QVERIFY(FileText(log).find("first line") != std::string::npos);

  // "Bin file" appends the packets' bytes; unticking offers nothing to view.
  const std::string bin = dir.File("a1.bin");
  { std::ofstream(bin, std::ios::binary) << "old:"; }
  // The file already holds "old:" and "Append" keeps it, so the packet's raw bytes, CR LF
  // included, follow it.
  rig.prompt.choice = 1;  // "Append"
  rig.files = {FromPath(bin)};
  rig.Click("ChBinFile1");
  QCOMPARE(rig.fileTitles.back(), QString("Select a file to record"));
  QVERIFY(Checked(rig, "ChBinFile1"));
  pty.Write("raw\r\n");
  QTRY_VERIFY_WITH_TIMEOUT(LineColour(rig.terminal.log().Live(), "raw") >= 0, 10000);
  const qsizetype dialogs = rig.fileTitles.size();
  rig.Click("ChBinFile1");
  QVERIFY(!Checked(rig, "ChBinFile1"));
  // An unchanged count of file dialogs shows that unticking "Bin file" opened none.
  QCOMPARE(rig.fileTitles.size(), dialogs);
  QCOMPARE(FileText(bin), std::string("old:raw\r\n"));

  // "Change mind" leaves the recording off.
  rig.prompt.choice = 2;
  rig.files = {FromPath(log)};
  rig.Click("ChTextFile1");
  QVERIFY(!Checked(rig, "ChTextFile1"));
  QVERIFY(!rig.terminal.additionalPorts().Port(0).TextFileOn());
}

void AddPortsWindowTest::closingWritesTheSettingsTheNextStartReads() {
  TempDir dir;
  {
    // The first run sits in its own scope, so it is destroyed before the second run reads the same
    // folder.
    Rig rig(dir.Path());
    rig.window->show();
    PtyPair pty;
    rig.Find<QComboBox>("cbbBaud2")->setEditText("9600");
    // Index 1 of this list is the RTS/CTS handshake, checked by its text after the restart.
    rig.Find<QComboBox>("cbb13")->setCurrentIndex(1);  // RTS/CTS
    rig.Connect("cbbPortName2", "BtConnect2", pty.SlavePath());
    QVERIFY(rig.terminal.additionalPorts().Port(1).IsOpen());
    QCOMPARE(rig.terminal.additionalPorts().Port(1).Line().baudRate, 9600u);

    // Set 3 of A2 from the set list, renamed.
    rig.Click("Bt9");
    auto* list = rig.Find<QListWidget>("lst2");
    QVERIFY(list->isVisible());
    // The list offers 100 sets; clicking row 2 picks set 3 and hides the list again.
    QCOMPARE(list->count(), 100);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(2)).center());
    QVERIFY(!list->isVisible());
    QCOMPARE(rig.session.addPorts().CurrentSet(1), 3);
    auto* name = rig.Find<QLineEdit>("Edt25");
    name->clear();
    QTest::keyClicks(name, "bridge");
    QCOMPARE(rig.session.addPorts().Current(1).name, std::string("bridge"));

    // The settings file is removed first, so only the close itself can have written the file whose
    // size is checked.
    std::remove(dir.File(std::string(lorvex::kAddPortsFileName)).c_str());
    rig.window->close();
    QVERIFY(!rig.terminal.additionalPorts().Port(1).IsOpen());
    QVERIFY(!rig.window->Ticking());
    QVERIFY(!rig.states.empty());
    QVERIFY(!rig.states.back().open);
    QCOMPARE(FileText(dir.File(std::string(lorvex::kAddPortsFileName))).size(),
             lorvex::kAddPortsFileSize);
  }
  Rig next(dir.Path());
  QCOMPARE(next.session.addPorts().CurrentSet(1), 3);
  QCOMPARE(next.Find<QLineEdit>("Edt25")->text(), QString("bridge"));
  // With A2 back on set 3, its Previous button is enabled, while A1 starts on set 1.
  QVERIFY(next.Find("Bt4")->isEnabled());
  QCOMPARE(next.session.addPorts().CurrentSet(0), 1);
  // The line settings come back as they were opened.
  QCOMPARE(next.Find<QComboBox>("cbbBaud2")->currentText(), QString("9600"));
  QCOMPARE(next.Find<QComboBox>("cbb13")->currentText(), QString("RTS/CTS"));
}

QTEST_MAIN(AddPortsWindowTest)
#include "test_add_ports_window.moc"
