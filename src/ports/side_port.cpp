/*
 * Implements what every side port shares: opening and closing the device around the receiver's
 * reader, a one-packet send slot, an output queue written as far as the driver accepts, and the
 * port's text and binary files. Tick fixes the order: the slot moves into the queue, queued bytes
 * are written, the receiver pumps, the derived port's AfterPackets runs, then the files are
 * flushed about every 500 ms. Derived ports make the settings-dependent choices through the
 * virtual hooks, and ConsumersBase passes parser packets on only while FeedsParsers is true.
 */
#include "ports/side_port.h"

#include <cmath>

namespace lorvex {

SidePort::SidePort(PortNumber number, const AdditionalPortParts& parts)
    : number_(number),
      parts_(parts),
      receiver_(kAddPortSizes, PortReceiverParts{counters_, parts.tables, parts.windowSettings,
                                                 parts.log, parts.clock}) {
  output_.reserve(1u << 15);
  slot_.reserve(kSlotBytes);
}

// The derived port has closed already (its Close needs its settings); this
// only stops what may still run.
SidePort::~SidePort() {
  // Close is not called here because it reaches the pure virtual ClearOnClose, which cannot run
  // during base destruction.
  if (device_.IsOpen()) {
    receiver_.StopReading();
    device_.Close();
  }
}

Error SidePort::Open(const std::string& path, const LineSettings& line, bool rts) {
  // Closing first runs the old port's close hook and clear even when the new path turns out empty.
  Close();
  if (path.empty()) return Error::Make(ErrorCode::kUsage, "Choose your port!");
  if (Error e = device_.Open(path); e.failed()) return e;
  if (Error e = device_.Apply(line); e.failed()) {
    device_.Close();
    return e;
  }
  if (rts) (void)device_.SetRts(true);  // ports without modem lines are no error
  line_ = line;
  devicePath_ = path;
  receiver_.pump().SetPortName(PrefixName(path));
  // The reset comes before the reader starts, so no byte of the new session is counted and then
  // cleared.
  if (ClearOnClose()) ResetCounters();
  receiver_.StartReading(device_);
  if (openStateHook_) openStateHook_(number_, true, path);
  return Error::None();
}

void SidePort::Close() {
  if (!device_.IsOpen()) return;
  receiver_.StopReading();
  device_.Close();
  // Unsent output is dropped, but the slot is kept, so a pending slot packet goes out after the
  // next open.
  output_.clear();
  outputDone_ = 0;
  if (ClearOnClose()) receiver_.Reset();
  if (openStateHook_) openStateHook_(number_, false, {});
}

Error SidePort::QueueOutput(const uint8_t* bytes, std::size_t n) {
  // Only unwritten bytes count: with 100 bytes short of 4 MiB pending, a 101-byte packet is
  // refused whole and nothing is added to the histogram.
  if (PendingOutput() + n > kOutputLimit) {
    return Error::Make(ErrorCode::kIo, DisplayName() + ": " + std::to_string(n) +
                                             " bytes not sent, the port does not keep up");
  }
  for (std::size_t i = 0; i < n; ++i) ++histograms_.sent[bytes[i]];
  // When everything has been written the buffer restarts at 0; otherwise the written prefix stays
  // until the queue fully drains.
  if (outputDone_ == output_.size()) {
    output_.clear();
    outputDone_ = 0;
  }
  output_.insert(output_.end(), bytes, bytes + n);
  return Error::None();
}

Error SidePort::QueueSend(const uint8_t* bytes, std::size_t n, std::string_view line,
                          LogColour colour) {
  if (n > kSlotBytes) {
    return Error::Make(ErrorCode::kBadInput, DisplayName() + ": a packet of " + std::to_string(n) +
                                                 " bytes is longer than the " +
                                                 std::to_string(kSlotBytes) + " a send takes");
  }
  slot_.assign(bytes, bytes + n);
  slotLine_.assign(line);
  slotColour_ = colour;
  // An empty packet clears the pending flag and so discards a packet still waiting.
  slotPending_ = n > 0;
  return Error::None();
}

// --- Text and binary files ----------------------------------------------------------------------

Error SidePort::StartTextFile(const std::string& path, LogFileMode mode) {
  (void)textFile_.Close();
  return textFile_.Open(path, mode);
}

Error SidePort::StopTextFile() { return textFile_.Close(); }

Error SidePort::StartBinFile(const std::string& path, LogFileMode mode) {
  (void)binFile_.Close();
  return binFile_.Open(path, mode);
}

Error SidePort::StopBinFile() { return binFile_.Close(); }

Error SidePort::EmptyTextFile() { return textFile_.Truncate(); }

Error SidePort::EmptyBinFile() { return binFile_.Truncate(); }

void SidePort::WriteTextFileLine(std::string_view line) {
  if (!textFile_.IsOpen()) return;
  Error e = textFile_.Write(line);
  if (!e.failed()) e = textFile_.Write(std::string_view("\r\n"));
  if (e.failed()) TextFileFailed(e);
}

void SidePort::TakeReceivedBytes(const uint8_t* bytes, std::size_t n) {
  // Bytes are counted before the file check, so the histogram holds every received byte.
  for (std::size_t i = 0; i < n; ++i) ++histograms_.received[bytes[i]];
  if (!binFile_.IsOpen()) return;
  if (Error e = binFile_.Write(bytes, n); e.failed()) {
    binFile_.Abandon();
    Event(BinFileErrorText() + ": " + e.message);
  }
}

// The files' buffers go to the disk about twice a second, as the main log's.
void SidePort::FlushFilesWhenDue() {
  if (!textFile_.IsOpen() && !binFile_.IsOpen()) return;
  constexpr int64_t kFlushIntervalMs = 500;
  const TimeStamp now = parts_.clock.Now();
  // TimeStamp differences are in days: 500 ms is about 0.00000579 days, which times kMillisPerDay
  // rounds to 500.
  const int64_t elapsedMs =
      std::llround((now - lastFileFlush_) * static_cast<double>(kMillisPerDay));
  // A negative gap, from a clock going back, flushes at once and restarts the interval instead of
  // waiting.
  if (elapsedMs >= 0 && elapsedMs < kFlushIntervalMs) return;
  lastFileFlush_ = now;
  if (Error e = textFile_.Flush(); e.failed()) TextFileFailed(e);
  if (Error e = binFile_.Flush(); e.failed()) {
    binFile_.Abandon();
    Event(BinFileErrorText() + ": " + e.message);
  }
}

// --- Sending and the tick -----------------------------------------------------------------------

void SidePort::WriteOutput() {
  if (outputDone_ == output_.size() || !device_.IsOpen()) return;
  std::size_t written = 0;
  // The driver may take fewer bytes than offered; written moves outputDone_ and the rest is
  // retried next tick.
  if (Error e = device_.Write(output_.data() + outputDone_, output_.size() - outputDone_, written);
      e.failed()) {
    Event(DisplayName() + ": write error: " + e.message + "; " +
          std::to_string(PendingOutput()) + " bytes not sent");
    output_.clear();
    outputDone_ = 0;
    return;
  }
  outputDone_ += written;
  counters_.Sent += static_cast<uint32_t>(written);
}

void SidePort::SentLine(std::string_view line, LogColour colour) {
  WriteTextFileLine(line);
  if (logWindow_ != nullptr) logWindow_->AddLine(line, colour, Direction::kSent);
}

void SidePort::Tick() {
  // The slot moves only while the device is open. Its flag is cleared before queueing, so a packet
  // the queue refuses is dropped with an event, not retried.
  if (slotPending_ && device_.IsOpen()) {
    slotPending_ = false;
    if (Error e = QueueOutput(slot_.data(), slot_.size()); e.failed()) {
      Event(e.message);
    } else {
      // The line is logged once the packet is queued, before the driver has written it.
      SentLine(slotLine_, slotColour_);
    }
  }
  WriteOutput();
  receiver_.ReceiveTick(device_.IsOpen());
  AfterPackets();
  FlushFilesWhenDue();
}

void SidePort::ResetCounters() {
  receiver_.Reset();
  receiver_.fifo().ClearLostBytes();
  counters_.Received = counters_.Output = counters_.Sent = 0;
}

uint64_t SidePort::Lost() const { return receiver_.fifo().LostBytes(); }

void SidePort::ConsumersBase::HexParserPacket(PortNumber port, std::string_view hexText,
                                              TimeStamp packetTime, bool hexMode) {
  if (side_.FeedsParsers()) side_.parts_.parsers.HexParserPacket(port, hexText, packetTime, hexMode);
}

void SidePort::ConsumersBase::TextParserPacket(PortNumber port, std::string_view text,
                                               std::size_t length, TimeStamp packetTime,
                                               bool hexMode) {
  if (side_.FeedsParsers()) {
    side_.parts_.parsers.TextParserPacket(port, text, length, packetTime, hexMode);
  }
}

bool SidePort::ConsumersBase::WantsAllTextForms() const {
  // Parsers are asked only while the port feeds them, so a port with Parsers off never requests
  // every text form.
  return side_.FeedsParsers() && side_.parts_.parsers.WantsAllTextForms();
}

void SidePort::Event(const std::string& message) {
  parts_.events.WriteLogEvent(message, parts_.clock.Now());
}

}  // namespace lorvex
