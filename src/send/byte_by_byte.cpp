/*
 * Splits the next item off the command line for byte-by-byte sending, measured per send mode.
 */
#include "send/byte_by_byte.h"

namespace lorvex {

ByteByByteItem SplitByteByByte(std::string_view line, SendMode mode) {
  std::size_t taken = 0;  // characters sent
  std::size_t removed = 0;
  switch (mode) {
    case SendMode::kAscii:
      if (!line.empty()) taken = removed = 1;
      break;
    case SendMode::kHex:
      if (line.size() > 2) taken = removed = 3;
      break;
    case SendMode::kDec:
      if (line.size() > 1) {
        // "12  34" gives taken 2 and removed 4: "12" is sent and "34" kept.
        taken = line.find(' ');
        if (taken == std::string_view::npos) taken = line.size();
        removed = line.find_first_not_of(' ', taken);
        if (removed == std::string_view::npos) removed = line.size();
      }
      break;
  }
  ByteByByteItem item;
  // removed stays 0 only for a line too short for its mode, such as "0A" in HEX.
  if (removed == 0) {
    item.send.assign(line);
    item.withSuffix = true;
    item.rest.assign(line);
    return item;
  }
  item.send.assign(line.substr(0, taken));
  item.rest.assign(line.substr(removed));
  return item;
}

}  // namespace lorvex
