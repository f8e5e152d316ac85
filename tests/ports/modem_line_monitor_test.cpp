// The modem lines of a port against a line source the test drives: which
// changes become lamp states and event lines, in both ways the watcher
// follows a device (waiting for a change, polling), and what a device without
// modem lines (a real pty) gives: "not supported", never an error.
#include "ports/modem_line_monitor.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/event_log.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using test::PtyPair;
using test::WaitUntil;

// Lines the test sets. Waiting works as a driver's wait does: it returns once
// the lines changed after the last reading.
class FakeLineSource final : public ModemLineSource {
 public:
  FakeLineSource(bool canWait, bool supported) : canWait_(canWait), supported_(supported) {}

  void Set(const ModemLines& lines) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_ = lines;
    ++changes_;
    changed_.notify_all();
  }
  int Reads() {
    std::lock_guard<std::mutex> lock(mutex_);
    return reads_;
  }

  Result Read(ModemLines& out) override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++reads_;
    if (!supported_) return Result::kNotSupported;
    out = lines_;
    seen_ = changes_;
    return Result::kOk;
  }
  Result WaitForChange() override {
    if (!canWait_) return Result::kNotSupported;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return changes_ != seen_ || interrupted_; });
    if (interrupted_) {
      interrupted_ = false;
      return Result::kInterrupted;
    }
    return Result::kOk;
  }
  void Interrupt() override {
    std::lock_guard<std::mutex> lock(mutex_);
    interrupted_ = true;
    changed_.notify_all();
  }

 private:
  const bool canWait_;
  const bool supported_;
  std::mutex mutex_;
  std::condition_variable changed_;
  ModemLines lines_;
  int changes_ = 0;
  int seen_ = 0;
  int reads_ = 0;
  bool interrupted_ = false;
};

struct MonitorRig {
  MonitorRig() { EXPECT_FALSE(device.Open(pty.SlavePath()).failed()); }

  // Ticks (as the receive tick does) until the lamps show lines.
  bool ShowsSoon(const ModemLines& lines) {
    return WaitUntil([&] {
      monitor.Tick();
      return monitor.View().support == ModemLineSupport::kSupported &&
             monitor.View().lines == lines;
    });
  }
  std::vector<std::string> Events() const {
    return {events.Lines().begin(), events.Lines().end()};
  }

  PtyPair pty;
  SerialDevice device;
  ManualClock clock;
  EventLog events;
  ModemLineMonitor monitor{clock, events};
};

ModemLines Lines(bool cts, bool dsr, bool dcd, bool ri) { return {cts, dsr, dcd, ri}; }

// Event lines end with the message; the time prefix is not of interest here.
std::vector<std::string> Messages(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) out.push_back(line.substr(line.find(": ") + 2));
  return out;
}

TEST(ModemLineMonitor, EachChangeLightsTheLampsAndWritesWhatChanged) {
  struct Step {
    ModemLines lines;
    const char* event;  // nullptr: nothing turned on or off
  };
  const Step steps[] = {
      {Lines(true, true, false, false), "Modem lines: CTS on, DSR on"},
      {Lines(false, true, false, false), "Modem lines: CTS off"},
      {Lines(false, true, true, true), "Modem lines: DCD on, RI on"},
      {Lines(true, false, false, false), "Modem lines: CTS on, DSR off, DCD off, RI off"},
  };
  for (const bool canWait : {true, false}) {
    SCOPED_TRACE(canWait ? "driver waits for changes" : "driver polled every 20 ms");
    FakeLineSource source(canWait, true);  // outlives the watcher of the rig
    MonitorRig rig;
    rig.monitor.OpenWith(rig.device, source);
    ASSERT_TRUE(rig.ShowsSoon(ModemLines{}));  // all off at the open: no event
    std::vector<std::string> expected;
    for (const Step& step : steps) {
      source.Set(step.lines);
      ASSERT_TRUE(rig.ShowsSoon(step.lines));
      expected.push_back(step.event);
    }
    EXPECT_EQ(Messages(rig.Events()), expected);
    rig.monitor.Close();  // also wakes the waiting watcher
    EXPECT_EQ(rig.monitor.View().support, ModemLineSupport::kClosed);
  }
}

TEST(ModemLineMonitor, ChangesTheWindowDidNotCollectInTimeAreCounted) {
  FakeLineSource source(true, true);
  MonitorRig rig;
  rig.monitor.OpenWith(rig.device, source);
  ASSERT_TRUE(WaitUntil([&] { return source.Reads() == 1; }));
  // The first reading and 299 changes, each read by the watcher, no tick between.
  constexpr int kChanges = 299;
  for (int i = 1; i <= kChanges; ++i) {
    source.Set(Lines(i % 2 == 1, false, false, false));
    ASSERT_TRUE(WaitUntil([&] { return source.Reads() == i + 1; }));
  }
  EXPECT_TRUE(rig.monitor.Tick());
  const std::vector<std::string> messages = Messages(rig.Events());
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), "Modem lines: " +
                                 std::to_string(kChanges + 1 - ModemLineWatcher::kMaxPending) +
                                 " changes came too fast to show");
}

TEST(ModemLineMonitor, APtyHasNoModemLinesAndSaysSoWithoutAnError) {
  MonitorRig rig;
  rig.monitor.Open(rig.device);  // the device's own lines
  ASSERT_TRUE(WaitUntil([&] {
    rig.monitor.Tick();
    return rig.monitor.View().support == ModemLineSupport::kNotSupported;
  }));
  EXPECT_TRUE(rig.Events().empty());  // the grey lamps say it; the open is quiet
  rig.monitor.SetDtr(false);
  rig.monitor.SetRts(true);
  EXPECT_FALSE(rig.monitor.StartBreak(ModemLineMonitor::kDefaultBreakMs));
  EXPECT_FALSE(rig.monitor.BreakActive());
  const std::vector<std::string> expected = {"DTR: not supported by this device",
                                             "RTS: not supported by this device",
                                             "Break: not supported by this device"};
  EXPECT_EQ(Messages(rig.Events()), expected);
  // The switches are kept for the next open.
  EXPECT_FALSE(rig.monitor.Dtr());
  EXPECT_TRUE(rig.monitor.Rts());
}

TEST(ModemLineMonitor, BreakIsRefusedWhenClosedOrOfNoUsableLength) {
  FakeLineSource source(true, true);
  MonitorRig rig;
  EXPECT_FALSE(rig.monitor.StartBreak(250));
  rig.monitor.OpenWith(rig.device, source);
  EXPECT_FALSE(rig.monitor.StartBreak(0));
  EXPECT_FALSE(rig.monitor.StartBreak(ModemLineMonitor::kMaxBreakMs + 1));
  const std::vector<std::string> expected = {"Break: the port is not open",
                                             "Break: 0 ms is not 1 to 60000",
                                             "Break: 60001 ms is not 1 to 60000"};
  EXPECT_EQ(Messages(rig.Events()), expected);
}

TEST(SerialDeviceModemLines, APtyRefusesEveryModemLineCallAsNotSupported) {
  PtyPair pty;
  SerialDevice device;
  ASSERT_FALSE(device.Open(pty.SlavePath()).failed());
  ModemLines lines;
  ModemLineCounts counts;
  using Line = SerialDevice::ControlLine;
  EXPECT_EQ(device.SetControlLine(Line::kDtr, true).code, ErrorCode::kNotSupported);
  EXPECT_EQ(device.SetControlLine(Line::kRts, false).code, ErrorCode::kNotSupported);
  EXPECT_EQ(device.ReadModemLines(lines).code, ErrorCode::kNotSupported);
  EXPECT_EQ(device.WaitModemLineChange().code, ErrorCode::kNotSupported);  // returns at once
  EXPECT_FALSE(device.ReadLineChangeCounts(counts));
  // Holding RTS does not make the line settings fail on a device without it.
  device.HoldRts(true);
  EXPECT_FALSE(device.Apply(LineSettings{}).failed());
  device.Close();
  EXPECT_EQ(device.SetControlLine(Line::kDtr, true).code, ErrorCode::kDeviceGone);
}

TEST(ModemLineText, NamesTheChangedLinesInOrder) {
  EXPECT_EQ(ModemLineChangeText({}, {}), "");
  EXPECT_EQ(ModemLineChangeText({}, Lines(false, false, false, true)), "RI on");
  EXPECT_EQ(ModemLineChangeText(Lines(true, true, true, true), Lines(true, false, true, false)),
            "DSR off, RI off");
}

}  // namespace
}  // namespace lorvex
