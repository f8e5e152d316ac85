#pragma once
// The packet statistics of the panel PStats: received packets rendered
// (LRead) and the shortest and longest spacing between two received packets
// (MinTimeWait, MaxTimeWait), in week milliseconds of the packets' stamps.
// Every rendered packet counts, whatever the filter decides.

#include <cstdint>
#include <limits>
#include <string>

#include "core/time_stamp.h"

namespace lorvex {

class PacketStatistics {
 public:
  static constexpr int32_t kNoMinimum = std::numeric_limits<int32_t>::max();

  // Receive pump render step 6.
  void OnReceivedPacket(TimeStamp packetTime);
  // BTClrStat's part: counts and spacings start again; the stamps of the
  // last two packets stay.
  void Reset();

  uint32_t ReadPackets() const { return readPackets_; }
  int32_t MinSpacing() const { return minSpacing_; }
  int32_t MaxSpacing() const { return maxSpacing_; }

  std::string ReadText() const;  // LRead "Read: 12"
  std::string MinText() const;   // MinTimeWait "MIN_T_W:  40" or "MIN_T_W:  NA"
  std::string MaxText() const;   // MaxTimeWait "MAX_T_W: 900" or "MAX_T_W: NA"

 private:
  uint32_t readPackets_ = 0;
  int64_t previous_ = 0;
  int64_t last_ = 0;
  int32_t minSpacing_ = kNoMinimum;
  int32_t maxSpacing_ = 0;
};

}  // namespace lorvex
