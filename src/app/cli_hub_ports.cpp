/*
 * Checks and opens the hub ports that --hub names, then sets the --hub-forward routes.
 * CheckHubOptions makes sure each forward names two ports given with --hub. OpenHubPorts loads the
 * hub settings store read-only, and only when a port is asked for. For each port it applies the
 * record, opens the port, logs the open and resumes any recording the record had on. Forwarding is
 * set only after every port is open, since a route needs both of its ends.
 */
#include "app/cli_hub_ports.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "config/settings_folder.h"
#include "core/code_page.h"
#include "platform/port_scan.h"
#include "ports/hub_port_settings_file.h"

namespace lorvex::cli {

bool CheckHubOptions(const CliOptions& options) {
  for (const auto& [from, to] : options.hubForwards) {
    // Both ends are checked, and the first one missing is named. For example, --hub-forward 2:5
    // without --hub 5 reports port 5.
    for (const int port : {from, to}) {
      // Hub numbers are 1-based and the parser keeps them in 1..16, so port - 1 is the slot in
      // hubPorts.
      if (!options.hubPorts[static_cast<std::size_t>(port - 1)]) {
        std::fprintf(stderr, "lorvex-cli: --hub-forward %d:%d needs --hub %d=PORT\n", from, to,
                     port);
        return false;
      }
    }
  }
  return true;
}

namespace {

// A port whose record says it was recording goes on appending to its files,
// as the window does at start; a file that cannot be opened is said and
// left off.
void ResumeRecording(const HubPortRecord& record, HubPort& port, MainTerminal& terminal) {
  // A failure here goes to the event log under the port's name and does not make the open fail.
  const auto say = [&](const Error& e) {
    terminal.events().WriteLogEvent(port.DisplayName() + ": " + e.message,
                                    terminal.clock().Now());
  };
  // A file is resumed only when its on-flag is set and a name is stored; it is opened for
  // appending, not truncated.
  if (record.textFileOn && !record.textFile.empty()) {
    if (Error e = port.StartTextFile(record.textFile, LogFileMode::kAppend); e.failed()) say(e);
  }
  if (record.binaryFileOn && !record.binaryFile.empty()) {
    if (Error e = port.StartBinFile(record.binaryFile, LogFileMode::kAppend); e.failed()) say(e);
  }
}

}  // namespace

bool OpenHubPorts(const CliOptions& options, MainTerminal& terminal) {
  const bool any = std::any_of(options.hubPorts.begin(), options.hubPorts.end(),
                               [](const auto& port) { return port.has_value(); });
  if (!any) return true;
  HubPortSettingsStore store(
      ResolveSettingsFolder(SettingsFolderInputsFromEnvironment(options.configDir)));
  const HubPortLoadReport report = store.LoadReadOnly();
  for (const std::string& note : report.notes)
    std::fprintf(stderr, "lorvex-cli: %s\n", Cp1251ToUtf8(note).c_str());
  for (const Error& e : report.errors)
    std::fprintf(stderr, "lorvex-cli: %s\n", Cp1251ToUtf8(e.message).c_str());
  PortHub& hub = terminal.hub();
  // Ports open in number order, whatever the order of the --hub options.
  for (int n = 1; n <= kHubPortCount; ++n) {
    const std::optional<std::string>& text = options.hubPorts[static_cast<std::size_t>(n - 1)];
    if (!text) continue;
    APortChoice choice;
    (void)ParseAPortChoice(*text, choice);  // checked when the options were read
    HubPort& port = hub.Port(n);
    // The port takes its record's settings before the open, but its line settings still come from
    // the option text.
    port.Apply(store.Port(n));
    const std::string path = DevicePathOfPortName(choice.name);
    // RTS flow control is used only when the record's handshake index is 1.
    const bool rts = store.Port(n).handshakeIndex == 1;
    if (Error e = port.Open(path, choice.line, rts); e.failed()) {
      std::fprintf(stderr, "lorvex-cli: %s: cannot open %s: %s\n", port.DisplayName().c_str(),
                   choice.name.c_str(), e.message.c_str());
      // Any failure closes every hub port, including those this loop already opened.
      hub.CloseAll();
      return false;
    }
    terminal.events().WriteLogEvent(port.DisplayName() + " open OK " + choice.name,
                                    terminal.clock().Now());
    // Recording resumes only after a successful open, so a port that failed never starts its
    // files.
    ResumeRecording(store.Port(n), port, terminal);
  }
  for (const auto& [from, to] : options.hubForwards) {
    // Routes are set in the order they were given, and the first one refused ends with false and
    // its message on standard error.
    if (Error e = hub.SetForward(from, to, true); e.failed()) {
      std::fprintf(stderr, "lorvex-cli: %s\n", e.message.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace lorvex::cli
