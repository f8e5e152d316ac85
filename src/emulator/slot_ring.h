#pragma once
// A ring of fixed-size byte slots reserved once for the program's lifetime:
// the emulator's incoming-packet queue and its answer queue. Putting copies
// the bytes into the slot at the write index; when every slot is taken the
// oldest one is overwritten and reading goes on with the next oldest, so the
// ring always hands out the newest slotCount entries in arrival order.
// Nothing is allocated after construction, and emptying the ring only resets
// its indices: the pages of the slots are not touched. The slots sit on small
// pages, so a short entry costs one page, not a large one.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/reserved_array.h"

namespace lorvex {

class SlotRing {
 public:
  SlotRing(std::size_t slotCount, std::size_t slotBytes);

  std::size_t SlotCount() const { return lengths_.size(); }
  std::size_t SlotBytes() const { return slotBytes_; }

  // Copies at most SlotBytes() bytes and returns the slot's index (for the
  // caller's data kept beside each slot).
  std::size_t Put(std::span<const uint8_t> bytes);
  bool Empty() const { return count_ == 0; }
  std::size_t Count() const { return count_; }
  // Only while not Empty().
  std::size_t HeadIndex() const { return read_; }
  std::span<const uint8_t> Head() const;
  void PopHead();
  void Clear();
  // Entries lost to overwriting since construction.
  uint64_t Overwritten() const { return overwritten_; }

 private:
  std::size_t slotBytes_;
  ReservedArray<uint8_t> bytes_;
  std::vector<uint32_t> lengths_;  // sized once
  std::size_t read_ = 0;
  std::size_t write_ = 0;
  std::size_t count_ = 0;
  uint64_t overwritten_ = 0;
};

}  // namespace lorvex
