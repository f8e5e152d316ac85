#pragma once
// The hub ports of a command-line run (--hub N=PORT, --hub-forward S:D):
// their settings, the forwarding matrix and the open.

#include "app/cli_options.h"
#include "terminal/main_terminal.h"

namespace lorvex::cli {

// Checks that every --hub-forward names two ports opened with --hub. False
// (with a line on standard error) otherwise.
bool CheckHubOptions(const CliOptions& options);

// Opens the hub ports the options name and sets their forwarding; a port
// whose record was recording appends to its text and binary files. False
// (with a line on standard error) when one cannot be opened.
bool OpenHubPorts(const CliOptions& options, MainTerminal& terminal);

}  // namespace lorvex::cli
