#pragma once
// "Byte by byte": Ctrl+Enter and the button "->" send the command line one
// item at a time, without the suffix; what is too short to split goes out
// whole with the suffix and stays in the line.

#include <string>
#include <string_view>

#include "send/send_mode.h"

namespace lorvex {

struct ByteByByteItem {
  std::string send;       // the text to send
  bool withSuffix = false;
  std::string rest;       // what the command line keeps
};

// "ASCII": the first character; "HEX": the first three characters (one byte
// and its blank); "DEC": the first number and the blanks behind it. A line
// too short for that (empty; at most 2 characters in "HEX"; at most 1 in
// "DEC") goes out whole with the suffix and is kept.
ByteByByteItem SplitByteByByte(std::string_view line, SendMode mode);

}  // namespace lorvex
