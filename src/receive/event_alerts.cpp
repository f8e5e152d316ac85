/*
 * Raises alerts from byte counts, silence, substrings and sent files: each writes an event line,
 * may ask for the main window to be restored and, while the kind's flag is set for the current
 * terminal set, parks one notice per kind. DeliverAlerts shows the earliest parked notice through
 * the presenter when none is open. The notice's input methods then record whether that kind keeps
 * notifying for that set, close the notice and deliver the next. Without a presenter, parked
 * notices and the restore request are discarded.
 */
#include "receive/event_alerts.h"

#include <string>

namespace lorvex {
namespace {

std::size_t KindIndex(AlertKind kind) { return static_cast<std::size_t>(kind); }

}  // namespace

ShowWindowFlags::ShowWindowFlags() {
  // Every flag starts true, so each kind shows notices in every set until a notice's "do not
  // notify" clears it.
  for (auto& perSet : flags_) perSet.fill(true);
}

std::size_t ShowWindowFlags::SetIndex(int setNumber) {
  // Set numbers outside 1..kTerminalSetCount fall back to the first set: SetIndex(0) and
  // SetIndex(99) both give 0.
  return setNumber >= 1 && setNumber <= kTerminalSetCount ? static_cast<std::size_t>(setNumber - 1)
                                                          : 0;
}

bool ShowWindowFlags::Get(AlertKind kind, int setNumber) const {
  return flags_[KindIndex(kind)][SetIndex(setNumber)];
}

void ShowWindowFlags::Set(AlertKind kind, int setNumber, bool on) {
  flags_[KindIndex(kind)][SetIndex(setNumber)] = on;
}

EventAlerts::EventAlerts(const LogRuleSetSettings& settings, EventLog& events,
                         const Clock& clock)
    : settings_(settings), events_(events), clock_(clock), notice_(clock) {}

void EventAlerts::CheckByteCountAlert(uint32_t receivedTotal, uint32_t& mark) {
  if (!settings_.byteCountAlert) {
    // While the alert is off the mark follows the total, so switching it on counts only later
    // bytes.
    mark = receivedTotal;
    return;
  }
  // Unsigned difference: the total may wrap past 2^32 between two alerts.
  const uint32_t since = receivedTotal - mark;
  // Example across the wrap: mark 4294967000 and total 200 give since 496, which alerts when the
  // threshold is below 496; a count equal to the threshold does not.
  if (static_cast<int64_t>(since) <= static_cast<int64_t>(settings_.byteCountAlertThreshold)) {
    return;
  }
  RaiseAlert("Read more " + std::to_string(settings_.byteCountAlertThreshold) + " bytes",
             clock_.Now(), AlertKind::kByteCount);
  mark = receivedTotal;
}

void EventAlerts::CheckNoDataAlert(bool portOpen, int64_t nowWeekMillis, int64_t& lastDataTime) {
  if (!settings_.noDataAlert) {
    lastDataTime = nowWeekMillis;
    return;
  }
  // A closed port neither checks nor advances the time, so the gap while closed counts after
  // reopening.
  if (!portOpen) return;
  if (WeekMillisSince(lastDataTime, nowWeekMillis) <= settings_.noDataAlertMs) return;
  RaiseAlert("No read data " + std::to_string(settings_.noDataAlertMs) + " ms", clock_.Now(),
             AlertKind::kNoData);
  lastDataTime = nowWeekMillis;
}

void EventAlerts::CheckSubstringAlert(std::string_view text, TimeStamp lineTime) {
  const std::string& s = settings_.alertSubstring;
  if (!settings_.substringAlert || s.empty() || text.find(s) == std::string_view::npos) return;
  RaiseAlert("Rec substring ( " + s + " )", lineTime, AlertKind::kSubstring);
}

void EventAlerts::RaiseFileSentAlert(std::string_view fileName) {
  if (!settings_.fileSentAlert) return;
  std::string message = "File sent ";
  message += fileName;
  RaiseAlert(message, clock_.Now(), AlertKind::kFileSent);
}

void EventAlerts::RaiseAlert(std::string_view message, TimeStamp t, AlertKind kind) {
  events_.WriteLogEvent(message, t);
  if (settings_.maximizeOnAlert) restoreWaiting_ = true;
  if (!flags_.Get(kind, currentSet_)) return;
  // One slot per kind: a repeat before delivery replaces the message and moves it behind the
  // others in order.
  WaitingNotice& w = waiting_[KindIndex(kind)];
  w.waiting = true;
  w.order = nextOrder_++;
  w.setNumber = currentSet_;
  w.message.assign(message);
}

void EventAlerts::AlertSettingChanged(AlertKind kind) { flags_.Set(kind, currentSet_, true); }

bool EventAlerts::NoticeWaiting() const {
  for (const WaitingNotice& w : waiting_) {
    if (w.waiting) return true;
  }
  return false;
}

void EventAlerts::DeliverAlerts() {
  if (presenter_ == nullptr) {
    restoreWaiting_ = false;
    for (WaitingNotice& w : waiting_) w.waiting = false;
    return;
  }
  if (restoreWaiting_) {
    restoreWaiting_ = false;
    presenter_->RestoreMainWindow();
  }
  // Only one notice at a time; the rest wait until AfterNoticeInput closes it.
  if (!notice_.IsOpen()) ShowNextNotice();
}

void EventAlerts::ShowNextNotice() {
  for (;;) {
    WaitingNotice* next = nullptr;
    for (WaitingNotice& w : waiting_) {
      if (w.waiting && (next == nullptr || w.order < next->order)) next = &w;
    }
    if (next == nullptr) return;
    next->waiting = false;
    // The kind is recovered from the slot's position, since waiting_ is indexed by KindIndex.
    const auto kind = static_cast<AlertKind>(next - waiting_.data());
    // The flag may have been turned off by the notice that closed meanwhile.
    if (!flags_.Get(kind, next->setNumber)) continue;
    noticeKind_ = kind;
    noticeSet_ = next->setNumber;
    notice_.Show(kLogAlertSource, next->message);
    noticeShown_ = true;
    presenter_->ShowNotice(notice_);
    return;
  }
}

void EventAlerts::SetNoticeDoNotNotify(bool checked) {
  notice_.SetDoNotNotify(checked);
  AfterNoticeInput();
}

void EventAlerts::AcknowledgeNotice() {
  notice_.Acknowledge();
  AfterNoticeInput();
}

void EventAlerts::ChooseNoticeEventSetup() {
  notice_.ChooseEventSetup();
  AfterNoticeInput();
}

void EventAlerts::NoticeTimerTick() {
  notice_.TimerTick();
  AfterNoticeInput();
}

void EventAlerts::AfterNoticeInput() {
  // Acts once per shown notice; input that leaves it open, or comes with none shown, changes
  // nothing.
  if (!noticeShown_ || notice_.IsOpen()) return;
  noticeShown_ = false;
  const NoticeEnd end = notice_.End();
  // The checkbox sets the flag for the set the notice was raised in, not the current one.
  flags_.Set(noticeKind_, noticeSet_, !notice_.DoNotNotify());
  if (presenter_ != nullptr) {
    presenter_->CloseNotice();
    if (end == NoticeEnd::kEventSetup) presenter_->OpenEventAlertSetup();
  }
  // Delivering again shows the next parked notice at once.
  DeliverAlerts();
}

}  // namespace lorvex
