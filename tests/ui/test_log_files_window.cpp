// The window side of the log files: a recording started and stopped with
// "Start Log" over a real pty, whose text log must equal the lines shown and
// whose binary log must equal the bytes that crossed the port; the log name
// dialog's rules; the "Open LOG file?" question; "Write in file" of the event
// log.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <iterator>
#include <string>

#include "core/clock.h"
#include "core/prompt.h"
#include "logfiles/log_name.h"
#include "send/send_pipeline.h"
#include "support/pty_pair.h"
#include "terminal/main_terminal.h"
#include "ui/logfiles/log_file_panel.h"
#include "ui/logfiles/log_name_dialog.h"
#include "ui/terminal/log_tools.h"
#include "ui/terminal/main_window.h"
#include "ui/widgets/qt_prompt.h"
#include "ui/receive/separation_panel.h"
#include "window_rig.h"

namespace {

using Rig = lorvex::uitest::WindowRig<lorvex::ManualClock>;

// Reads the whole file as raw bytes; binary mode keeps each "\r\n" exactly as written, so the
// comparisons below are byte for byte. A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the program wrote to the port, read on the device side while the
// window's timers keep running.
std::string ReadFromProgram(lorvex::test::PtyPair& pty, std::size_t count) {
  // Collects up to count bytes from the device side of the pty and gives up after 5000 ms, so a
  // short reply shows up as a failed comparison rather than a hang.
  std::string got;
  QElapsedTimer waited;
  waited.start();
  while (got.size() < count && waited.elapsed() < 5000) {
    // Each read asks only for the bytes still missing, so anything the program sends after them
    // stays in the pty for the next call.
    const std::vector<uint8_t> part = pty.Read(count - got.size(), std::chrono::milliseconds(5));
    got.append(part.begin(), part.end());
    // Without this, the window's timers would not run while the loop waits, and the program's
    // queued send might never reach the port.
    QCoreApplication::processEvents();
  }
  return got;
}

void ClickBox(QWidget* parent, const char* name) {
  auto* box = parent->findChild<QCheckBox*>(name);
  // The box's name is the failure message, so a missing widget is named in the report.
  QVERIFY2(box != nullptr, name);
  QTest::mouseClick(box, Qt::LeftButton);
}

}  // namespace

class LogFilesWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void recordedSessionEqualsScreenAndWire();
  void logNameDialogFollowsItsRules();
  void openLogQuestionOffersTheRecordedKinds();
  void eventLogWriteInFileOpensAndClosesTheFile();
};

void LogFilesWindowTest::recordedSessionEqualsScreenAndWire() {
  lorvex::test::PtyPair pty;
  lorvex::test::TempDir dir;
  Rig rig;
  rig.window.show();
  // Each box is toggled once before connecting, so every shown line carries these settings; the
  // text log is later compared against whatever the screen holds.
  for (const char* prefix : {"ChVisPort", "VisTime", "CntBytesBox", "ChDir"}) {
    QTest::mouseClick(rig.Find<QCheckBox>(prefix), Qt::LeftButton);
  }
  // Skipping repeats is what makes the second "dup" vanish from the screen further down while its
  // bytes still reach the binary log.
  QTest::mouseClick(rig.Find<QCheckBox>("AScroll"), Qt::LeftButton);  // "Skip Reps"
  auto* comPort = rig.Find<QComboBox>("ComPort");
  comPort->lineEdit()->clear();
  // The program connects to the slave side of the test's pty; the test plays the device on the
  // other side.
  QTest::keyClicks(comPort->lineEdit(), QString::fromStdString(pty.SlavePath()));
  QTest::mouseClick(rig.Find<QPushButton>("BTConnect"), Qt::LeftButton);
  QCOMPARE(rig.Find<QPushButton>("BTConnect")->text(), QString("Disconnect"));

  LogFilePanel* files = rig.window.LogRulesTools()->LogFiles();
  // Points the recording at the temporary folder, where textPath and binPath below are built.
  files->LogDir() = dir.Path();
  auto* startLog = rig.Find<QPushButton>("StartLog");
  QCOMPARE(startLog->text(), QString("Start Log"));
  QCOMPARE(rig.Find<QLabel>("STLog")->text(), QString("Log file is not written"));

  // The dialog proposes the date and time; the test asks for both kinds.
  TFormLogName* dialog = files->NameDialog();
  QString proposed;
  // Clicking "Start Log" returns only after the name dialog is answered, so the answers are queued
  // to run inside its event loop.
  QTimer::singleShot(0, dialog, [&] {
    proposed = dialog->findChild<QLineEdit*>("LogFileName")->text();
    // ChBin comes first: the binary directions stay disabled until their kind is ticked.
    ClickBox(dialog, "ChBin");
    ClickBox(dialog, "ChTxBin");
    ClickBox(dialog, "ChRxBin");
    auto* prefix = dialog->findChild<QLineEdit*>("LogFileName");
    prefix->selectAll();
    // selectAll followed by typing replaces the proposed date prefix, so the files are named
    // "session" with the dialog's extensions: session.txt and session.bin.
    QTest::keyClicks(prefix, "session");
    QTest::mouseClick(dialog->findChild<QPushButton*>("sendAnsBT1"), Qt::LeftButton);
  });
  QTest::mouseClick(startLog, Qt::LeftButton);
  // The rig's clock is manual, so Now() here is the same time the dialog used for its proposal.
  QCOMPARE(proposed, QString::fromStdString(lorvex::DefaultLogPrefix(rig.clock.Now())));
  const std::string textPath = dir.File("session.txt");
  const std::string binPath = dir.File("session.bin");
  QCOMPARE(startLog->text(), QString("Stop log"));
  const QString status = QString::fromStdString("Log is written to file " + textPath + " " + binPath);
  QCOMPARE(rig.Find<QLabel>("STLog")->text(), status);
  QCOMPARE(rig.Find<QLabel>("STLog")->toolTip(), status);
  auto* hintLine = rig.Find("StaticText1");
  // The hint line starts yellow when recording begins and must lose that colour within 3 s.
  QCOMPARE(hintLine->palette().color(QPalette::Window), QColor(255, 255, 0));
  QTRY_VERIFY_WITH_TIMEOUT(hintLine->palette().color(QPalette::Window) != QColor(255, 255, 0),
                           3000);

  // Traffic both ways, one step at a time so the order on the wire is known.
  lorvex::SendPipeline& send = rig.terminal.send();
  // This is a reference to the live store, so each LineCount() call reads the current count.
  const lorvex::LogStore& shown = rig.terminal.log().Live();
  std::string wire;
  // Each device step adds its bytes to wire and then waits for the new screen line, so the next
  // step cannot overtake it; wire therefore holds both directions in the same order the port
  // carried them.
  const auto deviceSends = [&](const std::string& bytes, std::size_t linesAfter) {
    pty.Write(bytes);
    wire += bytes;
    QTRY_COMPARE_WITH_TIMEOUT(shown.LineCount(), linesAfter, 5000);
  };
  const auto programSends = [&](const char* command, const char* suffix,
                                const std::string& expected, std::size_t linesAfter) {
    // Reads back exactly the expected byte count on the device side, which checks that the suffix
    // escapes were expanded.
    send.SendPortData(command, suffix, lorvex::SendMode::kAscii, false);
    QCOMPARE(ReadFromProgram(pty, expected.size()), expected);
    wire += expected;
    QTRY_COMPARE_WITH_TIMEOUT(shown.LineCount(), linesAfter, 5000);
  };
  deviceSends("hello\r", 1);
  // Example: "ping" with suffix "$0D" reaches the port as the 5 bytes "ping\r".
  programSends("ping", "$0D", "ping\r", 2);
  deviceSends("caf\xE9 \x01\x7F\r", 3);
  // The "$" inside the command goes out literally, while "$FF$0D" in the suffix becomes 0xFF and
  // CR, giving "x$\xE9\xFF\r" (5 bytes).
  programSends("x$\xE9", "$FF$0D", "x$\xE9\xFF\r", 4);  // escapes in the suffix only
  // Two lines arrive but only one is shown, so the count goes from 4 to 5; wire still gets all 8
  // bytes.
  deviceSends("dup\rdup\r", 5);  // the repeat is not shown, its bytes are recorded
  deviceSends("end\r", 6);

  QTest::mouseClick(startLog, Qt::LeftButton);  // "Open LOG file?" answers "No" here
  // After stopping, the button reads "Start log" with a lowercase "l", unlike the "Start Log"
  // checked before the first recording.
  QCOMPARE(startLog->text(), QString("Start log"));
  QCOMPARE(rig.Find<QLabel>("STLog")->text(),
           QString::fromStdString("Logging stop ( " + textPath + " " + binPath + " )"));

  std::string screen;
  // Rebuilds the screen with "\r\n" after every shown line; the text log must match it exactly.
  for (std::size_t i = 0; i < shown.LineCount(); ++i) {
    screen += shown.Line(i);
    screen += "\r\n";
  }
  QCOMPARE(ReadFile(textPath), screen);
  // The binary log must hold every byte in both directions, including the repeated "dup\r" that
  // the screen hid.
  QCOMPARE(ReadFile(binPath), wire);
  const QString events = rig.Find<QPlainTextEdit>("EventLog")->toPlainText();
  QVERIFY(events.contains(QString::fromStdString("Stop write text file " + textPath)));
  QVERIFY(events.contains(QString::fromStdString("Stop write bin file " + binPath)));

  // A recording the core stops by itself shows on the next housekeeping tick.
  QTimer::singleShot(0, dialog, [&] {
    // The dialog keeps the previous choice, so pressing OK alone starts a new recording with both
    // kinds.
    QTest::mouseClick(dialog->findChild<QPushButton*>("sendAnsBT1"), Qt::LeftButton);
  });
  QTest::mouseClick(startLog, Qt::LeftButton);
  QCOMPARE(startLog->text(), QString("Stop log"));
  // The core stops the recording behind the window's back; the window notices only on its next
  // housekeeping tick, hence QTRY.
  rig.terminal.recording().Stop();
  QTRY_COMPARE(startLog->text(), QString("Start log"));
  QVERIFY(rig.Find<QLabel>("STLog")->text().startsWith("Logging stop ( "));
  QTest::mouseClick(rig.Find<QPushButton>("BTConnect"), Qt::LeftButton);
}

void LogFilesWindowTest::logNameDialogFollowsItsRules() {
  TFormLogName dialog;
  // A fixed time stamp makes the proposed prefix predictable: 2026-03-04 05:06:07 becomes
  // "2026-03-04_050607_".
  dialog.Prepare(lorvex::EncodeTimeStamp(2026, 3, 4, 5, 6, 7));
  dialog.show();
  auto box = [&](const char* name) { return dialog.findChild<QCheckBox*>(name); };
  auto* ok = dialog.findChild<QPushButton*>("sendAnsBT1");
  QCOMPARE(dialog.windowTitle(), QString("The prefix of the LOG file name"));
  QCOMPARE(dialog.findChild<QLineEdit*>("LogFileName")->text(), QString("2026-03-04_050607_"));
  QCOMPARE(dialog.findChild<QLineEdit*>("Edit1")->text(), QString(".txt"));
  QCOMPARE(dialog.findChild<QLineEdit*>("Edit2")->text(), QString(".bin"));
  QVERIFY(box("ChText")->isChecked() && box("ChTxText")->isChecked() && box("ChRxText")->isChecked());
  QVERIFY(!box("ChBin")->isChecked() && !box("ChTxBin")->isEnabled() && !box("ChRxBin")->isEnabled());
  QVERIFY(ok->isEnabled());

  // Both text directions off: nothing would be recorded.
  QTest::mouseClick(box("ChTxText"), Qt::LeftButton);
  // Once both text directions are off, the text kind unticks itself and OK is disabled, because
  // nothing would be recorded.
  QTest::mouseClick(box("ChRxText"), Qt::LeftButton);
  QVERIFY(!box("ChText")->isChecked());
  QVERIFY(!ok->isEnabled());
  // Unticking the kind disables its directions and "Save Delay".
  QTest::mouseClick(box("ChText"), Qt::LeftButton);
  QVERIFY(box("ChTxText")->isEnabled() && box("ChKeepPauses")->isEnabled());
  QTest::mouseClick(box("ChText"), Qt::LeftButton);
  QVERIFY(!box("ChTxText")->isEnabled() && !box("ChKeepPauses")->isEnabled());
  // A binary direction needs its kind ticked first; then it makes OK usable.
  QTest::mouseClick(box("ChBin"), Qt::LeftButton);
  QVERIFY(!ok->isEnabled());
  // Ticking ChBin alone leaves OK disabled; a binary direction is needed. Text is still off, so
  // the choice is binary only.
  QTest::mouseClick(box("ChRxBin"), Qt::LeftButton);
  QVERIFY(box("ChBin")->isChecked() && ok->isEnabled());
  QVERIFY(dialog.Choice().RecordsBinary() && !dialog.Choice().RecordsText());

  // "Cancel" takes the changes back; the next opening shows the old choice.
  QTest::mouseClick(dialog.findChild<QPushButton*>("Button1"), Qt::LeftButton);
  QVERIFY(!dialog.isVisible());
  // Preparing with a time one second later shows a new prefix but restores the choice from before
  // Cancel.
  dialog.Prepare(lorvex::EncodeTimeStamp(2026, 3, 4, 5, 6, 8));
  QVERIFY(dialog.Choice().RecordsText() && !dialog.Choice().RecordsBinary());
  QVERIFY(box("ChTxText")->isChecked() && !box("ChBin")->isChecked());
  QCOMPARE(dialog.findChild<QLineEdit*>("LogFileName")->text(), QString("2026-03-04_050608_"));
}

void LogFilesWindowTest::openLogQuestionOffersTheRecordedKinds() {
  // Here false means the box is really shown and waits for an answer; the unattended prompt at the
  // end shows nothing.
  QtPrompt prompt(false);
  const std::vector<lorvex::PromptButton> buttons = {
      {"Text log", true}, {"Bin Log", false}, {"No", true}};
  const auto answer = [&](const char* press) {
    // AskChoice blocks in the modal box, so the answering code is queued beforehand and finds the
    // box as the active modal widget.
    QTimer::singleShot(0, [press] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box != nullptr);
      QCOMPARE(box->windowTitle(), QString("Open LOG file?"));
      QPushButton* pressed = nullptr;
      for (QAbstractButton* b : box->buttons()) {
        // The second field of each button marks it usable; "Bin Log" was given false and must show
        // disabled.
        if (b->text() == "Bin Log") QVERIFY(!b->isEnabled());
        // Index 2, the "No" button, is the default and must hold focus or be the default button.
        if (b->text() == "No") QVERIFY(b->hasFocus() || box->defaultButton() == b);
        if (b->text() == press) pressed = qobject_cast<QPushButton*>(b);
      }
      if (pressed != nullptr) {
        pressed->click();
      } else {
        // When no button is named, Escape closes the box, and AskChoice must return -1.
        QTest::keyClick(box, Qt::Key_Escape);
      }
    });
    return prompt.AskChoice("Open LOG file?", "Open LOG file?", buttons, 2);
  };
  QCOMPARE(answer("Text log"), 0);
  QCOMPARE(answer("No"), 2);
  QCOMPARE(answer(nullptr), -1);  // closed without an answer
  QtPrompt unattended(true);
  // Without showing anything, the unattended prompt returns the default index, 2.
  QCOMPARE(unattended.AskChoice("Open LOG file?", "Open LOG file?", buttons, 2), 2);
}

void LogFilesWindowTest::eventLogWriteInFileOpensAndClosesTheFile() {
  lorvex::test::TempDir dir;
  const QString before = QDir::currentPath();
  // Changing the working folder puts Events.txt in the temporary folder; the old folder is
  // restored only after the rig's scope ends.
  QDir::setCurrent(QString::fromStdString(dir.Path()));  // the events file's folder without settings
  {
    Rig rig;
    rig.window.show();
    auto* writeInFile = rig.Find<QCheckBox>("ChEventWriteInLog");
    auto* openLog = rig.Find<QPushButton>("BtOpenLogEvents");
    auto* memo = rig.Find<QPlainTextEdit>("EventLog");
    QVERIFY(!writeInFile->isChecked());
    QVERIFY(!openLog->isEnabled());
    // The memo's frame marks whether the events file is being written: NoFrame when it is closed,
    // Box while it is open.
    QCOMPARE(memo->frameShape(), QFrame::NoFrame);

    writeInFile->click();
    QVERIFY(writeInFile->isChecked());
    QVERIFY(rig.terminal.eventsFile().IsOpen());
    QCOMPARE(memo->frameShape(), QFrame::Box);
    QVERIFY(openLog->isEnabled());
    rig.terminal.events().WriteLogEvent("marker event", rig.clock.Now());
    writeInFile->click();
    QVERIFY(!rig.terminal.eventsFile().IsOpen());
    QCOMPARE(memo->frameShape(), QFrame::NoFrame);
    // A file the core closed by itself unticks the box on the next tick.
    writeInFile->click();
    QVERIFY(writeInFile->isChecked());
    // The core closes the file by itself; the box unticks only on the window's next tick, hence
    // QTRY.
    rig.terminal.eventsFile().CloseAtExit();
    QTRY_VERIFY(!writeInFile->isChecked());
    QCOMPARE(memo->frameShape(), QFrame::NoFrame);
    const std::string written = ReadFile(dir.File("Events.txt"));
    // Each of the three entries must end in "\r\n": the start line, the marker event after its
    // time prefix, and the stop line.
    QVERIFY(written.find("Start write log event\r\n") != std::string::npos);
    QVERIFY(written.find(": marker event\r\n") != std::string::npos);
    QVERIFY(written.find("Stop write log\r\n") != std::string::npos);
  }
  QDir::setCurrent(before);
}

QTEST_MAIN(LogFilesWindowTest)
#include "test_log_files_window.moc"
