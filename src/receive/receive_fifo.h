#pragma once
// A port's receive FIFO: a ring of bytes sized by the port's ReceiverSizes
// (16 MiB for the main port). The port's reader thread appends; the receive
// pump on the GUI thread takes. Every append is one driver read and keeps one
// time stamp for all its bytes (a ring of runs beside the byte ring), so a
// stamp costs nothing per byte.
//
// A take pass claims the bytes queued when it begins and reads them without
// holding the lock, so the reader thread goes on draining the driver while
// the pump cuts and renders.
//
// The ring never overwrites: when it is full the reader stops reading and the
// bytes wait in the driver, which holds the sender back (a pty's writer, a USB
// CDC device, an RTS/CTS line). The reader asks for room before each read and,
// finding none, is called back once a take or a reset has made enough room.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

#include "core/reserved_array.h"
#include "core/time_stamp.h"
#include "receive/receiver_sizes.h"

namespace lorvex {

class ReceiveFifo {
 public:
  // sizes.ringBytes of ring, holding one byte less; sizes.stampRuns stamp
  // runs: when more reads than that wait unread, the newest run grows and its
  // older bytes take the newer stamp. Throws std::invalid_argument for sizes
  // that are not Valid().
  explicit ReceiveFifo(const ReceiverSizes& sizes);

  uint32_t Size() const { return size_; }
  uint32_t Mask() const { return size_ - 1; }

  // Byte actions applied on the way in: invert first, then reverse bit order.
  void SetInvert(bool on) { invert_.store(on, std::memory_order_relaxed); }
  void SetReverse(bool on) { reverse_.store(on, std::memory_order_relaxed); }
  bool Invert() const { return invert_.load(std::memory_order_relaxed); }
  bool Reverse() const { return reverse_.load(std::memory_order_relaxed); }

  // Room the reader waits for once it has found the ring full: waking it for
  // every short packet the pump takes would cost a wake-up per packet.
  uint32_t ResumeRoom() const { return resumeRoom_; }

  // Appends n bytes, all with stamp t, and returns how many were stored. Bytes
  // that do not fit are refused and counted as lost; the reader never offers
  // more than RoomOrArmSignal() gave, so this happens only to careless callers.
  std::size_t WriteRingBuf(const uint8_t* data, std::size_t n, TimeStamp t);

  // Reader side: the bytes the next append may bring. When that is 0 the room
  // signal is armed: the next take or reset that leaves at least ResumeRoom()
  // bytes free calls it once, from that caller's thread,
  // outside the lock.
  std::size_t RoomOrArmSignal();
  void SetRoomSignal(std::function<void()> signal);

  // One take pass of the pump (one at a time, on the consumer's thread).
  class TakePass {
   public:
    // Claims up to maxClaim of the queued bytes.
    TakePass(ReceiveFifo& fifo, uint32_t maxClaim);
    ~TakePass();
    TakePass(const TakePass&) = delete;
    TakePass& operator=(const TakePass&) = delete;

    // Bytes queued when the pass began (may exceed Claimed()).
    uint32_t Queued() const { return queued_; }
    uint32_t Claimed() const { return claimed_; }
    // The i-th claimed byte, i < Claimed().
    uint8_t At(uint32_t i) const { return ring_[(start_ + i) & mask_]; }
    const uint8_t* Ring() const { return ring_; }
    uint32_t Start() const { return start_; }
    uint32_t Mask() const { return mask_; }
    // Ends the pass having taken the first n claimed bytes; returns the stamp
    // of the last byte taken (0 when n is 0).
    TimeStamp Commit(uint32_t n);

   private:
    ReceiveFifo& fifo_;
    const uint8_t* ring_;
    uint32_t mask_;
    uint32_t start_ = 0;
    uint32_t queued_ = 0;
    uint32_t claimed_ = 0;
    bool committed_ = false;
  };

  uint32_t Count() const;
  double FillPercent() const;
  // The highest count since the previous call (at least the current count):
  // the housekeeping tick sees a ring that was full between two of its ticks.
  uint32_t TakePeakCount();
  // Empties the ring; its content counts as lost. Not during a take pass.
  void Reset();

  // Bytes lost on the way in: what resets emptied, what an append refused and
  // what the driver reported dropped (AddLostBytes).
  uint64_t LostBytes() const;
  void AddLostBytes(uint64_t n);
  void ClearLostBytes();

  uint32_t ReceivedHistogram(uint8_t value) const;
  void ClearReceivedHistogram();

 private:
  struct StampRun {
    uint64_t end;  // the bytes before this position in the stream, back to the previous run
    TimeStamp stamp;
  };

  void AppendRun(TimeStamp t);
  // The stamp of the byte at stream position pos (a position still held).
  TimeStamp StampAt(uint64_t pos);
  std::size_t Room() const;
  // Under the lock: whether a take or reset has to call the room signal now.
  bool RoomSignalDue();
  void CallRoomSignal();

  const uint32_t size_;
  const uint32_t runMask_;
  const uint32_t resumeRoom_;
  mutable std::mutex mutex_;
  ReservedArray<uint8_t> ring_;
  ReservedArray<StampRun> runs_;
  uint32_t runHead_ = 0;
  uint32_t runCount_ = 0;
  uint32_t writeIndex_ = 0;
  uint32_t readIndex_ = 0;
  uint32_t count_ = 0;
  uint64_t written_ = 0;  // bytes ever stored: the stream position of writeIndex_
  uint32_t peakCount_ = 0;
  uint64_t lostBytes_ = 0;
  bool roomWanted_ = false;  // the reader found the ring full and waits for room
  std::function<void()> roomSignal_;
  std::array<uint32_t, 256> histogram_{};
  std::atomic<bool> invert_{false};
  std::atomic<bool> reverse_{false};
};

// Bit 0 becomes bit 7, bit 1 bit 6, and so on.
uint8_t ReverseBits(uint8_t b);

}  // namespace lorvex
