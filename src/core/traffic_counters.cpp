/*
 * Builds the status line text from the traffic counters and updates the per-tick watches of
 * backlog and fill level, whose results tell the caller when to paint the line yellow.
 */
#include "core/traffic_counters.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/event_log.h"

namespace lorvex {
namespace {

constexpr double kOverflowPercent = 99.999;

// One decimal with "." whatever the process's locale (the window's toolkit
// sets the user's, which may write a comma), at least 3 characters wide.
// Halves round away from zero: 12.25 reads 12.3.
std::string Percent(double value) {
  char buf[32];
  // 12.25 becomes 122.5, rounds to 123 and divides back to 12.3; a conversion failure shows "?".
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::round(value * 10.0) / 10.0,
                                       std::chars_format::fixed, 1);
  std::string text = ec == std::errc() ? std::string(buf, end) : std::string("?");
  if (text.size() < 3) text.insert(0, 3 - text.size(), ' ');
  return text;
}

}  // namespace

std::string StatusLineText(const TrafficCounters& c, double fillPercent) {
  std::string text = "T:" + std::to_string(c.Sent) + " R:" + std::to_string(c.Received) +
                     " O:" + std::to_string(c.Output) + " OF:" + Percent(fillPercent) + "(" +
                     Percent(c.MaxFillPercent) + ")%";
  if (c.DriverLost > 0) text += " Lost:" + std::to_string(c.DriverLost);
  return text;
}

bool UpdateBacklogWatch(TrafficCounters& c) {
  // The unsigned difference is read as signed, so Output ahead of Received gives a negative
  // backlog.
  const auto backlog = static_cast<int32_t>(c.Received - c.Output);
  // A backlog that has not shrunk since a positive reading adds a tick, a shrinking one resets the
  // count, and otherwise the count stays; the line turns yellow on the 101st tick.
  if (backlog >= c.PreviousBacklog && c.PreviousBacklog > 0) {
    ++c.StaleTicks;
  } else if (backlog < c.PreviousBacklog) {
    c.StaleTicks = 0;
  }
  c.PreviousBacklog = backlog;
  return c.StaleTicks > 100;
}

bool UpdateFillLevel(TrafficCounters& c, double fillPercent, EventLog& events, TimeStamp now) {
  // The event is written only on the tick the maximum first reaches the threshold; afterwards the
  // maximum stays there until a reset.
  if (c.MaxFillPercent < kOverflowPercent && fillPercent >= kOverflowPercent) {
    events.WriteLogEvent("Input buffer overflow", now);
  }
  if (fillPercent > c.MaxFillPercent) {
    c.MaxFillPercent = fillPercent;
    return c.MaxFillPercent > 99.9;
  }
  return false;
}

// ReceivedTotal, PreviousBacklog and StaleTicks are left as they are.
void ResetTrafficCounters(TrafficCounters& c) {
  c.Sent = 0;
  c.Received = 0;
  c.Output = 0;
  c.DriverLost = 0;
  c.MaxFillPercent = 0.0;
}

std::string LostDataText(uint64_t lostBytes) { return "Lost data: " + std::to_string(lostBytes); }

std::string OperatingTimeText(TimeStamp start, TimeStamp now) {
  // 1440 minutes per day; the small addition keeps an exact 90 minutes from flooring to 89. 1.0625
  // days gives 1530 minutes, written "0001:01:30".
  const auto minutes = static_cast<int64_t>(std::floor((now - start) * 1440.0 + 1e-9));
  const int64_t m = minutes < 0 ? 0 : minutes;
  const int64_t days = m / 1440;
  const int64_t hours = (m - days * 1440) / 60;
  const int64_t mins = m - days * 1440 - hours * 60;
  char buf[48];
  // Precision on an integer pads with zeros, so days take at least four digits.
  std::snprintf(buf, sizeof buf, "%.4lld:%.2lld:%.2lld", static_cast<long long>(days),
                static_cast<long long>(hours), static_cast<long long>(mins));
  return buf;
}

}  // namespace lorvex
