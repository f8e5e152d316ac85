#include "app/cli_hub_ports.h"

#include <cstdio>
#include <string>

#include "platform/port_scan.h"

namespace lorvex::cli {

bool CheckHubOptions(const CliOptions& options) {
  for (const auto& [from, to] : options.hubForwards) {
    for (const int port : {from, to}) {
      if (!options.hubPorts[static_cast<std::size_t>(port - 1)]) {
        std::fprintf(stderr, "lorvex-cli: --hub-forward %d:%d needs --hub %d=PORT\n", from, to,
                     port);
        return false;
      }
    }
  }
  return true;
}

bool OpenHubPorts(const CliOptions& options, MainTerminal& terminal) {
  PortHub& hub = terminal.hub();
  for (int n = 1; n <= kHubPortCount; ++n) {
    const std::optional<std::string>& text = options.hubPorts[static_cast<std::size_t>(n - 1)];
    if (!text) continue;
    APortChoice choice;
    (void)ParseAPortChoice(*text, choice);  // checked when the options were read
    HubPort& port = hub.Port(n);
    const std::string path = DevicePathOfPortName(choice.name);
    if (Error e = port.Open(path, choice.line, false); e.failed()) {
      std::fprintf(stderr, "lorvex-cli: %s: cannot open %s: %s\n", port.DisplayName().c_str(),
                   choice.name.c_str(), e.message.c_str());
      hub.CloseAll();
      return false;
    }
    terminal.events().WriteLogEvent(port.DisplayName() + " open OK " + choice.name,
                                    terminal.clock().Now());
  }
  for (const auto& [from, to] : options.hubForwards) {
    if (Error e = hub.SetForward(from, to, true); e.failed()) {
      std::fprintf(stderr, "lorvex-cli: %s\n", e.message.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace lorvex::cli
