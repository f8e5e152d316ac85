#pragma once
// lorvex-cli --demo-device PATH: the demo device alone, for other programs.

#include <string_view>

#include "app/cli_options.h"

namespace lorvex::cli {

// What --port takes for the demo device ("Demo device" in the window).
inline constexpr std::string_view kCliDemoPortName = "demo";

// Runs the demo device on a new pty linked at options.demoDevicePath, at the
// line settings of the options, until SIGINT or SIGTERM; removes the link at
// the end. Returns the exit status.
int RunDemoDevice(const CliOptions& options);

}  // namespace lorvex::cli
