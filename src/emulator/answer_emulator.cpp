#include "emulator/answer_emulator.h"

#include <algorithm>
#include <cmath>

namespace lorvex {
namespace {

bool StartsWith(std::span<const uint8_t> packet, std::span<const uint8_t> request) {
  return packet.size() >= request.size() &&
         std::equal(request.begin(), request.end(), packet.begin());
}

// The clock is read once per this many packets or answers: reading it costs
// more than matching a packet.
constexpr std::size_t kItemsPerClockRead = 16;

// The time a tick may spend; counts the items it has handled.
class TickBudget {
 public:
  TickBudget(const Clock& clock, int64_t budgetMs) : clock_(clock), budgetMs_(budgetMs) {
    start_ = clock_.Now();
  }
  // Called after each item; true once the budget is spent (or the clock
  // went back, which a tick cannot measure).
  bool SpentAfterItem() {
    if (++items_ % kItemsPerClockRead != 0) return false;
    const double elapsedMs = (clock_.Now() - start_) * static_cast<double>(kMillisPerDay);
    return elapsedMs < 0.0 || elapsedMs >= static_cast<double>(budgetMs_);
  }

 private:
  const Clock& clock_;
  int64_t budgetMs_;
  TimeStamp start_;
  std::size_t items_ = 0;
};

}  // namespace

AnswerEmulator::AnswerEmulator(const AnswerEmulatorParts& parts)
    : clock_(parts.clock),
      random_(parts.random),
      sender_(parts.sender),
      lists_(kEmulatorListCount),
      incoming_(kIncomingSlots, kIncomingSlotBytes),
      replacer_(parts.random),
      events_(parts.events) {
  for (int n = 1; n <= kEmulatorListCount; ++n) SetDefaultList(List(n), n);
}

void AnswerEmulator::ShowList(int n) {
  if (n < 1 || n > kEmulatorListCount) return;
  currentList_ = n;
  selectedRequest_ = 1;
  countersList_ = n;
  countersJustReset_ = false;
  Changed();
}

std::vector<std::string> AnswerEmulator::ListNames() const {
  std::vector<std::string> names;
  names.reserve(lists_.size());
  for (const EmulatorList& list : lists_) names.push_back(list.name);
  return names;
}

void AnswerEmulator::SelectRequest(int i) {
  if (i < 1 || i > kEmulatorRequestCount) return;
  selectedRequest_ = i;
  Changed();
}

void AnswerEmulator::PacketReceived(const uint8_t* bytes, std::size_t n) {
  if (!packetInput_) return;
  // While stopped the packets only wait to be emptied by the start.
  if (running_ && incoming_.Count() == incoming_.SlotCount()) {
    if (lostPackets_ == 0 && lostAnswers_ == 0) firstLossMs_ = NowMs();
    ++lostPackets_;
    ++lostPacketsTotal_;
  }
  incoming_.Put({bytes, n});
}

void AnswerEmulator::PacketTextReceived(std::string_view prefix, std::string_view text,
                                        ReadMode mode) {
  if (!packetInput_) return;
  incomingText_.assign(prefix);
  incomingText_.append(text);
  incomingMode_ = mode;
  indicationUntilMs_ = NowMs() + kIndicationMs;
}

std::string_view AnswerEmulator::IncomingModeText() const {
  switch (incomingMode_) {
    case ReadMode::kHex:
      return "HEX";
    case ReadMode::kDec:
      return "DEC";
    case ReadMode::kCustom:
      return "CUSTOM";
    case ReadMode::kAscii:
      break;
  }
  return "ASCII";
}

// Bounded on both sides, so a clock put back does not keep the field lime.
bool AnswerEmulator::IncomingModeLime() const {
  const int64_t left = indicationUntilMs_ - NowMs();
  return left > 0 && left <= kIndicationMs;
}

void AnswerEmulator::ToggleRunning() {
  running_ = !running_;
  EmptyQueues();
  Changed();
}

void AnswerEmulator::Deactivate() {
  if (running_) ToggleRunning();
  packetInput_ = false;
}

void AnswerEmulator::EmptyQueues() {
  ReportLosses(true);
  incoming_.Clear();
  answers_.Clear();
}

void AnswerEmulator::MatchTick() {
  ReportLosses(false);
  if (!running_) return;
  TickBudget budget(clock_, kTickBudgetMs);
  while (!incoming_.Empty()) {
    const Match m = FindMatch(incoming_.Head());
    if (m.list != 0) AnswerMatch(m);
    incoming_.PopHead();
    if (budget.SpentAfterItem()) break;
  }
}

void AnswerEmulator::ReportLosses(bool force) {
  if (lostPackets_ == 0 && lostAnswers_ == 0) return;
  // A burst is reported once it is over: one line for all its losses.
  const uint64_t losses = lostPacketsTotal_ + lostAnswersTotal_;
  const bool goingOn = losses != lossesAtLastTick_;
  lossesAtLastTick_ = losses;
  if (!force && goingOn && NowMs() - firstLossMs_ < kLossReportMs) return;
  if (events_ != nullptr) {
    const TimeStamp now = clock_.Now();
    if (lostPackets_ != 0) {
      events_->WriteLogEvent("Answer emulator: " + std::to_string(lostPackets_) +
                                 " received packets lost, the queue of " +
                                 std::to_string(kIncomingSlots) + " packets was full",
                             now);
    }
    if (lostAnswers_ != 0) {
      events_->WriteLogEvent("Answer emulator: " + std::to_string(lostAnswers_) +
                                 " answers lost, the queue of " +
                                 std::to_string(AnswerQueue::kEntryCount) + " answers was full",
                             now);
    }
  }
  lostPackets_ = 0;
  lostAnswers_ = 0;
}

AnswerEmulator::Match AnswerEmulator::FindMatch(std::span<const uint8_t> packet) const {
  if (listScope_ == EmulatorListScope::kOnlyThisOne) return FindMatchInList(currentList_, packet);
  for (int n = 1; n <= kEmulatorListCount; ++n) {
    const Match m = FindMatchInList(n, packet);
    if (m.list != 0) return m;
  }
  return {};
}

// The first matching request of the list counts; when none of its answers is
// enabled the list has no match and the search goes on with the next list.
AnswerEmulator::Match AnswerEmulator::FindMatchInList(int n,
                                                      std::span<const uint8_t> packet) const {
  const EmulatorList& list = List(n);
  for (int i = 1; i <= kEmulatorRequestCount; ++i) {
    const EmulatorRequest& request = list.Request(i);
    if (!request.Active() || !StartsWith(packet, request.Bytes())) continue;
    if (!request.HasEnabledAnswer()) return {};
    return {n, i};
  }
  return {};
}

void AnswerEmulator::AnswerMatch(const Match& m) {
  ++counters_[static_cast<std::size_t>(m.list - 1)].read;
  countersList_ = m.list;
  countersJustReset_ = false;
  Changed();
  if (workMode_ == EmulatorWorkMode::kManual) {
    currentList_ = m.list;
    selectedRequest_ = m.request;
    return;
  }
  QueueAnswer(m.list, m.request, DrawEnabledAnswer(List(m.list).Request(m.request)));
}

int AnswerEmulator::DrawEnabledAnswer(const EmulatorRequest& request) {
  for (int draw = 0; draw < kMaxAnswerDraws; ++draw) {
    const int j = 1 + static_cast<int>(random_.Below(kEmulatorAnswerCount));
    if (request.answers[static_cast<std::size_t>(j - 1)].enabled) return j;
  }
  // Only a broken random source gets here: the first enabled answer.
  for (int j = 1; j <= kEmulatorAnswerCount; ++j)
    if (request.answers[static_cast<std::size_t>(j - 1)].enabled) return j;
  return 1;
}

void AnswerEmulator::QueueAnswer(int list, int request, int j) {
  const EmulatorList& l = List(list);
  const EmulatorAnswer& answer = l.Answer(request, j);
  const std::string_view text = replacer_.Replace(answer.text, templates_.List(list), answer.hex);
  const int64_t now = NowMs();
  const bool full = answers_.Full();
  // An answer with nothing to send is neither queued nor counted.
  if (!answers_.Put(text, answer.tail, answer.hex, DrawDelay(l), now)) return;
  if (full) {
    if (lostPackets_ == 0 && lostAnswers_ == 0) firstLossMs_ = now;
    ++lostAnswers_;
    ++lostAnswersTotal_;
  }
  ++counters_[static_cast<std::size_t>(list - 1)].sent[static_cast<std::size_t>(j - 1)];
  countersList_ = list;
  countersJustReset_ = false;
  Changed();
}

// A uniform draw in [0, max - min), then min and 1 ms more.
int64_t AnswerEmulator::DrawDelay(const EmulatorList& list) {
  const int32_t lo = std::clamp(list.delayMinMs, 0, EmulatorList::kMaxDelayMs);
  const int32_t hi = std::clamp(list.delayMaxMs, 0, EmulatorList::kMaxDelayMs);
  const uint32_t span = hi > lo ? static_cast<uint32_t>(hi - lo) : 0;
  return static_cast<int64_t>(random_.Below(span)) + lo + 1;
}

void AnswerEmulator::SendTick() {
  if (!running_) return;
  const int64_t now = NowMs();
  TickBudget budget(clock_, kTickBudgetMs);
  while (running_ && answers_.HeadDue(now) && !sender_.IsSending()) {
    // Taken off the queue before sending: the slot keeps its bytes until the
    // ring comes round to it, and a send that re-entered the tick could not
    // send the entry twice.
    const QueuedAnswer head = answers_.Head();
    answers_.PopHead();
    sender_.Send(head.text, head.tail, head.hex);
    if (budget.SpentAfterItem()) break;
  }
}

void AnswerEmulator::QueueManualAnswer(int j) {
  if (!running_ || j < 1 || j > kEmulatorAnswerCount) return;
  QueueAnswer(currentList_, selectedRequest_, j);
}

std::string AnswerEmulator::ReadCountText() const {
  return "Read : " + std::to_string(Counters(countersList_).read);
}

std::string AnswerEmulator::SendCountsText() const {
  // "R" shows its own fixed text until the next count or list change.
  if (countersJustReset_) return kSendCountsAfterReset;
  std::string text = "Send :";
  for (const uint32_t n : Counters(countersList_).sent) text += " " + std::to_string(n);
  return text;
}

void AnswerEmulator::ResetCounters() {
  counters_.fill(EmulatorCounters{});
  countersJustReset_ = true;
  Changed();
}

int64_t AnswerEmulator::NowMs() const {
  return std::llround(clock_.Now() * static_cast<double>(kMillisPerDay));
}

}  // namespace lorvex
