// The window "Custom Decoding Table View" over the real main window: opened
// from the tool menu with its button in bold, "HEX" then "Save as CUSTOM"
// filling the live table and the file, and closing back to the plain button.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "core/file_size.h"
#include "support/pty_pair.h"
#include "ui/custom_table_window.h"
#include "ui/widget_colours.h"
#include "window_rig.h"

namespace {

TfrmCustomTable* OpenCustomTable(QWidget& window) {
  auto* button = window.findChild<QPushButton*>("BtTableCustom");
  if (!button->isVisible()) {
    QTest::mouseClick(window.findChild<QPushButton*>("BtAddFunctions"), Qt::LeftButton);
  }
  QTest::mouseClick(button, Qt::LeftButton);
  return window.findChild<TfrmCustomTable*>("frmCustomTable");
}

class CustomTableWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void HexSavedAsCustomBecomesTheLiveTable() {
    lorvex::test::TempDir dir;
    lorvex::uitest::StartedProgram program(dir.Path());
    lorvex::uitest::ActivateWindow(*program.window);
    auto* button = program.Find<QPushButton>("BtTableCustom");
    QVERIFY(button->isEnabled());
    QCOMPARE(button->toolTip(), QString("Presentation of read data in a custom form"));
    TfrmCustomTable* table = OpenCustomTable(*program.window);
    QVERIFY(table != nullptr);
    QVERIFY(table->isVisible());
    QCOMPARE(table->windowTitle(), QString("Custom Decoding Table View"));
    QVERIFY(button->font().bold());

    auto* edt11 = table->findChild<QLineEdit*>("edt11");
    QCOMPARE(edt11->text(), QString("[$0A]"));  // the first start's ASCII texts
    QCOMPARE(table->findChild<QLabel*>("ctxt11")->text(), QString("0A"));
    QCOMPARE(table->findChild<QLabel*>("ctxt11")->toolTip(), QString("10"));
    QVERIFY(!table->findChild<QPushButton*>("Bt2")->isEnabled());  // Paste before Copy

    auto* hex = table->findChild<QPushButton*>("Button2");
    QTest::mouseClick(hex, Qt::LeftButton);
    QCOMPARE(edt11->text(), QString("0A "));
    QCOMPARE(FieldColour(edt11), kYellow);
    QVERIFY(hex->font().bold());
    QCOMPARE(program.terminal.tables().CustomEntry(10), std::string_view("[$0A]"));

    QTest::mouseClick(table->findChild<QPushButton*>("Bt4"), Qt::LeftButton);
    QCOMPARE(edt11->text(), QString("0A "));
    QVERIFY(FieldColour(edt11) != kYellow);
    QVERIFY(!hex->font().bold());
    QCOMPARE(program.terminal.tables().CustomEntry(10), std::string_view("0A "));
    QCOMPARE(program.terminal.tables().CustomEntry(0xFF), std::string_view("FF "));
    QCOMPARE(lorvex::FileSizeOf(dir.File("CfgCustom")), int64_t{256 * 11});

    table->close();
    QVERIFY(!button->font().bold());
  }
};

}  // namespace

QTEST_MAIN(CustomTableWindowTest)
#include "test_custom_table_window.moc"
