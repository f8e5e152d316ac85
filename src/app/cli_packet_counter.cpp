/*
 * Runs the packet counter of a command-line run. StartPacketCounter loads the counter's lists
 * read-only from the settings folder, reports load notes and errors on standard error, and may
 * start its match file. EndPacketCounter stops that file and prints the counts. Both do nothing
 * unless packetCounter is set.
 */
#include "app/cli_packet_counter.h"

#include <cstdio>
#include <string>

#include "config/settings_folder.h"
#include "core/code_page.h"
#include "packettools/substr_config_file.h"

namespace lorvex::cli {
namespace {

// "MAIN", "PA 1", "PB07": the port as the counter's labels name it.
std::string PortName(int port) {
  if (port == kMainPort) return "MAIN";
  char buf[8];
  // Ports up to kLastAPort keep their own number. Later ports are counted from kFirstBPort, so
  // kFirstBPort itself prints as "PB01".
  if (port <= kLastAPort) {
    std::snprintf(buf, sizeof buf, "PA %d", port);
  } else {
    std::snprintf(buf, sizeof buf, "PB%02d", port - kFirstBPort + 1);
  }
  return buf;
}

}  // namespace

bool StartPacketCounter(const CliOptions& options, MainTerminal& terminal) {
  if (!options.packetCounter) return true;
  SubstrConfigStore store(
      ResolveSettingsFolder(SettingsFolderInputsFromEnvironment(options.configDir)));
  const SettingsFileLoadReport report = store.LoadReadOnly();
  for (const std::string& note : report.notes)
    std::fprintf(stderr, "lorvex-cli: %s\n", Cp1251ToUtf8(note).c_str());
  for (const Error& e : report.errors)
    std::fprintf(stderr, "lorvex-cli: %s\n", Cp1251ToUtf8(e.message).c_str());
  PacketCounter& counter = terminal.packetCounter();
  counter.LoadSettings(store.Settings());
  counter.SetVisibleList(std::nullopt);  // no window
  if (options.packetCounterFile) {
    if (const Error e = counter.StartFile(*options.packetCounterFile); e.failed()) {
      std::fprintf(stderr, "lorvex-cli: --packet-counter-file: %s\n",
                   Cp1251ToUtf8(e.message).c_str());
      // The caller ends the run on false.
      return false;
    }
  }
  return true;
}

void EndPacketCounter(const CliOptions& options, MainTerminal& terminal) {
  if (!options.packetCounter) return;
  PacketCounter& counter = terminal.packetCounter();
  counter.StopFile();
  for (int port = 0; port < PacketCounter::kPortCount; ++port) {
    for (int row = 0; row < kSubstrRows; ++row) {
      const uint32_t n = counter.Count(static_cast<PortNumber>(port), row);
      // A row that counted nothing prints no line.
      if (n == 0) continue;
      // Rows are zero-based here, so row 0 prints as F01.
      std::fprintf(stderr, "lorvex-cli: packet counter %s F%02d %u\n", PortName(port).c_str(),
                   row + 1, n);
    }
  }
}

}  // namespace lorvex::cli
