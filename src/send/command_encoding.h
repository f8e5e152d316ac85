#pragma once
// Turning command text and suffix text into the bytes of one outgoing packet,
// with the texts the logs show of it (EncodeCommandText).
//
// "ASCII": characters, with "$0D"-style escapes in the suffix part only.
// "HEX":   groups of three characters, two hex digits and any separator.
// "DEC":   numbers separated by blanks, each giving its low eight bits.
// Nothing the user types makes the encoding fail; bad digits read as 0. Only a
// packet of no bytes, or of 65000 bytes or more, is refused.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/display_tables.h"
#include "core/error.h"
#include "send/send_mode.h"

namespace lorvex {

inline constexpr std::size_t kMaxPacketBytes = 65000;
// The message the user sees when a packet is refused.
inline constexpr std::string_view kErrorPacketText = "Error packet";

// Main port: blanks around HEX texts are trimmed and the byte actions apply.
// Additional port: nothing is trimmed but one blank in front of a HEX suffix,
// and the bytes go out as read.
enum class EncodeVariant : uint8_t { kMain, kAdditional };

// "Inverting every bit" (ChInv) and "Reverse every byte" (Chchk2).
struct ByteActions {
  bool invert = false;
  bool reverse = false;
};

// One encoded packet. Reused from packet to packet: the byte area is fixed and
// the strings keep their capacity.
struct EncodedPacket {
  std::array<uint8_t, kMaxPacketBytes> Bytes{};
  uint32_t Count = 0;
  // The command as the log shows it: in "ASCII" the display text of each byte
  // before the byte actions; in "HEX" and "DEC" the full text read.
  std::string Text;
  // The bytes as they go on the wire (after the byte actions):
  std::string HexText;     // "0D 0A "
  std::string DecText;     // "13 10 "
  std::string AsciiText;   // AsciiDisplayText of each byte
  std::string CustomText;  // CustomEntry of each byte
  // The prepared command followed by the expanded suffix: the text read.
  std::string FullText;
  // The suffix after checksum expansion.
  std::string ExpandedSuffix;
};

// Removes characters with codes up to 32 from both ends.
std::string_view TrimBlanks(std::string_view text);

// Reads an integer the way the platform's string-to-integer conversion does:
// an optional sign, then decimal digits, or "$" / "0x" and hex digits, nothing
// else; the value must fit 32 bits. nullopt when the text is not such a number.
std::optional<int64_t> ParsePlatformInteger(std::string_view text);

// Fills out, or returns an error with kErrorPacketText when the packet would
// have 0 or 65000 or more bytes (out's contents are then of no meaning).
Error EncodeCommandText(std::string_view command, std::string_view suffix, SendMode mode,
                        EncodeVariant variant, ByteActions actions, const DisplayTables& tables,
                        EncodedPacket& out);

}  // namespace lorvex
