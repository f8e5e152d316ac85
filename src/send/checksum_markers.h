#pragma once
// Checksum markers of the suffix field: bracketed words such as
// "[XOR_8 (1..n)]" that stand for a checksum of the command, and the eleven
// algorithms behind them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "send/send_mode.h"

namespace lorvex {

inline constexpr int kChecksumMarkerCount = 11;
// Algorithm numbers 1..11 in the order of the marker table.
inline constexpr int kAlgoSumMbus = 10;
inline constexpr int kAlgoSumLls = 11;

// The marker texts, exact to the space; entry i is algorithm number i + 1.
// These are also the items of the marker pick list LBTail, in this order.
inline constexpr std::array<std::string_view, kChecksumMarkerCount> kChecksumMarkers = {
    "[SUM_8(0..n)]",      "[SUM_8(1..n)]",  "[SUM_8(2..n)]",      "[XOR_8 (0..n)]",
    "[XOR_8 (1..n)]",     "[XOR_8 (2..n)]", "[FF - SUM_8(0..n)]", "[FF - SUM_8(1..n)]",
    "[FF - SUM_8(2..n)]", "[SUM_MBUS]",     "[SUM_LLS]"};

// CRC-16/MODBUS: init 0xFFFF, reflected polynomial 0xA001, no final XOR.
uint16_t Crc16Modbus(const uint8_t* bytes, std::size_t n);
// CRC-8/MAXIM (1-Wire): reflected polynomial 0x8C, init 0, no final XOR.
uint8_t Crc8Maxim(const uint8_t* bytes, std::size_t n);

// The checksum of a command text with algorithm 1..11 in the given send
// mode: in "ASCII" every character is a byte, in "HEX" the text is read in
// groups of three characters (two digits and a skipped separator). Works on
// at most the first 65535 command bytes. 0..255, or 0..65535 for "[SUM_MBUS]";
// 0 for an unknown algorithm or "DEC" mode, where markers are never expanded.
uint32_t CalcCsum(std::string_view command, int algorithm, SendMode mode);

// Appends the value as the suffix shows it: two upper-case hex digits, or for
// "[SUM_MBUS]" the low byte, a blank and the high byte ("84 0A"), so the low
// byte goes first in the packet.
void AppendChecksumText(std::string& out, int algorithm, uint32_t value);

}  // namespace lorvex
