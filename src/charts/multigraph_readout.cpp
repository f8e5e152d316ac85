/*
 * Formats time stamps for the value labels and builds the read-out of one plot column for the
 * shown channels. A stamp that is not finite or lies outside the 0001..9999 range gives "ERROR".
 * ReadOutAt leaves hidden channels' texts empty and puts the dash texts where a column has no
 * point.
 */
#include "charts/multigraph_readout.h"

#include <cmath>
#include <cstdio>

namespace lorvex {

namespace {

// 0001-01-01 .. 9999-12-31 on the stamp scale.
bool IsDate(TimeStamp t) { return std::isfinite(t) && t >= -693593.0 && t < 2958466.0; }

}  // namespace

std::string MultiGraphClockText(TimeStamp t) {
  if (!IsDate(t)) return "ERROR";
  std::string out;
  AppendClockText(out, t);
  return out;
}

std::string MultiGraphDateText(TimeStamp t) {
  if (!IsDate(t)) return "ERROR";
  const DateTimeParts d = DecodeTimeStamp(t);
  char text[40];
  // year % 100 keeps two digits: 2024 prints as 24, and 2005 as 05 through the %02d padding.
  std::snprintf(text, sizeof text, "%02d/%02d/%02d  %02d:%02d:%02d:%03d", d.year % 100, d.month,
                d.day, d.hour, d.minute, d.second, d.millisecond);
  return text;
}

MultiGraphReadOut ReadOutAt(const MultiGraph& graph, int x) {
  MultiGraphReadOut r;
  bool any = false;
  bool all = true;
  TimeStamp common = 0.0;
  for (int c = 0; c < MultiGraph::kChannels; ++c) {
    const MultiGraphChannel& ch = graph.Channel(c);
    if (!ch.Shown()) continue;
    const auto i = static_cast<std::size_t>(c);
    const bool inside = x >= 0 && x < MultiGraphChannel::kColumns;
    const MultiGraphColumn col = inside ? ch.columns[static_cast<std::size_t>(x)]
                                        : MultiGraphColumn{};
    // A zero time means no point in this column, and that alone makes sameTime false.
    if (col.time == 0.0) {
      r.time[i] = kMultiGraphNoTime;
      r.value[i] = kMultiGraphNoValue;
      all = false;
      continue;
    }
    r.time[i] = MultiGraphDateText(col.time);
    r.value[i] = std::to_string(col.value);
    // Each time is compared with the last shown channel's time: with 5.1, 5.1 and 5.2, the third
    // clears all.
    if (any && col.time != common) all = false;
    common = col.time;
    any = true;
  }
  r.sameTime = any && all;
  return r;
}

}  // namespace lorvex
