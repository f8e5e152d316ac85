#include "receive/receive_fifo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/receive_path.h"

namespace lorvex {
namespace {

std::vector<uint8_t> Take(ReceiveFifo& fifo, std::size_t n) {
  ReceiveFifo::TakePass pass(fifo, static_cast<uint32_t>(std::min<std::size_t>(n, fifo.Size())));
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

// The ring's behaviour at its edges, for the main port's sizes and for a small
// port's.
class ReceiveFifoSizes : public ::testing::TestWithParam<test::NamedSizes> {
 protected:
  const ReceiverSizes& Sizes() const { return GetParam().sizes; }
  uint32_t RingBytes() const { return Sizes().ringBytes; }
};

INSTANTIATE_TEST_SUITE_P(Ports, ReceiveFifoSizes, ::testing::ValuesIn(test::kPortSizes),
                         [](const ::testing::TestParamInfo<test::NamedSizes>& sizes) {
                           return std::string(sizes.param.name);
                         });

TEST_P(ReceiveFifoSizes, FullRingRefusesNewBytesAndKeepsEveryStoredOne) {
  ReceiveFifo fifo{Sizes()};
  std::vector<uint8_t> chunk(RingBytes() / 16);
  for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<uint8_t>(i);
  std::size_t stored = 0;
  for (int k = 0; k < 16; ++k) stored += fifo.WriteRingBuf(chunk.data(), chunk.size(), 1.0);
  EXPECT_EQ(stored, RingBytes() - 1);
  EXPECT_EQ(fifo.Count(), RingBytes() - 1);
  EXPECT_EQ(fifo.LostBytes(), 1u);  // the last byte offered found no room
  EXPECT_EQ(fifo.RoomOrArmSignal(), 0u);
  EXPECT_EQ(Take(fifo, 2), (std::vector<uint8_t>{0, 1}));  // the first bytes written
  // The housekeeping tick sees that the ring was full even after a take.
  EXPECT_EQ(fifo.TakePeakCount(), RingBytes() - 1);
  EXPECT_EQ(fifo.TakePeakCount(), RingBytes() - 3);
}

TEST(ReceiveFifo, RefusesSizesItsIndexMasksCannotServe) {
  ReceiverSizes notPowerOfTwo = test::kSmallPortSizes;
  notPowerOfTwo.ringBytes = 3000;
  ReceiverSizes resumeBeyondRing = test::kSmallPortSizes;
  resumeBeyondRing.resumeRoom = resumeBeyondRing.ringBytes;
  ReceiverSizes oddRuns = test::kSmallPortSizes;
  oddRuns.stampRuns = 12;
  for (const ReceiverSizes& sizes : {notPowerOfTwo, resumeBeyondRing, oddRuns}) {
    EXPECT_THROW(ReceiveFifo{sizes}, std::invalid_argument);
  }
}

TEST(ReceiveFifo, InvertsThenReversesAndCountsTheStoredValue) {
  struct Case {
    bool invert, reverse;
    uint8_t in, stored;
  };
  const Case cases[] = {{true, true, 0x01, 0x7F}, {false, true, 0xC5, 0xA3},
                        {true, false, 0x0F, 0xF0}, {false, false, 0x5A, 0x5A}};
  for (const Case& c : cases) {
    ReceiveFifo fifo{kMainPortSizes};
    fifo.SetInvert(c.invert);
    fifo.SetReverse(c.reverse);
    fifo.WriteRingBuf(&c.in, 1, 2.0);
    EXPECT_EQ(fifo.ReceivedHistogram(c.stored), 1u);
    EXPECT_EQ(Take(fifo, 1), std::vector<uint8_t>{c.stored});
  }
}

TEST(ReceiveFifo, EveryByteKeepsTheStampOfItsWrite) {
  ReceiveFifo fifo{kMainPortSizes};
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

TEST_P(ReceiveFifoSizes, StampsSurviveAFullRingAndManyMoreReadsThanRuns) {
  ReceiveFifo fifo{Sizes()};
  std::vector<uint8_t> half(RingBytes() / 2, 0x11);
  fifo.WriteRingBuf(half.data(), half.size(), 1.0);
  EXPECT_EQ(fifo.WriteRingBuf(half.data(), half.size(), 2.0), half.size() - 1);
  const uint8_t one = 0x22;
  EXPECT_EQ(fifo.WriteRingBuf(&one, 1, 3.0), 0u);
  EXPECT_EQ(fifo.LostBytes(), 2u);
  {
    ReceiveFifo::TakePass pass(fifo, RingBytes());
    EXPECT_EQ(pass.Commit(RingBytes() / 2), 1.0);  // the whole first write
  }
  EXPECT_EQ(TakeOneStamp(fifo), 2.0);
  fifo.Reset();

  // More single reads than stamp runs: the newest run grows, so no byte is
  // ever stamped earlier than its read.
  const uint32_t reads = Sizes().stampRuns + 5;
  for (uint32_t k = 0; k < reads; ++k) fifo.WriteRingBuf(&one, 1, 100.0 + k);
  EXPECT_EQ(TakeOneStamp(fifo), 100.0);
  ReceiveFifo::TakePass pass(fifo, RingBytes());
  EXPECT_EQ(pass.Commit(pass.Claimed()), 100.0 + reads - 1);
}

TEST_P(ReceiveFifoSizes, AppendDuringATakePassFillsOnlyTheRoomLeft) {
  ReceiveFifo fifo{Sizes()};
  std::vector<uint8_t> bytes(RingBytes() - 1, 0x33);
  fifo.WriteRingBuf(bytes.data(), 10, 1.0);
  ReceiveFifo::TakePass pass(fifo, 10);
  EXPECT_EQ(fifo.WriteRingBuf(bytes.data(), bytes.size(), 2.0), bytes.size() - 10);
  EXPECT_EQ(fifo.LostBytes(), 10u);
  EXPECT_EQ(pass.At(0), 0x33);
  EXPECT_EQ(pass.Commit(10), 1.0);
  EXPECT_EQ(fifo.Count(), RingBytes() - 11);
  const uint8_t late = 0x44;
  EXPECT_EQ(fifo.WriteRingBuf(&late, 1, 3.0), 1u);  // the room the pass made
  EXPECT_EQ(fifo.LostBytes(), 10u);
  EXPECT_EQ(fifo.Count(), RingBytes() - 10);
}

// The reader finds the ring full and arms the room signal; the signal comes
// once, with the take (or reset) that leaves kResumeRoom bytes free, however
// the pump's takes are split.
TEST_P(ReceiveFifoSizes, RoomSignalComesOnceTheTakesHaveFreedEnough) {
  const uint32_t kResume = Sizes().resumeRoom;
  ReceiveFifo fifo{Sizes()};
  ASSERT_EQ(fifo.ResumeRoom(), kResume);
  int signals = 0;
  fifo.SetRoomSignal([&] { ++signals; });
  std::vector<uint8_t> fill(RingBytes() - 1, 0x5A);
  fifo.WriteRingBuf(fill.data(), fill.size(), 1.0);

  // Takes of first and then second bytes; the signal is expected with the
  // take named by signalAt (0 none, 1 the first, 2 the second).
  struct Split {
    uint32_t first, second;
    int signalAt;
  };
  std::vector<Split> splits = {{0, kResume, 2}, {kResume, 0, 1}, {kResume + 1, 5, 1},
                               {kResume - 1, 0, 0}, {1, kResume - 2, 0}};
  // Every split near both ends, a sample in between.
  for (uint32_t at = 1; at < 64; ++at) splits.push_back({at, kResume - at, 2});
  for (uint32_t at = 64; at < kResume - 64; at += 997) splits.push_back({at, kResume - at, 2});
  for (uint32_t at = kResume - 64; at < kResume; ++at) splits.push_back({at, kResume - at, 2});
  for (const Split& split : splits) {
    SCOPED_TRACE(std::to_string(split.first) + "+" + std::to_string(split.second));
    ASSERT_EQ(fifo.RoomOrArmSignal(), 0u);  // full: armed
    Take(fifo, split.first);
    EXPECT_EQ(signals, split.signalAt == 1 ? 1 : 0);
    Take(fifo, split.second);
    EXPECT_EQ(signals, split.signalAt == 0 ? 0 : 1);
    // Refill; a ring that never got full again keeps the signal armed.
    fifo.WriteRingBuf(fill.data(), split.first + split.second, 1.0);
    if (split.signalAt == 0) {
      Take(fifo, kResume);
      EXPECT_EQ(signals, 1);
      fifo.WriteRingBuf(fill.data(), kResume, 1.0);
    }
    signals = 0;
  }

  // Not armed: takes and resets call nobody. Armed: a reset calls once.
  Take(fifo, kResume);
  fifo.Reset();
  EXPECT_EQ(signals, 0);
  fifo.WriteRingBuf(fill.data(), fill.size(), 1.0);
  ASSERT_EQ(fifo.RoomOrArmSignal(), 0u);
  fifo.Reset();
  EXPECT_EQ(signals, 1);
  EXPECT_EQ(fifo.RoomOrArmSignal(), RingBytes() - 1);
  EXPECT_EQ(fifo.LostBytes(), 2 * fill.size() - kResume);
}

TEST(ReceiveFifo, ResetCountsTheContentAsLost) {
  ReceiveFifo fifo{kMainPortSizes};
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

TEST_P(ReceiveFifoSizes, WriterThreadAndResettingReaderKeepTheCountsConsistent) {
  ReceiveFifo fifo{Sizes()};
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
  taken += Take(fifo, RingBytes()).size();
  EXPECT_EQ(taken + fifo.LostBytes(), uint64_t{kWrites} * 37);
}

}  // namespace
}  // namespace lorvex
