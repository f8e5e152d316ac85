#pragma once
// The emulator's answer queue: up to 1024 answers waiting to be sent, each
// with its tail, mode and delay. An entry may leave once its delay has passed
// since it was queued and the entries before it have left: answers keep their
// order, and a run of requests that came together is answered together
// rather than one answer per timer tick.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "emulator/slot_ring.h"

namespace lorvex {

struct QueuedAnswer {
  std::string_view text;  // valid until the entry leaves the queue
  std::string_view tail;
  bool hex = false;
  int64_t delayMs = 0;
};

class AnswerQueue {
 public:
  static constexpr std::size_t kEntryCount = 1024;
  // An answer after template replacement is cut to this many characters.
  static constexpr std::size_t kMaxTextBytes = 65535;
  static constexpr std::size_t kMaxTailBytes = 32;

  AnswerQueue();

  // Queues an answer at nowMs (milliseconds on any steady scale); an entry
  // with both texts empty is not queued (false). When all entries wait, the
  // oldest is overwritten (see Full()).
  bool Put(std::string_view text, std::string_view tail, bool hex, int64_t delayMs, int64_t nowMs);
  bool Empty() const { return texts_.Empty(); }
  std::size_t Count() const { return texts_.Count(); }
  bool Full() const { return texts_.Count() == texts_.SlotCount(); }
  // Only while not Empty().
  QueuedAnswer Head() const;
  // True when an entry waits and its delay has passed since it was queued,
  // or the clock has gone back since.
  bool HeadDue(int64_t nowMs) const;
  // The head has been sent.
  void PopHead() { texts_.PopHead(); }
  void Clear();

 private:
  struct Details {
    std::array<char, kMaxTailBytes> tail{};
    uint8_t tailLength = 0;
    bool hex = false;
    int64_t delayMs = 1;
    int64_t queuedAtMs = 0;
  };

  SlotRing texts_;
  std::vector<Details> details_;  // one per slot, sized once
};

}  // namespace lorvex
