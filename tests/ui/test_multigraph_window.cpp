// The multigraph over the real program and a pty peer: the parser window's
// "MultiGraph" first shows the warning dialog while an option it relies on
// is off (its controls set the parser's options at once, "Exit" opens
// nothing, "ОК" opens the window), then the window opens window-modal over
// the parser window while reception goes on, and every packet adds one point
// to each of two channels, drawn in the channels' colours at their rows;
// paused, the "0" page draws the same points from the plot buffers. Closing
// leaves the channels' settings in the parameters.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <string>

#include "charts/multigraph_channel.h"
#include "parsers/hex_parser_settings_store.h"
#include "support/pty_pair.h"
#include "ui/charts/multigraph_window.h"
#include "ui/parsers/multigraph_warning.h"
#include "ui/parsers/parser_window.h"
#include "window_rig.h"

namespace {

using lorvex::uitest::StartedProgram;

void Click(QWidget* parent, const char* name) {
  auto* b = parent->findChild<QAbstractButton*>(name);
  QVERIFY2(b != nullptr, name);
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

// A uint16 parameter at bytes `at` and `at` + 1 of packets starting with 0x55,
// shown in the multigraph over 0..1000 in `colour`.
void SetUpChannel(lorvex::HexParserSettingsStore& store, int param, const char* name, int at,
                  uint32_t colour) {
  lorvex::HexParamEditor e = store.OpenParameter(param, lorvex::kWindowColour);
  e.SetEnabled(true);
  e.SetName(name);
  e.SetType(2);
  (void)e.EditPosition(0, std::to_string(at));
  (void)e.EditPosition(1, std::to_string(at + 1));
  e.SetMaskUsed(0, true);
  (void)e.EditMaskHex(0, "55");
  e.SaveAndExit();
  store.CloseParameter(e);
  store.StoreMultigraphChannel(store.CurrentList(), param, {true, false, 0, 1000, colour, 0});
}

std::string Packet(int level, int temp) {
  return std::string{'\x55', static_cast<char>(level & 0xFF), static_cast<char>(level >> 8),
                     static_cast<char>(temp & 0xFF), static_cast<char>(temp >> 8)};
}

}  // namespace

class MultiGraphWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void opensAfterTheWarningAndDrawsTwoChannelsInTheirColours();
};

void MultiGraphWindowTest::opensAfterTheWarningAndDrawsTwoChannelsInTheirColours() {
  QTemporaryDir dir;
  lorvex::test::PtyPair pty;
  StartedProgram program(dir.path().toStdString());
  lorvex::HexParserSettingsStore& store = program.session.hexParser();
  SetUpChannel(store, 0, "Level", 1, 0x0000FF);  // red
  SetUpChannel(store, 1, "Temp", 3, 0xFF0000);   // blue
  program.Find<QComboBox>("cbbReadMode")->setCurrentIndex(1);  // HEX
  lorvex::uitest::ConnectTo(*program.window, pty.SlavePath());
  auto* menu = program.Find<QPushButton>("BtParser");
  if (!menu->isVisible()) {
    QTest::mouseClick(program.Find<QPushButton>("BtAddFunctions"), Qt::LeftButton);
  }
  QTest::mouseClick(menu, Qt::LeftButton);
  auto* parser = program.Find<TFormParser>("FormParser");
  (void)QTest::qWaitForWindowActive(parser);
  lorvex::HexParser* engine = parser->Engine();
  engine->SetBufferingPaused(false);
  auto* counter = parser->findChild<QLabel*>("LbPacketCount");
  auto* graph = program.Find<TFormMultiGraph>("FormMultiGraph");
  auto* warning = program.Find<TFormWarnMG>("FormWarnMG");
  QVERIFY(graph != nullptr && warning != nullptr);

  // "Sync. of graphs by time" is off: the warning comes first, mirroring the
  // options; a click sets the parser's option at once; "Exit" opens nothing.
  QVERIFY(!engine->TimeSync());
  Click(parser, "BtMultiGraph");
  QTRY_VERIFY_WITH_TIMEOUT(warning->isVisible(), 5000);
  QCOMPARE(warning->windowModality(), Qt::WindowModal);
  QVERIFY(!warning->findChild<QCheckBox*>("CBWarnTimeSync")->isChecked());
  QVERIFY(warning->findChild<QRadioButton*>("RBWarnUseBuffers")->isChecked());
  QVERIFY(warning->findChild<QCheckBox*>("CBWarnBuffering")->isChecked());
  Click(warning, "CBWarnTimeSync");
  QVERIFY(engine->TimeSync());
  QVERIFY(parser->findChild<QCheckBox*>("CBSyncGraphs")->isChecked());
  QVERIFY(store.Options(store.CurrentList()).syncGraphsByTime);
  // "Enable buffering of new data" unchecked pauses buffering, like the parser's box.
  Click(warning, "CBWarnBuffering");
  QVERIFY(engine->BufferingPaused());
  QVERIFY(!parser->findChild<QCheckBox*>("CBWriteBuffers")->isChecked());
  Click(warning, "BtWarnExit");
  QTRY_VERIFY_WITH_TIMEOUT(!warning->isVisible(), 5000);
  QTest::qWait(50);
  QVERIFY(!graph->isVisible());

  // Again: buffering is off now; the dialog's box turns it on, "ОК" opens.
  Click(parser, "BtMultiGraph");
  QTRY_VERIFY_WITH_TIMEOUT(warning->isVisible(), 5000);
  QVERIFY(warning->findChild<QCheckBox*>("CBWarnTimeSync")->isChecked());
  Click(warning, "CBWarnBuffering");
  QVERIFY(!engine->BufferingPaused());
  QCOMPARE(warning->findChild<QPushButton*>("BtWarnOk")->text(), QString("\u041e\u041a"));
  Click(warning, "BtWarnOk");
  QTRY_VERIFY_WITH_TIMEOUT(graph->isVisible(), 5000);
  QCOMPARE(graph->windowModality(), Qt::WindowModal);
  QVERIFY(graph->windowTitle().startsWith("MultiGraph [ "));
  QVERIFY(engine->Windows().multigraphOpen);
  QVERIFY(graph->findChild<QLineEdit*>("EdtMax1")->isVisible());
  QCOMPARE(graph->findChild<QLineEdit*>("EdtMax1")->text(), QString("1000"));
  QVERIFY(!graph->findChild<QLineEdit*>("EdtMax3")->isVisible());  // a disabled parameter

  // The plot is cleared 500 ms after opening; then each packet is one point
  // of each channel, one column further.
  auto* clearTimer = graph->findChild<QTimer*>("tmrClear");
  QTRY_VERIFY_WITH_TIMEOUT(!clearTimer->isActive(), 5000);
  const int levels[] = {100, 130, 160, 190, 220, 250};
  const int temps[] = {800, 770, 740, 710, 680, 650};
  for (std::size_t i = 0; i < std::size(levels); ++i) {
    pty.Write(Packet(levels[i], temps[i]));
    QTRY_COMPARE_WITH_TIMEOUT(graph->Graph().Channel(1).column, static_cast<int>(i) + 1, 5000);
  }
  QCOMPARE(counter->text(), QString("Cnt : 6"));
  QCOMPARE(graph->Graph().Channel(0).column, 6);
  const QImage& plot = graph->Plot();
  const int h = graph->Graph().Height();
  QCOMPARE(plot.height(), h);
  const auto checkTraces = [&] {
    for (int x = 2; x < 6; ++x) {
      const std::size_t i = static_cast<std::size_t>(x) - 1;
      const int yLevel = lorvex::MultiGraphRow(graph->Graph().Channel(0), levels[i], h);
      const int yTemp = lorvex::MultiGraphRow(graph->Graph().Channel(1), temps[i], h);
      QCOMPARE(plot.pixelColor(x, yLevel), QColor(255, 0, 0));
      QCOMPARE(plot.pixelColor(x, yTemp), QColor(0, 0, 255));
      QCOMPARE(plot.pixelColor(x, h / 2), QColor(Qt::white));
    }
    QCOMPARE(plot.pixelColor(40, h - 100 * h / 1000), QColor(Qt::white));
  };
  checkTraces();

  // Paused, the plot is cleared; "0" draws the buffers from where they were
  // at the opening (decimated): the same points at the same places.
  Click(graph, "BtPause");
  QVERIFY(graph->Graph().Paused());
  QVERIFY(graph->findChild<QPushButton*>("BtStart")->isEnabled());
  QCOMPARE(plot.pixelColor(3, lorvex::MultiGraphRow(graph->Graph().Channel(0), levels[2], h)),
           QColor(Qt::white));
  Click(graph, "BtStart");
  checkTraces();

  // Closing: the channels go back into the parameters, the engine stops
  // passing points.
  graph->findChild<QCheckBox*>("CBBold2")->click();
  if (qEnvironmentVariableIsSet("LORVEX_MULTIGRAPH_PICTURE"))
    graph->grab().save(qEnvironmentVariable("LORVEX_MULTIGRAPH_PICTURE"));
  graph->close();
  QVERIFY(!graph->isVisible());
  QVERIFY(!engine->Windows().multigraphOpen);
  const lorvex::HexListSettings& list = store.List(store.CurrentList());
  QVERIFY(lorvex::MultigraphChannelOf(list.params[1]) ==
          (lorvex::HexMultigraphChannel{true, true, 0, 1000, 0xFF0000, 0}));
  QCOMPARE(list.params[1].multigraphFlags, uint8_t{0x03});
  QCOMPARE(store.Options(store.CurrentList()).multigraphBackground, uint32_t{0xFFFFFF});
}

QTEST_MAIN(MultiGraphWindowTest)
#include "test_multigraph_window.moc"
