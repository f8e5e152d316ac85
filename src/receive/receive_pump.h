#pragma once
// The receive pump of a port. The port's reader thread has already moved the
// driver's bytes into the FIFO; each 1 ms tick collects its report, takes runs
// of bytes out of the FIFO into the PacketBuffer, cuts them into packets by the
// separation rules, renders each finished packet into its four text forms and
// hands it to the consumers in a fixed order.
//
// Nothing is allocated per byte or per packet: the PacketBuffer is reserved
// once (its pages are committed as packets reach them) and the texts and the
// prefix are reused strings.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/display_tables.h"
#include "core/port_identity.h"
#include "core/reserved_array.h"
#include "core/time_stamp.h"
#include "core/traffic_counters.h"
#include "receive/display_settings.h"
#include "receive/driver_read_report.h"
#include "receive/log_window_settings.h"
#include "receive/main_log.h"
#include "receive/packet_text.h"
#include "receive/receive_fifo.h"
#include "receive/receiver_sizes.h"
#include "receive/separation_settings.h"

namespace lorvex {

// Everything that takes something from the pump besides the main log. Each
// consumer decides by itself whether it is active (window open, switch on);
// the default of every method does nothing.
class ReceiveConsumers {
 public:
  virtual ~ReceiveConsumers() = default;

  // Tick step 3, the "Read more" byte-count alert; owns the mark.
  virtual void CheckByteCountAlert(uint32_t /*receivedTotal*/, uint32_t& /*mark*/) {}
  // Tick step 8, the alert on missing incoming data; owns the last data time.
  virtual void CheckNoDataAlert(bool /*portOpen*/, int64_t /*nowWeekMillis*/,
                                int64_t& /*lastDataTime*/) {}

  // Hand-offs of a finished packet, called in this order (MemoUpd comes
  // between CountPacket and EmulatorTextPacket).
  // 1: answer emulator, raw entry.
  virtual void EmulatorRawPacket(const uint8_t* /*bytes*/, std::size_t /*n*/) {}
  // 2: binary log file, the packet's bytes in order.
  virtual void BinaryLogPacket(const uint8_t* /*bytes*/, std::size_t /*n*/) {}
  // 3: packet statistics.
  virtual void PacketStatistics(TimeStamp /*packetTime*/) {}
  // 4: packet counter.
  virtual void CountPacket(PortNumber /*port*/, std::string_view /*prefix*/,
                           Direction /*direction*/, std::string_view /*text*/) {}
  // 6: answer emulator, text entry; the line is prefix + text.
  virtual void EmulatorTextPacket(std::string_view /*prefix*/, std::string_view /*text*/,
                                  ReadMode /*mode*/) {}
  // 7: HEX parser.
  virtual void HexParserPacket(PortNumber /*port*/, std::string_view /*hexText*/,
                               TimeStamp /*packetTime*/, bool /*hexMode*/) {}
  // 8: TEXT parser.
  virtual void TextParserPacket(PortNumber /*port*/, std::string_view /*text*/,
                                std::size_t /*length*/, TimeStamp /*packetTime*/,
                                bool /*hexMode*/) {}
  // 9: "After answering" send mode.
  virtual void AfterAnswer() {}
  // Right after the main log's turn, whether or not it took the line: the
  // packet's prefix (with the direction mark), text and final colour, for
  // receivers that keep lines of their own.
  virtual void PacketLine(std::string_view /*prefix*/, std::string_view /*text*/,
                          LogColour /*colour*/) {}
  // Between the packet counter and the main log: the colour of the packet's
  // line, which a matching event watcher of an additional port may change.
  virtual LogColour PacketColour(std::string_view /*text*/, LogColour colour) { return colour; }

  // True while a consumer reads the forms other than the one the read mode
  // shows (the HEX parser reads the HEX form whatever the mode). The pump
  // renders the unused forms only then.
  virtual bool WantsAllTextForms() const { return false; }
};

// Where a port's packets go: its number towards the packet counter and the
// parsers, whether its lines go to the main log, and their colour (the
// window's received colour when none is set).
struct ReceiveRoute {
  PortNumber port = kMainPort;
  bool mainLog = true;
  bool ownColour = false;
  LogColour colour = 0;
};

struct ReceivePumpOptions {
  // Take passes per tick; 0 runs passes until the FIFO is empty or the budget
  // is spent. 1 gives the classic one pass per tick.
  int32_t maxPassesPerTick = 0;
  // Steady-clock time one tick may spend on passes; zero means no limit.
  std::chrono::microseconds tickBudget{4000};
};

// The shared state the pump works on; all references outlive the pump.
struct ReceivePumpParts {
  ReceiveFifo& fifo;
  TrafficCounters& counters;
  const DisplayTables& tables;
  const SeparationSettings& separation;
  const DisplaySettings& display;
  const LogWindowSettings& windowSettings;  // the received colour
  MainLog& log;
  const Clock& clock;
};

class ReceivePump {
 public:
  // A packet is flushed once it holds more than sizes.maxCollected bytes; the
  // PacketBuffer holds sizes.PacketBufferBytes().
  ReceivePump(const ReceivePumpParts& parts, const ReceiverSizes& sizes,
              ReceivePumpOptions options = {});

  void SetConsumers(ReceiveConsumers* consumers);
  void SetRoute(const ReceiveRoute& route) { route_ = route; }
  const ReceiveRoute& Route() const { return route_; }
  void SetOptions(const ReceivePumpOptions& options) { options_ = options; }
  const ReceivePumpOptions& Options() const { return options_; }
  // The port name of the connection, shown by PORT+; empty before the first
  // successful connect.
  void SetPortName(std::string_view name) { portName_.assign(name); }
  const std::string& PortName() const { return portName_; }

  // One tick (RxTimer): the report of the reader thread since the last
  // tick and whether the port is open. Ignored when called from inside a tick
  // (a consumer's nested message loop).
  void ReceiveTick(const DriverReadReport& report, bool portOpen);
  bool InTick() const { return inTick_; }
  // Renders the packet under assembly now, whatever the rules say; used when a
  // headless run ends so that nothing received stays unwritten.
  void FlushPacket();

  // Pump state.
  int64_t LastReadTime() const { return lastReadTime_; }
  int64_t LastDataTime() const { return lastDataTime_; }
  uint32_t ByteAlertMark() const { return byteAlertMark_; }
  std::size_t PacketLength() const { return length_; }
  TimeStamp PacketTime() const { return packetTime_; }
  uint32_t PassesInLastTick() const { return passesInLastTick_; }

  // The texts and prefix of the packet rendered last.
  const PacketTexts& Texts() const { return texts_; }
  const std::string& Prefix() const { return prefix_; }

 private:
  struct TakeResult {
    uint32_t taken = 0;
    bool before = false;     // cut in front of a before byte
    bool fifoEmpty = false;  // the pass left the FIFO empty
  };

  void AcceptDriverReport(const DriverReadReport& report, bool portOpen);
  // One take pass (ReadRingBuf) straight into the PacketBuffer's tail.
  TakeResult ReadRingBuf(bool nonAscii);
  bool EndOfPacket(const TakeResult& pass, bool ascii) const;
  // Steps 4 to 10 once.
  TakeResult RunPass(bool firstPass, bool portOpen);
  // Renders the PacketBuffer, hands it on and empties it.
  void ReadBufRxInLog();

  ReceiveFifo& fifo_;
  TrafficCounters& counters_;
  const DisplayTables& tables_;
  const SeparationSettings& separation_;
  const DisplaySettings& display_;
  const LogWindowSettings& windowSettings_;
  MainLog& log_;
  const Clock& clock_;
  const uint32_t maxCollected_;
  const uint32_t maxPassBytes_;
  ReceivePumpOptions options_;
  ReceiveConsumers defaultConsumers_;
  ReceiveConsumers* consumers_ = &defaultConsumers_;

  ReservedArray<uint8_t> packet_;
  std::size_t length_ = 0;
  TimeStamp packetTime_ = 0.0;

  int64_t lastReadTime_ = 0;  // week millis of the last driver read
  TimeStamp lastReadStamp_ = 0.0;
  int64_t lastDataTime_ = 0;
  uint32_t byteAlertMark_ = 0;
  int64_t nowWeekMillis_ = 0;

  bool inTick_ = false;
  uint32_t passesInLastTick_ = 0;
  std::string portName_;
  ReceiveRoute route_;
  PacketTexts texts_;
  std::string prefix_;
};

}  // namespace lorvex
