#pragma once
// What every port beside the main one is made of (A1, A2 and the hub's B1..
// B16): the same receiver as the main port (reader thread, FIFO ring, cutting
// rules, rendering), the device, its counters, the send slot for the main
// window's port buttons, the output queue, the port's text and binary files,
// its log window and the byte histograms. What a packet becomes besides that
// is the derived port's: it installs the pump's consumers.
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
#include "receive/log_window_settings.h"
#include "receive/main_log.h"
#include "receive/port_receiver.h"
#include "receive/receiver_sizes.h"

namespace lorvex {

// 4 MiB ring; packets flushed once they fill 4 MiB.
inline constexpr ReceiverSizes kAddPortSizes{1u << 22, 1u << 16, 1u << 16, 1u << 22,
                                             (1u << 22) - 1};
static_assert(kAddPortSizes.Valid());

// A port's own log window (or the hub's pane) while it is shown.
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

// What the side ports share with the rest of the terminal; all outlive them.
struct AdditionalPortParts {
  const DisplayTables& tables;
  const LogWindowSettings& windowSettings;
  MainLog& log;
  const Clock& clock;
  EventLog& events;
  // The parsers and the packet counter: the parsers are fed while the
  // port's "Parsers" receiver is on, the counter always.
  ReceiveConsumers& parsers;
};

class SidePort {
 public:
  // Bytes queued for sending that did not leave yet; more is refused.
  static constexpr std::size_t kOutputLimit = std::size_t{1} << 22;
  // The send slot's size.
  static constexpr std::size_t kSlotBytes = 32768;

  SidePort(PortNumber number, const AdditionalPortParts& parts);
  SidePort(const SidePort&) = delete;
  SidePort& operator=(const SidePort&) = delete;
  virtual ~SidePort();

  PortNumber Number() const { return number_; }
  // "PortA 1", "PortB 16", ...
  std::string DisplayName() const { return PortDisplayName(number_); }

  // Opens the device at these line settings (RTS raised when rts) and starts
  // its reader. With "Clear buffer when port is closed" on, what was left
  // from before is emptied and the counters start at 0.
  [[nodiscard]] Error Open(const std::string& path, const LineSettings& line, bool rts);
  // Stops the reader, closes the device; with "Clear buffer when port is
  // closed" on, empties what was received and not yet shown.
  void Close();
  bool IsOpen() const { return device_.IsOpen(); }
  // The device's path as opened ("" before the first open).
  const std::string& DevicePath() const { return devicePath_; }
  const LineSettings& Line() const { return line_; }

  // Called after every open and close (an event's "Close port" included):
  // the main window's port buttons follow it.
  using OpenStateHook = std::function<void(PortNumber, bool open, const std::string& name)>;
  void SetOpenStateHook(OpenStateHook hook) { openStateHook_ = std::move(hook); }

  // The send slot: a packet of the main window's port button waits here
  // until the next tick while the port is open, and until the port opens
  // while it is closed; a new packet replaces one not sent yet. At most
  // kSlotBytes. line and colour: the packet's log line as the send pipeline
  // wrote it, for the port's text file and log window once it leaves.
  [[nodiscard]] Error QueueSend(const uint8_t* bytes, std::size_t n, std::string_view line = {},
                                LogColour colour = 0);
  bool SendPending() const { return slotPending_; }

  // Queues bytes to go out on this port (a forwarded packet, the slot).
  // Refused with a message when the queue would pass kOutputLimit.
  [[nodiscard]] Error QueueOutput(const uint8_t* bytes, std::size_t n);
  std::size_t PendingOutput() const { return output_.size() - outputDone_; }

  // The 1 ms tick: output, then the receive pump, then what the packets
  // asked for, then the files' buffers when due.
  void Tick();
  // "Res. buffer": empties the ring and the packet under assembly, counters to 0.
  void ResetCounters();

  // "Text file": every packet's line (and every sent packet's line) into a
  // text file; "Bin file": every received packet's bytes into a file.
  [[nodiscard]] Error StartTextFile(const std::string& path, LogFileMode mode);
  [[nodiscard]] Error StopTextFile();
  bool TextFileOn() const { return textFile_.IsOpen(); }
  [[nodiscard]] Error StartBinFile(const std::string& path, LogFileMode mode);
  [[nodiscard]] Error StopBinFile();
  bool BinFileOn() const { return binFile_.IsOpen(); }
  // "Rewr.ALL": the file being recorded is emptied and recording goes on
  // from its start.
  [[nodiscard]] Error EmptyTextFile();
  [[nodiscard]] Error EmptyBinFile();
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

 protected:
  // "Clear buffer when port is closed" of the live settings.
  virtual bool ClearOnClose() const = 0;
  // A line went to the slot's packet, a packet's line to the text file:
  // the derived port decides what a failed write does.
  virtual void TextFileFailed(const Error& e) = 0;
  // "Error write binary file 1" and the like.
  virtual std::string BinFileErrorText() const = 0;
  // What PORT+ shows for the port opened at path.
  virtual std::string PrefixName(const std::string& path) const { return path; }
  // After the tick's packets (an event's port actions).
  virtual void AfterPackets() {}
  // A sent packet's line for the receivers that keep lines (the slot).
  virtual void SentLine(std::string_view line, LogColour colour);

  // What the packets of every side port share: the parsers, fed while the
  // port's "Parsers" receiver is on. The derived port adds its receivers.
  class ConsumersBase : public ReceiveConsumers {
   public:
    explicit ConsumersBase(const SidePort& port) : side_(port) {}
    void HexParserPacket(PortNumber port, std::string_view hexText, TimeStamp packetTime,
                         bool hexMode) override;
    void TextParserPacket(PortNumber port, std::string_view text, std::size_t length,
                          TimeStamp packetTime, bool hexMode) override;
    bool WantsAllTextForms() const override;

   private:
    const SidePort& side_;
  };
  // "Parsers" of the live settings.
  virtual bool FeedsParsers() const = 0;
  // The line prefix without the direction mark DIR+ puts at its end.
  static std::string_view WithoutDirectionMark(std::string_view prefix, bool dirPrefix) {
    if (dirPrefix && prefix.size() >= 2) prefix.remove_suffix(2);
    return prefix;
  }

  const AdditionalPortParts& parts() const { return parts_; }
  SerialDevice& device() { return device_; }
  void SetLine(const LineSettings& line) { line_ = line; }
  void Event(const std::string& message);
  // Writes line + CR LF while the text file is open.
  void WriteTextFileLine(std::string_view line);
  // Counts the packet's bytes as received and writes them to the binary
  // file; a failed write closes the file with an event line.
  void TakeReceivedBytes(const uint8_t* bytes, std::size_t n);
  LogFile& textFile() { return textFile_; }

 private:
  void WriteOutput();
  void FlushFilesWhenDue();

  const PortNumber number_;
  const AdditionalPortParts parts_;
  TrafficCounters counters_;
  PortReceiver receiver_;
  SerialDevice device_;
  std::string devicePath_;
  LineSettings line_;
  OpenStateHook openStateHook_;
  std::vector<uint8_t> slot_;
  std::string slotLine_;
  LogColour slotColour_ = 0;
  bool slotPending_ = false;
  std::vector<uint8_t> output_;
  std::size_t outputDone_ = 0;
  LogFile textFile_;
  LogFile binFile_;
  TimeStamp lastFileFlush_ = 0.0;
  PortLogSink* logWindow_ = nullptr;
  ByteHistograms histograms_;
};

}  // namespace lorvex
