#include "ports/additional_port.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lorvex {

AdditionalPort::AdditionalPort(PortNumber number, const AdditionalPortParts& parts)
    : number_(number),
      parts_(parts),
      receiver_(kAddPortSizes, PortReceiverParts{counters_, parts.tables, parts.windowSettings,
                                                 parts.log, parts.clock}) {
  receiver_.pump().SetConsumers(&consumers_);
  output_.reserve(1u << 15);
  slot_.reserve(kSlotBytes);
  ApplySet(AddPortSet{});
}

AdditionalPort::~AdditionalPort() { Close(); }

Error AdditionalPort::Open(const std::string& path, const LineSettings& line, bool rts) {
  Close();
  if (path.empty()) return Error::Make(ErrorCode::kUsage, "Choose your port!");
  if (Error e = device_.Open(path); e.failed()) return e;
  if (Error e = device_.Apply(line); e.failed()) {
    device_.Close();
    return e;
  }
  if (rts) (void)device_.SetRts(true);  // ports without modem lines are no error
  line_ = line;
  receiver_.pump().SetPortName(path);
  if (live_.clearOnClose) ResetCounters();
  receiver_.StartReading(device_);
  if (openStateHook_) openStateHook_(number_, true, path);
  return Error::None();
}

void AdditionalPort::Close() {
  if (!device_.IsOpen()) return;
  receiver_.StopReading();
  device_.Close();
  output_.clear();
  outputDone_ = 0;
  if (live_.clearOnClose) receiver_.Reset();
  if (openStateHook_) openStateHook_(number_, false, {});
}

void AdditionalPort::ApplySet(const AddPortSet& set) {
  live_ = set;
  receiver_.separation() = set.separation;
  DisplaySettings& display = receiver_.display();
  display.readMode = static_cast<ReadMode>(std::min<uint8_t>(set.displayMode, 3));
  display.prefix = PrefixSwitches{set.portPrefix, set.timePrefix, set.countPrefix, set.dirPrefix};
  receiver_.pump().SetRoute(ReceiveRoute{number_, set.toMainLog, true, set.colour});
}

void AdditionalPort::SetTrackEvents(bool on) {
  trackEvents_ = on;
  matches_ = {};
}

Error AdditionalPort::QueueOutput(const uint8_t* bytes, std::size_t n) {
  if (PendingOutput() + n > kOutputLimit) {
    return Error::Make(ErrorCode::kIo, DisplayName() + ": " + std::to_string(n) +
                                             " bytes not sent, the port does not keep up");
  }
  for (std::size_t i = 0; i < n; ++i) ++histograms_.sent[bytes[i]];
  if (outputDone_ == output_.size()) {
    output_.clear();
    outputDone_ = 0;
  }
  output_.insert(output_.end(), bytes, bytes + n);
  return Error::None();
}

Error AdditionalPort::QueueSend(const uint8_t* bytes, std::size_t n, std::string_view line,
                                LogColour colour) {
  if (n > kSlotBytes) {
    return Error::Make(ErrorCode::kBadInput, DisplayName() + ": a packet of " + std::to_string(n) +
                                                 " bytes is longer than the " +
                                                 std::to_string(kSlotBytes) + " a send takes");
  }
  slot_.assign(bytes, bytes + n);
  slotLine_.assign(line);
  slotColour_ = colour;
  slotPending_ = n > 0;
  return Error::None();
}

// --- Text and binary files ----------------------------------------------------------------------

Error AdditionalPort::StartTextFile(const std::string& path, LogFileMode mode) {
  (void)textFile_.Close();
  return textFile_.Open(path, mode);
}

Error AdditionalPort::StopTextFile() { return textFile_.Close(); }

Error AdditionalPort::StartBinFile(const std::string& path, LogFileMode mode) {
  (void)binFile_.Close();
  return binFile_.Open(path, mode);
}

Error AdditionalPort::StopBinFile() { return binFile_.Close(); }

void AdditionalPort::WriteTextFileLine(std::string_view line) {
  if (!textFile_.IsOpen()) return;
  Error e = textFile_.Write(line);
  if (!e.failed()) e = textFile_.Write(std::string_view("\r\n"));
  if (e.failed()) {
    textFile_.Abandon();
    Event(DisplayName() + ": the text file stopped: " + e.message);
  }
}

// The files' buffers go to the disk about twice a second, as the main log's.
void AdditionalPort::FlushFilesWhenDue() {
  if (!textFile_.IsOpen() && !binFile_.IsOpen()) return;
  constexpr int64_t kFlushIntervalMs = 500;
  const TimeStamp now = parts_.clock.Now();
  const int64_t elapsedMs =
      std::llround((now - lastFileFlush_) * static_cast<double>(kMillisPerDay));
  if (elapsedMs >= 0 && elapsedMs < kFlushIntervalMs) return;
  lastFileFlush_ = now;
  if (Error e = textFile_.Flush(); e.failed()) {
    textFile_.Abandon();
    Event(DisplayName() + ": the text file stopped: " + e.message);
  }
  if (Error e = binFile_.Flush(); e.failed()) {
    binFile_.Abandon();
    Event(BinFileErrorText() + ": " + e.message);
  }
}

void AdditionalPort::WriteOutput() {
  if (outputDone_ == output_.size() || !device_.IsOpen()) return;
  std::size_t written = 0;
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

void AdditionalPort::Tick() {
  if (slotPending_ && device_.IsOpen()) {
    slotPending_ = false;
    if (Error e = QueueOutput(slot_.data(), slot_.size()); e.failed()) {
      Event(e.message);
    } else {
      WriteTextFileLine(slotLine_);
      if (logWindow_ != nullptr) logWindow_->AddLine(slotLine_, slotColour_, Direction::kSent);
    }
  }
  WriteOutput();
  receiver_.ReceiveTick(device_.IsOpen());
  CarryOutEventActions();
  FlushFilesWhenDue();
}

// The watchers' actions that change the port wait until the packets of the
// tick are out of the pump.
void AdditionalPort::CarryOutEventActions() {
  if (baudRequested_ != 0 && device_.IsOpen()) {
    LineSettings line = line_;
    line.baudRate = baudRequested_;
    if (Error e = device_.Apply(line); e.failed()) {
      Event(DisplayName() + ": the event's baud rate " + std::to_string(baudRequested_) +
            " was refused: " + e.message);
    } else {
      line_ = line;
    }
  }
  baudRequested_ = 0;
  if (closeRequested_) {
    closeRequested_ = false;
    Close();
    Event(DisplayName() + ": closed by an event");
  }
}

void AdditionalPort::ResetCounters() {
  receiver_.Reset();
  receiver_.fifo().ClearLostBytes();
  counters_.Received = counters_.Output = counters_.Sent = 0;
}

uint64_t AdditionalPort::Lost() const { return receiver_.fifo().LostBytes(); }

void AdditionalPort::Event(const std::string& message) {
  parts_.events.WriteLogEvent(message, parts_.clock.Now());
}

// --- What the set's receivers make of a packet ----------------------------------------------

std::string AdditionalPort::BinFileErrorText() const {
  return "Error write binary file " + std::to_string(number_ - kFirstAPort + 1);
}

void AdditionalPort::Consumers::BinaryLogPacket(const uint8_t* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) ++port_.histograms_.received[bytes[i]];
  if (port_.binFile_.IsOpen()) {
    if (Error e = port_.binFile_.Write(bytes, n); e.failed()) {
      port_.binFile_.Abandon();
      port_.Event(port_.BinFileErrorText() + ": " + e.message);
    }
  }
  port_.forwarded_ = false;
  AdditionalPort* other = port_.other_;
  if (!port_.live_.toOtherPort || other == nullptr || !other->IsOpen()) return;
  if (Error e = other->QueueOutput(bytes, n); e.failed()) {
    port_.Event(e.message);
    return;
  }
  port_.forwarded_ = true;
}

// The prefix without the direction mark that DIR+ puts at its end.
static std::string_view WithoutDirectionMark(std::string_view prefix, bool dirPrefix) {
  if (dirPrefix && prefix.size() >= 2) prefix.remove_suffix(2);
  return prefix;
}

void AdditionalPort::Consumers::CountPacket(PortNumber port, std::string_view prefix,
                                            Direction direction, std::string_view text) {
  const std::string_view bare = WithoutDirectionMark(prefix, port_.live_.dirPrefix);
  if (port_.forwarded_) {
    port_.parts_.parsers.CountPacket(port_.other_->Number(), bare, Direction::kSent, text);
  }
  port_.parts_.parsers.CountPacket(port, bare, direction, text);
}

void AdditionalPort::Consumers::PacketLine(std::string_view prefix, std::string_view text,
                                           LogColour colour) {
  std::string& line = port_.lineText_;
  line.assign(prefix);
  line.append(text);
  port_.WriteTextFileLine(line);
  if (port_.live_.toSecondLog) port_.parts_.log.MemoUpdSecondLogOnly(line, colour);
  if (port_.logWindow_ != nullptr) port_.logWindow_->AddLine(line, colour, Direction::kReceived);
  if (port_.forwarded_ && port_.other_->logWindow_ != nullptr) {
    line.assign(WithoutDirectionMark(prefix, port_.live_.dirPrefix));
    if (port_.live_.dirPrefix) line.append("> ");
    line.append(text);
    port_.other_->logWindow_->AddLine(line, colour, Direction::kSent);
  }
  port_.forwarded_ = false;
}

LogColour AdditionalPort::Consumers::PacketColour(std::string_view text, LogColour colour) {
  if (!port_.trackEvents_) return colour;
  for (int slot = 0; slot < 2; ++slot) {
    const AddPortEvent& e = port_.live_.Event(slot);
    if (e.text.empty() || text.find(e.text) == std::string_view::npos) continue;
    ++port_.matches_[static_cast<std::size_t>(slot)];
    if (e.highlight) colour = e.colour;
    if (e.expandWindow) ++port_.attention_;
    if (e.closePort) port_.closeRequested_ = true;
    if (e.setBaudRate && e.baudRate != 0 && e.baudRate != port_.line_.baudRate) {
      port_.baudRequested_ = e.baudRate;
    }
  }
  return colour;
}

void AdditionalPort::Consumers::HexParserPacket(PortNumber port, std::string_view hexText,
                                                TimeStamp packetTime, bool hexMode) {
  if (port_.live_.toParsers) port_.parts_.parsers.HexParserPacket(port, hexText, packetTime, hexMode);
}

void AdditionalPort::Consumers::TextParserPacket(PortNumber port, std::string_view text,
                                                 std::size_t length, TimeStamp packetTime,
                                                 bool hexMode) {
  if (port_.live_.toParsers) {
    port_.parts_.parsers.TextParserPacket(port, text, length, packetTime, hexMode);
  }
}

bool AdditionalPort::Consumers::WantsAllTextForms() const {
  return port_.live_.toParsers && port_.parts_.parsers.WantsAllTextForms();
}

}  // namespace lorvex
