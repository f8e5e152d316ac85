#pragma once
// The packet counter of a command-line run (--packet-counter,
// --packet-counter-file FILE): it counts with the lists of
// "FiltrSubstrConfig" in the settings folder (read only) and, at exit, prints
// on standard error one line per port and row that counted a packet:
//
//   lorvex-cli: packet counter MAIN F01 12
//   lorvex-cli: packet counter PA 1 F03 4
//   lorvex-cli: packet counter PB07 F02 9
//
// (the port as the counter's labels name it, the row as two digits, the
// count in decimal). The file gets every matching packet of a row whose
// output flag is on, as the counter window's "Start log" file does.

#include "app/cli_options.h"
#include "terminal/main_terminal.h"

namespace lorvex::cli {

// Loads the lists and starts the file. False (with a line on standard error)
// when the file cannot be created.
bool StartPacketCounter(const CliOptions& options, MainTerminal& terminal);

// Ends the file output and prints the counts.
void EndPacketCounter(const CliOptions& options, MainTerminal& terminal);

}  // namespace lorvex::cli
