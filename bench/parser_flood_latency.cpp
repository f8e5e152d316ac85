// The window with the HEX parser on under a flood of 16-byte packets from a
// pty: the longest time the event loop went without answering a 1 ms timer,
// the packets the parser took per second, and the resident memory of the
// idle program with the parser window created. Prints the figures.
//
//   parser_flood_latency [seconds] [off|graph|oscilloscope]
//     default 10 s; "off": the parser stays off, to compare; "graph": the graph
//     of parameter 1 is open in plotter mode, "oscilloscope": in oscilloscope mode

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "parsers/hex_parser_file.h"
#include "support/flooding_device.h"
#include "support/pty_pair.h"
#include "ui/parsers/parser_window.h"
#include "window_rig.h"

namespace {

// A line such as "VmRSS:   12345 kB" gives 12345: stol skips the spaces after the six-character
// tag and stops at " kB". The function returns -1 if the file or the line is missing.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// 20 enabled lists of 16 parameters that all match packets starting with A5.
void WriteLists(const std::string& folder) {
  // The lists match the benchmark setup except that positions start one higher, at j % 12 + 1,
  // names run P1 to P16, and no zones are set.
  lorvex::HexParserConfig config;
  for (int l = 0; l < lorvex::HexParserConfig::kListCount; ++l) {
    auto& options = config.options[static_cast<std::size_t>(l)];
    // Only the first 20 of the kListCount lists are enabled.
    options.enabled = l < 20;
    for (std::size_t j = 0; j < 16; ++j) {
      lorvex::HexParamSettings& p = config.lists[static_cast<std::size_t>(l)].params[j];
      p.enabled = true;
      p.name = "P" + std::to_string(j + 1);
      p.type = static_cast<uint8_t>(j % 8);
      p.positions = {static_cast<int32_t>(j % 12 + 1), static_cast<int32_t>(j % 12 + 2),
                     static_cast<int32_t>(j % 12 + 3), static_cast<int32_t>(j % 12 + 4)};
      p.multiplier = 1000;
      p.maskUsed[0] = true;
      p.mask[0] = 0xA5;
    }
  }
  const std::vector<uint8_t> bytes = lorvex::EncodeParserCfgHex(config);
  std::ofstream(folder + "/ParserCfgHex", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Each packet is 16 bytes: A5 followed by (i * 31 + b) truncated to a byte for b from 1 to 15. For
// i = 1 that gives A5, 32, 33 and so on. 3,000,000 packets make 48,000,000 bytes.
std::vector<uint8_t> Packets(std::size_t count) {
  std::vector<uint8_t> stream;
  stream.reserve(count * 16);
  for (std::size_t i = 0; i < count; ++i) {
    stream.push_back(0xA5);
    for (int b = 1; b < 16; ++b) stream.push_back(static_cast<uint8_t>(i * 31 + b));
  }
  return stream;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // atoi returns 0 for a non-numeric argument, which gives a zero-second run.
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  const std::string mode = argc > 2 ? argv[2] : "";
  // Every mode except "off", including none at all, switches the parser on.
  const bool parserOn = mode != "off";
  QTemporaryDir dir;
  WriteLists(dir.path().toStdString());
  lorvex::test::PtyPair pty;
  lorvex::uitest::StartedProgram program(dir.path().toStdString());
  // The program gets a second to settle before resident memory is read.
  QTest::qWait(1000);
  std::printf("idle resident memory with the parser window created: %.1f MB\n",
              static_cast<double>(ResidentKiB()) / 1024.0);

  program.Find<QComboBox>("cbbReadMode")->setCurrentIndex(1);  // HEX
  auto* byCount = program.Find<QCheckBox>("ChSepCnt");
  auto* count = program.Find<QLineEdit>("EdtCntSep");
  auto* byPause = program.Find<QCheckBox>("ChSepTime");
  if (byCount == nullptr || count == nullptr || byPause == nullptr) {
    std::fprintf(stderr, "separation controls not found\n");
    return 1;
  }
  // Pause separation is turned off and byte-count separation is set to 16, so the stream is cut
  // exactly at the 16-byte packet boundaries that Packets() produces.
  if (byPause->isChecked()) byPause->click();
  if (!byCount->isChecked()) byCount->click();
  count->setText("16");
  lorvex::uitest::ConnectTo(*program.window, pty.SlavePath());
  auto* parserButton = program.Find<QPushButton>("BtParser");
  // The parser button stays hidden until the additional-functions button has been clicked.
  if (!parserButton->isVisible())
    QTest::mouseClick(program.Find<QPushButton>("BtAddFunctions"), Qt::LeftButton);
  if (parserOn) QTest::mouseClick(parserButton, Qt::LeftButton);
  auto* form = program.Find<TFormParser>("FormParser");
  if (parserOn) (void)QTest::qWaitForWindowActive(form);
  // This also covers "off" mode: the run aborts if the terminal's parser state differs from the
  // one requested.
  if (parserOn != program.terminal.HexParserOn()) {
    std::fprintf(stderr, "the parser did not switch on\n");
    return 1;
  }

  if (mode == "graph" || mode == "oscilloscope") {
    QTest::mouseClick(form->findChild<QAbstractButton*>("BtGraph1"), Qt::LeftButton);
    auto* graph = program.Find<QWidget>("FormGraph");
    if (graph == nullptr || !graph->isVisible()) {
      std::fprintf(stderr, "the graph did not open\n");
      return 1;
    }
    if (mode == "oscilloscope") {
      QTest::mouseClick(graph->findChild<QAbstractButton*>("BtOscilloscope"), Qt::LeftButton);
    }
  }

  // The whole stream is built before the timer starts, so its construction is not part of the
  // measurement.
  const std::vector<uint8_t> stream = Packets(3'000'000);
  lorvex::test::FloodingDevice device(pty, stream);
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0;
  qint64 longest = 0;
  QTimer probe;
  probe.setInterval(1);
  // The timer is asked to fire every millisecond, so the largest gap between two firings shows how
  // long the event loop was blocked. last starts at 0, so the first gap is measured from
  // clock.start().
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  probe.start();
  QEventLoop loop;
  // The nested loop runs for the requested number of seconds and then quits, with the flood and
  // the probe active the whole time.
  QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
  loop.exec();
  probe.stop();
  auto* counter = form->findChild<QLabel*>("LbPacketCount");
  // If the count label is missing, "?" is printed in its place, and the parsed count becomes 0.
  const QString counted = counter != nullptr ? counter->text() : QString("?");
  const double packets = counted.mid(6).toDouble();
  // The packet rate is the label's count divided by the run length. The device figure converts
  // bytes written into millions of bytes.
  std::printf("flood of 16-byte packets for %d s, parser %s%s: longest event-loop gap %lld ms, "
              "parser took %.0f packets/s (%s), %.1f MB written by the device\n",
              seconds, parserOn ? "on" : "off",
              mode == "graph" ? ", graph open (plotter)"
                              : (mode == "oscilloscope" ? ", graph open (oscilloscope)" : ""), static_cast<long long>(longest), packets / seconds,
              counted.toUtf8().constData(), static_cast<double>(device.Written()) / 1e6);
  return 0;
}
