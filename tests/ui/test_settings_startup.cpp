// Start-up and shutdown of the window with its settings files: a first start
// creates the three files at exit, settings changed in the window come back
// at the next start (display mode, window colour, command panel, separation),
// the window position memory with its notice, and folders whose names are
// not ASCII.

#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <string>

#include "config/configuration.h"
#include "core/clock.h"
#include "core/prompt.h"
#include "logfiles/log_name.h"
#include "support/pty_pair.h"
#include "terminal/main_terminal.h"
#include "terminal/settings_session.h"
#include "ui/terminal/command_tools.h"
#include "ui/terminal/main_window.h"
#include "ui/config/settings_window.h"
#include "ui/terminal/tool_menu.h"
#include "ui/config/window_position.h"
#include "window_rig.h"

namespace {

// Adds a menu opener to the started program: OpenMenu clicks BtAddFunctions only while IsOpen
// reports the menu closed, so a test can call it before any menu button whether or not the menu is
// already open.
struct Run : lorvex::uitest::StartedProgram {
  using StartedProgram::StartedProgram;
  void OpenMenu() {
    if (!window->CommandSide()->Menu()->IsOpen()) {
      QTest::mouseClick(Find<QPushButton>("BtAddFunctions"), Qt::LeftButton);
    }
  }
};

// QFileInfo reports a size of 0 for a file that does not exist, so a missing settings file fails
// the exact size checks below rather than throwing.
qint64 FileSize(const std::string& path) { return QFileInfo(QString::fromStdString(path)).size(); }

// Fires a one-shot timer of the window now instead of after its interval.
void FireNow(QTimer* timer) {
  // A timer that is not running would mean the window never scheduled it, so the test stops here
  // instead of starting it itself.
  QVERIFY(timer->isActive());
  QSignalSpy fired(timer, &QTimer::timeout);
  // Restarting with a zero interval makes the timeout come on the next pass of the event loop; the
  // spy then waits up to two seconds for it.
  timer->start(0);
  QVERIFY(fired.wait(2000));
}

// Scans every line of the live log for a substring; an empty store gives false.
bool LogHasLine(const lorvex::LogStore& store, std::string_view part) {
  for (std::size_t i = 0; i < store.LineCount(); ++i) {
    if (store.Line(i).find(part) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

class SettingsStartupTest : public QObject {
  Q_OBJECT

 private slots:
  // Each test makes its own temporary folder, so files written by one start never reach another
  // test.
  void firstStartCreatesTheFilesAtExit();
  void settingsChangedInTheWindowComeBack();
  void positionMemoryNoticeCancelsTheSavedPosition();
  void directoriesWindowRefusesALongPath();
  void nonAsciiFoldersAreUsedAsTheyAre();
};

void SettingsStartupTest::firstStartCreatesTheFilesAtExit() {
  lorvex::test::TempDir dir;
  {
    // The folder is empty, so the start reports a new configuration exactly once; Run is scoped so
    // that leaving the block ends the program and writes the files.
    Run run(dir.Path());
    QCOMPARE(run.prompt.messages.size(), std::size_t{1});
    QCOMPARE(run.prompt.messages[0], std::string(lorvex::kNewConfigurationMessage));
    // Dialog mode on set 1 with the default suffix, no position restored.
    QCOMPARE(run.Find<QPushButton>("MonDialog")->text(), QString("Monitor mode"));
    QVERIFY(run.Find("MainPanel")->isVisible());
    QCOMPARE(run.Find<QLineEdit>("AddStrCmd")->text(), QString("$0D"));
    QVERIFY(!run.Find<QCheckBox>("chk7")->isChecked());
    QVERIFY(!run.Find<QTimer>("tmr5")->isActive());
    run.window->close();
  }
  // Checked only after the block, when the window has closed and the files are on disk.
  QCOMPARE(FileSize(dir.File("ListConfig")), qint64{11303200});
  QCOMPARE(FileSize(dir.File("OldCmdList")), qint64{128000});
  QCOMPARE(FileSize(dir.File("CnfgLVX")), qint64{5224});
}

void SettingsStartupTest::settingsChangedInTheWindowComeBack() {
  lorvex::test::TempDir dir;
  {
    Run run(dir.Path());
    // Index 1 is HEX, as the check after the next start reads it back by its text.
    run.Find<QComboBox>("cbbReadMode")->setCurrentIndex(1);  // HEX
    auto* pause = run.Find<QLineEdit>("EdtPauseRx");
    pause->clear();
    QTest::keyClicks(pause, "250");
    run.Find<QComboBox>("cbbSendMode")->setCurrentIndex(2);  // DEC
    auto* suffix = run.Find<QLineEdit>("AddStrCmd");
    suffix->setText("13 10");
    run.Find<QLineEdit>("MainStrCmd")->setText("1 2 3");
    run.OpenMenu();
    // The chooser is replaced so that BTPalitra applies a fixed colour without a modal colour
    // dialog waiting for an answer.
    run.window->CommandSide()->Menu()->SetColourChooser(
        [](const QColor&, const QString&) { return QColor(10, 20, 30); });
    QTest::mouseClick(run.Find<QPushButton>("BTPalitra"), Qt::LeftButton);
    QCOMPARE(run.window->palette().color(QPalette::Window), QColor(10, 20, 30));
    // The click switches to monitor mode: the button now offers "Dialog mode" and MainPanel is
    // hidden.
    QTest::mouseClick(run.Find<QPushButton>("MonDialog"), Qt::LeftButton);
    QCOMPARE(run.Find<QPushButton>("MonDialog")->text(), QString("Dialog mode"));
    QVERIFY(!run.Find("MainPanel")->isVisible());
    run.window->close();
  }
  // The same folder again: no message shows the saved files were found, and each changed setting
  // is read back.
  Run again(dir.Path());
  QVERIFY(again.prompt.messages.empty());
  QCOMPARE(again.Find<QComboBox>("cbbReadMode")->currentText(), QString("HEX"));
  QCOMPARE(again.terminal.separation().pauseMs, 250);
  QCOMPARE(again.Find<QLineEdit>("EdtPauseRx")->text(), QString("250"));
  QCOMPARE(again.Find<QComboBox>("cbbSendMode")->currentText(), QString("DEC"));
  QCOMPARE(again.Find<QLineEdit>("AddStrCmd")->text(), QString("13 10"));
  QCOMPARE(again.Find<QLineEdit>("MainStrCmd")->text(), QString("1 2 3"));
  QCOMPARE(again.window->palette().color(QPalette::Window), QColor(10, 20, 30));
  // Monitor mode: the command panel is hidden, the button leads back.
  QCOMPARE(again.Find<QPushButton>("MonDialog")->text(), QString("Dialog mode"));
  QVERIFY(again.Find("MainPanel")->isHidden());
  again.OpenMenu();
  QTest::mouseClick(again.Find<QPushButton>("MonDialog"), Qt::LeftButton);
  QVERIFY(again.Find("MainPanel")->isVisible());
  QCOMPARE(again.Find<QPushButton>("MonDialog")->text(), QString("Monitor mode"));
  again.window->close();
}

void SettingsStartupTest::positionMemoryNoticeCancelsTheSavedPosition() {
  lorvex::test::TempDir dir;
  {
    Run run(dir.Path());
    // The window is moved before the memory is switched on, so the place saved at exit is 120,80.
    run.window->move(120, 80);
    run.OpenMenu();
    QTest::mouseClick(run.Find<QPushButton>("btnLOG"), Qt::LeftButton);  // "Add. settings"
    // chk7 switches the position memory on; Remember() confirms the window took the click.
    QTest::mouseClick(run.Find<QCheckBox>("chk7"), Qt::LeftButton);
    QVERIFY(run.window->CommandSide()->Position()->Memory().Remember());
    run.window->close();
  }
  // The files are loaded straight from the folder with a quiet prompt, to see that a position was
  // stored without starting a window.
  lorvex::Configuration stored(dir.Path());
  lorvex::RecordingPrompt quiet;
  stored.LoadConfiguration(quiet);
  QVERIFY(stored.Global().windowPosition != 0);
  {
    Run run(dir.Path());
    QVERIFY(run.Find<QCheckBox>("chk7")->isChecked());
    // tmr5 brings the notice: its line goes into the log and chk7 is unchecked, cancelling the
    // memory.
    FireNow(run.Find<QTimer>("tmr5"));
    QVERIFY(LogHasLine(run.terminal.log().Live(),
                       "Close the program window to cancel automatic position changes"));
    QVERIFY(!run.Find<QCheckBox>("chk7")->isChecked());
    // After tmr3 the live log holds no lines, so the notice has been taken away again.
    FireNow(run.Find<QTimer>("tmr3"));
    QCOMPARE(run.terminal.log().Live().LineCount(), std::size_t{0});
    // At the saved place, as far as the (test) screen allows.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSize size = run.window->frameGeometry().size();
    // The expected place is the saved 120,80 with the window's frame size, moved by
    // BringOntoScreen as far as needed to lie on the primary screen.
    const lorvex::WindowRect expected = lorvex::BringOntoScreen(
        {120, 80, size.width(), size.height()}, {screen.height(), {screen.width()}});
    QCOMPARE(run.window->pos(), QPoint(expected.left, expected.top));
    // Closed before tmr4 switched the memory on again: no position is kept.
    run.window->close();
  }
  // The last close came while the memory was off, so this start restores nothing and does not
  // schedule the notice.
  Run last(dir.Path());
  QVERIFY(!last.Find<QCheckBox>("chk7")->isChecked());
  QVERIFY(!last.Find<QTimer>("tmr5")->isActive());
  last.window->close();
}

void SettingsStartupTest::directoriesWindowRefusesALongPath() {
  lorvex::test::TempDir dir;
  {
    Run run(dir.Path());
    run.OpenMenu();
    auto* settButton = run.Find<QPushButton>("SettBt");
    QTest::mouseClick(settButton, Qt::LeftButton);
    TSettings* window = run.window->CommandSide()->Menu()->DirectoriesWindow();
    QVERIFY(window->isVisible());
    QVERIFY(settButton->font().bold());
    // The chooser stands in for the folder dialog: it answers only the log title and returns an
    // empty string, read as a cancel, for any other.
    window->SetFolderChooser([](const QString& title, const QString&) {
      return title == "Directory for log files" ? QString("/var/log/lorvex") : QString();
    });
    auto* logDir = window->findChild<QLineEdit*>("EdtDirLog");
    auto* cmdDir = window->findChild<QLineEdit*>("EditDirCmd");
    QTest::mouseClick(window->findChild<QPushButton*>("BtDirLog"), Qt::LeftButton);
    // The chosen folder is shown with a trailing slash added.
    QCOMPARE(logDir->text(), QString("/var/log/lorvex/"));
    QTest::mouseClick(window->findChild<QPushButton*>("BtDirCmd"), Qt::LeftButton);  // cancelled
    QCOMPARE(cmdDir->text(), QString());

    // 250 characters are refused: the window stays open, the message is shown and the field turns
    // red, while the log folder picked before is already in the settings.
    cmdDir->setText(QString(250, 'c'));
    QTest::mouseClick(window->findChild<QPushButton*>("sendAnsBT1"), Qt::LeftButton);
    QVERIFY(window->isVisible());
    QCOMPARE(run.prompt.messages.back(), std::string("Long directory path"));
    QCOMPARE(cmdDir->palette().color(QPalette::Base), QColor(255, 0, 0));
    QCOMPARE(run.session.config().Global().logDir, std::string("/var/log/lorvex/"));
    // Backspace leaves 249 characters, which the next press accepts, as the next start confirms.
    QTest::keyClick(cmdDir, Qt::Key_Backspace);  // typing makes it white again
    QCOMPARE(cmdDir->palette().color(QPalette::Base), QColor(255, 255, 255));
    QTest::mouseClick(window->findChild<QPushButton*>("sendAnsBT1"), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    QVERIFY(!settButton->font().bold());
    run.window->close();
  }
  Run again(dir.Path());
  QCOMPARE(again.session.config().Global().commandDir, std::string(249, 'c'));
  again.OpenMenu();
  QTest::mouseClick(again.Find<QPushButton>("SettBt"), Qt::LeftButton);
  QCOMPARE(again.window->CommandSide()->Menu()->DirectoriesWindow()
               ->findChild<QLineEdit*>("EdtDirLog")->text(),
           QString("/var/log/lorvex/"));
  again.window->close();
}

// A settings folder named "jürgen" and folders chosen in the directories window
// named "Тест" and "jürgen" are used as they are on the disk.
void SettingsStartupTest::nonAsciiFoldersAreUsedAsTheyAre() {
  lorvex::test::TempDir dir;
  // The folder names are given as UTF-8 bytes and created on disk before the program starts in one
  // of them.
  const std::string settings = dir.Path() + "/j\xC3\xBCrgen";
  const std::string logs = dir.Path() + "/\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82";
  QVERIFY(QDir().mkpath(QString::fromStdString(settings)));
  QVERIFY(QDir().mkpath(QString::fromStdString(logs)));
  {
    Run run(settings);
    // Writing the event log to a file makes the next start open that file from the non-ASCII
    // settings folder.
    QVERIFY(run.session.SetEventLogWriteInFile(true));
    run.OpenMenu();
    QTest::mouseClick(run.Find<QPushButton>("SettBt"), Qt::LeftButton);
    TSettings* window = run.window->CommandSide()->Menu()->DirectoriesWindow();
    // The log title gets the non-ASCII log folder; every other title gets the settings folder, so
    // the command folder points there.
    window->SetFolderChooser([&](const QString& title, const QString&) {
      return QString::fromStdString(title == "Directory for log files" ? logs : settings);
    });
    QTest::mouseClick(window->findChild<QPushButton*>("BtDirLog"), Qt::LeftButton);
    QTest::mouseClick(window->findChild<QPushButton*>("BtDirCmd"), Qt::LeftButton);
    QCOMPARE(window->findChild<QLineEdit*>("EdtDirLog")->text(),
             QString::fromStdString(logs + "/"));
    QTest::mouseClick(window->findChild<QPushButton*>("sendAnsBT1"), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    const lorvex::GlobalSettings& g = run.session.config().Global();
    QCOMPARE(g.logDir, logs + "/");
    QCOMPARE(g.commandDir, settings + "/");

    // StartLog is given a copy of the stored log folder, not the setting itself.
    std::string logDir = g.logDir;
    lorvex::LogNameChoice choice;
    choice.prefix = "t";
    QVERIFY(!run.terminal.recording().StartLog(choice, logDir).failed());
    // The log is named from the prefix plus ".txt" and lands inside the non-ASCII folder as it is
    // named on disk.
    QVERIFY(QFileInfo::exists(QString::fromStdString(logs + "/t.txt")));
    run.terminal.recording().Stop();
    run.window->close();
  }
  Run again(settings);
  // No message at the second start means the events file in the non-ASCII folder opened without a
  // complaint.
  QVERIFY(again.prompt.messages.empty());  // the events file opened at start-up
  QVERIFY(again.terminal.eventsFile().IsOpen());
  QCOMPARE(again.session.config().Global().logDir, logs + "/");
  again.OpenMenu();
  QTest::mouseClick(again.Find<QPushButton>("SettBt"), Qt::LeftButton);
  QCOMPARE(again.window->CommandSide()->Menu()->DirectoriesWindow()
               ->findChild<QLineEdit*>("EditDirCmd")->text(),
           QString::fromStdString(settings + "/"));
  again.window->close();
}

QTEST_MAIN(SettingsStartupTest)
#include "test_settings_startup.moc"
