// A device that sends far more than the window shows at once: while the
// window is busy the FIFO fills, the reader thread leaves the bytes in the
// pty and the device is held back; then every line reaches the log and the
// binary log holds exactly what was sent.

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <iterator>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/clock.h"
#include "receive/main_log.h"
#include "support/flooding_device.h"
#include "support/pty_pair.h"
#include "window_rig.h"

namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

// 50 MB of numbered 64-byte lines. A sanitizer build renders several times
// slower; it sends 20 MB, still more than the FIFO holds.
#if defined(__SANITIZE_ADDRESS__)
#define LORVEX_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LORVEX_SANITIZED_BUILD 1
#endif
#endif
#ifdef LORVEX_SANITIZED_BUILD
constexpr std::size_t kFloodBytes = 20'000'000;
#else
constexpr std::size_t kFloodBytes = 50'000'000;
#endif
constexpr std::size_t kLineBytes = 64;
constexpr std::size_t kLines = kFloodBytes / kLineBytes;

std::vector<uint8_t> NumberedLines() {
  std::vector<uint8_t> stream;
  stream.reserve(kLines * kLineBytes);
  char line[kLineBytes + 1];
  for (std::size_t i = 0; i < kLines; ++i) {
    std::snprintf(line, sizeof line, "%08zu %054zu\n", i, i * 7919);
    stream.insert(stream.end(), line, line + kLineBytes);
  }
  return stream;
}

// Checks every line the main log is given against the stream, in order.
class LineChecker final : public lorvex::TextLogSink {
 public:
  explicit LineChecker(const std::vector<uint8_t>& stream) : stream_(stream) {}
  void WriteTextLogLine(std::string_view prefix, std::string_view text, lorvex::TimeStamp,
                        bool received) override {
    if (!firstWrong.empty()) return;
    const std::size_t at = lines * kLineBytes;
    const std::string expected =
        at + kLineBytes <= stream_.size()
            ? std::string(stream_.begin() + static_cast<std::ptrdiff_t>(at),
                          stream_.begin() + static_cast<std::ptrdiff_t>(at + kLineBytes - 1)) +
                  "[$0A]"
            : std::string("(beyond the stream)");
    if (!received || !prefix.empty() || text != expected) {
      firstWrong = "line " + std::to_string(lines) + ": " + std::string(text.substr(0, 80));
      return;
    }
    ++lines;
  }
  std::size_t lines = 0;
  std::string firstWrong;

 private:
  const std::vector<uint8_t>& stream_;
};

using Device = lorvex::test::FloodingDevice;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

class ReceiveFloodTest : public QObject {
  Q_OBJECT

 private slots:
  void floodLargerThanTheFifoLosesNothing();
};

void ReceiveFloodTest::floodLargerThanTheFifoLosesNothing() {
  const std::vector<uint8_t> stream = NumberedLines();
  lorvex::test::PtyPair pty;
  lorvex::test::TempDir dir;
  lorvex::uitest::WindowRig<lorvex::SystemClock> rig;
  lorvex::SeparationSettings& sep = rig.terminal.separation();
  sep = lorvex::SeparationSettings{};
  sep.pauseOn = false;
  sep.lineEnd0A = true;
  rig.terminal.display().readMode = lorvex::ReadMode::kAscii;
  LineChecker checker(stream);
  rig.terminal.SetLogLineListener(&checker);
  lorvex::RecordingRequest recording;
  recording.binaryPath = dir.File("rx.bin");
  QVERIFY(!rig.terminal.recording().StartRecording(recording).failed());
  rig.window.show();
  // The window keeps every line: no clearing by size.
  rig.terminal.rules().settings().set.autoCleanLimit = std::numeric_limits<int32_t>::max();
  lorvex::uitest::ConnectTo(rig.window, pty.SlavePath());
  QVERIFY(rig.terminal.connection().IsPortOpen());

  Device device(pty, stream);
  // The window is busy elsewhere (its thread does not return to the event
  // loop): the reader thread fills the FIFO and then leaves the pty alone, so
  // the device stops getting rid of its bytes.
  const lorvex::ReceiveFifo& fifo = rig.terminal.fifo();
  const auto busyUntil = Steady::now() + 60s;
  std::size_t seen = device.Written();
  auto since = Steady::now();
  bool heldBack = false;
  while (!device.Finished() && Steady::now() < busyUntil && !heldBack) {
    std::this_thread::sleep_for(10ms);
    if (device.Written() != seen) {
      seen = device.Written();
      since = Steady::now();
    } else {
      heldBack = fifo.Count() == lorvex::kMainPortSizes.ringBytes - 1 && Steady::now() - since >= 300ms;
    }
  }

  // The window gets back to work: every line arrives.
  QTRY_VERIFY_WITH_TIMEOUT(
      (device.Finished() && checker.lines == kLines) || !checker.firstWrong.empty(), 180'000);
  QVERIFY2(checker.firstWrong.empty(), checker.firstWrong.c_str());
  QCOMPARE(checker.lines, kLines);
  QVERIFY2(heldBack, "the device was never held back by a full FIFO");
  const lorvex::LogStore& shown = rig.terminal.log().Live();
  QCOMPARE(shown.LineCount(), kLines);
  for (std::size_t i : {std::size_t{0}, kLines / 2, kLines - 1}) {
    const auto line = stream.begin() + static_cast<std::ptrdiff_t>(i * kLineBytes);
    QCOMPARE(std::string(shown.Line(i)), std::string(line, line + kLineBytes - 1) + "[$0A]");
  }
  QCOMPARE(fifo.LostBytes(), uint64_t{0});
  QCOMPARE(rig.terminal.counters().DriverLost, uint64_t{0});
  QCOMPARE(rig.terminal.counters().Output, static_cast<uint32_t>(stream.size()));
  const QString events = rig.Find<QPlainTextEdit>("EventLog")->toPlainText();
  QVERIFY(events.contains("Input buffer overflow"));

  QTest::mouseClick(rig.Find<QPushButton>("BTConnect"), Qt::LeftButton);
  rig.terminal.recording().Stop();
  QVERIFY2(Slurp(dir.File("rx.bin")) == std::string(stream.begin(), stream.end()),
           "the binary log differs from the input");
}

QTEST_MAIN(ReceiveFloodTest)
#include "test_receive_flood.moc"
