/*
 * Drives an A port from its live set. ApplySet copies the set into the receiver's cutting, display
 * and route settings. The Consumers installed on the pump turn each packet into bridge output,
 * parser counts and log lines. BinaryLogPacket sets forwarded_, CountPacket and PacketLine read
 * it, and PacketLine clears it, so each packet needs that order of calls. The watchers in
 * PacketColour only record close and baud requests, and AfterPackets acts on them.
 */
#include "ports/additional_port.h"

#include <algorithm>
#include <utility>

namespace lorvex {

AdditionalPort::AdditionalPort(PortNumber number, const AdditionalPortParts& parts)
    : SidePort(number, parts) {
  receiver().pump().SetConsumers(&consumers_);
  ApplySet(AddPortSet{});
}

AdditionalPort::~AdditionalPort() { Close(); }

void AdditionalPort::ApplySet(const AddPortSet& set) {
  live_ = set;
  receiver().separation() = set.separation;
  DisplaySettings& display = receiver().display();
  // Modes above 3 read as 3, CUSTOM; a stored 7 gives 3.
  display.readMode = static_cast<ReadMode>(std::min<uint8_t>(set.displayMode, 3));
  display.prefix = PrefixSwitches{set.portPrefix, set.timePrefix, set.countPrefix, set.dirPrefix};
  receiver().pump().SetRoute(ReceiveRoute{Number(), set.toMainLog, true, set.colour});
}

void AdditionalPort::SetTrackEvents(bool on) {
  trackEvents_ = on;
  matches_ = {};
}

// The watchers' actions that change the port wait until the packets of the
// tick are out of the pump.
void AdditionalPort::AfterPackets() {
  // The new rate goes to the device first, and into the port's line settings only when the device
  // took it; the request is dropped either way, also when the port is closed.
  if (baudRequested_ != 0 && IsOpen()) {
    LineSettings line = Line();
    line.baudRate = baudRequested_;
    if (Error e = device().Apply(line); e.failed()) {
      Event(DisplayName() + ": the event's baud rate " + std::to_string(baudRequested_) +
            " was refused: " + e.message);
    } else {
      SetLine(line);
    }
  }
  baudRequested_ = 0;
  // Runs after the baud change, so a tick with both requests changes the rate and then closes.
  if (closeRequested_) {
    closeRequested_ = false;
    Close();
    Event(DisplayName() + ": closed by an event");
  }
}

void AdditionalPort::TextFileFailed(const Error& e) {
  textFile().Abandon();
  Event(DisplayName() + ": the text file stopped: " + e.message);
}

// --- What the set's receivers make of a packet ----------------------------------------------

std::string AdditionalPort::BinFileErrorText() const {
  return "Error write binary file " + std::to_string(Number() - kFirstAPort + 1);
}

void AdditionalPort::Consumers::BinaryLogPacket(const uint8_t* bytes, std::size_t n) {
  port_.TakeReceivedBytes(bytes, n);
  // Cleared for every packet so an earlier forward doesn't carry over; a failed queue leaves it
  // false.
  port_.forwarded_ = false;
  AdditionalPort* other = port_.other_;
  if (!port_.live_.toOtherPort || other == nullptr || !other->IsOpen()) return;
  if (Error e = other->QueueOutput(bytes, n); e.failed()) {
    port_.Event(e.message);
    return;
  }
  port_.forwarded_ = true;
}

void AdditionalPort::Consumers::CountPacket(PortNumber port, std::string_view prefix,
                                            Direction direction, std::string_view text) {
  const std::string_view bare = port_.WithoutDirectionMark(prefix, port_.live_.dirPrefix);
  // A forwarded packet is counted twice: as sent under the other port's number, then under this
  // port with its own direction.
  if (port_.forwarded_) {
    port_.parts().parsers.CountPacket(port_.other_->Number(), bare, Direction::kSent, text);
  }
  port_.parts().parsers.CountPacket(port, bare, direction, text);
}

void AdditionalPort::Consumers::PacketLine(std::string_view prefix, std::string_view text,
                                           LogColour colour) {
  std::string& line = port_.lineText_;
  line.assign(prefix);
  line.append(text);
  port_.WriteTextFileLine(line);
  if (port_.live_.toSecondLog) port_.parts().log.MemoUpdSecondLogOnly(line, colour);
  if (port_.LogWindow() != nullptr) port_.LogWindow()->AddLine(line, colour, Direction::kReceived);
  if (port_.forwarded_ && port_.other_->LogWindow() != nullptr) {
    // The other window's copy drops this port's direction mark and, when DIR+ is on, puts "> " in
    // its place.
    line.assign(port_.WithoutDirectionMark(prefix, port_.live_.dirPrefix));
    if (port_.live_.dirPrefix) line.append("> ");
    line.append(text);
    port_.other_->LogWindow()->AddLine(line, colour, Direction::kSent);
  }
  port_.forwarded_ = false;
}

LogColour AdditionalPort::Consumers::PacketColour(std::string_view text, LogColour colour) {
  if (!port_.trackEvents_) return colour;
  for (int slot = 0; slot < 2; ++slot) {
    const AddPortEvent& e = port_.live_.Event(slot);
    // An empty watch text never matches. Both watchers can match one packet; then watcher 2's
    // colour and baud request win, and a rate equal to the current one requests nothing.
    if (e.text.empty() || text.find(e.text) == std::string_view::npos) continue;
    ++port_.matches_[static_cast<std::size_t>(slot)];
    if (e.highlight) colour = e.colour;
    if (e.expandWindow) ++port_.attention_;
    if (e.closePort) port_.closeRequested_ = true;
    if (e.setBaudRate && e.baudRate != 0 && e.baudRate != port_.Line().baudRate) {
      port_.baudRequested_ = e.baudRate;
    }
  }
  return colour;
}

}  // namespace lorvex
