#pragma once
// The demo device: a simulated instrument on a pseudo-terminal of its own, so
// the program (or any other) has something to talk to on a machine without
// serial hardware. Start() opens a pty pair and runs the device on the master
// side on its own thread; PortPath() is the other end, opened like any port.
// At once it
// - answers Modbus RTU requests to slave 17 (functions 3 and 6 on ten
//   drifting holding registers; a wrong CRC gets no answer),
// - sends a position sentence once a second and a telemetry frame ten times a
//   second,
// - answers the text commands "ID?" and "ECHO <text>" (anything else "ERR").
// It sends no faster than the line settings allow: a frame that is due while
// the line is still busy at that rate is skipped, and with fewer than 8 data
// bits the high bits are lost as on a real line. While a Modbus master polls
// it (until kModbusQuietMs after the last frame seen), the sentences and
// telemetry pause so the master's answers come clean. Bytes nobody reads for
// kUnreadDropMs are dropped, as a line drops what no port receives, and so
// are bytes that wait unread when a Modbus request comes: a master that has
// just opened the port gets no backlog after its answer. (A master that
// opens the port while the device streams may still read stream bytes before
// its first answer: its first poll can fail, the next ones come clean.)
//
// Start, Stop and PortPath belong to one thread (the owner's); everything
// else runs on the device's thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "core/clock.h"
#include "core/error.h"
#include "platform/line_settings.h"

namespace lorvex {

// The entry of the port lists that stands for the demo device.
inline constexpr std::string_view kDemoPortName = "Demo device";

class DemoDevice {
 public:
  static constexpr int64_t kPositionPeriodMs = 1000;
  static constexpr int64_t kTelemetryPeriodMs = 100;
  static constexpr int64_t kModbusQuietMs = 3000;
  static constexpr int64_t kUnreadDropMs = 1000;
  // A Modbus frame in progress is over after this much silence (at least
  // 3.5 characters at the line's rate).
  static constexpr int64_t kMinFrameSilenceMs = 100;

  // clock: the date-time of the sentences and the drift of the registers
  // (once per second of clock.Now()); the periods run on its steady time.
  explicit DemoDevice(const Clock& clock);
  ~DemoDevice();  // stops
  DemoDevice(const DemoDevice&) = delete;
  DemoDevice& operator=(const DemoDevice&) = delete;

  // Opens the pty pair and starts the device at these settings; a running
  // device is stopped first.
  Error Start(const LineSettings& line);
  void Stop();
  bool IsRunning() const { return thread_.joinable(); }
  // "/dev/pts/N" while running.
  const std::string& PortPath() const { return portPath_; }

 private:
  struct Run;
  void Loop(Run& run);

  const Clock& clock_;
  std::unique_ptr<Run> run_;
  std::thread thread_;
  std::string portPath_;
};

}  // namespace lorvex
