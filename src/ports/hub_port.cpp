/*
 * Runs a B port. Like an A port, it applies a live record to its receiver. BinaryLogPacket queues
 * each packet on every open target of a shared target list and records in sentTo_ the targets that
 * took it; PacketLine then calls Forward to write one sent line per recorded target. An alias,
 * when set, replaces the device path in the port's shown name. A failed text file write reopens
 * the same path.
 */
#include "ports/hub_port.h"

#include <algorithm>

#include "receive/packet_text.h"

namespace lorvex {

// Indexes outside 1..kHubPortCount are clamped, so 0 gives the first B port and any index that is
// too high gives the last.
HubPort::HubPort(int index, const AdditionalPortParts& parts)
    : SidePort(static_cast<PortNumber>(kFirstBPort + std::clamp(index, 1, kHubPortCount) - 1),
               parts) {
  receiver().pump().SetConsumers(&consumers_);
  Apply(HubPortRecord(Index()));
}

HubPort::~HubPort() { Close(); }

void HubPort::Apply(const HubPortRecord& live) {
  live_ = live;
  receiver().separation() = live.separation;
  DisplaySettings& display = receiver().display();
  display.readMode = static_cast<ReadMode>(std::min<uint8_t>(live.displayMode, 3));
  display.prefix = PrefixSwitches{live.portPrefix, live.timePrefix, live.countPrefix,
                                  live.dirPrefix};
  receiver().pump().SetRoute(ReceiveRoute{Number(), live.toMainLog, true, live.colour});
  // Kept in step with the alias on every Apply.
  receiver().pump().SetPortName(ShownName());
}

std::string HubPort::ShownName() const {
  return live_.alias.empty() ? DevicePath() : live_.alias;
}

std::string HubPort::PrefixName(const std::string& path) const {
  return live_.alias.empty() ? path : live_.alias;
}

Error HubPort::StartTextFile(const std::string& path, LogFileMode mode) {
  textErrors_ = 0;
  // The path is kept so TextFileFailed can reopen it.
  textPath_ = path;
  return SidePort::StartTextFile(path, mode);
}

// The reopen's error is ignored; a file that still fails fails again on its next line and is
// counted again.
void HubPort::TextFileFailed(const Error&) {
  ++textErrors_;
  // The failed write closed the file; the next line tries again.
  textFile().Abandon();
  (void)textFile().Open(textPath_, LogFileMode::kAppend);
}

std::string HubPort::BinFileErrorText() const {
  return "Error write binary file " + std::to_string(Index());
}

void HubPort::SentLine(std::string_view line, LogColour colour) {
  SidePort::SentLine(line, colour);
  if (pane_ != nullptr) pane_->AddLine(line, colour, Direction::kSent);
}

// --- What a packet becomes ----------------------------------------------------------------------

void HubPort::Consumers::BinaryLogPacket(const uint8_t* bytes, std::size_t n) {
  port_.TakeReceivedBytes(bytes, n);
  // The length is kept for the prefixes Forward builds; sentCount_ restarts at 0 for each packet.
  port_.lastLength_ = n;
  port_.sentCount_ = 0;
  if (port_.targets_ == nullptr) return;
  for (HubPort* target : *port_.targets_) {
    // Null entries, the port itself and closed targets are skipped; a queue failure is logged, and
    // that target gets no line.
    if (target == nullptr || target == &port_ || !target->IsOpen()) continue;
    if (Error e = target->QueueOutput(bytes, n); e.failed()) {
      port_.Event(e.message);
      continue;
    }
    port_.sentTo_[static_cast<std::size_t>(port_.sentCount_++)] = target;
  }
}

void HubPort::Consumers::CountPacket(PortNumber port, std::string_view prefix,
                                     Direction direction, std::string_view text) {
  // Counts only under this port's number; Forward counts the copies per target.
  port_.parts().parsers.CountPacket(port, port_.WithoutDirectionMark(prefix, port_.live_.dirPrefix),
                                    direction, text);
}

void HubPort::Consumers::PacketLine(std::string_view prefix, std::string_view text,
                                    LogColour colour) {
  std::string& line = port_.lineText_;
  line.assign(prefix);
  line.append(text);
  port_.WriteTextFileLine(line);
  if (port_.pane_ != nullptr) port_.pane_->AddLine(line, colour, Direction::kReceived);
  if (port_.LogWindow() != nullptr) port_.LogWindow()->AddLine(line, colour, Direction::kReceived);
  if (port_.live_.toSecondLog) port_.parts().log.MemoUpdSecondLogOnly(line, colour);
  port_.Forward(text, colour);
}

// The lines of the copies sent on the matrix's targets: named after the
// target, with the sent mark, in this port's pane, log window and text file.
void HubPort::Forward(std::string_view text, LogColour colour) {
  const DisplaySettings& display = receiver().display();
  const PrefixSwitches& switches = display.prefix;
  for (int i = 0; i < sentCount_; ++i) {
    HubPort* target = sentTo_[static_cast<std::size_t>(i)];
    std::string& line = lineText_;
    line.clear();
    AppendLinePrefix(line, switches, display.addDate, target->ShownName(),
                     receiver().pump().PacketTime(), lastLength_, Direction::kSent);
    // With the direction switch on, the prefix's last two characters are taken as the sent mark
    // and left out of the prefix the parsers get.
    const std::size_t prefixLength = line.size() - (switches.direction ? 2 : 0);
    line.append(text);
    parts().parsers.CountPacket(target->Number(), std::string_view(line).substr(0, prefixLength),
                                Direction::kSent, text);
    WriteTextFileLine(line);
    if (pane_ != nullptr) pane_->AddLine(line, colour, Direction::kSent);
    if (LogWindow() != nullptr) LogWindow()->AddLine(line, colour, Direction::kSent);
  }
  sentCount_ = 0;
}

}  // namespace lorvex
