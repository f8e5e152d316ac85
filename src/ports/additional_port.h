#pragma once
// An additional port (A1 or A2) at run time: the same receiver as the main
// port (reader thread, FIFO ring, cutting rules, rendering) with the live
// settings of the port's current set, its own counters, and what the set's
// receivers make of each packet: a line in the main log in the port's colour,
// the parsers' input under the port's number, the packet sent on the other A
// port (a bridge), and the two event watchers.
//
// Sending never purges what the port has received, and reception goes on
// while bytes go out: output waits in the port's own queue and leaves as the
// driver accepts it, tick by tick. Everything but the reader thread runs on
// the thread that calls Tick().

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "core/display_tables.h"
#include "core/error.h"
#include "core/event_log.h"
#include "core/port_identity.h"
#include "core/traffic_counters.h"
#include "logfiles/log_file.h"
#include "platform/line_settings.h"
#include "platform/serial_device.h"
#include "ports/add_port_settings.h"
#include "receive/log_window_settings.h"
#include "receive/main_log.h"
#include "receive/port_receiver.h"
#include "receive/receiver_sizes.h"

namespace lorvex {

// 4 MiB ring; packets flushed once they fill 4 MiB.
inline constexpr ReceiverSizes kAddPortSizes{1u << 22, 1u << 16, 1u << 16, 1u << 22,
                                             (1u << 22) - 1};
static_assert(kAddPortSizes.Valid());

// The port's own log window ("Port 1 log" / "Port 2 log") while it is shown.
class PortLogSink {
 public:
  virtual ~PortLogSink() = default;
  // direction: kSent for packets sent on the port, kReceived for its packets.
  virtual void AddLine(std::string_view line, LogColour colour, Direction direction) = 0;
};

// Bytes by value for the whole run, read (and reset) by the byte statistics.
struct ByteHistograms {
  std::array<uint32_t, 256> received{};
  std::array<uint32_t, 256> sent{};
};

// What the A ports share with the rest of the terminal; all outlive them.
struct AdditionalPortParts {
  const DisplayTables& tables;
  const LogWindowSettings& windowSettings;
  MainLog& log;
  const Clock& clock;
  EventLog& events;
  // The parsers and the packet counter: the parsers are fed while the set's
  // "Parsers" receiver is on, the counter always.
  ReceiveConsumers& parsers;
};

class AdditionalPort {
 public:
  // Bytes queued for sending that did not leave yet; more is refused.
  static constexpr std::size_t kOutputLimit = std::size_t{1} << 22;

  // number: kFirstAPort (A1) or kLastAPort (A2).
  AdditionalPort(PortNumber number, const AdditionalPortParts& parts);
  AdditionalPort(const AdditionalPort&) = delete;
  AdditionalPort& operator=(const AdditionalPort&) = delete;
  ~AdditionalPort();

  PortNumber Number() const { return number_; }
  // "PortA 1" / "PortA 2".
  std::string DisplayName() const { return PortDisplayName(number_); }

  // Opens the device at these line settings (RTS raised when rts) and starts
  // its reader. With "Clear buffer when port is closed" on, what was left
  // from before is emptied and the counters start at 0.
  [[nodiscard]] Error Open(const std::string& path, const LineSettings& line, bool rts);
  // Stops the reader, closes the device; with "Clear buffer when port is
  // closed" on, empties what was received and not yet shown.
  void Close();
  bool IsOpen() const { return device_.IsOpen(); }
  // The device's path as opened ("" before the first open), shown by PORT+.
  const std::string& PortName() const { return receiver_.pump().PortName(); }
  const LineSettings& Line() const { return line_; }

  // The live settings: the port's current set as the controls changed it.
  void ApplySet(const AddPortSet& set);
  const AddPortSet& Live() const { return live_; }
  // Called after every open and close (an event's "Close port" included):
  // the main window's "A_1"/"A_2" follow it.
  using OpenStateHook = std::function<void(PortNumber, bool open, const std::string& name)>;
  void SetOpenStateHook(OpenStateHook hook) { openStateHook_ = std::move(hook); }
  // "Additional port 2" / "Additional port 1": the port packets are sent on.
  void SetOtherPort(AdditionalPort* other) { other_ = other; }
  // "Track events": the watchers run only while it is on; each toggle sets
  // their counters to 0.
  void SetTrackEvents(bool on);
  bool TrackEvents() const { return trackEvents_; }
  uint32_t EventMatches(int slot) const { return matches_[slot == 0 ? 0 : 1]; }
  // Counted up by an "Expand window" match; the window brings itself forward
  // when it changed.
  uint32_t AttentionRequests() const { return attention_; }

  // The send slot: a packet of the main window's "A_1"/"A_2" waits here until
  // the next tick while the port is open, and until the port opens while it
  // is closed; a new packet replaces one not sent yet. At most kSlotBytes.
  static constexpr std::size_t kSlotBytes = 32768;
  // line and colour: the packet's log line as the send pipeline wrote it,
  // for the port's text file and log window once the packet leaves.
  [[nodiscard]] Error QueueSend(const uint8_t* bytes, std::size_t n, std::string_view line = {},
                                LogColour colour = 0);
  bool SendPending() const { return slotPending_; }

  // Queues bytes to go out on this port (a bridged packet, a send of the main
  // window). Refused with a message when the queue would pass kOutputLimit.
  [[nodiscard]] Error QueueOutput(const uint8_t* bytes, std::size_t n);
  std::size_t PendingOutput() const { return output_.size() - outputDone_; }

  // The 1 ms tick: output, then the receive pump, then what the event
  // watchers asked for ("Close port", "Set baudrate").
  void Tick();
  // "Res. buffer": empties the ring and the packet under assembly, counters to 0.
  void ResetCounters();

  // "Text file": every packet's line (and every sent packet's line) into a
  // text file; "Bin file": every received packet's bytes into a file. A
  // failed write closes the file with an event line; the box follows
  // TextFileOn()/BinFileOn().
  [[nodiscard]] Error StartTextFile(const std::string& path, LogFileMode mode);
  [[nodiscard]] Error StopTextFile();
  bool TextFileOn() const { return textFile_.IsOpen(); }
  [[nodiscard]] Error StartBinFile(const std::string& path, LogFileMode mode);
  [[nodiscard]] Error StopBinFile();
  bool BinFileOn() const { return binFile_.IsOpen(); }
  // The port's log window while it is shown; null while hidden.
  void SetLogWindow(PortLogSink* sink) { logWindow_ = sink; }
  PortLogSink* LogWindow() const { return logWindow_; }

  ByteHistograms& histograms() { return histograms_; }
  const ByteHistograms& histograms() const { return histograms_; }

  TrafficCounters& counters() { return counters_; }
  const TrafficCounters& counters() const { return counters_; }
  PortReceiver& receiver() { return receiver_; }
  // Bytes the ring dropped because it was full or a reset emptied it.
  uint64_t Lost() const;

 private:
  class Consumers final : public ReceiveConsumers {
   public:
    explicit Consumers(AdditionalPort& port) : port_(port) {}
    void BinaryLogPacket(const uint8_t* bytes, std::size_t n) override;
    void CountPacket(PortNumber port, std::string_view prefix, Direction direction,
                     std::string_view text) override;
    LogColour PacketColour(std::string_view text, LogColour colour) override;
    void HexParserPacket(PortNumber port, std::string_view hexText, TimeStamp packetTime,
                         bool hexMode) override;
    void TextParserPacket(PortNumber port, std::string_view text, std::size_t length,
                          TimeStamp packetTime, bool hexMode) override;
    bool WantsAllTextForms() const override;
    void PacketLine(std::string_view prefix, std::string_view text, LogColour colour) override;

   private:
    AdditionalPort& port_;
  };

  void WriteOutput();
  void CarryOutEventActions();
  void Event(const std::string& message);
  void WriteTextFileLine(std::string_view line);
  // "Error write binary file 1" / "... 2".
  std::string BinFileErrorText() const;
  void FlushFilesWhenDue();

  const PortNumber number_;
  const AdditionalPortParts parts_;
  TrafficCounters counters_;
  PortReceiver receiver_;
  Consumers consumers_{*this};
  SerialDevice device_;
  LineSettings line_;
  AddPortSet live_;
  AdditionalPort* other_ = nullptr;
  bool trackEvents_ = false;
  std::array<uint32_t, 2> matches_{};
  uint32_t attention_ = 0;
  bool closeRequested_ = false;
  uint32_t baudRequested_ = 0;
  std::vector<uint8_t> slot_;
  std::string slotLine_;
  LogColour slotColour_ = 0;
  bool slotPending_ = false;
  LogFile textFile_;
  LogFile binFile_;
  TimeStamp lastFileFlush_ = 0.0;
  PortLogSink* logWindow_ = nullptr;
  OpenStateHook openStateHook_;
  ByteHistograms histograms_;
  // The packet being handed out was queued on the other port.
  bool forwarded_ = false;
  std::string lineText_;  // reused for the lines of each packet
  std::vector<uint8_t> output_;
  std::size_t outputDone_ = 0;
};

}  // namespace lorvex
