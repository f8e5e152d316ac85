/*
 * Ties the stored settings of the additional ports to the live ports: a change to a port's current
 * set is made in its store record and then applied to that port. Set numbers start at 1 and are
 * clamped into range. The line settings live in the record header and are turned into LineSettings
 * and back here. Save writes the store.
 */
#include "ports/add_port_sets.h"

#include <algorithm>

namespace lorvex {

AddPortSetBinding::AddPortSetBinding(AddPortSettingsStore& store, AdditionalPorts& ports)
    : store_(store), ports_(ports) {}

void AddPortSetBinding::ApplyCurrentSets() {
  // Selecting each stored set again pushes it to its port.
  for (int port = 0; port < kAddPortCount; ++port) SelectSet(port, CurrentSet(port));
}

int AddPortSetBinding::CurrentSet(int port) const {
  return store_.Port(port).CurrentSetNumber();
}

void AddPortSetBinding::SelectSet(int port, int number) {
  // Example: 0 becomes 1, and a number past kSetCount becomes kSetCount, so a bad number selects
  // an edge set instead of failing.
  number = std::clamp(number, 1, AddPortRecord::kSetCount);
  AddPortRecord& record = store_.Port(port);
  // The header is updated before ApplySet, so the store names the set the port runs.
  record.header.currentSet = static_cast<uint8_t>(number);
  ports_.Port(port).ApplySet(record.Set(number));
}

std::vector<std::string> AddPortSetBinding::SetNames(int port) const {
  std::vector<std::string> names;
  names.reserve(AddPortRecord::kSetCount);
  for (const AddPortSet& set : store_.Port(port).sets) names.push_back(set.name);
  return names;
}

AddPortSet& AddPortSetBinding::CurrentSetRecord(int port) {
  AddPortRecord& record = store_.Port(port);
  return record.Set(record.CurrentSetNumber());
}

const AddPortSet& AddPortSetBinding::Current(int port) const {
  const AddPortRecord& record = store_.Port(port);
  return record.Set(record.CurrentSetNumber());
}

void AddPortSetBinding::Edit(int port, const std::function<void(AddPortSet&)>& change) {
  AddPortSet& set = CurrentSetRecord(port);
  // change edits the stored set in place, so the store keeps the edit and the port is given the
  // same values.
  change(set);
  ports_.Port(port).ApplySet(set);
}

void AddPortSetBinding::ForceParserFeed(int port) {
  Edit(port, [](AddPortSet& set) { set.toParsers = true; });
}

void AddPortSetBinding::SetTrackEvents(bool on) {
  // The flag is kept here and passed on to every additional port.
  trackEvents_ = on;
  for (int port = 0; port < kAddPortCount; ++port) ports_.Port(port).SetTrackEvents(on);
}

LineSettings AddPortSetBinding::StoredLine(int port) const {
  const AddPortHeader& h = Header(port);
  LineSettings line;
  line.baudRate = h.baudRate;
  // Stored data bits outside 5..8 become 8, the range Apply accepts; the FromIndex functions give
  // the first item for an index outside their list.
  line.dataBits = (h.dataBits >= 5 && h.dataBits <= 8) ? h.dataBits : 8;
  line.parity = ParityFromIndex(h.parity);
  line.stopBits = StopBitsFromIndex(h.stopBits);
  line.handshake = HandshakeFromIndex(h.handshake);
  return line;
}

void AddPortSetBinding::StoreLine(int port, const LineSettings& line) {
  AddPortHeader& h = Header(port);
  h.baudRate = line.baudRate;
  h.dataBits = line.dataBits;
  h.parity = static_cast<uint8_t>(line.parity);
  h.stopBits = static_cast<uint8_t>(line.stopBits);
  // The enums are stored as their list index, which the FromIndex functions read back.
  h.handshake = static_cast<uint8_t>(line.handshake);
}

Error AddPortSetBinding::OpenPort(int port, const std::string& path, const LineSettings& line) {
  // The line is stored before the port opens, so it is kept even when Open fails.
  StoreLine(port, line);
  return ports_.Port(port).Open(path, line, line.handshake == Handshake::kRtsOn);
}

Error AddPortSetBinding::Save() { return store_.Save(); }

}  // namespace lorvex
