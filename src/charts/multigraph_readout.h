#pragma once
// The texts of the multigraph's value labels: the live time of a channel's
// last value, and the read-out of the column under the pointer for every
// shown channel.

#include <array>
#include <string>
#include <string_view>

#include "charts/multigraph_sweep.h"
#include "core/time_stamp.h"

namespace lorvex {

inline constexpr std::string_view kMultiGraphNoTime = "--/--/-- --:--:--:---";
inline constexpr std::string_view kMultiGraphNoValue = "---------";

// "hh:mm:ss:zzz", or "ERROR" for a time that is no date.
std::string MultiGraphClockText(TimeStamp t);
// "yy/mm/dd  hh:nn:ss:zzz", or "ERROR".
std::string MultiGraphDateText(TimeStamp t);

struct MultiGraphReadOut {
  std::array<std::string, MultiGraph::kChannels> time;   // empty for a hidden channel
  std::array<std::string, MultiGraph::kChannels> value;
  // Every shown channel has a point in the column, all at the same time:
  // the time labels turn lime.
  bool sameTime = false;
};
MultiGraphReadOut ReadOutAt(const MultiGraph& graph, int x);

}  // namespace lorvex
