/*
 * Runs the demo device by itself. It refuses --port, lays any --baud, --bits, --parity and --stop
 * values over default line settings, starts the device, and links its pty path at the path asked
 * for. It then waits until SIGINT or SIGTERM sets a flag. Teardown removes the link before
 * stopping the device, and every early return maps to an exit status.
 */
#include "app/cli_demo_device.h"

#include <poll.h>

#include <csignal>
#include <cstdio>

#include "app/cli_exit_status.h"
#include "core/clock.h"
#include "demo/demo_device.h"
#include "demo/demo_port_link.h"
#include "ports/main_port_connection.h"

namespace lorvex::cli {
namespace {

// Only the signal handler sets this, and the wait loop reads it; volatile sig_atomic_t makes the
// handler's store visible to that loop.
volatile std::sig_atomic_t gDemoStop = 0;

void OnDemoStop(int) { gDemoStop = 1; }

}  // namespace

int RunDemoDevice(const CliOptions& options) {
  const std::string& path = *options.demoDevicePath;
  if (options.port) {
    std::fprintf(stderr, "lorvex-cli: --demo-device runs without --port\n");
    return kExitUsage;
  }
  LineSettings line;
  if (options.baud) {
    if (!IsUsableBaudText(*options.baud)) {
      std::fprintf(stderr, "lorvex-cli: --baud: '%s' cannot be used\n", options.baud->c_str());
      return kExitUsage;
    }
    // stoul runs only on text that IsUsableBaudText has accepted; the result is narrowed to 32
    // bits.
    line.baudRate = static_cast<uint32_t>(std::stoul(*options.baud));
  }
  if (options.dataBits) line.dataBits = static_cast<uint8_t>(*options.dataBits);
  if (options.parity) line.parity = *options.parity;
  if (options.stopBits) line.stopBits = *options.stopBits;

  struct sigaction action {};
  action.sa_handler = OnDemoStop;
  sigemptyset(&action.sa_mask);
  // The handlers go in before the device starts, so a signal during start-up only sets the flag
  // and the wait loop below does not run.
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  SystemClock clock;
  DemoDevice device(clock);
  if (const Error e = device.Start(line); e.failed()) {
    std::fprintf(stderr, "lorvex-cli: the demo device cannot start: %s\n", e.message.c_str());
    return kExitPortFailed;
  }
  if (const Error e = LinkDemoPort(path, device.PortPath()); e.failed()) {
    std::fprintf(stderr, "lorvex-cli: %s\n", e.message.c_str());
    // A link error of the usage kind gives exit status 2; any other gives 1.
    return e.code == ErrorCode::kUsage ? kExitUsage : kExitPortFailed;
  }
  std::fprintf(stderr, "Demo device on %s (%s) at %s\n", path.c_str(), device.PortPath().c_str(),
               LineSettingsText(line).c_str());
  std::fflush(stderr);
  while (gDemoStop == 0) (void)poll(nullptr, 0, 50);
  UnlinkDemoPort(path, device.PortPath());
  device.Stop();
  std::fprintf(stderr, "Demo device stopped\n");
  return kExitNormal;
}

}  // namespace lorvex::cli
