// The bar chart over the real parser window and a pty peer: a row's "Chart"
// opens it window-modal over the row's stored centre and step, filled from
// the plot buffer; values arriving while it is open are counted and drawn
// (the newest bar green, the others blue); closing stores centre and step
// back into the row.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>
#include <string>

#include "charts/bar_chart.h"
#include "parsers/hex_parser_settings_store.h"
#include "support/pty_pair.h"
#include "ui/charts/bar_chart_window.h"
#include "ui/parsers/parser_window.h"
#include "level_parameter.h"
#include "window_rig.h"

namespace {

using lorvex::uitest::LevelPacket;
using lorvex::uitest::SetUpLevel;
using lorvex::uitest::StartedProgram;

QColor PixelAt(TfrmBarChart* chart, int x, int y) {
  return chart->Plot()->grab().toImage().pixelColor(x, y);
}

int BarX(int bin) { return lorvex::BarChart::BarX(bin); }

}  // namespace

class BarChartWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void rowChartCountsBufferedAndLiveValuesAsBars();
};

void BarChartWindowTest::rowChartCountsBufferedAndLiveValuesAsBars() {
  QTemporaryDir dir;
  lorvex::test::PtyPair pty;
  StartedProgram program(dir.path().toStdString());
  lorvex::HexParserSettingsStore& store = program.session.hexParser();
  SetUpLevel(store);
  store.StoreBarChart(1, 0, 100, 1);  // centre 100, step 2: bins from -156 to 356
  program.Find<QComboBox>("cbbReadMode")->setCurrentIndex(1);  // HEX
  lorvex::uitest::ConnectTo(*program.window, pty.SlavePath());
  auto* parserButton = program.Find<QPushButton>("BtParser");
  if (!parserButton->isVisible())
    QTest::mouseClick(program.Find<QPushButton>("BtAddFunctions"), Qt::LeftButton);
  QTest::mouseClick(parserButton, Qt::LeftButton);
  auto* form = program.Find<TFormParser>("FormParser");
  (void)QTest::qWaitForWindowActive(form);

  // Two values into the buffer before the chart opens.
  auto* counter = form->findChild<QLabel*>("LbPacketCount");
  pty.Write(LevelPacket(110));
  QTRY_COMPARE_WITH_TIMEOUT(counter->text(), QString("Cnt : 1"), 5000);
  pty.Write(LevelPacket(111));
  QTRY_COMPARE_WITH_TIMEOUT(counter->text(), QString("Cnt : 2"), 5000);

  auto* chartButton = form->findChild<QPushButton*>("BtChart1");
  QTest::mouseClick(chartButton, Qt::LeftButton, {}, QPoint(8, chartButton->height() / 2));
  auto* chart = form->findChild<TfrmBarChart*>("frmBarChart");
  QVERIFY(chart->isVisible());
  QCOMPARE(chart->windowModality(), Qt::WindowModal);
  QCOMPARE(chart->windowTitle(), QString("Parameter histogram [ Level ]"));
  QVERIFY(form->findChild<QRadioButton*>("RbGraph1")->isChecked());
  QVERIFY(form->Engine()->Windows().barChartOpen);
  QCOMPARE(chart->findChild<QLabel*>("LbLeft")->text(), QString("-156"));
  QCOMPARE(chart->findChild<QLabel*>("LbRight")->text(), QString("356"));
  QCOMPARE(chart->findChild<QLabel*>("LbTotal")->text(), QString("2"));
  // 110 and 111 share bin 133: the only bar, full height, blue.
  const int bottom = BarChartPlot::kHeight - 5;
  QCOMPARE(PixelAt(chart, BarX(133), bottom), QColor(0, 0, 255));
  QCOMPARE(PixelAt(chart, BarX(133) + 1, 4), QColor(0, 0, 255));
  QCOMPARE(PixelAt(chart, BarX(133), 3), QColor(Qt::white));
  QCOMPARE(PixelAt(chart, BarX(133) + 2, bottom), QColor(Qt::white));

  // Reception goes on while the chart is open: a new value is the green bar
  // (bin 228, half height), until the next value arrives.
  pty.Write(LevelPacket(300));
  auto* value = chart->findChild<QLabel*>("LbValue");
  QTRY_COMPARE_WITH_TIMEOUT(value->text(), QString("300"), 5000);
  QTRY_COMPARE_WITH_TIMEOUT(PixelAt(chart, BarX(228), bottom), QColor(0, 128, 0), 5000);
  const int halfTop = BarChartPlot::kHeight - (BarChartPlot::kHeight - 8) / 2 - 4;
  QCOMPARE(PixelAt(chart, BarX(228) + 1, halfTop), QColor(0, 128, 0));
  QCOMPARE(PixelAt(chart, BarX(228), halfTop - 1), QColor(Qt::white));
  QCOMPARE(PixelAt(chart, BarX(133), bottom), QColor(0, 0, 255));
  QCOMPARE(value->palette().color(QPalette::Window), QColor(0, 255, 0));
  QCOMPARE(chart->findChild<QPushButton*>("BtSetToLast")->text(), QString("Set to 300"));

  pty.Write(LevelPacket(400));  // outside the bins
  QTRY_COMPARE_WITH_TIMEOUT(value->text(), QString("400"), 5000);
  QTRY_COMPARE_WITH_TIMEOUT(PixelAt(chart, BarX(228), bottom), QColor(0, 0, 255), 5000);
  QCOMPARE(value->palette().color(QPalette::Window), QColor(255, 255, 0));
  QCOMPARE(chart->findChild<QLabel*>("LbTotal")->text(), QString("4"));
  QCOMPARE(chart->findChild<QLineEdit*>("EdProportion")->text(), QString("75.00000%"));

  // A new step and centre go back into the row when the chart closes; the
  // values stop going to it.
  chart->findChild<QSlider*>("TbStep")->setValue(3);  // step 10
  auto* centre = chart->findChild<QLineEdit*>("EdCentre");
  centre->setText("12x");
  QCOMPARE(centre->palette().color(QPalette::Base), QColor(255, 255, 0));
  centre->setText("-5");
  QCOMPARE(chart->findChild<QLabel*>("LbLeft")->text(), QString("-1285"));
  chart->close();
  QVERIFY(!chart->isVisible());
  QVERIFY(!form->Engine()->Windows().barChartOpen);
  const lorvex::HexParamSettings& p = store.List(1).params[0];
  QCOMPARE(p.barCentre, -5);
  QCOMPARE(lorvex::StoredBarStepIndex(p), 3);

  // The math result's chart: its own title and buffer; its step is kept for
  // the list while the program runs.
  auto* mathChart = form->findChild<QPushButton*>("BtMathChart");
  for (int opening = 0; opening < 2; ++opening) {
    QTest::mouseClick(mathChart, Qt::LeftButton, {}, QPoint(8, mathChart->height() / 2));
    QVERIFY(chart->isVisible());
    QCOMPARE(chart->windowTitle(), QString("Parameter histogram [ ( Level + Level ) X 1 ]"));
    QCOMPARE(form->Engine()->GraphParam(), lorvex::HexParser::kMathBuffer);
    QVERIFY(!form->findChild<QRadioButton*>("RbGraph1")->isChecked());
    QCOMPARE(chart->findChild<QLineEdit*>("EdStep")->text(),
             QString(opening == 0 ? "Step = 1" : "Step = 50"));
    chart->findChild<QSlider*>("TbStep")->setValue(5);
    chart->close();
  }
  QCOMPARE(store.List(1).params[0].barCentre, -5);  // the row's are untouched
}

QTEST_MAIN(BarChartWindowTest)
#include "test_bar_chart_window.moc"
