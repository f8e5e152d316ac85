#pragma once
// The four event alerts of the main port: no incoming data, more bytes than a
// count, a substring in a received line, and a data file sent. Firing one
// writes the event line at once, asks for the program window to be restored
// ("Automatically maximize program window ") and, when its show-window flag
// for the current terminal settings set is on, asks for the notice window.
//
// Alerts are raised from inside the receive pump's tick and from MemoUpd, so
// raising never shows anything: the restore and the notice are recorded and
// handed to the AlertPresenter by DeliverAlerts(), which the owner calls after
// the tick. The notice window is not modal: the pump keeps running while it
// is open and every packet that arrives meanwhile is shown. One notice is
// open at a time; a notice asked for meanwhile waits (one per kind, the
// newest message) and is shown when the open one closes, if its flag is
// still on then. Without a presenter (the command-line program) nothing is
// shown and the event lines are all there is.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/event_log.h"
#include "core/time_stamp.h"
#include "receive/log_rule_settings.h"
#include "receive/notice_window.h"

namespace lorvex {

enum class AlertKind : uint8_t { kNoData = 0, kByteCount = 1, kSubstring = 2, kFileSent = 3 };
inline constexpr std::size_t kAlertKindCount = 4;
inline constexpr int kTerminalSetCount = 100;

// Implemented by the main window; the command-line program has none.
class AlertPresenter {
 public:
  virtual ~AlertPresenter() = default;
  // ChExpOnly: restore the program window if it is minimised.
  virtual void RestoreMainWindow() {}
  // Open the notice window (not modal, centred on the main window) showing
  // notice.Message() with "OK" focused. Must return at once.
  virtual void ShowNotice(const NoticeWindow& notice) = 0;
  // The notice has ended (OK, "Event setup", time-out): hide the window.
  virtual void CloseNotice() = 0;
  // "Event setup" of a source-0 notice: open the "Add menu..." panel and its
  // "Event alert" page when they are not open.
  virtual void OpenEventAlertSetup() {}
};

// Per kind and per terminal settings set: whether an alert opens the notice
// window. All on at program start; not saved.
class ShowWindowFlags {
 public:
  ShowWindowFlags();
  bool Get(AlertKind kind, int setNumber) const;
  void Set(AlertKind kind, int setNumber, bool on);

 private:
  static std::size_t SetIndex(int setNumber);
  std::array<std::array<bool, kTerminalSetCount>, kAlertKindCount> flags_{};
};

class EventAlerts {
 public:
  EventAlerts(const LogRuleSetSettings& settings, EventLog& events, const Clock& clock);

  void SetPresenter(AlertPresenter* presenter) { presenter_ = presenter; }
  // The current terminal settings set, 1..100 (others count as 1).
  void SetCurrentSet(int setNumber) { currentSet_ = setNumber; }
  int CurrentSet() const { return currentSet_; }

  // Receive pump tick step 3, "Read more": owns the mark.
  void CheckByteCountAlert(uint32_t receivedTotal, uint32_t& mark);
  // Receive pump tick step 8, "No read data": owns the last data time.
  void CheckNoDataAlert(bool portOpen, int64_t nowWeekMillis, int64_t& lastDataTime);
  // MemoUpd, received lines: "Rec substring", at the line's time.
  void CheckSubstringAlert(std::string_view text, TimeStamp lineTime);
  // File sending, when the last byte of a data file has gone out.
  void RaiseFileSentAlert(std::string_view fileName);
  // Writes the event and records the restore and the notice.
  void RaiseAlert(std::string_view message, TimeStamp t, AlertKind kind);

  // Ticking or unticking an alert's check box, or editing its value, turns its
  // show-window flag for the current set on again.
  void AlertSettingChanged(AlertKind kind);
  const ShowWindowFlags& Flags() const { return flags_; }

  // After the tick (and on the housekeeping tick for alerts raised elsewhere):
  // hands the recorded restore and the next waiting notice to the presenter.
  void DeliverAlerts();
  bool NoticeWaiting() const;

  // The notice window's controls; each end applies the result to the flag of
  // the notice's kind and set, tells the presenter and shows the next one.
  const NoticeWindow& Notice() const { return notice_; }
  void SetNoticeDoNotNotify(bool checked);
  void AcknowledgeNotice();
  void ChooseNoticeEventSetup();
  // Runs the 30 s timer off the clock (housekeeping tick).
  void NoticeTimerTick();

 private:
  struct WaitingNotice {
    bool waiting = false;
    uint64_t order = 0;
    int setNumber = 1;
    std::string message;
  };

  void AfterNoticeInput();
  void ShowNextNotice();

  const LogRuleSetSettings& settings_;
  EventLog& events_;
  const Clock& clock_;
  AlertPresenter* presenter_ = nullptr;
  int currentSet_ = 1;
  ShowWindowFlags flags_;

  bool restoreWaiting_ = false;
  std::array<WaitingNotice, kAlertKindCount> waiting_{};
  uint64_t nextOrder_ = 0;

  NoticeWindow notice_;
  bool noticeShown_ = false;  // shown and its end not yet applied
  AlertKind noticeKind_ = AlertKind::kNoData;
  int noticeSet_ = 1;
};

}  // namespace lorvex
