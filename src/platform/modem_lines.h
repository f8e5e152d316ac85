#pragma once
// The modem status lines a serial device reports (CTS, DSR, DCD, RI) as plain
// values, and the event text that names what changed between two readings.

#include <cstdint>
#include <string>

namespace lorvex {

struct ModemLines {
  bool cts = false;
  bool dsr = false;
  bool dcd = false;
  bool ri = false;

  bool operator==(const ModemLines&) const = default;
};

// How often each input line changed since the driver started counting.
struct ModemLineCounts {
  int64_t cts = 0;
  int64_t dsr = 0;
  int64_t dcd = 0;
  int64_t ri = 0;

  bool operator==(const ModemLineCounts&) const = default;
};

// "CTS on, DCD off": the lines whose level differs, in the order CTS, DSR,
// DCD, RI, with their new level; empty when none differs.
std::string ModemLineChangeText(const ModemLines& before, const ModemLines& after);

}  // namespace lorvex
