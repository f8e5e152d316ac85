#include "receive/receive_fifo.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace lorvex {
namespace {

std::vector<uint8_t> Take(ReceiveFifo& fifo, std::size_t n) {
  ReceiveFifo::ReadAccess access(fifo);
  std::vector<uint8_t> out;
  TimeStamp t = 0;
  while (out.size() < n && !access.Empty()) out.push_back(access.Take(t));
  return out;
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

TEST(ReceiveFifo, OneStampPerWriteAndPeekLeavesTheByte) {
  ReceiveFifo fifo;
  const uint8_t a[] = {1, 2};
  const uint8_t b[] = {3};
  fifo.WriteRingBuf(a, 2, 10.0);
  fifo.WriteRingBuf(b, 1, 20.0);
  fifo.WriteRingBuf(b, 0, 30.0);  // nothing
  ReceiveFifo::ReadAccess access(fifo);
  EXPECT_EQ(access.Count(), 3u);
  EXPECT_EQ(access.PeekNext(), 1);
  TimeStamp t = 0;
  EXPECT_EQ(access.Take(t), 1);
  EXPECT_EQ(t, 10.0);
  access.Take(t);
  EXPECT_EQ(t, 10.0);
  EXPECT_EQ(access.Take(t), 3);
  EXPECT_EQ(t, 20.0);
  EXPECT_TRUE(access.Empty());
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
