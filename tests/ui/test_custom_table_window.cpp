// The window "Custom Decoding Table View" over the real main window: opened
// from the tool menu with its button in bold, "HEX" then "Save as CUSTOM"
// filling the live table and the file, and closing back to the plain button.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <array>
#include <fstream>
#include <string>

#include "core/file_size.h"
#include "support/pty_pair.h"
#include "tools/custom_table.h"
#include "ui/tools/custom_table_window.h"
#include "ui/widgets/widget_colours.h"
#include "window_rig.h"

namespace {

// Writes n records of 11 bytes, each the text texts(record number).
template <typename TextOf>
void WriteCustomFile(const std::string& path, std::size_t n, TextOf texts) {
  std::ofstream out(path, std::ios::binary);
  for (std::size_t i = 0; i < n; ++i) {
    const auto record = lorvex::EncodeCustomRecord(texts(i));
    out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
  }
}

std::string ReadCustomRecord(const std::string& path, std::size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::array<uint8_t, lorvex::kCustomRecordSize> record{};
  in.seekg(static_cast<std::streamoff>(n * record.size()));
  in.read(reinterpret_cast<char*>(record.data()), static_cast<std::streamsize>(record.size()));
  return lorvex::DecodeCustomRecord(record);
}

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

  // A stored entry or template name may have 10 characters; the fields take
  // at most 9 typed ones but show and keep the 10.
  void TenCharacterTextsAreShownAndKeptWhole() {
    lorvex::test::TempDir dir;
    const std::string table = dir.File("CfgCustom");
    const std::string templates = dir.File("CfgCustomBuf");
    WriteCustomFile(table, 256, [](std::size_t b) { return b == 0x41 ? "ABCDEFGHIJ" : "x"; });
    WriteCustomFile(templates, lorvex::kCustomTemplatesFileRecords, [](std::size_t n) {
      if (n == 256) return "Tenletters";  // the name of template 1
      return n == 0x41 ? "0123456789" : "";
    });
    lorvex::uitest::StartedProgram program(dir.Path());
    TfrmCustomTable* window = OpenCustomTable(*program.window);
    auto* field = window->findChild<QLineEdit*>("edt66");  // byte 0x41
    QCOMPARE(field->text(), QString("ABCDEFGHIJ"));
    QVERIFY(FieldColour(field) != kYellow);  // equal to the live entry

    QTest::mouseClick(window->findChild<QPushButton*>("Button6"), Qt::LeftButton);
    auto* name = window->findChild<QLineEdit*>("Edt257");
    QCOMPARE(field->text(), QString("0123456789"));
    QCOMPARE(name->text(), QString("Tenletters"));
    window->close();  // nothing was edited: nothing is written back cut
    QCOMPARE(ReadCustomRecord(templates, 256), std::string("Tenletters"));
    QCOMPARE(ReadCustomRecord(templates, 0x41), std::string("0123456789"));

    // The template filled the working table; "Read CUSTOM" brings the live
    // one back, and "Save as CUSTOM" writes it whole.
    window = OpenCustomTable(*program.window);
    QTest::mouseClick(window->findChild<QPushButton*>("Bt3"), Qt::LeftButton);
    QCOMPARE(field->text(), QString("ABCDEFGHIJ"));
    QTest::mouseClick(window->findChild<QPushButton*>("Bt4"), Qt::LeftButton);
    QCOMPARE(ReadCustomRecord(table, 0x41), std::string("ABCDEFGHIJ"));
    QCOMPARE(program.terminal.tables().CustomEntry(0x41), std::string_view("ABCDEFGHIJ"));

    // Typing: never past 9 characters, nor past a longer text already there.
    const struct {
      const char* shown;
      const char* keys;
      const char* expected;
    } typing[] = {{"12345678", "9X", "123456789"},
                  {"ABCDEFGHIJ", "K", "ABCDEFGHIJ"},
                  {"ABCDEFGHIJ", "\bKL", "ABCDEFGHI"}};
    for (const auto& t : typing) {
      QTest::mouseClick(window->findChild<QPushButton*>("Button39"), Qt::LeftButton);  // Clear
      field->setFocus();
      QTest::keyClicks(field, t.shown);
      if (field->text() != t.shown) {  // a 10-character text comes from the program
        window->findChild<QPushButton*>("Bt3")->click();  // Read CUSTOM
      }
      QCOMPARE(field->text(), QString(t.shown));
      field->end(false);
      for (const char* k = t.keys; *k != 0; ++k) {
        if (*k == '\b') {
          QTest::keyClick(field, Qt::Key_Backspace);
        } else {
          QTest::keyClick(field, *k);
        }
      }
      QCOMPARE(field->text(), QString(t.expected));
    }
  }
};

}  // namespace

QTEST_MAIN(CustomTableWindowTest)
#include "test_custom_table_window.moc"
