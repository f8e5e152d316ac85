#pragma once
// The main port's receive FIFO: a 16 MiB ring of bytes, each with the time
// stamp of the driver read that brought it. The port's reader thread appends;
// the receive pump on the GUI thread takes. One mutex guards the ring; the
// pump holds it for a whole take pass through a ReadAccess.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "core/reserved_array.h"
#include "core/time_stamp.h"

namespace lorvex {

class ReceiveFifo {
 public:
  static constexpr uint32_t kSize = 1u << 24;
  static constexpr uint32_t kMask = kSize - 1;

  ReceiveFifo();

  // Byte actions applied on the way in: invert first, then reverse bit order.
  void SetInvert(bool on) { invert_.store(on, std::memory_order_relaxed); }
  void SetReverse(bool on) { reverse_.store(on, std::memory_order_relaxed); }
  bool Invert() const { return invert_.load(std::memory_order_relaxed); }
  bool Reverse() const { return reverse_.load(std::memory_order_relaxed); }

  // Appends n bytes, all with stamp t. When the ring is full the oldest byte is
  // overwritten and counted as lost.
  void WriteRingBuf(const uint8_t* data, std::size_t n, TimeStamp t);

  // Exclusive access for one take pass of the pump.
  class ReadAccess {
   public:
    explicit ReadAccess(ReceiveFifo& fifo) : fifo_(fifo), lock_(fifo.mutex_) {}
    uint32_t Count() const { return fifo_.count_; }
    bool Empty() const { return fifo_.count_ == 0; }
    // The byte at the read index; only while Count() > 0.
    uint8_t PeekNext() const { return fifo_.ring_[fifo_.readIndex_]; }
    // Removes the oldest byte; only while Count() > 0.
    uint8_t Take(TimeStamp& stamp) {
      const uint32_t i = fifo_.readIndex_;
      stamp = fifo_.stamps_[i];
      fifo_.readIndex_ = (i + 1) & kMask;
      --fifo_.count_;
      return fifo_.ring_[i];
    }

   private:
    ReceiveFifo& fifo_;
    std::lock_guard<std::mutex> lock_;
  };

  uint32_t Count() const;
  double FillPercent() const;
  // Empties the ring; its content counts as lost. Stamps are left as they are.
  void Reset();

  uint64_t LostBytes() const;
  void ClearLostBytes();

  uint32_t ReceivedHistogram(uint8_t value) const;
  void ClearReceivedHistogram();

 private:
  mutable std::mutex mutex_;
  ReservedArray<uint8_t> ring_;
  ReservedArray<TimeStamp> stamps_;
  uint32_t writeIndex_ = 0;
  uint32_t readIndex_ = 0;
  uint32_t count_ = 0;
  uint64_t lostBytes_ = 0;
  std::array<uint32_t, 256> histogram_{};
  std::atomic<bool> invert_{false};
  std::atomic<bool> reverse_{false};
};

// Bit 0 becomes bit 7, bit 1 bit 6, and so on.
uint8_t ReverseBits(uint8_t b);

}  // namespace lorvex
