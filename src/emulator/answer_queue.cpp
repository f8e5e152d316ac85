#include "emulator/answer_queue.h"

#include <algorithm>

namespace lorvex {
namespace {

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

AnswerQueue::AnswerQueue() : texts_(kEntryCount, kMaxTextBytes), details_(kEntryCount) {}

bool AnswerQueue::Put(std::string_view text, std::string_view tail, bool hex, int64_t delayMs,
                      int64_t nowMs) {
  if (text.empty() && tail.empty()) return false;
  Details& d = details_[texts_.Put(AsBytes(text))];
  d.tailLength = static_cast<uint8_t>(std::min(tail.size(), kMaxTailBytes));
  std::copy_n(tail.begin(), d.tailLength, d.tail.begin());
  d.hex = hex;
  d.delayMs = delayMs;
  d.queuedAtMs = nowMs;
  return true;
}

QueuedAnswer AnswerQueue::Head() const {
  const std::span<const uint8_t> text = texts_.Head();
  const Details& d = details_[texts_.HeadIndex()];
  return {{reinterpret_cast<const char*>(text.data()), text.size()},
          {d.tail.data(), d.tailLength},
          d.hex,
          d.delayMs};
}

bool AnswerQueue::HeadDue(int64_t nowMs) const {
  if (texts_.Empty()) return false;
  // The clock is local time: when it was put back (the end of summer time)
  // the entry goes now rather than an hour late.
  const Details& d = details_[texts_.HeadIndex()];
  const int64_t waited = nowMs - d.queuedAtMs;
  return waited < 0 || waited >= d.delayMs;
}

void AnswerQueue::Clear() { texts_.Clear(); }

}  // namespace lorvex
