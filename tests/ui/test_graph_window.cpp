// The graph window over the real program and a pty peer: a row's "Graph"
// opens it window-modal over the parser window while reception goes on; the
// parameter's values arrive as the sweep's next columns, drawn in black at
// their rows of the typed range; closing leaves the bounds in the parameter.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <string>

#include "charts/graph_inputs.h"
#include "charts/graph_scale.h"
#include "core/prompt.h"
#include "parsers/plot_buffer.h"
#include "parsers/hex_parser_settings_store.h"
#include "support/pty_pair.h"
#include "ui/charts/graph_window.h"
#include "ui/parsers/parser_window.h"
#include "level_parameter.h"
#include "window_rig.h"

namespace {

using lorvex::uitest::LevelPacket;
using lorvex::uitest::SetUpLevel;
using lorvex::uitest::StartedProgram;

void Click(QWidget* parent, const char* name) {
  auto* b = parent->findChild<QAbstractButton*>(name);
  if (b == nullptr) qWarning("no control %s", name);
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

void Type(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

}  // namespace

class GraphWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void rowGraphDrawsTheLiveValuesAtTheirRows();
  void oscilloscopeShowsTheNewestBufferedValues();
  void plotterJoinsEachPointToTheLastOne();
};

void GraphWindowTest::rowGraphDrawsTheLiveValuesAtTheirRows() {
  QTemporaryDir dir;
  lorvex::test::PtyPair pty;
  StartedProgram program(dir.path().toStdString());
  SetUpLevel(program.session.hexParser());
  program.Find<QComboBox>("cbbReadMode")->setCurrentIndex(1);  // HEX
  lorvex::uitest::ConnectTo(*program.window, pty.SlavePath());
  auto* menu = program.Find<QPushButton>("BtParser");
  if (!menu->isVisible()) {
    QTest::mouseClick(program.Find<QPushButton>("BtAddFunctions"), Qt::LeftButton);
  }
  QTest::mouseClick(menu, Qt::LeftButton);
  auto* parser = program.Find<TFormParser>("FormParser");
  (void)QTest::qWaitForWindowActive(parser);
  auto* counter = parser->findChild<QLabel*>("LbPacketCount");
  pty.Write(LevelPacket(300));
  QTRY_COMPARE_WITH_TIMEOUT(counter->text(), QString("Cnt : 1"), 5000);

  Click(parser, "RbGraph1");
  Click(parser, "BtGraph1");
  auto* graph = program.Find<TFormGraph>("FormGraph");
  QTRY_VERIFY_WITH_TIMEOUT(graph->isVisible(), 5000);
  QCOMPARE(graph->windowModality(), Qt::WindowModal);
  QCOMPARE(graph->windowTitle(), QString("Graph [ Level ]"));
  QVERIFY(parser->Engine()->Windows().graphOpen);
  // The plot minimum and maximum are both 300: the range is widened by 1.
  auto* upper = graph->findChild<QLineEdit*>("Edt1");
  auto* lower = graph->findChild<QLineEdit*>("Edt2");
  QCOMPARE(upper->text(), QString("301"));
  QCOMPARE(lower->text(), QString("299"));
  // A bound on the wrong side of the other turns the edit yellow and changes nothing.
  Type(upper, "-5");
  QCOMPARE(upper->palette().color(QPalette::Base), QColor(255, 255, 0));
  QCOMPARE(graph->Range(), (lorvex::GraphRange{301, 299}));
  Type(lower, "0");
  Type(upper, "1000");
  QCOMPARE(graph->Range(), (lorvex::GraphRange{1000, 0}));

  // The delayed redraw shows the buffer (a full sweep); the next live value
  // starts a new sweep at column 0.
  auto* progress = graph->findChild<QProgressBar*>("pbSweep");
  QTRY_VERIFY_WITH_TIMEOUT(progress->value() == progress->maximum(), 5000);
  const int values[] = {100, 200, 300, 400, 500, 600};
  for (std::size_t i = 0; i < std::size(values); ++i) {
    pty.Write(LevelPacket(values[i]));
    QTRY_COMPARE_WITH_TIMEOUT(progress->value(), static_cast<int>(i) + 1, 5000);
  }
  const QImage& plot = graph->Plot();
  const int h = plot.height();
  const double u = lorvex::UnitsPerPixel(1000, 0, h);
  // Columns 0 and 1 carry the frame; columns 2..5 end their segments at the values' rows.
  for (int x = 2; x < 6; ++x) {
    const int y = lorvex::ValueRow(values[x], 0, u, h);
    QCOMPARE(plot.pixelColor(x, y), QColor(Qt::black));
    // Far from the trace the plot is white.
    QCOMPARE(plot.pixelColor(x, lorvex::ValueRow(900, 0, u, h)), QColor(Qt::white));
  }
  QCOMPARE(plot.pixelColor(40, lorvex::ValueRow(500, 0, u, h)), QColor(Qt::white));

  // Closing: the bounds a closing leaves go into the parameter, the engine
  // knows the window is shut.
  graph->close();
  QVERIFY(!graph->isVisible());
  QVERIFY(!parser->Engine()->Windows().graphOpen);
  const lorvex::HexParamSettings& p = program.session.hexParser().List(1).params[0];
  QCOMPARE(p.graphUpper, int64_t{1000});
  QCOMPARE(p.graphLower, int64_t{0});
}

namespace {

// Dark pixels (text) in the top left corner of the plot, where the first
// point's label goes; the frame's two rows are left out.
int DarkPixelsTopLeft(const QImage& plot) {
  int dark = 0;
  for (int y = 3; y < 14; ++y)
    for (int x = 4; x < 200; ++x)
      if (plot.pixelColor(x, y).lightness() < 100) ++dark;
  return dark;
}

}  // namespace

// The oscilloscope needs the list's values buffered; it then shows the newest
// entries of the buffer at a scale where they fill the view, stops with "||",
// steps back with "<<" (writing the first point's label) and shows the label
// while a double click on the read-out has switched it on.
void GraphWindowTest::oscilloscopeShowsTheNewestBufferedValues() {
  QTemporaryDir dir;
  lorvex::test::PtyPair pty;
  StartedProgram program(dir.path().toStdString());
  program.Find<QComboBox>("cbbReadMode")->setCurrentIndex(1);  // HEX
  lorvex::uitest::ConnectTo(*program.window, pty.SlavePath());
  auto* menu = program.Find<QPushButton>("BtParser");
  if (!menu->isVisible()) {
    QTest::mouseClick(program.Find<QPushButton>("BtAddFunctions"), Qt::LeftButton);
  }
  QTest::mouseClick(menu, Qt::LeftButton);
  auto* parser = program.Find<TFormParser>("FormParser");
  (void)QTest::qWaitForWindowActive(parser);
  // List 2: enabled, but the buffers belong to list 1.
  Click(parser, "BtNext");
  QCOMPARE(program.session.hexParser().CurrentList(), 2);
  SetUpLevel(program.session.hexParser());
  if (!parser->findChild<QAbstractButton*>("CBEnableList")->isChecked()) {
    Click(parser, "CBEnableList");
  }
  auto* graph = program.Find<TFormGraph>("FormGraph");
  auto* mode = graph->findChild<QPushButton*>("BtOscilloscope");
  Click(parser, "BtGraph1");
  QTRY_VERIFY_WITH_TIMEOUT(graph->isVisible(), 5000);
  QTest::mouseClick(mode, Qt::LeftButton);
  QCOMPARE(mode->text(), QString("Oscilloscope"));
  QCOMPARE(program.prompt.messages.back(),
           std::string("For oscilloscope mode, data buffering must be enabled in the parser "
                       "list settings (the option is highlighted in yellow)"));
  graph->close();

  Click(parser, "CBUseBuffers");
  auto* counter = parser->findChild<QLabel*>("LbPacketCount");
  const int kValues = 40;
  for (int i = 0; i < kValues; ++i) {  // one packet each: after the pause that cuts it
    pty.Write(LevelPacket(100 + 20 * i));
    QTRY_COMPARE_WITH_TIMEOUT(counter->text(), QString("Cnt : %1").arg(i + 1), 5000);
  }
  Click(parser, "BtGraph1");
  QTRY_VERIFY_WITH_TIMEOUT(graph->isVisible(), 5000);
  Type(graph->findChild<QLineEdit*>("Edt2"), "0");
  Type(graph->findChild<QLineEdit*>("Edt1"), "1000");
  QTest::mouseClick(mode, Qt::LeftButton);
  QCOMPARE(mode->text(), QString("Plotter"));
  // The scale grows until the view holds fewer points than the buffer. The
  // plot takes the room of the progress bar, hidden in this mode, so sizes are
  // read when looked at.
  const QImage& plot = graph->Plot();
  const int scale = graph->findChild<QSlider*>("trckbr1")->value();
  auto points = [&] { return lorvex::GraphViewSize(plot.width(), scale); };
  QVERIFY2(scale > lorvex::kGraphScaleDefault && points() < kValues, qPrintable(QString::number(scale)));
  // View point k is buffer entry start + k, drawn across w / points columns at its row.
  auto traceAt = [&](int start, int k) {
    const int perPoint = plot.width() / points();
    const double u = lorvex::UnitsPerPixel(1000, 0, plot.height());
    const int row = lorvex::ValueRow(100 + 20 * (start + k), 0, u, plot.height());
    return plot.pixelColor(k * perPoint + perPoint / 2, row) == QColor(Qt::black);
  };
  const int last = points() - 1;
  const int newest = kValues - points();
  QTRY_VERIFY_WITH_TIMEOUT(traceAt(newest, last) && traceAt(newest, 0), 5000);

  auto* pause = graph->findChild<QPushButton*>("BtPause");
  auto* readOut = graph->findChild<QLabel*>("lbltxt2");
  QTest::mouseClick(pause, Qt::LeftButton);
  QCOMPARE(pause->text(), QString(">"));
  QCOMPARE(readOut->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0x80));
  QCOMPARE(DarkPixelsTopLeft(plot), 0);
  // The read-out's double click shows the first point's label and hides it again;
  // it is not the window's "Max - Min" double click.
  const std::size_t messages = program.prompt.messages.size();
  QTest::mouseDClick(readOut, Qt::LeftButton);
  QVERIFY(DarkPixelsTopLeft(plot) > 0);
  QTest::mouseDClick(readOut, Qt::LeftButton);
  QCOMPARE(DarkPixelsTopLeft(plot), 0);
  QCOMPARE(program.prompt.messages.size(), messages);
  QTest::mouseDClick(graph, Qt::LeftButton, {}, QPoint(2, graph->height() - 2));
  QCOMPARE(program.prompt.messages.back(), std::string("Max - Min = 1000"));

  // Paused, new values stay out of the view; "<<" moves it back by 1/16 of its
  // points (at least one) and labels its first point.
  pty.Write(LevelPacket(150));
  QTRY_COMPARE_WITH_TIMEOUT(counter->text(), QString("Cnt : %1").arg(kValues + 1), 5000);
  QTest::qWait(50);
  QVERIFY(traceAt(newest, last));
  Click(graph, "BtBack");
  const int step = std::max(points() / 16, 1);
  QVERIFY(traceAt(newest - step, last));
  QVERIFY(DarkPixelsTopLeft(plot) > 0);
  graph->close();
}

// Each live point continues the trace from the point before it: a flat run
// then a jump leaves the plot white between the run's start and the jump.
void GraphWindowTest::plotterJoinsEachPointToTheLastOne() {
  lorvex::RecordingPrompt prompt;
  TFormGraph graph(prompt, nullptr);
  const auto buffer = std::make_unique<lorvex::PlotBuffer>();
  lorvex::GraphInputs inputs;
  inputs.title = "Graph [ level ]";
  inputs.range = lorvex::GraphRange{1000, 0};
  inputs.buffer = buffer.get();
  graph.OpenGraph(inputs, QColor(Qt::lightGray));
  const QImage& plot = graph.Plot();
  const double u = lorvex::UnitsPerPixel(1000, 0, plot.height());
  auto row = [&](int64_t v) { return lorvex::ValueRow(v, 0, u, plot.height()); };
  const double day = 46000.0;
  for (int i = 0; i < 50; ++i) graph.AddGraphPoint(day + i / 86'400'000.0, 500);
  graph.AddGraphPoint(day + 50 / 86'400'000.0, 900);
  QCOMPARE(plot.pixelColor(25, row(500)), QColor(Qt::black));
  QCOMPARE(plot.pixelColor(50, row(900)), QColor(Qt::black));
  // The jump fills the rows between, in its two columns.
  QVERIFY(plot.pixelColor(49, row(700)) == QColor(Qt::black) ||
          plot.pixelColor(50, row(700)) == QColor(Qt::black));
  QCOMPARE(plot.pixelColor(25, row(700)), QColor(Qt::white));
}

QTEST_MAIN(GraphWindowTest)
#include "test_graph_window.moc"
