#pragma once
// The A ports' settings as the ports' window edits them: each port's header
// and its current set (one of 100). Every edit goes into the current set and
// into the port's live settings at once; choosing another set puts that set
// into the live settings. The records are those of "PortsAddCfg", which is
// written when the window closes and at program end.

#include <functional>
#include <string>
#include <vector>

#include "core/error.h"
#include "platform/line_settings.h"
#include "ports/add_port_settings.h"
#include "ports/add_port_settings_file.h"
#include "ports/additional_ports.h"

namespace lorvex {

class AddPortSetBinding {
 public:
  AddPortSetBinding(AddPortSettingsStore& store, AdditionalPorts& ports);

  // Each port takes its current set (after loading the file).
  void ApplyCurrentSets();

  // port 0 is A1, 1 is A2. The current set number, 1..100.
  int CurrentSet(int port) const;
  // Makes set `number` current (kept within 1..100) and applies it.
  void SelectSet(int port, int number);
  // "<<" and ">>": enabled exactly while there is a set on that side.
  bool CanGoBack(int port) const { return CurrentSet(port) > 1; }
  bool CanGoForward(int port) const { return CurrentSet(port) < AddPortRecord::kSetCount; }
  void PreviousSet(int port) { SelectSet(port, CurrentSet(port) - 1); }
  void NextSet(int port) { SelectSet(port, CurrentSet(port) + 1); }
  // The names of the 100 sets, in order, for the set list.
  std::vector<std::string> SetNames(int port) const;

  const AddPortSet& Current(int port) const;
  // A control's change: into the current set and the live settings.
  void Edit(int port, const std::function<void(AddPortSet&)>& change);
  // A parser chose this port as its source: its "Parsers" receiver goes on.
  void ForceParserFeed(int port);

  AddPortHeader& Header(int port) { return store_.Port(port).header; }
  const AddPortHeader& Header(int port) const { return store_.Port(port).header; }

  // "Track events", for both ports; each toggle starts the counters at 0.
  void SetTrackEvents(bool on);
  bool TrackEvents() const { return trackEvents_; }

  // The line settings kept in the header (rate, bits, parity, stop bits,
  // handshake), shown by the window at start; StoreLine keeps the choice.
  LineSettings StoredLine(int port) const;
  void StoreLine(int port, const LineSettings& line);
  // Opens the port at these settings (RTS raised for "RTS/CTS") and keeps
  // them in the header.
  [[nodiscard]] Error OpenPort(int port, const std::string& path, const LineSettings& line);

  // Writes "PortsAddCfg".
  [[nodiscard]] Error Save();

 private:
  AddPortSet& CurrentSetRecord(int port);

  AddPortSettingsStore& store_;
  AdditionalPorts& ports_;
  bool trackEvents_ = false;
};

}  // namespace lorvex
