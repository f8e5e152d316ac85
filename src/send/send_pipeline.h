#pragma once
// The send pipeline: SendPortData, the one entry through which everything is
// sent to the main port, and SendToAddPort, the smaller path to an additional
// port. SendPortData encodes the command with its suffix, writes the packet,
// echoes it into the log as a sent line, counts it and records the command in
// the history and the "List of sent commands " window.
//
// The parts of other subsystems it triggers (the "Open port" dialog, periodic
// pauses, command lists, file sending, the binary log, the packet counter, the
// additional ports) are hooks. A command whose hook is unset ("[sendfile:]",
// "[sendcmdlist:]", an additional port) says so in an event line; other unset
// hooks do nothing.
//
// Writing does not hold the window: a packet the driver cannot take at once
// is finished by SendTick(), and while it is, IsSending() is true and further
// requests are refused as if nested. Callers that must not lose a packet ask
// IsSending() first and retry from their timer.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "core/clock.h"
#include "core/display_tables.h"
#include "core/event_log.h"
#include "core/port_identity.h"
#include "core/prompt.h"
#include "core/traffic_counters.h"
#include "ports/main_port_connection.h"
#include "receive/display_settings.h"
#include "receive/log_window_settings.h"
#include "receive/main_log.h"
#include "receive/packet_text.h"
#include "receive/receive_fifo.h"
#include "send/command_encoding.h"
#include "send/command_history.h"
#include "send/packet_writer.h"
#include "send/send_mode.h"
#include "send/sent_commands_log.h"
#include "send/sent_statistics.h"

namespace lorvex {

inline constexpr std::string_view kDelayCommand = "[delay:]";
inline constexpr std::string_view kSendCmdListCommand = "[sendcmdlist:]";
inline constexpr std::string_view kSendFileCommand = "[sendfile:]";
// The button of the TOpenPortError dialog and its message: what became of the
// command, and what the button does.
inline constexpr std::string_view kOpenPortText = "Open port";
inline constexpr std::string_view kPortClosedText =
    "The port is closed: the command was not sent and is not queued.";
inline constexpr std::string_view kOpenPortAdvice =
    "\"Open port\" connects the port; then send the command again.";
// The question the Prompt asks when the window has set no dialog.
inline constexpr std::string_view kOpenPortQuestion =
    "The port is closed: the command was not sent and is not queued. Open the port?";
// Event lines of commands whose part of the program is not there.
inline constexpr std::string_view kSendFileNotAvailable =
    "Send file: not available in this version";
inline constexpr std::string_view kCommandListNotAvailable =
    "Command list: not available in this version";
inline constexpr std::string_view kAddPortNotAvailable =
    "Send to an additional port: not available in this version";

// One packet for an additional port's SendSlot; valid during the call only.
struct QueuedPacket {
  const uint8_t* bytes = nullptr;
  uint32_t count = 0;
  TimeStamp time = 0.0;
  std::string_view text;  // the port window's log line
  LogColour colour = 0;
};

struct SendHooks {
  // Step 3, "Before sending the next package": the log's auto-clean decides
  // by its own switch.
  std::function<void()> clearLogBeforeSend;
  // TOpenPortError, modal; true when its "Open port" button was pressed.
  // Unset: the Prompt is asked kOpenPortQuestion.
  std::function<bool()> openPortDialog;
  // A click on BTConnect (the dialog's button).
  std::function<void()> connectPort;
  // The packet generator's send timer off, its start button ">".
  std::function<void()> stopPacketGenerator;

  // Periodic mode: "[delay:]" N starts its pause instead of sending.
  std::function<bool()> periodicModeActive;
  std::function<void(int64_t)> startPeriodicPause;
  // "[sendcmdlist:]" N starts command list N (1..999 checked by the list).
  std::function<void(int)> startCommandList;
  // "[sendfile:]" path: sends the file at once, bypassing the encoder.
  std::function<void(const std::string&)> sendFileNow;

  // States that keep a command out of the history.
  std::function<bool()> commandListModeActive;
  std::function<bool()> fileSendingActive;
  std::function<bool()> byteByByteModeActive;

  // The binary log (when open and recording sent data).
  std::function<void(const uint8_t*, std::size_t)> binaryLogSent;
  // CountPacket of the packet counter.
  std::function<void(PortNumber, std::string_view prefix, Direction, std::string_view text)>
      countPacket;

  // Additional ports: the port's display name and QueueSend of its window.
  std::function<std::string(PortNumber)> additionalPortName;
  std::function<void(PortNumber, const QueuedPacket&)> queueSend;

  // "Byte by byte" on Ctrl+Enter / "->": sends one item of the line and
  // returns what the line keeps.
  std::function<std::string(std::string_view line, std::string_view suffix, SendMode mode)>
      sendByteByByte;
};

// What became of a request. SendPortData's callers may ignore it.
enum class SendOutcome : uint8_t {
  kSent,                // written and accounted for
  kWriting,             // accepted; SendTick finishes the write and the accounting
  kBusy,                // a send is in progress: nothing done
  kDelayStarted,        // "[delay:]" in periodic mode
  kPortClosed,          // "Open port" dialog shown
  kNothingToSend,       // empty command and suffix
  kCommandListStarted,  // "[sendcmdlist:]"
  kFileSent,            // "[sendfile:]"
  kErrorPacket,         // refused by the encoder, "Error packet" shown
  kNotAvailable,        // "[sendfile:]", "[sendcmdlist:]" or an additional port
                        // without its part of the program: an event line says so
};

struct SendPipelineParts {
  const Clock& clock;
  Prompt& prompt;
  EventLog& events;
  MainPortConnection& connection;
  MainLog& log;
  const DisplayTables& tables;
  const DisplaySettings& display;
  const LogWindowSettings& windowSettings;
  TrafficCounters& counters;
  const ReceiveFifo& fifo;  // its invert/reverse switches are the byte actions
};

// A send-to-port button Bt4..Bt21 of the panel pnlSendInAdd.
struct AddPortButton {
  bool enabled = false;
  std::string hint;
  std::string caption;
};

class SendPipeline {
 public:
  static constexpr std::size_t kAddPortCount = 18;
  // An additional port's SendSlot holds at most this many bytes.
  static constexpr uint32_t kMaxAddPortPacket = 32768;

  explicit SendPipeline(const SendPipelineParts& parts);
  SendPipeline(const SendPipeline&) = delete;
  SendPipeline& operator=(const SendPipeline&) = delete;

  void SetHooks(SendHooks hooks) { hooks_ = std::move(hooks); }
  const SendHooks& hooks() const { return hooks_; }

  // The one entry for sending to the main port.
  SendOutcome SendPortData(std::string_view command, std::string_view suffix, SendMode mode,
                           bool recordHistory);
  // True while SendPortData runs, a packet is still being written or a raw
  // stream holds the port.
  bool IsSending() const { return sending_ || writer_.Busy() || rawStream_; }
  // Bytes of the packet going out not yet handed to the driver.
  std::size_t PendingBytes() const { return writer_.Remaining(); }
  // IsPortOpen of the main port, for the tool windows that ask both.
  bool IsPortOpen() const { return connection_.IsPortOpen(); }
  // Finishes a packet the driver could not take at once. Called from the
  // receive timer (1 ms).
  void SendTick();

  // A raw stream ("[sendfile:]") holds the port like one long packet: from
  // ClaimRawStream() to ReleaseRawStream() IsSending() is true and every other
  // request is refused as if nested, so the file goes out whole, in order with
  // the packets before and after it. Claiming fails while a packet is still
  // being written (inside SendPortData it succeeds: the request is the file).
  bool ClaimRawStream();
  void ReleaseRawStream();
  bool RawStreamClaimed() const { return rawStream_; }
  // Writes n raw bytes of the claimed stream through the packet writer: not
  // encoded, echoed or counted here. The bytes must stay unchanged until
  // RawWriteBusy() is false; false when the writer still holds a write. The
  // first write waits for the driver to finish what went before; the
  // following ones (continuation) go straight behind it.
  bool WriteRaw(const uint8_t* data, std::size_t n, bool continuation);
  bool RawWriteBusy() const { return rawWrite_; }
  // Bytes the last finished write gave up (port closed, write failed, stall).
  std::size_t LastUnsent() const { return writer_.LastUnsent(); }
  // The "Open port" dialog of a request made while the port is closed.
  void AskToOpenPort() { (void)PortNotOpen(); }
  // Builds a log line's prefix of the sent direction (port name, time stamp,
  // direction mark, each by its switch, and, when withCount, the byte count
  // as "[" count "]" without leading zeros) and writes text with it into the
  // log in the sent colour.
  void LogSentLine(std::string_view text, bool withPortName, bool withCount, std::size_t count);

  // Additional ports: the click of Bt4..Bt21 with the command line, suffix
  // field and send mode.
  SendOutcome SendToAddPort(std::string_view command, std::string_view suffix, SendMode mode,
                            PortNumber port);
  // The ports' windows enable a button and set its caption and hint.
  void SetAddPortButton(PortNumber port, bool enabled, std::string hint, std::string caption);
  const AddPortButton& AddPortButtonOf(PortNumber port) const { return addPortButtons_[port - 1]; }
  // Bt3 "Send packet to all open ports": once per enabled button, A_1 first.
  void SendToAllOpenPorts(std::string_view command, std::string_view suffix, SendMode mode);

  CommandHistory& history() { return history_; }
  SentCommandsLog& sentLog() { return sentLog_; }
  SentStatistics& statistics() { return statistics_; }
  const SentStatistics& statistics() const { return statistics_; }
  // The last packet encoded for the main port.
  const EncodedPacket& LastPacket() const { return packet_; }

 private:
  SendOutcome RefuseWhileWriting();
  SendOutcome PortNotOpen();
  SendOutcome NotAvailable(std::string_view what);
  void EchoFileCommand(std::string_view command);
  void WriteSentLine(std::string_view text, TimeStamp now);
  void AccountSentPacket();
  void BuildPrefix(std::string& out, std::string_view portName, const PrefixSwitches& switches,
                   TimeStamp t, std::size_t count) const;
  void EchoSentLine(std::string_view prefix, const EncodedPacket& p, TimeStamp t);
  bool HookSays(const std::function<bool()>& hook) const { return hook && hook(); }

  const Clock& clock_;
  Prompt& prompt_;
  EventLog& events_;
  MainPortConnection& connection_;
  MainLog& log_;
  const DisplayTables& tables_;
  const DisplaySettings& display_;
  const LogWindowSettings& windowSettings_;
  TrafficCounters& counters_;
  const ReceiveFifo& fifo_;
  SendHooks hooks_;

  bool sending_ = false;
  bool busyReported_ = false;
  bool rawStream_ = false;
  bool rawWrite_ = false;  // the writer holds raw bytes, not packet_
  PacketWriter writer_;
  SendMode packetMode_ = SendMode::kAscii;
  EncodedPacket packet_;
  EncodedPacket addPortPacket_;
  std::string command_;  // the request's texts after preparation
  std::string suffix_;
  std::string prefix_;
  std::string portLine_;

  CommandHistory history_;
  SentCommandsLog sentLog_;
  SentStatistics statistics_;
  std::array<AddPortButton, kAddPortCount> addPortButtons_;
};

}  // namespace lorvex
