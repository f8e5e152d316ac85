/*
 * Keeps a ring of received bytes with a second, smaller ring of time stamp runs. Each run records
 * the stream position where it ends and the stamp of the read that ended there. The reader thread
 * appends under the mutex. A TakePass copies the read index and count under the lock, then reads
 * its claimed bytes without it, because appends only write into free space. Commit moves the read
 * index on, looks up the stamp of the last byte taken, and may wake a reader that found the ring
 * full.
 */
#include "receive/receive_fifo.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace lorvex {
namespace {

// Builds at compile time a table that mirrors each byte's bits, for example 0x01 to 0x80 and 0x06
// to 0x60.
constexpr std::array<uint8_t, 256> MakeReverseTable() {
  std::array<uint8_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned r = 0;
    for (unsigned bit = 0; bit < 8; ++bit) {
      if ((i & (1u << bit)) != 0) r |= 1u << (7 - bit);
    }
    table[i] = static_cast<uint8_t>(r);
  }
  return table;
}

constexpr std::array<uint8_t, 256> kReverse = MakeReverseTable();

}  // namespace

uint8_t ReverseBits(uint8_t b) { return kReverse[b]; }

namespace {

// Checked sits in size_'s initializer, the first member, so bad sizes throw before the ring and
// the runs are reserved.
const ReceiverSizes& Checked(const ReceiverSizes& sizes) {
  if (!sizes.Valid()) throw std::invalid_argument("receive FIFO: unusable sizes");
  return sizes;
}

}  // namespace

ReceiveFifo::ReceiveFifo(const ReceiverSizes& sizes)
    : size_(Checked(sizes).ringBytes),
      runMask_(sizes.stampRuns - 1),
      resumeRoom_(sizes.resumeRoom),
      ring_(sizes.ringBytes),
      runs_(sizes.stampRuns) {}

std::size_t ReceiveFifo::WriteRingBuf(const uint8_t* data, std::size_t n, TimeStamp t) {
  if (n < 1) return 0;
  // The flags are read once, outside the lock, so the whole append uses one setting even if a
  // control changes it meanwhile.
  const bool invert = Invert();
  const bool reverse = Reverse();
  std::lock_guard<std::mutex> lock(mutex_);
  if (n > Room()) {
    lostBytes_ += n - Room();
    n = Room();
    if (n == 0) return 0;
  }
  const std::size_t stored = n;
  // In runs up to the end of the ring.
  while (n > 0) {
    // At most two runs: with size 16, writeIndex 14 and n 5, two bytes go to the end of the ring
    // and three go to the start.
    const std::size_t run = std::min<std::size_t>(n, size_ - writeIndex_);
    uint8_t* dst = ring_.data() + writeIndex_;
    if (!invert && !reverse) {
      std::memcpy(dst, data, run);
    } else {
      const uint8_t flip = invert ? 0xFF : 0x00;
      for (std::size_t i = 0; i < run; ++i) {
        const auto b = static_cast<uint8_t>(data[i] ^ flip);
        dst[i] = reverse ? kReverse[b] : b;
      }
    }
    // Counts the stored bytes after invert and reverse, not the bytes the driver delivered.
    for (std::size_t i = 0; i < run; ++i) ++histogram_[dst[i]];
    writeIndex_ = static_cast<uint32_t>((writeIndex_ + run) & Mask());
    written_ += run;
    count_ += static_cast<uint32_t>(run);
    data += run;
    n -= run;
  }
  peakCount_ = std::max(peakCount_, count_);
  AppendRun(t);
  return stored;
}

std::size_t ReceiveFifo::RoomOrArmSignal() {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::size_t room = Room();
  // The signal is armed under the same lock a take uses, so a take that frees room cannot slip in
  // between the check and the arming.
  if (room == 0) roomWanted_ = true;
  return room;
}

void ReceiveFifo::SetRoomSignal(std::function<void()> signal) {
  std::lock_guard<std::mutex> lock(mutex_);
  roomSignal_ = std::move(signal);
}

bool ReceiveFifo::RoomSignalDue() {
  // Clearing the flag makes one arming call the signal once.
  if (!roomWanted_ || Room() < resumeRoom_) return false;
  roomWanted_ = false;
  return true;
}

void ReceiveFifo::CallRoomSignal() {
  std::function<void()> signal;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The function is copied under the lock and called outside it, so the callback may call back
    // into this FIFO without deadlocking on the mutex.
    signal = roomSignal_;
  }
  if (signal) signal();
}

// One slot always stays free, so the ring holds at most size_ - 1 bytes.
std::size_t ReceiveFifo::Room() const { return (size_ - 1) - count_; }

void ReceiveFifo::AppendRun(TimeStamp t) {
  const uint32_t runMask = runMask_;
  const uint64_t readPos = written_ - count_;
  // Runs whose end is at or before the read position hold no unread bytes and are dropped first.
  while (runCount_ > 0 && runs_[runHead_].end <= readPos) {
    runHead_ = (runHead_ + 1) & runMask;
    --runCount_;
  }
  if (runCount_ > 0) {
    StampRun& newest = runs_[(runHead_ + runCount_ - 1) & runMask];
    // Same stamp, or all runs in use: the newest run is stretched to written_ and takes stamp t.
    if (newest.stamp == t || runCount_ == runMask + 1) {
      newest = {written_, t};
      return;
    }
  }
  runs_[(runHead_ + runCount_) & runMask] = {written_, t};
  ++runCount_;
}

TimeStamp ReceiveFifo::StampAt(uint64_t pos) {
  // Ends are exclusive: with runs ending at 100 and 200, position 99 gets the first stamp and 100
  // the second. At least one run is kept, and there is none after a reset, hence 0.
  while (runCount_ > 1 && runs_[runHead_].end <= pos) {
    runHead_ = (runHead_ + 1) & runMask_;
    --runCount_;
  }
  return runCount_ > 0 ? runs_[runHead_].stamp : 0.0;
}

ReceiveFifo::TakePass::TakePass(ReceiveFifo& fifo, uint32_t maxClaim)
    : fifo_(fifo), ring_(fifo.ring_.data()), mask_(fifo.Mask()) {
  std::lock_guard<std::mutex> lock(fifo_.mutex_);
  start_ = fifo_.readIndex_;
  queued_ = fifo_.count_;
  claimed_ = std::min(queued_, maxClaim);
}

ReceiveFifo::TakePass::~TakePass() {
  if (!committed_) Commit(0);
}

TimeStamp ReceiveFifo::TakePass::Commit(uint32_t n) {
  n = std::min(n, claimed_);
  committed_ = true;
  if (n == 0) return 0.0;
  TimeStamp stamp = 0.0;
  bool signal = false;
  {
    std::lock_guard<std::mutex> lock(fifo_.mutex_);
    // Worked out before count_ shrinks: written 1000, count 300, n 50 gives 749.
    const uint64_t lastTaken = fifo_.written_ - fifo_.count_ + n - 1;
    fifo_.readIndex_ = (fifo_.readIndex_ + n) & mask_;
    fifo_.count_ -= n;
    stamp = fifo_.StampAt(lastTaken);
    signal = fifo_.RoomSignalDue();
  }
  if (signal) fifo_.CallRoomSignal();
  return stamp;
}

uint32_t ReceiveFifo::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return count_;
}

double ReceiveFifo::FillPercent() const {
  return static_cast<double>(Count()) * 100.0 / static_cast<double>(size_);
}

uint32_t ReceiveFifo::TakePeakCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  const uint32_t peak = peakCount_;
  // The next interval starts from what is held now, not from zero.
  peakCount_ = count_;
  return peak;
}

void ReceiveFifo::Reset() {
  bool signal = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    lostBytes_ += count_;
    readIndex_ = 0;
    writeIndex_ = 0;
    count_ = 0;
    // written_ is kept, so stream positions go on growing after a reset.
    runCount_ = 0;
    signal = RoomSignalDue();
  }
  if (signal) CallRoomSignal();
}

uint64_t ReceiveFifo::LostBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lostBytes_;
}

void ReceiveFifo::AddLostBytes(uint64_t n) {
  std::lock_guard<std::mutex> lock(mutex_);
  lostBytes_ += n;
}

void ReceiveFifo::ClearLostBytes() {
  std::lock_guard<std::mutex> lock(mutex_);
  lostBytes_ = 0;
}

uint32_t ReceiveFifo::ReceivedHistogram(uint8_t value) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return histogram_[value];
}

void ReceiveFifo::ClearReceivedHistogram() {
  std::lock_guard<std::mutex> lock(mutex_);
  histogram_.fill(0);
}

}  // namespace lorvex
