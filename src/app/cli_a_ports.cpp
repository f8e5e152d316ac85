/*
 * Validates and opens the two additional ports that the options name, and reports on the side
 * ports once the run is going. CheckAPortOptions checks the parsed options, and OpenAPorts comes
 * after it. OpenAPorts loads the port settings store read-only, and only when at least one port is
 * asked for. It prints the store's notes and errors on standard error, then sets up and opens
 * index 0 before index 1. SidePortsReceived and FlushSidePorts work over the same group of ports:
 * both additional ports, then hub ports 1 through kHubPortCount.
 */
#include "app/cli_a_ports.h"

#include <cstdio>
#include <string>

#include "config/settings_folder.h"
#include "core/code_page.h"
#include "platform/port_scan.h"
#include "ports/add_port_settings_file.h"

namespace lorvex::cli {

bool CheckAPortOptions(const CliOptions& options) {
  // Index i is zero-based, so i + 1 gives the option number; index 1 reports as --a2-set and
  // --a2-forward.
  for (std::size_t i = 0; i < options.aPorts.size(); ++i) {
    const CliOptions::APortOptions& a = options.aPorts[i];
    if (!a.port && (a.set || a.forward)) {
      std::fprintf(stderr, "lorvex-cli: --a%zu-set and --a%zu-forward go with --a%zu\n", i + 1,
                   i + 1, i + 1);
      return false;
    }
  }
  return true;
}

bool OpenAPorts(const CliOptions& options, MainTerminal& terminal) {
  // When neither port is asked for, the settings folder is never read, so a run without --a1 or
  // --a2 does not depend on that store at all.
  if (!options.aPorts[0].port && !options.aPorts[1].port) return true;
  AddPortSettingsStore store(
      ResolveSettingsFolder(SettingsFolderInputsFromEnvironment(options.configDir)));
  const AddPortLoadReport report = store.LoadReadOnly();
  for (const std::string& note : report.notes)
    std::fprintf(stderr, "lorvex-cli: %s\n", Cp1251ToUtf8(note).c_str());
  for (const Error& e : report.errors)
    std::fprintf(stderr, "lorvex-cli: %s\n", Cp1251ToUtf8(e.message).c_str());
  for (int i = 0; i < 2; ++i) {
    const CliOptions::APortOptions& a = options.aPorts[static_cast<std::size_t>(i)];
    if (!a.port) continue;
    APortChoice choice;
    (void)ParseAPortChoice(*a.port, choice);  // checked when the options were read
    const AddPortRecord& record = store.Port(i);
    // An explicit --aN-set wins; otherwise the record's stored current set number is used. For
    // example, --a1-set 7 picks set 7 even when the record's current set is 3.
    AddPortSet set = record.Set(a.set.value_or(record.CurrentSetNumber()));
    // Forwarding is only ever switched on here; without --aN-forward the set's own toOtherPort
    // value stands.
    if (a.forward) set.toOtherPort = true;
    AdditionalPort& port = terminal.additionalPorts().Port(i);
    port.ApplySet(set);
    const std::string path = DevicePathOfPortName(choice.name);
    // The line settings come from the option text, not from the set. RTS flow control is on only
    // when the record header's handshake equals 1.
    if (Error e = port.Open(path, choice.line, record.header.handshake == 1); e.failed()) {
      std::fprintf(stderr, "lorvex-cli: %s: cannot open %s: %s\n", port.DisplayName().c_str(),
                   choice.name.c_str(), e.message.c_str());
      // Any failure closes every additional port, including one opened on the earlier pass, so
      // false never leaves one of the pair open.
      terminal.additionalPorts().CloseAll();
      return false;
    }
    terminal.events().WriteLogEvent(port.DisplayName() + " open OK " + choice.name,
                                    terminal.clock().Now());
  }
  return true;
}

uint64_t SidePortsReceived(MainTerminal& terminal) {
  // Widening the first operand to uint64_t makes every following addition 64-bit, so adding
  // narrower counters cannot wrap.
  uint64_t total = uint64_t{terminal.additionalPorts().Port(0).counters().Received} +
                   terminal.additionalPorts().Port(1).counters().Received;
  // Hub ports are numbered from 1, so the loop runs from 1 to kHubPortCount inclusive;
  // FlushSidePorts uses the same bounds.
  for (int n = 1; n <= kHubPortCount; ++n) total += terminal.hub().Port(n).counters().Received;
  return total;
}

void FlushSidePorts(MainTerminal& terminal) {
  for (int i = 0; i < 2; ++i) terminal.additionalPorts().Port(i).receiver().pump().FlushPacket();
  for (int n = 1; n <= kHubPortCount; ++n) terminal.hub().Port(n).receiver().pump().FlushPacket();
}

}  // namespace lorvex::cli
