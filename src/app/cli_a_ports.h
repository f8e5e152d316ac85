#pragma once
// The additional ports of a command-line run (--a1, --a2): their sets from
// "PortsAddCfg" of the settings folder (read only), forwarding, and the open.

#include "app/cli_options.h"
#include "terminal/main_terminal.h"

namespace lorvex::cli {

// Checks that --aN-set and --aN-forward come with --aN. False (with a line on
// standard error) otherwise.
bool CheckAPortOptions(const CliOptions& options);

// Opens the A ports the options name. False (with a line on standard error)
// when one cannot be opened.
bool OpenAPorts(const CliOptions& options, MainTerminal& terminal);

// Bytes the A ports and the hub ports have received so far, to tell an idle
// run.
uint64_t SidePortsReceived(MainTerminal& terminal);

// Writes out what the A ports and the hub ports have under assembly (the end
// of a run).
void FlushSidePorts(MainTerminal& terminal);

}  // namespace lorvex::cli
