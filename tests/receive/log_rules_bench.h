#pragma once
// A main log with the log rules plugged in, behind a receive pump, on a manual
// clock. The test plays the reader thread by writing the FIFO and handing the
// pump the matching read report; each tick advances the clock by 1 ms and then
// delivers the alerts, as the main window's receive timer does.

#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "core/event_log.h"
#include "receive/log_rules.h"
#include "receive/main_log.h"
#include "receive/receive_pump.h"
#include "support/receive_path.h"

namespace lorvex::test {

// Records what the window would do, and whether the pump was inside its tick.
class RecordingPresenter : public AlertPresenter {
 public:
  explicit RecordingPresenter(const ReceivePump* pump = nullptr) : pump_(pump) {}
  void RestoreMainWindow() override { ++restores; }
  void ShowNotice(const NoticeWindow& notice) override {
    shown.push_back(notice.Message());
    if (pump_ != nullptr && pump_->InTick()) ++shownInsideTick;
  }
  void CloseNotice() override { ++closes; }
  void OpenEventAlertSetup() override { ++setups; }

  std::vector<std::string> shown;
  int restores = 0;
  int closes = 0;
  int setups = 0;
  int shownInsideTick = 0;

 private:
  const ReceivePump* pump_;
};

struct RulesBench : ReceivePath {
  RulesBench() {
    log.SetLineChecks(&rules);
    pump.SetConsumers(&consumers);
    // Lines end at $0A only, so a test decides exactly where packets end.
    separation.pauseOn = false;
    separation.lineEnd0D = separation.lineEnd00 = separation.lineEnd0D0A = false;
  }

  void Tick(bool portOpen = true) {
    PumpTick(portOpen);
    rules.AfterReceiveTick();
    clock.AdvanceMillis(1);
  }

  void Ticks(int n, bool portOpen = true) {
    for (int i = 0; i < n; ++i) Tick(portOpen);
  }

  // Lines written straight through MemoUpd, without prefix.
  void Received(std::string_view text) {
    log.MemoUpd("", text, clock.Now(), text, "", "", "", true, window.receivedColour);
  }
  void Sent(std::string_view text) {
    log.MemoUpd("", text, clock.Now(), text, "", "", "", false, window.sentColour);
  }

  std::vector<std::string> LogLines() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < log.Live().LineCount(); ++i) out.emplace_back(log.Live().Line(i));
    return out;
  }
  std::vector<std::string> Events() const { return {events.Lines().begin(), events.Lines().end()}; }
  // The event line as WriteLogEvent writes it at time t.
  static std::string EventLine(std::string_view message, TimeStamp t) {
    return TimeStampText(true, false, t) + ": " + std::string(message);
  }

  LogRuleSetSettings& set() { return rules.settings().set; }
  LogRuleGlobalSettings& global() { return rules.settings().global; }

  EventLog events;
  LogRules rules{{log, events, clock, display, fifo}};
  LogRulesConsumers consumers{rules};
};

}  // namespace lorvex::test
