#include "receive/receive_fifo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace lorvex {
namespace {

std::vector<uint8_t> Take(ReceiveFifo& fifo, std::size_t n) {
  ReceiveFifo::TakePass pass(fifo, static_cast<uint32_t>(std::min<std::size_t>(n, ReceiveFifo::kSize)));
  std::vector<uint8_t> out;
  for (uint32_t i = 0; i < pass.Claimed(); ++i) out.push_back(pass.At(i));
  pass.Commit(pass.Claimed());
  return out;
}

// Takes one byte; its stamp.
TimeStamp TakeOneStamp(ReceiveFifo& fifo) {
  ReceiveFifo::TakePass pass(fifo, 1);
  return pass.Commit(1);
}

TEST(ReceiveFifo, FullRingDropsTheOldestByte) {
  ReceiveFifo fifo;
  std::vector<uint8_t> chunk(1 << 20);
  for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<uint8_t>(i);
  for (int k = 0; k < 16; ++k) fifo.WriteRingBuf(chunk.data(), chunk.size(), 1.0);
  EXPECT_EQ(fifo.Count(), ReceiveFifo::kSize - 1);
  EXPECT_EQ(fifo.LostBytes(), 1u);
  EXPECT_EQ(Take(fifo, 1), std::vector<uint8_t>{1});  // the second byte written
}

TEST(ReceiveFifo, InvertsThenReversesAndCountsTheStoredValue) {
  struct Case {
    bool invert, reverse;
    uint8_t in, stored;
  };
  const Case cases[] = {{true, true, 0x01, 0x7F}, {false, true, 0xC5, 0xA3},
                        {true, false, 0x0F, 0xF0}, {false, false, 0x5A, 0x5A}};
  for (const Case& c : cases) {
    ReceiveFifo fifo;
    fifo.SetInvert(c.invert);
    fifo.SetReverse(c.reverse);
    fifo.WriteRingBuf(&c.in, 1, 2.0);
    EXPECT_EQ(fifo.ReceivedHistogram(c.stored), 1u);
    EXPECT_EQ(Take(fifo, 1), std::vector<uint8_t>{c.stored});
  }
}

TEST(ReceiveFifo, EveryByteKeepsTheStampOfItsWrite) {
  ReceiveFifo fifo;
  const uint8_t a[] = {1, 2};
  const uint8_t b[] = {3};
  fifo.WriteRingBuf(a, 2, 10.0);
  fifo.WriteRingBuf(b, 1, 20.0);
  fifo.WriteRingBuf(b, 0, 30.0);  // nothing
  {
    ReceiveFifo::TakePass pass(fifo, 2);
    EXPECT_EQ(pass.Queued(), 3u);
    EXPECT_EQ(pass.Claimed(), 2u);
    EXPECT_EQ(pass.At(0), 1);
    EXPECT_EQ(pass.Commit(0), 0.0);  // nothing taken, the byte stays
  }
  EXPECT_EQ(TakeOneStamp(fifo), 10.0);
  EXPECT_EQ(TakeOneStamp(fifo), 10.0);
  EXPECT_EQ(TakeOneStamp(fifo), 20.0);
  EXPECT_EQ(fifo.Count(), 0u);
}

TEST(ReceiveFifo, StampsSurviveAnOverflowAndManyMoreReadsThanRuns) {
  ReceiveFifo fifo;
  std::vector<uint8_t> half(ReceiveFifo::kSize / 2, 0x11);
  fifo.WriteRingBuf(half.data(), half.size(), 1.0);
  fifo.WriteRingBuf(half.data(), half.size(), 2.0);  // pushes out the first byte
  const uint8_t one = 0x22;
  fifo.WriteRingBuf(&one, 1, 3.0);                  // and the second
  EXPECT_EQ(fifo.LostBytes(), 2u);
  {
    ReceiveFifo::TakePass pass(fifo, ReceiveFifo::kSize);
    EXPECT_EQ(pass.Commit(ReceiveFifo::kSize / 2 - 2), 1.0);  // the rest of the first write
  }
  EXPECT_EQ(TakeOneStamp(fifo), 2.0);
  fifo.Reset();

  // More single reads than stamp runs: the newest run grows, so no byte is
  // ever stamped earlier than its read.
  const uint32_t reads = ReceiveFifo::kRuns + 5;
  for (uint32_t k = 0; k < reads; ++k) fifo.WriteRingBuf(&one, 1, 100.0 + k);
  EXPECT_EQ(TakeOneStamp(fifo), 100.0);
  ReceiveFifo::TakePass pass(fifo, ReceiveFifo::kSize);
  EXPECT_EQ(pass.Commit(pass.Claimed()), 100.0 + reads - 1);
}

TEST(ReceiveFifo, ClaimedBytesAreNeverOverwritten) {
  ReceiveFifo fifo;
  std::vector<uint8_t> bytes(ReceiveFifo::kSize - 1, 0x33);
  fifo.WriteRingBuf(bytes.data(), 10, 1.0);
  ReceiveFifo::TakePass pass(fifo, 10);
  fifo.WriteRingBuf(bytes.data(), bytes.size(), 2.0);  // only the room left is written
  EXPECT_EQ(fifo.LostBytes(), 10u);
  EXPECT_EQ(pass.At(0), 0x33);
  EXPECT_EQ(pass.Commit(10), 1.0);
  EXPECT_EQ(fifo.Count(), ReceiveFifo::kSize - 11);
  const uint8_t late = 0x44;
  fifo.WriteRingBuf(&late, 1, 3.0);  // without a claim the oldest goes again
  EXPECT_EQ(fifo.LostBytes(), 10u);
  EXPECT_EQ(fifo.Count(), ReceiveFifo::kSize - 10);
}

TEST(ReceiveFifo, ResetCountsTheContentAsLost) {
  ReceiveFifo fifo;
  std::vector<uint8_t> bytes(1000, 0x55);
  fifo.WriteRingBuf(bytes.data(), bytes.size(), 1.0);
  fifo.Reset();
  EXPECT_EQ(fifo.Count(), 0u);
  EXPECT_EQ(fifo.LostBytes(), 1000u);
  fifo.Reset();  // an empty ring adds nothing
  EXPECT_EQ(fifo.LostBytes(), 1000u);
  fifo.ClearLostBytes();
  EXPECT_EQ(fifo.LostBytes(), 0u);
}

TEST(ReceiveFifo, WriterThreadAndResettingReaderKeepTheCountsConsistent) {
  ReceiveFifo fifo;
  constexpr int kWrites = 20000;
  std::thread writer([&] {
    std::vector<uint8_t> bytes(37, 0xAA);
    for (int i = 0; i < kWrites; ++i) fifo.WriteRingBuf(bytes.data(), bytes.size(), 1.0);
  });
  uint64_t taken = 0;
  for (int i = 0; i < 2000; ++i) {
    taken += Take(fifo, 100).size();
    if (i % 500 == 0) fifo.Reset();
  }
  writer.join();
  taken += Take(fifo, ReceiveFifo::kSize).size();
  EXPECT_EQ(taken + fifo.LostBytes(), uint64_t{kWrites} * 37);
}

}  // namespace
}  // namespace lorvex
