// The window "Utilites" over the real main window: opened from the tool menu
// with its button in bold, sequential numbers written into the output box, a
// Min equal to Max refused, two files loaded through the chooser and compared,
// and ">>>" selecting the row where they differ.

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <fstream>
#include <string>

#include "core/clock.h"
#include "support/pty_pair.h"
#include "ui/tools/utilities_window.h"
#include "ui/widgets/widget_colours.h"
#include "window_rig.h"

namespace {

// Main window over the real system clock, shown and given the focus first so that the key clicks
// of Retype reach its fields.
struct Rig : lorvex::uitest::WindowRig<lorvex::SystemClock> {
  Rig() { lorvex::uitest::ActivateWindow(window); }
};

// Opens the tool menu only when BtUtilites is hidden, since a second click on BtAddFunctions would
// close it again. Then clicks the button and looks the form up by its object name, so the result
// is null if no such form was made.
TFormUtilites* OpenUtilities(QWidget& window) {
  auto* button = window.findChild<QPushButton*>("BtUtilites");
  if (!button->isVisible()) {
    QTest::mouseClick(window.findChild<QPushButton*>("BtAddFunctions"), Qt::LeftButton);
  }
  QTest::mouseClick(button, Qt::LeftButton);
  return window.findChild<TFormUtilites*>("FormUtilites");
}

void Retype(QLineEdit* edit, const QString& text) {
  edit->clear();
  QTest::keyClicks(edit, text);
}

// Writes byte i at offset i. A file of 20 and one of 16 therefore share their first 16 bytes and
// differ only past offset 16. Binary mode keeps byte 10 from being changed on write.
void WriteCounting(const std::string& path, int count) {
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < count; ++i) out.put(static_cast<char>(i));
}

class UtilitiesWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void OpensFromTheMenuAndClosesBackToNormal() {
    Rig rig;
    auto* button = rig.Find<QPushButton>("BtUtilites");
    TFormUtilites* utilities = OpenUtilities(rig.window);
    QVERIFY(utilities != nullptr);
    QVERIFY(utilities->isVisible());
    QCOMPARE(utilities->windowTitle(), QString("Utilites"));
    // The button stays bold only while its window is open; closing the window turns the bold off
    // again.
    QVERIFY(button->font().bold());
    utilities->close();
    QVERIFY(!button->font().bold());
  }

  void GeneratesSequentialNumbers() {
    Rig rig;
    TFormUtilites* u = OpenUtilities(rig.window);
    auto* cnt = u->findChild<QLineEdit*>("EdCnt");
    QCOMPARE(cnt->maxLength(), 4);
    Retype(cnt, "4");
    Retype(u->findChild<QLineEdit*>("EdTail"), ";");
    Retype(u->findChild<QLineEdit*>("EdCol"), "2x");  // the letter is refused
    QCOMPARE(u->findChild<QLineEdit*>("EdCol")->text(), QString("2"));
    QTest::mouseClick(u->findChild<QPushButton*>("BtSequential"), Qt::LeftButton);
    auto* output = u->findChild<QPlainTextEdit*>("MemoOut");
    // Four numbers, two to a line as EdCol asks, each followed by the ";" of EdTail, at steps of
    // 25 from 0.
    QCOMPARE(output->toPlainText(), QString("0;25;\n50;75;"));

    // Min equal to Max: both yellow, the box keeps its lines.
    auto* min = u->findChild<QLineEdit*>("EdMin");
    auto* max = u->findChild<QLineEdit*>("EdMax");
    Retype(min, "100");
    QTest::mouseClick(u->findChild<QPushButton*>("BtTriangular"), Qt::LeftButton);
    QCOMPARE(FieldColour(min), kYellow);
    QCOMPARE(FieldColour(max), kYellow);
    QCOMPARE(output->toPlainText(), QString("0;25;\n50;75;"));
    // An empty Min turns the yellow back to white and also disables BtRandom.
    Retype(min, "");
    QVERIFY(!u->findChild<QPushButton*>("BtRandom")->isEnabled());
    QCOMPARE(FieldColour(min), kWhite);
  }

  void ComparesTwoFilesAndStepsToTheDifference() {
    Rig rig;
    lorvex::test::TempDir dir;
    WriteCounting(dir.File("first.bin"), 20);
    WriteCounting(dir.File("second.bin"), 16);
    TFormUtilites* u = OpenUtilities(rig.window);
    QStringList chosen = {QString::fromStdString(dir.File("first.bin")),
                          QString::fromStdString(dir.File("second.bin"))};
    // Each chooser call takes the next path, so the first button gets first.bin and the second
    // gets second.bin.
    u->SetFileChooser([&chosen](const QString&) { return chosen.takeFirst(); });
    auto* compare = u->findChild<QPushButton*>("BtCompare");
    QVERIFY(!compare->isEnabled());
    QTest::mouseClick(u->findChild<QPushButton*>("BtFirstFile"), Qt::LeftButton);
    QVERIFY(!compare->isEnabled());
    QTest::mouseClick(u->findChild<QPushButton*>("BtSecondFile"), Qt::LeftButton);
    QCOMPARE(u->findChild<QPushButton*>("BtFirstFile")->text(),
             QString::fromStdString(dir.File("first.bin") + " Size: 20 bytes"));
    QVERIFY(compare->isEnabled());

    QTest::mouseClick(compare, Qt::LeftButton);
    auto* grid = u->findChild<QTableView*>("DumpGrid");
    QAbstractItemModel* model = grid->model();
    // The grid has 34 columns: the offset column (70 wide), 16 columns for the first file, a
    // 5-wide black spacer at 17, then 16 for the second file. So byte 16 sits at column 1 in the
    // first file's half and at column 18 in the second's.
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->columnCount(), 34);
    QCOMPARE(grid->columnWidth(0), 70);
    QCOMPARE(grid->columnWidth(17), 5);
    // "10" is byte 16 in hex, the first byte the shorter file lacks. Its row is red on both sides,
    // while row 1, offsets 0 to 15, has no colour.
    QCOMPARE(model->index(2, 1).data().toString(), QString("10"));
    QCOMPARE(model->index(2, 1).data(Qt::BackgroundRole).value<QColor>(), kRed);
    QCOMPARE(model->index(2, 18).data(Qt::BackgroundRole).value<QColor>(), kRed);
    QVERIFY(!model->index(1, 1).data(Qt::BackgroundRole).isValid());
    QCOMPARE(model->index(1, 17).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::black));
    QCOMPARE(grid->selectionModel()->selectedRows().value(0).row(), 1);

    auto* next = u->findChild<QPushButton*>("BtNext");
    QVERIFY(next->isEnabled());
    // ">>>" moves the selection from row 1 to row 2, the first row that differs.
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(grid->selectionModel()->selectedRows().value(0).row(), 2);
  }
};

}  // namespace

QTEST_MAIN(UtilitiesWindowTest)
#include "test_utilities_window.moc"
