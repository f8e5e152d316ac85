#pragma once
// The rules between the packets and the log, in one place for the main
// window's state to own: the filter with its match counter and "Skip Reps",
// the auto-clean, the four event alerts with the notice window, and the packet
// statistics. LogRules plugs into MainLog as its LogLineChecks;
// LogRulesConsumers gives the receive pump's three hooks.

#include <cstdint>
#include <string_view>

#include "core/clock.h"
#include "core/event_log.h"
#include "receive/auto_clean.h"
#include "receive/display_settings.h"
#include "receive/event_alerts.h"
#include "receive/log_filter.h"
#include "receive/log_rule_settings.h"
#include "receive/main_log.h"
#include "receive/packet_statistics.h"
#include "receive/receive_fifo.h"
#include "receive/receive_pump.h"

namespace lorvex {

struct LogRulesParts {
  MainLog& log;
  EventLog& events;
  const Clock& clock;
  const DisplaySettings& display;  // the read mode of the text auto-clean
  ReceiveFifo& fifo;               // LostBytes, cleared by the statistics reset
};

class LogRules final : public LogLineChecks {
 public:
  explicit LogRules(const LogRulesParts& parts);
  LogRules(const LogRules&) = delete;
  LogRules& operator=(const LogRules&) = delete;

  // Edited in place by the controls; copied from the settings records.
  LogRuleSettings& settings() { return settings_; }
  LogFilter& filter() { return filter_; }
  AutoClean& autoClean() { return autoClean_; }
  EventAlerts& alerts() { return alerts_; }
  PacketStatistics& statistics() { return statistics_; }

  // A terminal settings set was loaded: its fields, the live filter text
  // (which restarts the match count) and the set of the show-window flags.
  void ApplySet(const LogRuleSetSettings& set, int setNumber);

  // LogLineChecks, in MemoUpd's order.
  bool SkipRepeat(std::string_view text) override { return filter_.SkipRepeat(text); }
  // Substring alert, then auto-clean by ASCII and by HEX text.
  void CheckReceivedLine(const MemoUpdCall& call) override;
  LineDecision Decide(std::string_view text) override { return filter_.Decide(text); }

  // Housekeeping tick, after ctxt1 took the character count: the size
  // auto-clean, the notice time-out and the alerts raised outside the pump.
  void HousekeepingTick();
  // After each receive pump tick: shows what its alerts recorded.
  void AfterReceiveTick() { alerts_.DeliverAlerts(); }

  // BTClrStat "R": statistics, sent packets (kept by the send pipeline; may
  // be null), match count, lost bytes and the event memo.
  void ResetStatistics(uint32_t* sentPackets);

 private:
  LogRuleSettings settings_;
  MainLog& log_;
  EventLog& events_;
  ReceiveFifo& fifo_;
  LogFilter filter_;
  AutoClean autoClean_;
  EventAlerts alerts_;
  PacketStatistics statistics_;
};

// The receive pump's hooks of the byte-count alert, the no-data alert and the
// packet statistics. The main window's consumers derive from it (or forward
// these three calls) and add the other hand-offs.
class LogRulesConsumers : public ReceiveConsumers {
 public:
  explicit LogRulesConsumers(LogRules& rules) : rules_(rules) {}
  void CheckByteCountAlert(uint32_t receivedTotal, uint32_t& mark) override {
    rules_.alerts().CheckByteCountAlert(receivedTotal, mark);
  }
  void CheckNoDataAlert(bool portOpen, int64_t nowWeekMillis, int64_t& lastDataTime) override {
    rules_.alerts().CheckNoDataAlert(portOpen, nowWeekMillis, lastDataTime);
  }
  void PacketStatistics(TimeStamp packetTime) override {
    rules_.statistics().OnReceivedPacket(packetTime);
  }

 private:
  LogRules& rules_;
};

}  // namespace lorvex
