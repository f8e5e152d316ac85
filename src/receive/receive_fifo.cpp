#include "receive/receive_fifo.h"

namespace lorvex {
namespace {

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

ReceiveFifo::ReceiveFifo() : ring_(kSize), stamps_(kSize) {}

void ReceiveFifo::WriteRingBuf(const uint8_t* data, std::size_t n, TimeStamp t) {
  if (n < 1) return;
  const bool invert = Invert();
  const bool reverse = Reverse();
  std::lock_guard<std::mutex> lock(mutex_);
  for (std::size_t i = 0; i < n; ++i) {
    uint8_t b = data[i];
    if (invert) b = static_cast<uint8_t>(b ^ 0xFF);
    if (reverse) b = kReverse[b];
    ring_[writeIndex_] = b;
    ++histogram_[b];
    stamps_[writeIndex_] = t;
    ++count_;
    writeIndex_ = (writeIndex_ + 1) & kMask;
    if (writeIndex_ == readIndex_ && count_ == kSize) {
      readIndex_ = (readIndex_ + 1) & kMask;
      --count_;
      ++lostBytes_;
    }
  }
}

uint32_t ReceiveFifo::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return count_;
}

double ReceiveFifo::FillPercent() const {
  return static_cast<double>(Count()) * 100.0 / static_cast<double>(kSize);
}

void ReceiveFifo::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  lostBytes_ += count_;
  readIndex_ = 0;
  writeIndex_ = 0;
  count_ = 0;
}

uint64_t ReceiveFifo::LostBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lostBytes_;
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
