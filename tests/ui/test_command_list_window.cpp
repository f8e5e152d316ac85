// The window "Command List" against the real core and a real
// pseudo-terminal: created hidden with the main window, opened from the tool
// menu, a row's ">>>" sends the row, ">" in "Auto" sends the active rows one
// after another and ends with its message, and closing the window writes
// "AddCmd" only when the lists changed.

#include <sys/stat.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <string>

#include "cmdlist/command_list_sender.h"
#include "support/pty_pair.h"
#include "ui/cmdlist/command_list_window.h"
#include "ui/terminal/main_window.h"
#include "window_rig.h"

namespace {

using lorvex::uitest::Bytes;
using lorvex::uitest::ConnectTo;
using lorvex::uitest::DeviceReads;

// "Add menu..." and then "Cmd list mode ".
TForm7* OpenCommandList(QWidget& window) {
  auto* button = window.findChild<QPushButton*>("BtListCmd");
  if (!button->isVisible()) {
    QTest::mouseClick(window.findChild<QPushButton*>("BtAddFunctions"), Qt::LeftButton);
  }
  QTest::mouseClick(button, Qt::LeftButton);
  return window.findChild<TForm7*>("Form7");
}

template <typename T = QWidget>
T* Control(QWidget* form, const QString& name) {
  T* control = form->findChild<T*>(name);
  if (control == nullptr) qWarning("no control %s", qPrintable(name));
  return control;
}

// Clicks the box's indicator (the boxes of the rows have no caption).
void Tick(QCheckBox* box) {
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

void Click(QWidget* form, const QString& name) {
  QTest::mouseClick(Control<QAbstractButton>(form, name), Qt::LeftButton);
}

void Retype(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

class CommandListWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void opensFromTheMenuAndARowButtonSends();
  void autoSendsTheActiveRowsAndClosingSavesChanges();
};

void CommandListWindowTest::opensFromTheMenuAndARowButtonSends() {
  lorvex::test::PtyPair pty;
  lorvex::test::TempDir dir;
  lorvex::uitest::StartedProgram run(dir.Path());
  auto* form = run.window->findChild<TForm7*>("Form7");
  QVERIFY(form != nullptr);
  QVERIFY(!form->isVisible());  // created hidden at start-up
  ConnectTo(*run.window, pty.SlavePath());

  QCOMPARE(OpenCommandList(*run.window), form);
  QVERIFY(form->isVisible());
  QCOMPARE(form->windowTitle(), QString("Command List"));
  QVERIFY(run.terminal.commandList().ModeActive());
  QCOMPARE(run.prompt.messages.back(), std::string(lorvex::kCommandListsCreatedText));
  auto* menuButton = run.Find<QPushButton>("BtListCmd");
  QVERIFY(menuButton->font().bold() && menuButton->font().underline());
  QCOMPARE(Control<QLineEdit>(form, "NameList")->text(), QString("List_1"));

  auto* send = Control<QPushButton>(form, "Button2");
  QVERIFY(!send->isEnabled());  // an inactive row
  Tick(Control<QCheckBox>(form, "CheckBox2"));
  QVERIFY(send->isEnabled());
  Retype(Control<QLineEdit>(form, "Edit2"), "PING");
  QTest::mouseClick(send, Qt::LeftButton);
  QCOMPARE(DeviceReads(pty, 5), Bytes("PING\r"));
  QCOMPARE(run.terminal.commandList().LastSentRow(), 2);
  QVERIFY(run.terminal.send().history().Entry(1).empty());  // command-list mode

  form->close();
  QVERIFY(!run.terminal.commandList().ModeActive());
  QVERIFY(!menuButton->font().bold());
}

void CommandListWindowTest::autoSendsTheActiveRowsAndClosingSavesChanges() {
  lorvex::test::PtyPair pty;
  lorvex::test::TempDir dir;
  lorvex::uitest::StartedProgram run(dir.Path());
  const std::string file = dir.File("AddCmd");
  QVERIFY(InodeOf(file) != 0);
  ConnectTo(*run.window, pty.SlavePath());
  // The first opening marks list 1 as the one shown last, which is stored.
  TForm7* form = OpenCommandList(*run.window);
  form->close();
  const ino_t created = InodeOf(file);
  // Nothing changed since: closing leaves the file alone.
  form = OpenCommandList(*run.window);
  form->close();
  QCOMPARE(InodeOf(file), created);

  form = OpenCommandList(*run.window);
  Click(form, "ListNext");
  QCOMPARE(Control<QLineEdit>(form, "NumListEdit")->text(), QString("2"));
  for (int r : {1, 3}) {
    Tick(Control<QCheckBox>(form, QString("CheckBox%1").arg(r)));
    Retype(Control<QLineEdit>(form, QString("Edit%1").arg(64 + r)), "0");
  }
  Click(form, "RBModeAuto");
  auto* start = Control<QPushButton>(form, "Button33");
  QTest::mouseClick(start, Qt::LeftButton);
  QCOMPARE(DeviceReads(pty, 16), Bytes("Cmd_2_1\rCmd_2_3\r"));
  const std::size_t before = run.prompt.messages.size();
  QTRY_COMPARE_WITH_TIMEOUT(run.prompt.messages.size(), before + 1, 5000);
  QCOMPARE(run.prompt.messages.back(), std::string(lorvex::kListSentAutoText));
  QCOMPARE(start->text(), QString(">"));

  form->close();
  QVERIFY(InodeOf(file) != created);
  lorvex::CommandListsFile reread;
  lorvex::CommandLists lists;
  (void)reread.Load(dir.Path(), true, lists);
  QVERIFY(lists.At(2).rows[0].active);
  QCOMPARE(lists.At(2).rows[2].pauseMs, 0);
  QVERIFY(lists.At(2).shownLast);
  QVERIFY(lists.options.automatic);
}

QTEST_MAIN(CommandListWindowTest)
#include "test_command_list_window.moc"
