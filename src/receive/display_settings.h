#pragma once
// What the log shows of a packet: the read mode (which of the four text forms)
// and the switches of the line prefix. Read mode and prefix switches belong to
// the terminal settings set, "Add date" to the global settings. Hiding the
// non-printing bytes is a switch of DisplayTables.

#include <cstdint>

namespace lorvex {

// cbbReadMode: 0 "ASCII", 1 "HEX", 2 "DEC", 3 "CUSTOM".
enum class ReadMode : uint8_t { kAscii = 0, kHex = 1, kDec = 2, kCustom = 3 };

struct PrefixSwitches {
  bool port = false;       // ChVisPort "PORT+"
  bool time = false;       // VisTime "TIME+ "
  bool count = false;      // CntBytesBox "CNT+ "
  bool direction = false;  // ChDir "DIR"

  bool operator==(const PrefixSwitches&) const = default;
};

struct DisplaySettings {
  ReadMode readMode = ReadMode::kAscii;
  PrefixSwitches prefix;
  bool addDate = false;  // chkAddDate "Add date when displaying time"
};

}  // namespace lorvex
