#pragma once
// The text of a log line: the four text forms of a packet's bytes and the line
// prefix in front of them. Used by the receive pump and, for sent packets, by
// the send pipeline, so both directions render alike. Everything appends into
// caller-owned strings, which keep their capacity between packets.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/display_tables.h"
#include "core/time_stamp.h"
#include "receive/display_settings.h"

namespace lorvex {

// Direction numbers as the packet counter knows them.
enum class Direction : uint8_t { kSent = 1, kReceived = 2 };

// Each byte as AsciiDisplayText: "A[$0D]".
void AppendAsciiText(std::string& out, const DisplayTables& tables, const uint8_t* bytes,
                     std::size_t n);
// Two upper-case hex digits and a blank per byte: "41 0D ".
void AppendHexText(std::string& out, const uint8_t* bytes, std::size_t n);
// The value right-aligned in 3 characters and a blank per byte: " 65  13 ".
void AppendDecText(std::string& out, const uint8_t* bytes, std::size_t n);
// The CustomEntry texts joined without separators.
void AppendCustomText(std::string& out, const DisplayTables& tables, const uint8_t* bytes,
                      std::size_t n);

// The four forms of one packet, reused from packet to packet.
struct PacketTexts {
  std::string ascii;
  std::string hex;
  std::string dec;
  std::string custom;

  // Replaces the four texts with the forms of the given bytes.
  void Render(const DisplayTables& tables, const uint8_t* bytes, std::size_t n);
  // Renders only the form of one read mode; the other three are left empty.
  void RenderOnly(ReadMode mode, const DisplayTables& tables, const uint8_t* bytes,
                  std::size_t n);
  void Clear();
  // The form the log shows in the given read mode.
  const std::string& ForMode(ReadMode mode) const;
};

// Appends the line prefix, each part only when its switch is on:
//   PORT+  "[" + port name right-aligned in 8 characters (never cut) + "]"
//   TIME+  TimeStampText(TIME+, addDate, t) - "NO Time" for a missing stamp
//          even with TIME+ off
//   CNT+   "[" + byte count with at least three digits + "]"
//   DIR    "< " received, "> " sent
void AppendLinePrefix(std::string& out, const PrefixSwitches& switches, bool addDate,
                      std::string_view portName, TimeStamp t, std::size_t byteCount,
                      Direction direction);

}  // namespace lorvex
