#include "receive/log_rules.h"

namespace lorvex {

LogRules::LogRules(const LogRulesParts& parts)
    : log_(parts.log),
      events_(parts.events),
      fifo_(parts.fifo),
      filter_(settings_.global),
      autoClean_(settings_.set, parts.display, parts.log, parts.events),
      alerts_(settings_.set, parts.events, parts.clock) {}

void LogRules::ApplySet(const LogRuleSetSettings& set, int setNumber) {
  settings_.set = set;
  filter_.SetFilterText(set.filterText);
  alerts_.SetCurrentSet(setNumber);
}

void LogRules::CheckReceivedLine(const MemoUpdCall& call) {
  alerts_.CheckSubstringAlert(call.text, call.time);
  autoClean_.CheckReceivedLine(call.text, call.time);
}

void LogRules::HousekeepingTick() {
  autoClean_.CheckLogSize();
  alerts_.NoticeTimerTick();
  alerts_.DeliverAlerts();
}

void LogRules::ResetStatistics(uint32_t* sentPackets) {
  statistics_.Reset();
  if (sentPackets != nullptr) *sentPackets = 0;
  filter_.ResetMatchCount();
  fifo_.ClearLostBytes();
  events_.Clear();
}

}  // namespace lorvex
