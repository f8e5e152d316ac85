#pragma once
// Port identities shared by every window: 0 the main port, 1..2 the additional
// receive ports A1/A2, 3..18 the hub ports B1..B16.

#include <cstdint>
#include <string>

namespace lorvex {

using PortNumber = uint8_t;

inline constexpr PortNumber kMainPort = 0;
inline constexpr PortNumber kFirstAPort = 1;
inline constexpr PortNumber kLastAPort = 2;
inline constexpr PortNumber kFirstBPort = 3;
inline constexpr PortNumber kLastBPort = 18;

// "Port MAIN", "PortA 1", "PortA 2", "PortB 1".."PortB 16", "???" otherwise.
std::string PortDisplayName(PortNumber port);

// Object name of the main window's send-to-port button of an additional port:
// port n uses "Bt" followed by n + 3 (Bt4 for A1 .. Bt21 for B16).
std::string SendToPortButtonName(PortNumber port);

}  // namespace lorvex
