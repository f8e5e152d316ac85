/*
 * Keeps every slot's bytes in one reserved array and each slot's used length in lengths_. Put
 * advances write_, PopHead advances read_, and count_ tells a full ring from an empty one when the
 * two indices meet.
 */
#include "emulator/slot_ring.h"

#include <algorithm>

namespace lorvex {

SlotRing::SlotRing(std::size_t slotCount, std::size_t slotBytes)
    : slotBytes_(slotBytes),
      bytes_(slotCount * slotBytes, ReservedPages::kSmall),
      lengths_(slotCount, 0) {}

std::size_t SlotRing::Put(std::span<const uint8_t> bytes) {
  const std::size_t slot = write_;
  // Longer input is cut to the slot size, and the stored length tells Head how many bytes are
  // valid.
  const std::size_t n = std::min(bytes.size(), slotBytes_);
  std::copy_n(bytes.begin(), n, bytes_.data() + slot * slotBytes_);
  lengths_[slot] = static_cast<uint32_t>(n);
  write_ = (write_ + 1) % SlotCount();
  // Example with 3 slots, full, read_ = write_ = 0: Put fills slot 0, write_ and read_ both become
  // 1, and count_ stays 3.
  if (count_ == SlotCount()) {
    // The slot written was the oldest: the next one is the oldest now.
    read_ = write_;
    ++overwritten_;
  } else {
    ++count_;
  }
  return slot;
}

std::span<const uint8_t> SlotRing::Head() const {
  return {bytes_.data() + read_ * slotBytes_, lengths_[read_]};
}

void SlotRing::PopHead() {
  if (count_ == 0) return;
  read_ = (read_ + 1) % SlotCount();
  --count_;
}

void SlotRing::Clear() {
  read_ = 0;
  write_ = 0;
  count_ = 0;
}

}  // namespace lorvex
