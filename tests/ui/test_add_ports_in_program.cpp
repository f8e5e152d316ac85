// The additional ports in the running program, as a user meets them:
// "Add ports [1..2]" of the menu opens their window (bold while it is open);
// A1 connected there enables the main window's "A_1" under the port's name;
// the port's packets reach the main log and "Port 1 log"; a command sent
// with "A_1" leaves on A1 and shows in the port log as sent; closing the
// window closes the port and its log window, disables "A_1" and writes
// "PortsAddCfg".

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <string>

#include "ports/add_port_settings_file.h"
#include "support/pty_pair.h"
#include "ui/ports/add_ports_window.h"
#include "ui/ports/port_log_window.h"
#include "ui/widgets/ui_path.h"
#include "window_rig.h"

using lorvex::test::PtyPair;
using lorvex::test::TempDir;
using lorvex::uitest::StartedProgram;

class AddPortsInProgramTest : public QObject {
  Q_OBJECT

 private slots:
  void aPortFromConnectToClose();
};

void AddPortsInProgramTest::aPortFromConnectToClose() {
  TempDir folder;
  StartedProgram program(folder.Path());
  auto* menuButton = program.Find<QPushButton>("BtAddPorts");
  QVERIFY(menuButton != nullptr && menuButton->isEnabled());
  menuButton->click();
  auto* ports = program.window->findChild<TFormAddPorts*>();
  QVERIFY(ports != nullptr && ports->isVisible());
  QVERIFY(menuButton->font().bold());

  // "A_1" of the main window (the ports' window has a "Bt4" of its own).
  auto* a1Button = program.Find<QWidget>("pnlSendInAdd")->findChild<QPushButton*>("Bt4");
  QVERIFY(!a1Button->isEnabled());
  PtyPair pty;
  ports->findChild<QComboBox*>("cbbPortName1")->setEditText(FromPath(pty.SlavePath()));
  QTest::mouseClick(ports->findChild<QPushButton*>("BtConnect1"), Qt::LeftButton);
  QTRY_VERIFY(a1Button->isEnabled());
  QCOMPARE("/dev/" + a1Button->text(), QString::fromStdString(pty.SlavePath()));

  QTest::mouseClick(ports->findChild<QPushButton*>("BtPortLog1"), Qt::LeftButton);
  auto* portLog = program.window->findChild<TFormPort1Log*>();
  QVERIFY(portLog->isVisible());
  auto* view = portLog->findChild<QPlainTextEdit*>("CWinLog");

  pty.Write(std::string("hello\r\n"));
  QTRY_VERIFY(lorvex::uitest::LogHasLine(program.terminal.log().Live(), "hello"));
  QTRY_VERIFY(view->toPlainText().contains("hello"));

  program.Find<QLineEdit>("MainStrCmd")->setText("ping");
  QTest::mouseClick(a1Button, Qt::LeftButton);
  const std::vector<uint8_t> sent = lorvex::uitest::DeviceReads(pty, 5);
  QCOMPARE(std::string(sent.begin(), sent.end()), std::string("ping\r"));
  QTRY_VERIFY(view->toPlainText().contains("ping"));

  ports->close();
  QVERIFY(!program.terminal.additionalPorts().Port(0).IsOpen());
  QVERIFY(!portLog->isVisible());
  QVERIFY(!menuButton->font().bold());
  QTRY_VERIFY(!a1Button->isEnabled());
  QFile stored(QString::fromStdString(folder.File(std::string(lorvex::kAddPortsFileName))));
  QCOMPARE(stored.size(), static_cast<qint64>(lorvex::kAddPortsFileSize));
}

QTEST_MAIN(AddPortsInProgramTest)
#include "test_add_ports_in_program.moc"
