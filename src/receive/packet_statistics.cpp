/*
 * Counts received packets and tracks the shortest and longest gap between consecutive packet
 * stamps, in week milliseconds.
 */
#include "receive/packet_statistics.h"

#include <algorithm>

namespace lorvex {

void PacketStatistics::OnReceivedPacket(TimeStamp packetTime) {
  ++readPackets_;
  const int64_t current = WeekMillis(packetTime);
  previous_ = last_;
  last_ = current;
  // The first packet finds previous_ at 0 and is left out below; packets stamped 1000 and 1040
  // give spacing 40, which becomes both minimum and maximum.
  const int64_t spacing = current - previous_;
  // A spacing across the weekly wrap comes out negative and is left out.
  if (spacing > 0 && previous_ > 0) {
    const auto d = static_cast<int32_t>(spacing);  // below one week
    minSpacing_ = std::min(minSpacing_, d);
    maxSpacing_ = std::max(maxSpacing_, d);
  }
}

void PacketStatistics::Reset() {
  readPackets_ = 0;
  minSpacing_ = kNoMinimum;
  maxSpacing_ = 0;
}

std::string PacketStatistics::ReadText() const {
  return "Read: " + std::to_string(readPackets_);
}

std::string PacketStatistics::MinText() const {
  return "MIN_T_W:  " + (minSpacing_ == kNoMinimum ? std::string("NA") : std::to_string(minSpacing_));
}

std::string PacketStatistics::MaxText() const {
  // Only positive spacings are kept, so a maximum of 0 means none yet.
  return "MAX_T_W: " + (maxSpacing_ == 0 ? std::string("NA") : std::to_string(maxSpacing_));
}

}  // namespace lorvex
