// The window "ASCII Table": all 256 codes with their codes, characters and
// binary hints; the picker that sets a separator edit from a clicked cell and
// leaves it alone when closed without a click; the reference opened from the
// tool menu with its button in bold while it is open.

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QtTest>

#include "core/clock.h"
#include "ui/tools/ascii_table_window.h"
#include "ui/widgets/widget_colours.h"
#include "window_rig.h"

namespace {

constexpr int kCharacterColumn = 2;

// Clicks the character cell of the code the way a user does.
void ClickCell(TFormAsciiTable& table, int code) {
  QTableWidget* grid = table.Grid();
  const QRect rect = grid->visualItemRect(table.CharacterCell(code));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
}

void ShowAndWait(QWidget& w) {
  w.show();
  if (!QTest::qWaitForWindowExposed(&w)) qWarning("the window was not exposed");
}

QColor Background(const QTableWidgetItem* item) { return item->background().color(); }

}  // namespace

class AsciiTableWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void ShowsEveryCodeWithItsCodesAndHint() {
    TFormAsciiTable table(nullptr);
    QTableWidget* grid = table.Grid();
    QCOMPARE(table.windowTitle(), QString("ASCII Table"));
    QCOMPARE(grid->rowCount(), 32);
    QCOMPARE(grid->columnCount(), 24);
    QCOMPARE(grid->horizontalHeaderItem(21)->text(), QString("DEC"));
    QCOMPARE(grid->horizontalHeaderItem(22)->text(), QString("HEX"));
    QCOMPARE(grid->horizontalHeaderItem(23)->text(), QString("ASCII"));
    QVERIFY(QFontInfo(grid->font()).fixedPitch());

    // Every ASCII column cell is one code: 256 different hints, one per code.
    QSet<QString> hints;
    for (int column = kCharacterColumn; column < grid->columnCount(); column += 3) {
      for (int row = 0; row < grid->rowCount(); ++row) {
        hints.insert(grid->item(row, column)->toolTip());
      }
    }
    QCOMPARE(hints.size(), 256);

    struct Case {
      int code;
      QString text, hint, dec, hex;
    };
    const Case cases[] = {
        {0, "NUL", "0", "0", "00"},
        {5, "ENQ", "101", "5", "05"},
        {9, "HT", "1001", "9", "09"},
        {31, "US", "11111", "31", "1F"},
        {65, "A", "1000001", "65", "41"},
        {0xC0, QString(QChar(0x0410)), "11000000", "192", "C0"},  // Cyrillic capital A
        {255, QString(QChar(0x044F)), "11111111", "255", "FF"},
    };
    for (const Case& c : cases) {
      const QTableWidgetItem* cell = table.CharacterCell(c.code);
      QCOMPARE(cell->text(), c.text);
      QCOMPARE(cell->toolTip(), c.hint);
      const QTableWidgetItem* dec = grid->item(cell->row(), cell->column() - 2);
      QCOMPARE(dec->text(), c.dec);
      QCOMPARE(Background(dec), kLime);
      QCOMPARE(grid->item(cell->row(), cell->column() - 1)->text(), c.hex);
    }
  }

  void APickSetsTheCharacterAndItsNameAsHint() {
    TFormAsciiTable table(nullptr);
    QLineEdit edit(";");
    const QColor windowColour(200, 220, 180);
    bool ran = false;
    table.SetModalRunner([&](TFormAsciiTable& t) {
      ran = true;
      QCOMPARE(Background(t.CharacterCell(';')), kYellow);
      QCOMPARE(Background(t.CharacterCell(9)), windowColour);
      QCOMPARE(Background(t.CharacterCell(255)), windowColour);
      ShowAndWait(t);
      ClickCell(t, 9);
      QVERIFY(!t.isVisible());  // the click closes the picker
    });
    QVERIFY(table.PickSeparator(&edit, windowColour));
    QVERIFY(ran);
    QCOMPARE(edit.text(), QString("\t"));
    QCOMPARE(edit.toolTip(), QString("HT"));

    // A code page letter comes back as that letter.
    table.SetModalRunner([](TFormAsciiTable& t) {
      ShowAndWait(t);
      QCOMPARE(Background(t.CharacterCell(9)), kYellow);  // the edit's tab
      ClickCell(t, 0xC0);
    });
    QVERIFY(table.PickSeparator(&edit));
    QCOMPARE(edit.text(), QString(QChar(0x0410)));
    QCOMPARE(edit.toolTip(), QString(QChar(0x0410)));
  }

  void ClosingWithoutAClickLeavesTheEdit() {
    TFormAsciiTable table(nullptr);
    QLineEdit edit(",");
    edit.setToolTip("old");
    table.SetModalRunner([](TFormAsciiTable& t) {
      ShowAndWait(t);
      t.close();
    });
    QVERIFY(!table.PickSeparator(&edit));
    QCOMPARE(edit.text(), QString(","));
    QCOMPARE(edit.toolTip(), QString("old"));

    // An empty edit: no cell is marked, and nothing is picked on close.
    edit.clear();
    table.SetModalRunner([](TFormAsciiTable& t) {
      for (int code = 0; code < 256; ++code) {
        QVERIFY(Background(t.CharacterCell(code)) != kYellow);
      }
      t.reject();
    });
    QVERIFY(!table.PickSeparator(&edit));
    QVERIFY(edit.text().isEmpty());
  }

  void OpensFromTheMenuWhereAClickPicksNothing() {
    lorvex::uitest::WindowRig<lorvex::SystemClock> rig;
    lorvex::uitest::ActivateWindow(rig.window);
    auto* button = rig.Find<QPushButton>("BtBTASCIITABLE");
    QVERIFY(button->isEnabled());
    QCOMPARE(button->text(), QString("ASCII-Table"));
    QTest::mouseClick(rig.Find<QPushButton>("BtAddFunctions"), Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    auto* table = rig.window.findChild<TFormAsciiTable*>("FormAsciiTable");
    QVERIFY(table != nullptr);
    QVERIFY(table->isVisible());
    QVERIFY(button->font().bold() && button->font().underline());
    QVERIFY(QTest::qWaitForWindowExposed(table));

    // Outside pick mode a click changes nothing and the window stays.
    ClickCell(*table, 9);
    QVERIFY(table->isVisible());
    QVERIFY(!table->Picker().Result());
    QCOMPARE(table->CharacterCell(9)->background().style(), Qt::NoBrush);  // the plain look

    table->close();
    QVERIFY(!button->font().bold() && !button->font().underline());
  }
};

QTEST_MAIN(AsciiTableWindowTest)
#include "test_ascii_table_window.moc"
