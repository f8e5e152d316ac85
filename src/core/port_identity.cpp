/*
 * Turns port numbers into display names and send-button object names.
 */
#include "core/port_identity.h"

namespace lorvex {

std::string PortDisplayName(PortNumber port) {
  if (port == kMainPort) return "Port MAIN";
  if (port >= kFirstAPort && port <= kLastAPort) return "PortA " + std::to_string(port);
  // B ports start at number 3, so 3 gives "PortB 1" and 18 gives "PortB 16".
  if (port >= kFirstBPort && port <= kLastBPort) return "PortB " + std::to_string(port - 2);
  return "???";
}

std::string SendToPortButtonName(PortNumber port) { return "Bt" + std::to_string(port + 3); }

}  // namespace lorvex
