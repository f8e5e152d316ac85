#pragma once
// The exit statuses of lorvex-cli (see the end of --help). A failure that
// ends the run gives its status; refused commands give 5 only when the run
// ended otherwise.

namespace lorvex::cli {

enum ExitStatus : int {
  kExitNormal = 0,      // --duration, --idle-exit, --exit-on-eof, a signal
  kExitPortFailed = 1,  // the port could not be opened, or was lost
  kExitUsage = 2,       // a bad option or value, a command or --emulate file that cannot be used
  kExitDataLost = 3,    // received bytes were lost (driver overruns, emptied at close)
  kExitLogFailed = 4,   // a log file could not be created or written ("Logging stopped")
  kExitNotSent = 5,     // a command of --send or standard input was refused, not sent
};

}  // namespace lorvex::cli
