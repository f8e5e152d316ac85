#pragma once
#include "app/cli_options.h"

namespace lorvex::cli {

// Runs the terminal headless until the options or a signal end it; returns
// the exit status.
int RunCli(const CliOptions& options);

}  // namespace lorvex::cli
