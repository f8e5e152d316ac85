// The demo device on a real pty: what it sends by itself and how it answers,
// read through the serial layer as any program would, and answered requests
// sent by the program's own send pipeline.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/prompt.h"
#include "demo/demo_answers.h"
#include "demo/demo_device.h"
#include "demo/demo_frames.h"
#include "platform/serial_device.h"
#include "support/pty_pair.h"
#include "terminal/main_terminal.h"

namespace lorvex {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

// A program's end of the demo device's line.
class DemoPort {
 public:
  explicit DemoPort(const Clock& clock, uint32_t baud = 115200) : device_(clock) {
    LineSettings line;
    line.baudRate = baud;
    EXPECT_FALSE(device_.Start(line).failed());
    EXPECT_FALSE(port_.Open(device_.PortPath()).failed());
    EXPECT_FALSE(port_.Apply(line).failed());
  }
  DemoDevice& Device() { return device_; }
  SerialDevice& Port() { return port_; }

  void Send(const Bytes& bytes) {
    std::size_t written = 0;
    ASSERT_FALSE(port_.Write(bytes.data(), bytes.size(), written).failed());
    ASSERT_EQ(written, bytes.size());
  }
  void Send(std::string_view text) { Send(Bytes(text.begin(), text.end())); }

  // Reads until what was received holds wanted; the bytes received so far.
  Bytes ReadUntil(const Bytes& wanted, std::chrono::milliseconds timeout = 10s) {
    test::WaitUntil([&] { return Holds(wanted) || !ReadSome(); }, timeout);
    return received_;
  }
  // Reads until count bytes came (or the timeout passed).
  Bytes ReadCount(std::size_t count, std::chrono::milliseconds timeout = 10s) {
    test::WaitUntil([&] { return received_.size() >= count || !ReadSome(); }, timeout);
    return received_;
  }
  Bytes ReadFor(std::chrono::milliseconds d) {
    test::WaitUntil([&] { return !ReadSome(); }, d);
    return received_;
  }
  bool Holds(const Bytes& wanted) const {
    return std::search(received_.begin(), received_.end(), wanted.begin(), wanted.end()) !=
           received_.end();
  }
  void Forget() { received_.clear(); }

 private:
  bool ReadSome() {
    uint8_t buffer[4096];
    const SerialDevice::ReadResult r = port_.Read(buffer, sizeof buffer);
    received_.insert(received_.end(), buffer, buffer + r.bytes);
    return r.status == SerialDevice::ReadStatus::kData ||
           r.status == SerialDevice::ReadStatus::kEmpty;
  }

  DemoDevice device_;
  SerialDevice port_;
  Bytes received_;
};

Bytes TextBytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

Bytes WithCrc(Bytes frame) {
  AppendDemoCrc16(frame);
  return frame;
}

TEST(DemoDeviceOnAPty, SendsCheckedPositionSentencesAndTelemetryFrames) {
  SystemClock clock;
  DemoPort demo(clock);
  // Two sentences take two seconds; a busy machine may need more.
  test::WaitUntil(
      [&] {
        const Bytes got = demo.ReadFor(100ms);
        return std::count(got.begin(), got.end(), '$') >= 2;
      },
      20s);
  const Bytes all = demo.ReadFor(1ms);
  const std::string text(all.begin(), all.end());
  std::size_t sentences = 0;
  for (std::size_t at = text.find("$GPGGA,"); at != std::string::npos;
       at = text.find("$GPGGA,", at + 1)) {
    const std::size_t star = text.find('*', at);
    ASSERT_NE(star, std::string::npos);
    if (star + 5 > text.size()) break;  // the last one may be cut off
    char expected[8];
    std::snprintf(expected, sizeof expected, "*%02X\r\n",
                  SentenceChecksum(text.substr(at + 1, star - at - 1)));
    EXPECT_EQ(text.substr(star, 5), expected);
    ++sentences;
  }
  EXPECT_GE(sentences, 1u);

  // Telemetry frames: whole frames check out and count up one by one.
  const Bytes got = demo.ReadFor(1ms);
  std::vector<uint16_t> counters;
  for (std::size_t i = 0; i + kTelemetryFrameSize <= got.size(); ++i) {
    if (got[i] != 0xAA || got[i + 1] != 0x55) continue;
    if (DemoCrc16(&got[i], kTelemetryFrameSize) != 0) continue;
    const auto counter = static_cast<uint16_t>(got[i + 2] | got[i + 3] << 8);
    const auto first = static_cast<int16_t>(got[i + 4] | got[i + 5] << 8);
    EXPECT_EQ(first, TelemetrySine(counter));
    counters.push_back(counter);
  }
  ASSERT_GE(counters.size(), 5u);
  for (std::size_t i = 1; i < counters.size(); ++i) EXPECT_EQ(counters[i], counters[i - 1] + 1);
}

TEST(DemoDeviceOnAPty, AnswersTextCommands) {
  SystemClock clock;
  DemoPort demo(clock);
  struct Case {
    std::string_view command;
    std::string_view answer;
  };
  for (const Case& c : {Case{"ID?\r", "Lorvex demo device 1.0\r\n"},
                        Case{"ECHO hello there\r\n", "hello there\r\n"},
                        Case{"STATUS\r", "ERR\r\n"}}) {
    SCOPED_TRACE(std::string(c.command));
    demo.Forget();
    demo.Send(c.command);
    demo.ReadUntil(TextBytes(c.answer));
    EXPECT_TRUE(demo.Holds(TextBytes(c.answer)));
  }
}

TEST(DemoDeviceOnAPty, ModbusAnswersAreCleanAndAWrongCrcGetsNone) {
  ManualClock clock;  // registers drift only when the test moves the clock
  DemoPort demo(clock);
  const Bytes read = WithCrc({0x11, 0x03, 0x00, 0x00, 0x00, 0x02});
  const Bytes answer = WithCrc({0x11, 0x03, 0x04, 0x03, 0xE8, 0x07, 0xD0});
  demo.Send(read);
  demo.ReadUntil(answer);
  ASSERT_TRUE(demo.Holds(answer));
  // The device keeps quiet for the master now: after a wrong CRC and a
  // write, the write's echo is the first thing on the line.
  demo.ReadFor(200ms);
  demo.Forget();
  Bytes wrong = read;
  wrong.back() ^= 0xFF;
  const Bytes write = WithCrc({0x11, 0x06, 0x00, 0x01, 0x00, 0x2A});
  demo.Send(wrong);
  demo.Send(write);
  EXPECT_EQ(demo.ReadCount(write.size()), write);
  demo.Forget();
  demo.Send(read);
  const Bytes written = WithCrc({0x11, 0x03, 0x04, 0x03, 0xE8, 0x00, 0x2A});
  EXPECT_EQ(demo.ReadCount(written.size()), written);
  // A second on the device's clock: every register moves by at most one.
  clock.AdvanceMillis(1000);
  demo.ReadFor(100ms);
  demo.Forget();
  demo.Send(read);
  const Bytes drifted = demo.ReadCount(9);
  ASSERT_EQ(drifted.size(), 9u);
  EXPECT_LE(std::abs((drifted[3] << 8 | drifted[4]) - 1000), 1);
  EXPECT_LE(std::abs((drifted[5] << 8 | drifted[6]) - 42), 1);
}

// The program's own road: "Demo device" opened as the main port, requests
// built by the send pipeline with "[SUM_MBUS]", answers in the HEX log.
class LineCollector final : public TextLogSink {
 public:
  void WriteTextLogLine(std::string_view, std::string_view text, TimeStamp,
                        bool received) override {
    if (received) all += std::string(text) + "|";
  }
  std::string all;
};

TEST(DemoDeviceOnAPty, TheMainPortOpensItAndSumMbusRequestsGetAnswers) {
  SystemClock clock;
  RecordingPrompt prompt;
  MainTerminal terminal(clock, prompt);
  LineCollector lines;
  terminal.SetLogLineListener(&lines);
  terminal.display().readMode = ReadMode::kHex;
  terminal.connection().ScanPorts(true);
  const std::vector<std::string>& list = terminal.connection().PortList();
  ASSERT_NE(std::find(list.begin(), list.end(), std::string(kDemoPortName)), list.end());
  terminal.connection().SetPortName(std::string(kDemoPortName));
  terminal.connection().SetBaudText("115200");
  terminal.ToggleConnection();
  ASSERT_TRUE(terminal.connection().IsPortOpen());
  EXPECT_TRUE(terminal.connection().DemoRunning());
  const auto pumpUntil = [&](const std::string& wanted) {
    return test::WaitUntil(
        [&] {
          terminal.ReceiveTick();
          return lines.all.find(wanted) != std::string::npos;
        },
        20s);
  };
  // Telemetry arrives with no request at all.
  EXPECT_TRUE(pumpUntil("AA 55 "));
  ASSERT_EQ(terminal.send().SendPortData("11 03 00 00 00 02", "[SUM_MBUS]", SendMode::kHex, true),
            SendOutcome::kSent);
  // Register values drift with the real clock: compare up to the values.
  EXPECT_TRUE(pumpUntil("11 03 04 ")) << lines.all;
  ASSERT_EQ(terminal.send().SendPortData("11 06 00 05 00 07", "[SUM_MBUS]", SendMode::kHex, true),
            SendOutcome::kSent);
  const Bytes echo = WithCrc({0x11, 0x06, 0x00, 0x05, 0x00, 0x07});
  std::string echoHex;
  for (const uint8_t b : echo) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02X ", b);
    echoHex += pair;
  }
  EXPECT_TRUE(pumpUntil(echoHex)) << lines.all;
  terminal.ToggleConnection();
  EXPECT_FALSE(terminal.connection().IsPortOpen());
  EXPECT_FALSE(terminal.connection().DemoRunning());
}

}  // namespace
}  // namespace lorvex
