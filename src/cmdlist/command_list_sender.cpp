/*
 * Drives the command lists: loading and saving, choosing the shown list, copy, paste and clear,
 * and sending rows either one per press (manual) or from a timer (automatic) with a pause after
 * each row. Tick must be called periodically: it starts a list requested by a command, and while
 * running AutoTick sends the next active row once the previous send has finished and its pause has
 * passed on the week clock. End messages are logged and queued for TakeMessage, and CounterTick
 * gives the send rate between its calls.
 */
#include "cmdlist/command_list_sender.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace lorvex {
namespace {

// 0 or below becomes 1; above the list count becomes the list count.
int ClampList(int32_t n) { return std::clamp<int32_t>(n, 1, CommandLists::kListCount); }

// "SendPacket: 12, FreqPacket: 2.000": fixed, three decimals, at least five
// characters wide, with a full stop whatever the locale.
std::string CounterText(uint32_t sent, double rate) {
  std::array<char, 64> digits{};
  const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), rate,
                                       std::chars_format::fixed, 3);
  // If to_chars fails the number is empty and is padded to five spaces; 2.0 gives "2.000", which
  // is already five wide.
  std::string number(digits.data(), ec == std::errc() ? end : digits.data());
  if (number.size() < 5) number.insert(0, 5 - number.size(), ' ');
  return "SendPacket: " + std::to_string(sent) + ", FreqPacket: " + number;
}

}  // namespace

CommandListSender::CommandListSender(const Clock& clock, SendPipeline& send, EventLog& events)
    : clock_(clock), send_(send), events_(events) {}

CommandListsLoadReport CommandListSender::Load(std::string folder, bool readOnly) {
  CommandListsLoadReport report = file_.Load(std::move(folder), readOnly, lists_);
  createdAtLoad_ = report.created;
  // The last list with the flag wins.
  current_ = 1;
  for (int k = 1; k <= kListCount; ++k) {
    if (lists_.At(k).shownLast) current_ = k;
  }
  lists_.options.firstList = ClampList(lists_.options.firstList);
  // lastList never falls below firstList: first 5 and last 3 become 5 and 5.
  lists_.options.lastList = std::max(ClampList(lists_.options.lastList), lists_.options.firstList);
  // At least one of the two modes is set after loading.
  if (!lists_.options.manual && !lists_.options.automatic) lists_.options.manual = true;
  Changed();
  return report;
}

Error CommandListSender::Save(bool& written) {
  Stop();
  return file_.SaveIfChanged(lists_, written);
}

// --- The list shown ------------------------------------------------------------------

void CommandListSender::ShowList(int n) {
  // Any n outside 1..kListCount falls back to 1, and only the shown list keeps the shownLast flag,
  // so Load can restore it.
  current_ = n >= 1 && n <= kListCount ? n : 1;
  for (CommandList& list : lists_.lists) list.shownLast = false;
  Current().shownLast = true;
  Changed();
}

void CommandListSender::PreviousList() {
  startedByCommand_ = false;
  // Going back from list 1 wraps to the last list.
  ShowList(current_ == 1 ? kListCount : current_ - 1);
  // The manual position restarts at row 1 of the newly shown list.
  countdownRow_ = 0;
  manualNext_ = 1;
}

void CommandListSender::NextList() {
  startedByCommand_ = false;
  ShowList(current_ == kListCount ? 1 : current_ + 1);
  countdownRow_ = 0;
  manualNext_ = 1;
}

void CommandListSender::CopyList() {
  copy_ = Current();
  copied_ = true;
  // The hint reads as the list number and its name, for example "3.name".
  copyHint_ = std::to_string(current_) + "." + copy_.name;
  Changed();
}

void CommandListSender::PasteList() {
  if (!copied_) return;
  // The target keeps its own flag, so a paste does not change which list Load restores.
  const bool shown = Current().shownLast;
  Current() = copy_;
  Current().shownLast = shown;
  Changed();
}

void CommandListSender::ClearList() {
  Current() = ClearedCommandList(current_);
  Current().shownLast = true;
  Changed();
}

// --- The options ---------------------------------------------------------------------

bool CommandListSender::ChooseManual() {
  const int before = current_;
  lists_.options.manual = true;
  lists_.options.automatic = false;
  // With allLists on, a mode change restarts at the first list of the range; the result tells
  // whether the shown list changed.
  if (lists_.options.allLists) current_ = lists_.options.firstList;
  running_ = false;
  countdownRow_ = 0;
  ShowList(current_);
  return current_ != before;
}

bool CommandListSender::ChooseAuto() {
  const int before = current_;
  lists_.options.manual = false;
  lists_.options.automatic = true;
  if (lists_.options.allLists) current_ = lists_.options.firstList;
  countdownRow_ = 0;
  manualNext_ = 1;
  // A zero deadline means a pause left from an earlier run does not hold back the first row.
  deadline_ = 0;
  deadlineSetAt_ = 0;
  ShowList(current_);
  return current_ != before;
}

void CommandListSender::SetCyclic(bool on) {
  lists_.options.cyclic = on;
  Changed();
}

void CommandListSender::SetAllLists(bool on) {
  lists_.options.allLists = on;
  Changed();
}

void CommandListSender::SetFirstList(int32_t n) {
  // firstList stays within 1..lastList; SetLastList likewise keeps lastList within
  // firstList..kListCount.
  lists_.options.firstList = std::clamp<int32_t>(n, 1, lists_.options.lastList);
  Changed();
}

void CommandListSender::SetLastList(int32_t n) {
  lists_.options.lastList = std::clamp<int32_t>(n, lists_.options.firstList, kListCount);
  Changed();
}

void CommandListSender::SetDataMode(int32_t mode) {
  // 0..2 is the range SendModeFromIndex receives.
  Current().dataMode = std::clamp<int32_t>(mode, 0, 2);
  Changed();
}

// --- Sending -----------------------------------------------------------------------------

void CommandListSender::ReportPortClosed() {
  // A request that sends nothing: the pipeline answers a closed port with
  // its dialog, as for any other send.
  (void)send_.SendPortData({}, {}, SendMode::kAscii, false);
}

bool CommandListSender::SendListRow(int r) {
  const CommandList& list = Current();
  // r is 1-based; every caller has already checked that it is within 1..kRowCount.
  const CommandListRow& row = list.rows[static_cast<std::size_t>(r - 1)];
  const SendOutcome outcome =
      send_.SendPortData(row.command, row.tail, SendModeFromIndex(list.dataMode), false);
  // The previous packet still going out or a closed port: this row did not
  // go out and stays where it is. Anything else counts as sent.
  if (outcome == SendOutcome::kBusy || outcome == SendOutcome::kPortClosed) return false;
  // sentCount_ feeds the rate in CounterTick.
  ++sentCount_;
  lastSent_ = r;
  Changed();
  return true;
}

void CommandListSender::SendRow(int r) {
  if (r < 1 || r > kRowCount) return;
  if (!send_.IsPortOpen()) {
    ReportPortClosed();
    return;
  }
  if (!SendListRow(r)) return;
  // After the last row, the manual position wraps to row 1.
  manualNext_ = r < kRowCount ? r + 1 : 1;
  // In one-time mode a sent row is deactivated, so later passes skip it.
  if (oneTime_) Current().rows[static_cast<std::size_t>(r - 1)].active = false;
}

void CommandListSender::SkipInactive(int& row) const {
  while (row <= kRowCount && !Current().rows[static_cast<std::size_t>(row - 1)].active) ++row;
}

bool CommandListSender::NextListOfRange() {
  int next = current_ + 1;
  // Past lastList: when cyclic, the range restarts at firstList; otherwise the last list stays
  // shown and false ends the run. For example, with range 2..4 at list 4, cyclic moves to 2.
  if (next > lists_.options.lastList) {
    next = lists_.options.firstList;
    if (!lists_.options.cyclic) {
      ShowList(lists_.options.lastList);
      return false;
    }
  }
  ShowList(next);
  return true;
}

void CommandListSender::Finish(std::string_view message) {
  // Written to the event log with the current time and queued for TakeMessage.
  events_.WriteLogEvent(message, clock_.Now());
  messages_.emplace_back(message);
  Changed();
}

void CommandListSender::StartStop() {
  if (!send_.IsPortOpen()) {
    ReportPortClosed();
    return;
  }
  const CommandListOptions& o = lists_.options;
  // A shown list outside the range jumps to the range's first list before sending.
  if (o.allLists && (current_ < o.firstList || current_ > o.lastList)) ShowList(o.firstList);
  if (!IsAuto()) {
    SendNextManual();
    return;
  }
  // In automatic mode the button only toggles running; Tick does the sending.
  running_ = !running_;
  Changed();
}

void CommandListSender::Stop() {
  if (!running_) return;
  running_ = false;
  Changed();
}

void CommandListSender::SendNextManual() {
  SkipInactive(manualNext_);
  if (manualNext_ > kRowCount) {
    manualNext_ = 1;
    if (lists_.options.allLists) {
      if (!NextListOfRange()) {
        Finish(kAllListsSentManualText);
        return;
      }
    } else if (!lists_.options.cyclic) {
      Finish(kListSentManualText);
      return;
    }
  }
  // After a wrap an inactive row 1 sends nothing; the next press goes on.
  if (!Current().rows[static_cast<std::size_t>(manualNext_ - 1)].active) return;
  const int r = manualNext_;
  // The position moves on only when the row went out, so a busy or closed port sends the same row
  // on the next press.
  if (SendListRow(r)) manualNext_ = r < kRowCount ? r + 1 : 1;
}

void CommandListSender::StartFromCommand(int n) {
  if (n < 1 || n > kListCount) {
    events_.WriteLogEvent("Command list " + std::to_string(n) + ": no such list (1..999)",
                          clock_.Now());
    return;
  }
  // From the next tick: the command that asked is still being sent.
  pendingCommandList_ = n;
}

void CommandListSender::PrepareListSend(int n) {
  current_ = n;
  if (running_) {
    running_ = false;
    autoNext_ = 1;
  }
  startedByCommand_ = true;
  // ChooseAuto also resets the countdown, the manual position and the deadlines.
  if (!IsAuto()) ChooseAuto();
  // A list started by a command runs once and alone.
  lists_.options.cyclic = false;
  lists_.options.allLists = false;
  ShowList(n);
}

void CommandListSender::Tick() {
  if (pendingCommandList_ != 0) {
    const int n = pendingCommandList_;
    // The request is cleared before it is handled, so each request starts the list once.
    pendingCommandList_ = 0;
    PrepareListSend(n);
    if (send_.IsPortOpen()) {
      running_ = true;
      Changed();
    } else {
      // No dialog inside a timer tick: the event line tells.
      events_.WriteLogEvent("Command list " + std::to_string(n) + ": the port is closed",
                            clock_.Now());
    }
  }
  if (running_) AutoTick();
}

void CommandListSender::AutoTick() {
  if (!send_.IsPortOpen()) {
    Stop();
    return;
  }
  // The previous row is still going out: the pause starts once it is.
  if (send_.IsSending()) return;
  const int64_t t = clock_.NowWeekMillis();
  // The week clock jumped back to 0: the pending pause is over.
  if (t < deadlineSetAt_) {
    // t - 1 makes t > deadline_ true at once.
    deadline_ = t - 1;
    deadlineSetAt_ = 0;
  }
  SkipInactive(autoNext_);
  // Rows are exhausted and the last row's pause is over, so the end of the list is handled.
  if (autoNext_ > kRowCount && t > deadline_) {
    countdownRow_ = 0;
    autoNext_ = 1;
    if (lists_.options.allLists) {
      if (!NextListOfRange()) {
        running_ = false;
        Finish(kAllListsSentAutoText);
        return;
      }
    } else if (!lists_.options.cyclic) {
      running_ = false;
      // A run started by a command ends quietly, with no log line and no message.
      const bool quiet = startedByCommand_;
      startedByCommand_ = false;
      if (quiet) {
        Changed();
      } else {
        Finish(kListSentAutoText);
      }
      return;
    }
    // Cyclic or on the next list: row 1 can be sent in this same tick.
    Changed();
  }
  if (autoNext_ <= kRowCount && t > deadline_ &&
      Current().rows[static_cast<std::size_t>(autoNext_ - 1)].active) {
    const int r = autoNext_;
    countdownRow_ = r;
    // A failed send leaves autoNext_ where it is, so the same row is tried on the next tick.
    if (!SendListRow(r)) return;
    // The pause counts from the return of the send.
    deadlineSetAt_ = clock_.NowWeekMillis();
    // A send returning at week time 10,000 with a pause of 500 gives a deadline of 10,500; the
    // next row goes once t exceeds it.
    deadline_ = deadlineSetAt_ + Current().rows[static_cast<std::size_t>(r - 1)].pauseMs;
    ++autoNext_;
    Changed();
  }
}

int64_t CommandListSender::RemainingMs() const {
  // Never negative: zero once the deadline has passed.
  return std::max<int64_t>(0, deadline_ - clock_.NowWeekMillis());
}

void CommandListSender::SetRemainingMs(int64_t ms) {
  // The new pause counts from now.
  deadlineSetAt_ = clock_.NowWeekMillis();
  deadline_ = deadlineSetAt_ + ms;
  Changed();
}

std::string CommandListSender::CounterTick() {
  const int64_t t = clock_.NowWeekMillis();
  // Going from 10 to 22 sent over 6,000 ms gives 12 * 1000 / 6000 = 2.000 per second; a clock that
  // did not advance gives 0.
  const double rate = t > previousTime_ ? static_cast<double>(sentCount_ - previousCount_) *
                                              1000.0 / static_cast<double>(t - previousTime_)
                                        : 0.0;
  previousTime_ = t;
  previousCount_ = sentCount_;
  return CounterText(sentCount_, rate);
}

void CommandListSender::ResetCounter() {
  sentCount_ = 0;
  // previousCount_ is zeroed too, so the next rate counts from zero.
  previousCount_ = 0;
  Changed();
}

std::string CommandListSender::TakeMessage() {
  // Messages come out in the order Finish queued them, and the result is empty when none are
  // waiting.
  if (messages_.empty()) return {};
  std::string message = std::move(messages_.front());
  messages_.erase(messages_.begin());
  return message;
}

}  // namespace lorvex
