// The automatic sending modes on the window, against the real core and a real
// pseudo-terminal: "Periodic" with the period field, a command file picked in
// the file dialog and sent with "Cmd from file" (its messages shown as message
// boxes), pause lines, list clicks, and a large command file read through the
// panel's timer while the event loop keeps running.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "terminal/settings_session.h"
#include "core/clock.h"
#include "core/prompt.h"
#include "support/pty_pair.h"
#include "terminal/main_terminal.h"
#include "ui/send/command_file_progress.h"
#include "ui/terminal/main_window.h"
#include "ui/widgets/qt_prompt.h"
#include "ui/send/sending_mode_panel.h"

namespace {

// Records every message; shows them as the program's message boxes once
// asked to (not during start-up, where nobody would answer).
class TestPrompt final : public lorvex::Prompt {
 public:
  void ShowMessage(const std::string& text) override {
    messages.push_back(text);
    if (showBoxes) boxes_.ShowMessage(text);
  }
  bool AskYesNo(const std::string& /*text*/, bool defaultYes) override { return defaultYes; }

  bool showBoxes = false;
  std::vector<std::string> messages;

 private:
  QtPrompt boxes_{false};
};

// The program with its settings files in a temporary folder.
template <typename ClockT>
struct Rig {
  ClockT clock;
  TestPrompt prompt;
  lorvex::MainTerminal terminal{clock, prompt};
  lorvex::test::TempDir dir;
  lorvex::SettingsSession session{dir.Path(), terminal};
  std::unique_ptr<TForm1> window;

  Rig() {
    session.StartUp();
    prompt.messages.clear();
    window = std::make_unique<TForm1>(terminal);
    window->SetSettingsSession(&session);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) qWarning("the window did not become active");
  }
  template <typename T = QWidget>
  T* Find(const char* name) {
    return window->findChild<T*>(name);
  }
  SendingModePanel* Panel() { return window->SendingModesSide(); }
  QComboBox* Mode() { return Find<QComboBox>("CBModeSend"); }
  QLineEdit* Period() { return Find<QLineEdit>("PeriodTX"); }
  QPushButton* ReadFile() { return Find<QPushButton>("ButtonReadFile"); }
  QPushButton* SendStart() { return Find<QPushButton>("SendStart"); }
  QListView* List() { return Find<QListView>("OldCmdList"); }

  void Connect(const lorvex::test::PtyPair& pty) {
    auto* comPort = Find<QComboBox>("ComPort");
    comPort->lineEdit()->clear();
    QTest::keyClicks(comPort->lineEdit(), QString::fromStdString(pty.SlavePath()));
    QTest::mouseClick(Find<QPushButton>("BTConnect"), Qt::LeftButton);
    QCOMPARE(Find<QPushButton>("BTConnect")->text(), QString("Disconnect"));
  }
  void ChooseMode(const char* text) {
    const int index = Mode()->findText(text);
    QVERIFY(index >= 0);
    Mode()->setCurrentIndex(index);
  }
  void TypePeriod(const char* text) {
    Period()->clear();
    QTest::keyClicks(Period(), text);
  }
  QString Row(int row) { return List()->model()->index(row, 0).data().toString(); }
  int Rows() { return List()->model()->rowCount(); }
  int SelectedRow() { return List()->currentIndex().row(); }
};

using SystemRig = Rig<lorvex::SystemClock>;

// Runs answer(w) on the next modal window of type W as soon as it shows. The
// returned watcher is deleted by the caller when no such window came.
template <typename W>
QPointer<QTimer> AnswerNextModal(std::function<void(W*)> answer) {
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
    auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
    if (w == nullptr || !w->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    answer(w);
  });
  poll->start(5);
  return poll;
}

void StopWatching(const QPointer<QTimer>& watcher) {
  if (watcher) delete watcher.data();
}

// QFileDialog::accept is protected; it takes the picked file.
void AcceptDialog(QDialog* dialog) { dialog->accept(); }

// "Cmd file..." with the file picked in the dialog; waits until it is read.
// Returns the folder the dialog opened in.
template <typename R>
QString PickCommandFile(R& rig, const std::string& path) {
  QString folder;
  const QPointer<QTimer> watcher =
      AnswerNextModal<QFileDialog>([&folder, path](QFileDialog* dialog) {
        folder = dialog->directory().absolutePath();
        dialog->selectFile(QString::fromStdString(path));
        AcceptDialog(dialog);
      });
  QTest::mouseClick(rig.ReadFile(), Qt::LeftButton);
  StopWatching(watcher);
  if (!QTest::qWaitFor([&rig] { return !rig.Panel()->LoadingFile(); }, 10000)) {
    qWarning("the command file did not finish loading");
  }
  // The closed dialog leaves no window active here.
  rig.window->activateWindow();
  if (!QTest::qWaitForWindowActive(rig.window.get())) qWarning("the window did not become active");
  return folder;
}

// The message box the click shows, answered; empty when none showed.
QString MessageOfClick(QPushButton* button) {
  QString text;
  const QPointer<QTimer> watcher = AnswerNextModal<QMessageBox>([&text](QMessageBox* box) {
    text = box->text();
    box->accept();
  });
  QTest::mouseClick(button, Qt::LeftButton);
  StopWatching(watcher);
  return text;
}

void WriteFile(const std::string& path, const std::string& content) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  QVERIFY(f != nullptr);
  QCOMPARE(std::fwrite(content.data(), 1, content.size(), f), content.size());
  std::fclose(f);
}

// What the device received, once count bytes have arrived.
std::string DeviceReads(lorvex::test::PtyPair& pty, std::size_t count) {
  std::string got;
  QElapsedTimer since;
  since.start();
  while (got.size() < count && since.elapsed() < 5000) {
    QTest::qWait(2);
    const std::vector<uint8_t> more = pty.Read(count - got.size(), std::chrono::milliseconds(20));
    got.append(more.begin(), more.end());
  }
  return got;
}

QColor Base(const QWidget* w) { return w->palette().color(QPalette::Base); }

}  // namespace

class SendingModesTest : public QObject {
  Q_OBJECT

 private slots:
  void periodicSendsTheCommandLine();
  void manualSendsTheFileLineByLine();
  void periodicFilePacesItselfWithPauseLines();
  void listClicksAndFilesNotTaken();
  void largeFileLoadsWhileTheLoopRuns();
};

void SendingModesTest::periodicSendsTheCommandLine() {
  lorvex::test::PtyPair pty;
  SystemRig rig;
  rig.Connect(pty);
  QCOMPARE(rig.Mode()->currentText(), QString("Manual"));
  QCOMPARE(rig.Period()->text(), QString("1000"));
  const QColor mainWindowColour = rig.window->palette().color(QPalette::Window);
  QCOMPARE(Base(rig.Period()), mainWindowColour);

  rig.Find<QLineEdit>("MainStrCmd")->setText("AT");
  rig.TypePeriod("150");
  QCOMPARE(rig.terminal.sendingModes().periodic().Period(), 150);
  rig.ChooseMode("Periodic");
  QCOMPARE(Base(rig.Period()), QPalette().color(QPalette::Base));  // the window colour
  QCOMPARE(DeviceReads(pty, 9), std::string("AT\rAT\rAT\r"));

  rig.ChooseMode("Manual");
  QCOMPARE(Base(rig.Period()), mainWindowColour);
  QTest::qWait(5);
  pty.Read(64, std::chrono::milliseconds(20));  // a send that was on its way
  QVERIFY(pty.Read(1, std::chrono::milliseconds(600)).empty());

  // Six digits are not taken: the field turns red and leaving it shows the
  // period in force.
  rig.TypePeriod("123456");
  QCOMPARE(Base(rig.Period()), QColor(255, 0, 0));
  QCOMPARE(rig.terminal.sendingModes().periodic().Period(), 12345);
  QTest::keyClick(rig.Period(), Qt::Key_Return);
  QCOMPARE(rig.Period()->text(), QString("12345"));
  QCOMPARE(Base(rig.Period()), mainWindowColour);

  // The mode and the period are global settings of the next start.
  rig.ChooseMode("Periodic");
  rig.window->close();
  QCOMPARE(rig.session.config().Global().sendingMode, uint8_t{4});
  QCOMPARE(rig.session.config().Global().periodMs, 12345);
}

void SendingModesTest::manualSendsTheFileLineByLine() {
  lorvex::test::PtyPair pty;
  SystemRig rig;
  rig.Connect(pty);
  const std::string file = rig.dir.File("three.txt");
  WriteFile(file, "ONE\r\nTWO\r\nTHREE\r\n");
  rig.session.config().Global().commandDir = rig.dir.Path() + "/";
  QCOMPARE(rig.ReadFile()->text(), QString("Cmd file..."));
  QVERIFY(rig.SendStart()->isHidden());

  QCOMPARE(PickCommandFile(rig, file), QString::fromStdString(rig.dir.Path()));
  QCOMPARE(rig.ReadFile()->text(), QString("Macros"));
  QVERIFY(rig.ReadFile()->font().bold() && rig.ReadFile()->font().underline());
  QVERIFY(rig.List()->isVisible());
  QCOMPARE(rig.Rows(), 3);
  QCOMPARE(rig.Row(2), QString("THREE"));
  QVERIFY(rig.SendStart()->isVisible() && rig.SendStart()->isEnabled());
  auto* cyclic = rig.Find<QCheckBox>("CiklSend");
  QVERIFY(cyclic->isVisible() && !cyclic->isEnabled());  // not in "Manual"

  // Each press sends the next line; after the last one the next press shows
  // "All commands sent" and starts over.
  rig.prompt.showBoxes = true;
  for (const char* line : {"ONE\r", "TWO\r", "THREE\r"}) {
    QCOMPARE(MessageOfClick(rig.SendStart()), QString());
    QCOMPARE(DeviceReads(pty, std::string(line).size()), std::string(line));
  }
  QCOMPARE(rig.SelectedRow(), 0);
  QCOMPARE(MessageOfClick(rig.SendStart()), QString("All commands sent"));
  QVERIFY(pty.Read(1, std::chrono::milliseconds(50)).empty());
  QCOMPARE(MessageOfClick(rig.SendStart()), QString());
  QCOMPARE(DeviceReads(pty, 4), std::string("ONE\r"));
  QCOMPARE(rig.SelectedRow(), 1);
  QVERIFY(rig.SendStart()->isEnabled());

  // "Macros" drops the file.
  QTest::mouseClick(rig.ReadFile(), Qt::LeftButton);
  QCOMPARE(rig.ReadFile()->text(), QString("Cmd file"));
  QVERIFY(!rig.ReadFile()->font().bold());
  QVERIFY(rig.List()->isHidden() && rig.SendStart()->isHidden() && cyclic->isHidden());
  QVERIFY(!rig.terminal.sendingModes().CommandFileLoaded());
}

void SendingModesTest::periodicFilePacesItselfWithPauseLines() {
  lorvex::test::PtyPair pty;
  SystemRig rig;
  rig.Connect(pty);
  const std::string file = rig.dir.File("paced.txt");
  WriteFile(file, "A\n[delay:]300\nB\n");
  PickCommandFile(rig, file);
  QCOMPARE(rig.Rows(), 3);
  rig.TypePeriod("50");
  rig.ChooseMode("Periodic");
  auto* cyclic = rig.Find<QCheckBox>("CiklSend");
  QVERIFY(cyclic->isEnabled());

  // The pause line sends nothing, waits and leaves the period at 0; at the
  // end of the file the timer stops with "All commands sent".
  QTest::mouseClick(rig.SendStart(), Qt::LeftButton);
  QCOMPARE(DeviceReads(pty, 4), std::string("A\rB\r"));
  QTRY_COMPARE(rig.prompt.messages, std::vector<std::string>{"All commands sent"});
  QTRY_COMPARE(rig.Period()->text(), QString("0"));
  QTRY_COMPARE(rig.SelectedRow(), 0);
  QVERIFY(!rig.terminal.sendingModes().periodic().Running());

  // "Cyclic sending" starts the file over at its end.
  QTest::mouseClick(cyclic, Qt::LeftButton);
  QVERIFY(rig.terminal.sendingModes().Cyclic());
  QTest::mouseClick(rig.SendStart(), Qt::LeftButton);
  QCOMPARE(DeviceReads(pty, 8), std::string("A\rB\rA\rB\r"));
  QCOMPARE(rig.prompt.messages.size(), std::size_t{1});
  rig.ChooseMode("Manual");
}

void SendingModesTest::listClicksAndFilesNotTaken() {
  lorvex::test::PtyPair pty;
  SystemRig rig;
  rig.Connect(pty);

  // A cancelled dialog and an empty file leave the macros in place.
  struct NotTaken {
    const char* name;
    bool cancel;
    std::vector<std::string> messages;
  };
  const std::string empty = rig.dir.File("empty.txt");
  WriteFile(empty, "");
  for (const NotTaken& c : {NotTaken{"cancelled", true, {}},
                            NotTaken{"empty", false, {"Invalid command file"}}}) {
    rig.prompt.messages.clear();
    const bool cancel = c.cancel;
    const QPointer<QTimer> watcher =
        AnswerNextModal<QFileDialog>([cancel, empty](QFileDialog* dialog) {
          if (cancel) {
            dialog->reject();
            return;
          }
          dialog->selectFile(QString::fromStdString(empty));
          AcceptDialog(dialog);
        });
    QTest::mouseClick(rig.ReadFile(), Qt::LeftButton);
    StopWatching(watcher);
    QTRY_VERIFY(!rig.Panel()->LoadingFile());
    QVERIFY2(rig.prompt.messages == c.messages, c.name);
    QVERIFY2(rig.List()->isHidden() && rig.ReadFile()->isEnabled(), c.name);
    QCOMPARE(rig.ReadFile()->text(), QString("Cmd file"));
  }

  const std::string file = rig.dir.File("list.txt");
  WriteFile(file, "AT\nATI\nAT+GMR\n");
  PickCommandFile(rig, file);
  auto* line = rig.Find<QLineEdit>("MainStrCmd");

  // "Manual": the line goes into the command line, which gets the focus.
  const auto clickRow = [&rig](int row) {
    const QRect r = rig.List()->visualRect(rig.List()->model()->index(row, 0));
    QTest::mouseClick(rig.List()->viewport(), Qt::LeftButton, {}, r.center());
  };
  clickRow(2);
  QCOMPARE(line->text(), QString("AT+GMR"));
  QTRY_VERIFY(line->hasFocus());
  QCOMPARE(rig.terminal.sendingModes().NextIndex(), std::size_t{2});
  QVERIFY(pty.Read(1, std::chrono::milliseconds(30)).empty());

  // "When choosing": a click sends at once; "Cmd from file" rests.
  rig.ChooseMode("When choosing");
  QVERIFY(!rig.SendStart()->isEnabled());
  clickRow(1);
  QCOMPARE(DeviceReads(pty, 4), std::string("ATI\r"));
  QCOMPARE(line->text(), QString("AT+GMR"));
  QVERIFY(rig.List()->isEnabled());

  // "After answering" with the file: the list stays usable.
  rig.ChooseMode("After answering");
  QVERIFY(rig.List()->isEnabled() && rig.SendStart()->isEnabled());
  rig.ChooseMode("Manual");
}

void SendingModesTest::largeFileLoadsWhileTheLoopRuns() {
  // A frozen clock: the progress shows only when the test moves the time on.
  Rig<lorvex::ManualClock> rig;
  constexpr int kLines = 300'000;
  std::string content;
  content.reserve(static_cast<std::size_t>(kLines) * 12);
  char buffer[32];
  for (int i = 0; i < kLines; ++i) {
    std::snprintf(buffer, sizeof buffer, "CMD %06d\n", i);
    content += buffer;
  }
  const std::string file = rig.dir.File("big.txt");
  WriteFile(file, content);

  // A probe posts itself over and over; between two chunks of the file the
  // event loop must have run it.
  int probes = 0;
  int probesAtLastStep = -1;
  int stepsWithoutEvents = 0;
  QTimer probe;
  probe.setInterval(0);
  QObject::connect(&probe, &QTimer::timeout, [&probes] { ++probes; });
  QObject::connect(rig.Panel(), &SendingModePanel::LoadingStep, [&] {
    if (probesAtLastStep >= 0 && probes == probesAtLastStep) ++stepsWithoutEvents;
    probesAtLastStep = probes;
  });
  probe.start();
  PickCommandFile(rig, file);
  probe.stop();
  QVERIFY(rig.Panel()->LoadingSteps() > 10);
  QCOMPARE(stepsWithoutEvents, 0);
  QCOMPARE(rig.Rows(), kLines);
  QCOMPARE(rig.Row(kLines - 1), QString("CMD 299999"));
  QVERIFY(rig.Panel()->Progress()->isHidden());
  QCOMPARE(rig.ReadFile()->text(), QString("Macros"));

  // Loading again past half a second shows the progress; "Cancel" there
  // drops the file.
  QTest::mouseClick(rig.ReadFile(), Qt::LeftButton);
  QVERIFY(!rig.terminal.sendingModes().CommandFileLoaded());
  int percentShown = -1;
  QObject::connect(rig.Panel(), &SendingModePanel::LoadingStep, [&] {
    CommandFileProgress* progress = rig.Panel()->Progress();
    if (rig.Panel()->LoadingSteps() == 2) rig.clock.AdvanceMillis(600);
    if (progress->isVisible() && percentShown < 0) {
      percentShown = progress->Percent();
      QTest::mouseClick(progress->findChild<QPushButton*>("BtCmdFileCancel"), Qt::LeftButton);
    }
  });
  PickCommandFile(rig, file);
  QVERIFY(percentShown > 0 && percentShown < 100);
  QVERIFY(rig.Panel()->Progress()->isHidden());
  QVERIFY(!rig.terminal.sendingModes().CommandFileLoaded());
  QVERIFY(rig.List()->isHidden());
  QCOMPARE(rig.ReadFile()->text(), QString("Cmd file"));
  QVERIFY(rig.ReadFile()->isEnabled());
}

QTEST_MAIN(SendingModesTest)
#include "test_sending_modes.moc"
