#pragma once
// Copies between the stored records (a terminal settings set, the global
// settings) and the live settings of the subsystems that use them, where the
// two shapes differ. The parts a set keeps in the live shape (log rules, line
// prefix) are handed over whole by the settings session.

#include <string>

#include "config/global_settings.h"
#include "config/terminal_set.h"
#include "ports/main_port_connection.h"
#include "receive/display_settings.h"
#include "receive/log_window_settings.h"
#include "receive/separation_settings.h"

namespace lorvex {

// Packet separation of a set. Numbers out of the fields' ranges are limited
// to them (a damaged record never gives a negative pause).
SeparationSettings SeparationFromSet(const TerminalSet& set);
void SetFromSeparation(const SeparationSettings& s, TerminalSet& set);

// Read mode and prefixes of a set, "Add date" of the global settings. A read
// mode outside 0..3 gives "ASCII".
DisplaySettings DisplayFromSet(const TerminalSet& set, const GlobalSettings& g);
void SetFromDisplay(const DisplaySettings& d, TerminalSet& set, GlobalSettings& g);

// The main port's connection panel: line settings and switches of the global
// settings, "Reset when port is closed " of the current set. The baud rate is
// the stored text, else the stored list item, else "1200".
MainPortSettings MainPortFromConfig(const GlobalSettings& g, const TerminalSet& current);
// savedPortName: the port name of the last connection, stored as the port.
void StoreMainPort(const MainPortSettings& s, const std::string& savedPortName, GlobalSettings& g,
                   TerminalSet& current);

// "Log window settings". A stored font size outside 2..100 gives the window's
// default; system colour codes give the default colours.
LogWindowSettings LogWindowFromGlobal(const GlobalSettings& g);
void StoreLogWindow(const LogWindowSettings& s, GlobalSettings& g);

// The filter mode of the global settings: 1..4 as stored, a stored 0 with the
// legacy "Capture" flag gives 1, anything else 3 "No filter". (Filter texts,
// alerts and auto-clean are the set's logRules, handed over whole.)
int32_t FilterModeFromConfig(const GlobalSettings& g);

}  // namespace lorvex
