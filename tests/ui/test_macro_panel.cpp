// The terminal settings sets and the macro panel in the window, against the
// real core, real settings files and a real pseudo-terminal: macros typed in
// their edit fields are sent or put into the command line by a click or a
// hot key, sets switched with ">>>" and "<<<" keep their macros across a
// restart, a set is copied and pasted through the selector panel, and the
// macro editor stores a macro's help.

#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "terminal/settings_session.h"
#include "core/clock.h"
#include "core/prompt.h"
#include "support/pty_pair.h"
#include "terminal/main_terminal.h"
#include "ui/macros/macro_editor_window.h"
#include "ui/macros/macro_tabs.h"
#include "ui/macros/macro_tools.h"
#include "ui/terminal/main_window.h"
#include "ui/macros/set_selector.h"
#include "window_rig.h"

namespace {

enum Tab { kMacrosTab = 0, kEditTab = 1, kHotKeysTab = 2 };

// One run of the program on a settings folder, with the window active.
struct Run : lorvex::uitest::StartedProgram {
  explicit Run(const std::string& folder) : StartedProgram(folder) {
    lorvex::uitest::ActivateWindow(*window);
  }
  QPushButton* Button(const QString& name) { return Find<QPushButton>(name); }
  // Other windows have controls of the same names: the macro panel's own.
  MacroTabs* Tabs() { return window->MacroSide()->Tabs(); }
  QPushButton* Macro(int m) { return Tabs()->Button(m); }
  QLineEdit* Edit(int m) { return Tabs()->Edit(m); }
  QLineEdit* HotKey(int m) { return Tabs()->HotKeyField(m); }
  template <typename T = QWidget>
  T* InSelector(const QString& name) {
    return window->MacroSide()->Selector()->template findChild<T*>(name);
  }
  QString SetName() { return InSelector<QLabel>("STListName")->text(); }

  void ShowTab(int tab) { Tabs()->setCurrentIndex(tab); }
  // Types a macro's command (or name) into its edit field on the tab "Edit ".
  void TypeMacro(int m, const QString& text, bool asName = false) {
    ShowTab(kEditTab);
    QTest::mouseClick(Find<QRadioButton>(asName ? "RBName" : "RbData"), Qt::LeftButton);
    QLineEdit* edit = Edit(m);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  void Connect(const std::string& path) {
    auto* comPort = Find<QComboBox>("ComPort");
    comPort->lineEdit()->setText(QString::fromStdString(path));
    QTest::mouseClick(Button("BTConnect"), Qt::LeftButton);
    QCOMPARE(Button("BTConnect")->text(), QString("Disconnect"));
  }
};

using lorvex::uitest::Bytes;
using lorvex::uitest::DeviceReads;

// Nothing more arrives at the device within a short while.
bool DeviceGetsNothing(lorvex::test::PtyPair& pty) {
  QTest::qWait(100);
  return pty.Read(1, std::chrono::milliseconds(100)).empty();
}

}  // namespace

class MacroPanelTest : public QObject {
  Q_OBJECT

 private slots:
  void macroClickSendsOrFillsTheCommandLine();
  void hotKeysClickEveryMacroOfTheKey();
  void setsKeepTheirMacrosAcrossARestart();
  void copiedSetIsPastedOverAnother();
  void macroEditorStoresTheHelpLines();
  void helpPanelFollowsThePointer();

 private:
  static void EditInEditor(Run& run, TFormEditHelpCmd* editor);
};

void MacroPanelTest::macroClickSendsOrFillsTheCommandLine() {
  lorvex::test::TempDir dir;
  lorvex::test::PtyPair pty;
  Run run(dir.Path());
  run.Connect(pty.SlavePath());
  run.TypeMacro(1, "AT+GMR");
  run.ShowTab(kMacrosTab);
  QVERIFY(run.Macro(1)->isVisible());
  QCOMPARE(run.Macro(1)->text(), QString("AT+GMR"));
  QVERIFY(run.Macro(1)->isEnabled());
  QVERIFY(!run.Macro(2)->isEnabled());  // no command text

  // "When choosing": the click sends with the suffix and records the history.
  run.terminal.sendingModes().SetMode(lorvex::SendingMode::kWhenChoosing);
  QTest::mouseClick(run.Macro(1), Qt::LeftButton);
  QCOMPARE(DeviceReads(pty, 7), Bytes("AT+GMR\r"));
  QCOMPARE(run.terminal.send().history().Entry(1), std::string_view("AT+GMR"));
  QTRY_VERIFY(run.Button("BtSend")->hasFocus());

  // "Manual": the click only fills the command line.
  run.terminal.sendingModes().SetMode(lorvex::SendingMode::kManual);
  run.TypeMacro(2, "ATI");
  run.ShowTab(kMacrosTab);
  QTest::mouseClick(run.Macro(2), Qt::LeftButton);
  QCOMPARE(run.Find<QLineEdit>("MainStrCmd")->text(), QString("ATI"));
  QTRY_VERIFY(run.Find<QLineEdit>("MainStrCmd")->hasFocus());
  QVERIFY(DeviceGetsNothing(pty));
  QCOMPARE(run.terminal.send().statistics().packets, uint32_t{1});

  // On the tab "HKey" the buttons are shown but cannot be clicked.
  run.ShowTab(kHotKeysTab);
  QVERIFY(run.Macro(1)->isVisible());
  QVERIFY(!run.Macro(1)->isEnabled());
  QVERIFY(run.HotKey(1)->isVisible());
  QVERIFY(!run.Edit(1)->isVisible());
}

void MacroPanelTest::hotKeysClickEveryMacroOfTheKey() {
  lorvex::test::TempDir dir;
  lorvex::test::PtyPair pty;
  Run run(dir.Path());
  run.Connect(pty.SlavePath());
  run.terminal.sendingModes().SetMode(lorvex::SendingMode::kWhenChoosing);
  run.TypeMacro(3, "ATE0");
  run.TypeMacro(9, "ATE1");
  run.TypeMacro(5, "ATZ");
  run.ShowTab(kHotKeysTab);
  for (const auto& [m, key] : {std::pair{9, "q"}, {3, "q"}, {5, "w"}}) {
    QLineEdit* field = run.HotKey(m);
    field->setFocus();
    QTest::keyClicks(field, key);
  }
  // The highlight paints the fields of the last key typed.
  QTRY_COMPARE(run.HotKey(5)->palette().color(QPalette::Base), QColor(0, 255, 255));
  QCOMPARE(run.HotKey(3)->palette().color(QPalette::Base), QColor(255, 255, 255));
  QVERIFY(run.Macro(3)->toolTip().endsWith("   [ Hot key: q ]"));
  run.ShowTab(kMacrosTab);
  QVERIFY(!run.window->MacroSide()->Tabs()->HighlightTimer()->isActive());

  // With "Hotkeys" off a key does nothing.
  QPushButton* send = run.Button("BtSend");
  send->setFocus();
  QTest::keyClick(send, 'q');
  QVERIFY(DeviceGetsNothing(pty));

  // With it on, one key clicks every macro that carries it, lowest first.
  QTest::mouseClick(run.Find<QCheckBox>("ChHK"), Qt::LeftButton);
  QVERIFY(run.session.Current().hotKeysOn);
  QTRY_VERIFY(send->hasFocus());
  QTest::keyClick(send, 'q');
  QCOMPARE(DeviceReads(pty, 10), Bytes("ATE0\rATE1\r"));
  QTest::keyClick(run.Find("CMainWindow"), 'w');
  QCOMPARE(DeviceReads(pty, 4), Bytes("ATZ\r"));
}

void MacroPanelTest::setsKeepTheirMacrosAcrossARestart() {
  lorvex::test::TempDir dir;
  {
    Run run(dir.Path());
    QCOMPARE(run.SetName(), QString("Terminal 1"));
    QVERIFY(!run.Button("ListDec")->isEnabled());
    run.TypeMacro(5, "ATZ");
    run.TypeMacro(5, "Reset modem", true);
    auto* setName = run.Find<QLineEdit>("ListNameEDT");
    QVERIFY(setName->isVisible());
    setName->selectAll();
    QTest::keyClicks(setName, "Modem");
    // A name of 150 characters is refused: the field turns red.
    QApplication::clipboard()->setText(QString(150, 'x'));
    setName->selectAll();
    QTest::keyClick(setName, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(setName->palette().color(QPalette::Base), QColor(255, 0, 0));
    QCOMPARE(run.session.Current().name, std::string("Modem"));
    setName->selectAll();
    QTest::keyClicks(setName, "Modem");
    QCOMPARE(setName->palette().color(QPalette::Base), QColor(255, 255, 255));
    run.ShowTab(kMacrosTab);  // stores the name
    QCOMPARE(run.SetName(), QString("Modem"));
    QCOMPARE(run.Macro(5)->text(), QString("Reset modem"));
    QVERIFY(run.Macro(5)->font().bold());
    QCOMPARE(run.Macro(5)->toolTip(), QString("ATZ"));

    QTest::mouseClick(run.Button("ListInc"), Qt::LeftButton);
    QCOMPARE(run.SetName(), QString("Terminal 2"));
    QVERIFY(run.Button("ListDec")->isEnabled());
    QCOMPARE(run.Macro(5)->text(), QString());
    run.TypeMacro(7, "ATI");
    run.ShowTab(kMacrosTab);
    run.window->close();  // the shutdown writes the files
  }
  Run run(dir.Path());
  QCOMPARE(run.SetName(), QString("Terminal 2"));
  QCOMPARE(run.Find<QComboBox>("CBLists")->currentText(), QString("Terminal 2"));
  QCOMPARE(run.Macro(7)->text(), QString("ATI"));  // the view "Command" came back
  QVERIFY(run.Find<QRadioButton>("RbData")->isChecked());
  QTest::mouseClick(run.Button("ListDec"), Qt::LeftButton);
  QCOMPARE(run.SetName(), QString("Modem"));
  QCOMPARE(run.Macro(5)->text(), QString("ATZ"));
  QVERIFY(!run.Button("ListDec")->isEnabled());
  QTest::mouseClick(run.Find<QRadioButton>("RBName"), Qt::LeftButton);
  QCOMPARE(run.Macro(5)->text(), QString("Reset modem"));
}

void MacroPanelTest::copiedSetIsPastedOverAnother() {
  lorvex::test::TempDir dir;
  Run run(dir.Path());
  run.TypeMacro(1, "AT+CSQ");
  run.ShowTab(kMacrosTab);
  QWidget* selector = run.Find("SelTerm");
  QVERIFY(!selector->isVisible());
  QTest::mouseClick(run.Button("Bt22"), Qt::LeftButton);
  QVERIFY(selector->isVisible());
  auto* allow = run.InSelector<QCheckBox>("rb1");
  QPushButton* reset = run.Button("DelList");
  QPushButton* copy = run.Button("BtCopyList");
  QPushButton* paste = run.Button("BtPasteList");
  for (QPushButton* b : {reset, copy, paste}) QVERIFY(!b->isEnabled());

  // Allowed: reset and copy, but nothing to paste yet.
  QTest::mouseClick(allow, Qt::LeftButton);
  QVERIFY(reset->isEnabled());
  QVERIFY(copy->isEnabled());
  QVERIFY(!paste->isEnabled());
  QCOMPARE(run.InSelector("SetActions")->palette().color(QPalette::Window), QColor(255, 255, 0));

  QTest::mouseClick(copy, Qt::LeftButton);
  QVERIFY(!allow->isChecked());
  for (QPushButton* b : {reset, copy, paste}) QVERIFY(!b->isEnabled());
  QCOMPARE(paste->toolTip(), QString("Paste list \"Terminal 1\" from clipboard"));

  // Set 4 from the list, then paste over it: name and macros.
  run.Find<QComboBox>("CBLists")->setCurrentIndex(3);
  QCOMPARE(run.session.CurrentSet(), 4);
  QCOMPARE(run.SetName(), QString("Terminal 4"));
  QVERIFY(!run.Macro(1)->isEnabled());
  QTest::mouseClick(allow, Qt::LeftButton);
  QVERIFY(paste->isEnabled());
  QTest::mouseClick(paste, Qt::LeftButton);
  QCOMPARE(run.SetName(), QString("Terminal 1"));
  QCOMPARE(run.Macro(1)->text(), QString("AT+CSQ"));
  QVERIFY(!paste->isEnabled());

  // "Reset settings" asks first; the set gets its defaults back.
  run.prompt.useDefault = false;
  run.prompt.answer = true;
  QTest::mouseClick(allow, Qt::LeftButton);
  QTest::mouseClick(reset, Qt::LeftButton);
  QCOMPARE(run.prompt.questions.size(), std::size_t{1});
  QCOMPARE(run.SetName(), QString("Terminal 4"));
  QCOMPARE(run.Macro(1)->text(), QString());
  QCOMPARE(run.Find<QComboBox>("CBLists")->itemText(3), QString("Terminal 4"));
}

void MacroPanelTest::macroEditorStoresTheHelpLines() {
  lorvex::test::TempDir dir;
  Run run(dir.Path());
  TFormEditHelpCmd* editor = run.window->MacroSide()->EditorWindow();
  run.TypeMacro(2, "AB");
  QVERIFY(run.Find("MacroEditorNote")->isVisible());

  bool edited = false;
  QTimer poll;
  poll.setInterval(10);
  connect(&poll, &QTimer::timeout, this, [&] {
    if (!editor->isVisible() || edited) return;
    edited = true;
    EditInEditor(run, editor);
    editor->reject();
  });
  poll.start();
  QTest::mouseDClick(run.Edit(2), Qt::LeftButton);
  QTRY_VERIFY(edited);
  QTRY_VERIFY(!editor->isVisible());
  poll.stop();
  if (QTest::currentTestFailed()) return;

  const lorvex::MacroEntry& macro = run.session.Current().macros[1];
  QCOMPARE(macro.name, std::string("Ping"));
  QCOMPARE(macro.command, std::string("30 31 0D"));
  QCOMPARE(macro.help[0], std::string("help line 1"));
  QCOMPARE(macro.help[11], std::string("help line 12"));
  QVERIFY(!run.Macro(2)->autoFillBackground());  // the colour is back
  QCOMPARE(run.Edit(2)->text(), QString("30 31 0D"));

  // Hovering over the macro's button shows its help.
  run.ShowTab(kMacrosTab);
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(run.Macro(2), &enter);
  QCOMPARE(run.Find<QLabel>("STH1")->text(), QString("help line 1"));
}

// Runs while the editor of macro 2 (command "AB") is open.
void MacroPanelTest::EditInEditor(Run& run, TFormEditHelpCmd* editor) {
  // The macro's button is lime while its editor is open.
  QCOMPARE(run.Macro(2)->palette().color(QPalette::Button), QColor(0, 255, 0));
  auto* converter = editor->findChild<QLineEdit*>("edt1");
  QCOMPARE(editor->findChild<QLineEdit*>("CmdData")->text(), QString("AB"));
  QCOMPARE(converter->text(), QString("41 42"));
  auto* name = editor->findChild<QLineEdit*>("CmdName");
  QTest::keyClicks(name, "Ping");
  QTest::keyClick(name, Qt::Key_Return);
  auto* command = editor->findChild<QLineEdit*>("CmdData");
  QTRY_VERIFY(command->hasFocus());  // the modal editor takes the focus as it shows
  command->selectAll();
  QTest::keyClicks(command, "30 31 0D");
  QTest::mouseClick(editor->findChild<QRadioButton*>("rb2"), Qt::LeftButton);
  QCOMPARE(converter->text(), QString("01[$0D]"));
  QStringList lines;
  for (int i = 1; i <= 14; ++i) lines << QString("help line %1").arg(i);
  editor->findChild<QPlainTextEdit*>("mmo1")->setPlainText(lines.join('\n'));
  QCOMPARE(editor->findChild<QLabel*>("req1")->text(),
           QString("The number of lines is more than 12"));
  // The help panel shows the lines being edited.
  QCOMPARE(run.Find<QLabel>("STH12")->text(), QString("help line 12"));
}

void MacroPanelTest::helpPanelFollowsThePointer() {
  lorvex::test::TempDir dir;
  Run run(dir.Path());
  auto* title = run.Find<QLabel>("STH1");
  QWidget* help = run.Find("HelpPanel");
  QWidget* statistics = run.Find("PStats");
  QCOMPARE(title->text(), QString("Quick reference for each command"));
  QVERIFY(help->isVisible());
  QVERIFY(!statistics->isVisible());

  // The pointer rests on the command line: its help after 20 ticks.
  auto* line = run.Find<QLineEdit>("MainStrCmd");
  const QPoint inside(10, 5);
  QCursor::setPos(line->mapToGlobal(inside));
  QMouseEvent move(QEvent::MouseMove, QPointF(inside), QPointF(line->mapToGlobal(inside)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(line, &move);
  QCOMPARE(title->text(), QString());
  QTRY_COMPARE_WITH_TIMEOUT(title->text(), QString("Monsoon line"), 5000);

  // "->" tells what it sends.
  line->setText("ATI");
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(run.Button("BtSend"), &enter);
  QCOMPARE(run.Button("BtSend")->toolTip(), QString("Sending \"ATI$0D\""));

  // "S" shows the statistics instead and hides the additional-port panel.
  QPushButton* swap = run.Button("BtHSBt");
  QCOMPARE(swap->text(), QString("S"));
  QTest::mouseClick(swap, Qt::LeftButton);
  QCOMPARE(swap->text(), QString("H"));
  QVERIFY(statistics->isVisible());
  QVERIFY(!help->isVisible());
  QVERIFY(!run.Find("pnlSendInAdd")->isVisible());
  QTest::mouseClick(swap, Qt::LeftButton);
  QVERIFY(help->isVisible());
  QVERIFY(!statistics->isVisible());
}

QTEST_MAIN(MacroPanelTest)
#include "test_macro_panel.moc"
