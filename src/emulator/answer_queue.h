#pragma once
// The emulator's answer queue: up to 1024 answers waiting to be sent, each
// with its tail, mode and delay. An entry becomes due when it reaches the
// head of the queue (queued into an empty queue, or the entry before it was
// sent) and may leave once its delay has passed since then.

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
  // oldest is overwritten.
  bool Put(std::string_view text, std::string_view tail, bool hex, int64_t delayMs, int64_t nowMs);
  bool Empty() const { return texts_.Empty(); }
  std::size_t Count() const { return texts_.Count(); }
  // Only while not Empty().
  QueuedAnswer Head() const;
  // True when an entry waits and its delay has passed since it became due,
  // or the clock has gone back since.
  bool HeadDue(int64_t nowMs) const;
  // The head has been sent; the next entry becomes due at nowMs.
  void PopHead(int64_t nowMs);
  void Clear();

 private:
  struct Details {
    std::array<char, kMaxTailBytes> tail{};
    uint8_t tailLength = 0;
    bool hex = false;
    int64_t delayMs = 1;
  };

  SlotRing texts_;
  std::vector<Details> details_;  // one per slot, sized once
  int64_t headDueSince_ = 0;
};

}  // namespace lorvex
