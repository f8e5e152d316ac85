/*
 * Runs every main-port request through fixed, numbered steps: refusal while busy, private copies
 * of the texts, the sending flag, special commands, the history, then encoding and handing the
 * packet to PacketWriter. A packet the writer finishes at once is accounted for immediately;
 * otherwise SendTick accounts for it on the tick that finishes it. Raw streams share the same
 * writer but skip the accounting. Additional ports use a separate packet buffer and hand the bytes
 * to a hook instead of the writer. The sent-line prefix is rebuilt for each echo in the member
 * string prefix_.
 */
#include "send/send_pipeline.h"

#include <utility>

namespace lorvex {
namespace {

bool StartsWith(std::string_view text, std::string_view head) {
  // substr clamps to the text's length, so a text shorter than head compares unequal.
  return text.substr(0, head.size()) == head;
}

// Sets the sending flag for the rest of SendPortData, whichever way it ends.
class SendingFlag {
 public:
  // The flag is only set after the re-entry check has passed, so the destructor never clears a
  // flag that an outer call still holds.
  explicit SendingFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~SendingFlag() { flag_ = false; }
  SendingFlag(const SendingFlag&) = delete;
  SendingFlag& operator=(const SendingFlag&) = delete;

 private:
  bool& flag_;
};

const std::string& TextForMode(const EncodedPacket& p, SendMode mode) {
  switch (mode) {
    case SendMode::kHex:
      return p.HexText;
    case SendMode::kDec:
      return p.DecText;
    case SendMode::kAscii:
      break;
  }
  return p.AsciiText;
}

}  // namespace

SendPipeline::SendPipeline(const SendPipelineParts& parts)
    : clock_(parts.clock),
      prompt_(parts.prompt),
      events_(parts.events),
      connection_(parts.connection),
      log_(parts.log),
      tables_(parts.tables),
      display_(parts.display),
      windowSettings_(parts.windowSettings),
      counters_(parts.counters),
      fifo_(parts.fifo),
      writer_(parts.clock, parts.connection, parts.events) {
  for (std::size_t i = 0; i < kAddPortCount; ++i) {
    const PortNumber port = static_cast<PortNumber>(i + 1);
    // Ports up to kLastAPort are captioned "A_n"; port kLastAPort + 1 becomes "B_1", and so on.
    addPortButtons_[i].caption =
        port <= kLastAPort ? "A_" + std::to_string(port) : "B_" + std::to_string(port - kLastAPort);
  }
}

SendOutcome SendPipeline::SendPortData(std::string_view command, std::string_view suffix,
                                       SendMode mode, bool recordHistory) {
  // 1. No re-entry, and no new packet while the last one is still going out.
  if (sending_) return SendOutcome::kBusy;
  // While the writer is busy, packet_ must not be re-encoded, because the writer still points into
  // packet_.Bytes.
  if (writer_.Busy() || rawStream_) return RefuseWhileWriting();
  // 2. Own copies: a modal dialog below may let the caller's texts change.
  if (mode == SendMode::kHex) {
    command = TrimBlanks(command);
    suffix = TrimBlanks(suffix);
  }
  // Everything after this line works on command_ and suffix_, never on the caller's views.
  command_.assign(command);
  suffix_.assign(suffix);
  // 3. For every request, even one that is not sent afterwards.
  if (hooks_.clearLogBeforeSend) hooks_.clearLogBeforeSend();
  // 4.
  SendingFlag flag(sending_);
  // 5.
  if (HookSays(hooks_.periodicModeActive) && StartsWith(command_, kDelayCommand)) {
    const std::optional<int64_t> ms =
        ParsePlatformInteger(std::string_view(command_).substr(kDelayCommand.size()));
    // A number that ParsePlatformInteger does not take reaches the hook as a pause of 0.
    if (hooks_.startPeriodicPause) hooks_.startPeriodicPause(ms.value_or(0));
    return SendOutcome::kDelayStarted;
  }
  // 6.
  if (!connection_.IsPortOpen()) return PortNotOpen();
  // By this point the log-clean hook has already run and the closed-port dialog has been handled.
  if (command_.empty() && suffix_.empty()) return SendOutcome::kNothingToSend;
  // 7.
  if (recordHistory && !HookSays(hooks_.commandListModeActive) &&
      !HookSays(hooks_.fileSendingActive) && !HookSays(hooks_.byteByByteModeActive)) {
    history_.Record(command_);
  }
  // 8. Characters 15..17 hold the list number; anything else is plain text.
  if (StartsWith(command_, kSendCmdListCommand)) {
    const std::optional<int64_t> list =
        ParsePlatformInteger(std::string_view(command_).substr(kSendCmdListCommand.size(), 3));
    if (list && *list > 0) {
      if (!hooks_.startCommandList) return NotAvailable(kCommandListNotAvailable);
      hooks_.startCommandList(static_cast<int>(*list));
      return SendOutcome::kCommandListStarted;
    }
  }
  // 9.
  if (StartsWith(command_, kSendFileCommand)) {
    // The echo comes before the availability check, so the line appears even when the event line
    // then says the file cannot be sent.
    EchoFileCommand(command_);
    if (!hooks_.sendFileNow) return NotAvailable(kSendFileNotAvailable);
    // The hook runs while sending_ is still true; ClaimRawStream does not check sending_, so the
    // file can claim the port from here.
    hooks_.sendFileNow(command_.substr(kSendFileCommand.size()));
    return SendOutcome::kFileSent;
  }
  // 10.
  const ByteActions actions{fifo_.Invert(), fifo_.Reverse()};
  if (EncodeCommandText(command_, suffix_, mode, EncodeVariant::kMain, actions, tables_, packet_)
          .failed()) {
    prompt_.ShowMessage(std::string(kErrorPacketText));
    return SendOutcome::kErrorPacket;
  }
  // Stored for the sent-commands log, which AccountSentPacket may write several ticks later.
  packetMode_ = mode;
  // 11. The rest happens once the writer has handed the whole packet over.
  if (!writer_.Start(packet_.Bytes.data(), packet_.Count)) return SendOutcome::kWriting;
  AccountSentPacket();
  return SendOutcome::kSent;
}

void SendPipeline::SendTick() {
  // Continue is true only on the tick that finishes the held bytes.
  if (!writer_.Continue()) return;
  // A raw stream's owner accounts for its own writes.
  if (rawWrite_) {
    // Clearing the flag is what makes RawWriteBusy() report false to the stream's owner.
    rawWrite_ = false;
  } else {
    AccountSentPacket();
  }
}

bool SendPipeline::ClaimRawStream() {
  if (rawStream_ || writer_.Busy()) return false;
  rawStream_ = true;
  return true;
}

void SendPipeline::ReleaseRawStream() {
  rawStream_ = false;
  // Resetting this lets the next refusal write its event line again.
  busyReported_ = false;
}

bool SendPipeline::WriteRaw(const uint8_t* data, std::size_t n, bool continuation) {
  if (!rawStream_ || writer_.Busy()) return false;
  // Finished now, or by SendTick on the next ticks: RawWriteBusy() tells.
  rawWrite_ = !writer_.Start(data, n, continuation);
  return true;
}

void SendPipeline::LogSentLine(std::string_view text, bool withPortName, bool withCount,
                               std::size_t count) {
  // A single time stamp serves both prefix passes and the line itself.
  const TimeStamp now = clock_.Now();
  PrefixSwitches head;
  // The first pass adds only the port name and the time; the count goes in between, and the
  // direction mark is added last. Example: a count of 12 with the count switch on inserts "[12]".
  head.port = withPortName && display_.prefix.port;
  head.time = display_.prefix.time;
  prefix_.clear();
  BuildPrefix(prefix_, connection_.SavedPortName(), head, now, 0);
  if (withCount && display_.prefix.count) {
    prefix_ += '[';
    prefix_ += std::to_string(count);
    prefix_ += ']';
  }
  PrefixSwitches direction;
  direction.direction = display_.prefix.direction;
  BuildPrefix(prefix_, {}, direction, now, 0);
  WriteSentLine(text, now);
}

// The prefix built in prefix_ and the text, in the sent-line colour.
void SendPipeline::WriteSentLine(std::string_view text, TimeStamp now) {
  // Unlike EchoSentLine, this fills no ASCII, HEX, DEC or custom texts.
  MemoUpdCall call;
  call.prefix = prefix_;
  call.text = text;
  call.time = now;
  call.received = false;
  call.colour = windowSettings_.sentColour;
  log_.MemoUpd(call);
}

SendOutcome SendPipeline::RefuseWhileWriting() {
  // One line per packet in progress, however often the timers knock.
  if (!busyReported_) {
    // The message is chosen by whether a raw stream holds the port.
    events_.WriteLogEvent(rawStream_ ? "Send refused: a file is being sent"
                                     : "Send refused: the previous packet is still being written",
                          clock_.Now());
    busyReported_ = true;
  }
  return SendOutcome::kBusy;
}

SendOutcome SendPipeline::PortNotOpen() {
  // The window's dialog takes precedence; without it the Prompt is asked, with "No" as the
  // default.
  const bool openPressed = hooks_.openPortDialog
                               ? hooks_.openPortDialog()
                               : prompt_.AskYesNo(std::string(kOpenPortQuestion), false);
  // Connecting also needs the hook; a "yes" without connectPort does nothing.
  if (openPressed && hooks_.connectPort) hooks_.connectPort();
  // The generator would raise the dialog again and again.
  if (hooks_.stopPacketGenerator) hooks_.stopPacketGenerator();
  return SendOutcome::kPortClosed;
}

SendOutcome SendPipeline::NotAvailable(std::string_view what) {
  events_.WriteLogEvent(what, clock_.Now());
  return SendOutcome::kNotAvailable;
}

void SendPipeline::EchoFileCommand(std::string_view command) {
  PrefixSwitches timeAndDirection;
  timeAndDirection.time = display_.prefix.time;
  timeAndDirection.direction = display_.prefix.direction;
  const TimeStamp now = clock_.Now();
  prefix_.clear();
  BuildPrefix(prefix_, {}, timeAndDirection, now, 0);
  WriteSentLine(command, now);
}

void SendPipeline::AccountSentPacket() {
  // A packet that finishes re-arms the refusal event line for the next packet.
  busyReported_ = false;
  const uint8_t* bytes = packet_.Bytes.data();
  statistics_.AddBytes(bytes, packet_.Count);
  if (hooks_.binaryLogSent) hooks_.binaryLogSent(bytes, packet_.Count);
  // Counted as sent even when the driver failed: the event log tells.
  counters_.Sent += packet_.Count;
  const TimeStamp now = clock_.Now();
  prefix_.clear();
  // Unlike LogSentLine, this uses every display switch at once and includes the packet's byte
  // count.
  BuildPrefix(prefix_, connection_.SavedPortName(), display_.prefix, now, packet_.Count);
  EchoSentLine(prefix_, packet_, now);
  if (hooks_.countPacket) hooks_.countPacket(kMainPort, prefix_, Direction::kSent, packet_.Text);
  // packetMode_ rather than the current mode, since this can run after a later mode change.
  if (sentLog_.IsOpen()) sentLog_.WriteLogSendData(packet_.Text, packetMode_);
  ++statistics_.packets;
}

void SendPipeline::BuildPrefix(std::string& out, std::string_view portName,
                               const PrefixSwitches& switches, TimeStamp t,
                               std::size_t count) const {
  AppendLinePrefix(out, switches, display_.addDate, portName, t, count, Direction::kSent);
}

void SendPipeline::EchoSentLine(std::string_view prefix, const EncodedPacket& p, TimeStamp t) {
  MemoUpdCall call;
  call.prefix = prefix;
  call.text = p.Text;
  call.time = t;
  call.ascii = p.AsciiText;
  call.hex = p.HexText;
  call.dec = p.DecText;
  call.custom = p.CustomText;
  call.received = false;
  call.colour = windowSettings_.sentColour;
  log_.MemoUpd(call);
}

// --- Additional ports --------------------------------------------------------

SendOutcome SendPipeline::SendToAddPort(std::string_view command, std::string_view suffix,
                                        SendMode mode, PortNumber port) {
  // Nothing is echoed for a packet that could not go anywhere.
  if (!hooks_.queueSend) return NotAvailable(kAddPortNotAvailable);
  // The name comes from the hook if one is set, otherwise from PortDisplayName.
  const std::string name =
      hooks_.additionalPortName ? hooks_.additionalPortName(port) : PortDisplayName(port);
  // Kept separate from packet_, so an additional-port send never touches bytes the main writer may
  // still be reading; this path has no busy check.
  EncodedPacket& p = addPortPacket_;
  // The port's SendSlot cannot take more than 32768 bytes.
  if (EncodeCommandText(command, suffix, mode, EncodeVariant::kAdditional, ByteActions{}, tables_,
                        p)
          .failed() ||
      p.Count > kMaxAddPortPacket) {
    // An oversized packet gets the same "Error packet" message as an encoder failure, and nothing
    // is echoed or queued.
    prompt_.ShowMessage(std::string(kErrorPacketText));
    return SendOutcome::kErrorPacket;
  }
  const TimeStamp now = clock_.Now();
  portLine_.clear();
  // portLine_ holds only the prefix while it is echoed and passed to countPacket; the text in the
  // send mode is appended afterwards for the queued line.
  BuildPrefix(portLine_, name, display_.prefix, now, p.Count);
  EchoSentLine(portLine_, p, now);
  if (hooks_.countPacket) hooks_.countPacket(port, portLine_, Direction::kSent, p.Text);
  portLine_.append(TextForMode(p, mode));
  QueuedPacket queued;
  // Both the bytes and the text point into member buffers that the next call overwrites, which is
  // why QueuedPacket is valid only during the hook call.
  queued.bytes = p.Bytes.data();
  queued.count = p.Count;
  queued.time = now;
  queued.text = portLine_;
  queued.colour = windowSettings_.sentColour;
  hooks_.queueSend(port, queued);
  return SendOutcome::kSent;
}

void SendPipeline::SetAddPortButton(PortNumber port, bool enabled, std::string hint,
                                    std::string caption) {
  // Ports outside kFirstAPort..18 are ignored; port n maps to index n - 1.
  if (port < kFirstAPort || port > kAddPortCount) return;
  AddPortButton& b = addPortButtons_[port - 1];
  b.enabled = enabled;
  b.hint = std::move(hint);
  b.caption = std::move(caption);
}

void SendPipeline::SendToAllOpenPorts(std::string_view command, std::string_view suffix,
                                      SendMode mode) {
  for (std::size_t i = 0; i < kAddPortCount; ++i) {
    if (addPortButtons_[i].enabled) {
      // Each enabled port encodes the command anew, and the outcome is ignored, so one port's
      // failure does not stop the rest.
      SendToAddPort(command, suffix, mode, static_cast<PortNumber>(i + 1));
    }
  }
}

}  // namespace lorvex
