#pragma once
// The TEXT parser of a command-line run (--text-parser): the lists of
// "CfgParsASCII" in the settings folder, read and never written.

#include "app/cli_options.h"
#include "terminal/main_terminal.h"

namespace lorvex::cli {

// With --text-parser: loads the lists (notes and errors on standard error),
// switches the parser on with the logging of results active, so lists with
// "Main" on print their "[ParsA001] ..." lines into the main log.
void StartTextParser(const CliOptions& options, MainTerminal& terminal);

}  // namespace lorvex::cli
