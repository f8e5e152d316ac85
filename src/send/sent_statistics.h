#pragma once
// What the send pipeline counts of the main port besides TrafficCounters::Sent:
// the packets sent (label LSend) and how often each byte value went out (the
// statistics window's sent-byte table).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace lorvex {

struct SentStatistics {
  std::array<uint32_t, 256> byteCounts{};
  uint32_t packets = 0;

  void AddBytes(const uint8_t* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) ++byteCounts[bytes[i]];
  }
  // "Send: 12"
  std::string PacketsText() const { return "Send: " + std::to_string(packets); }
  // The statistics reset zeroes the packet count; the byte table has its own.
  void ResetPackets() { packets = 0; }
  void ResetByteCounts() { byteCounts.fill(0); }
};

}  // namespace lorvex
