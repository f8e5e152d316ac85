#include "receive/port_reader.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <dirent.h>
#include <sched.h>

#include <cstdlib>
#include <map>
#include <thread>

#include "platform/serial_device.h"
#include "platform/thread_scheduling.h"
#include "support/pty_pair.h"
#include "support/receive_path.h"

namespace lorvex {
namespace {

using test::PtyPair;
using test::WaitUntil;

struct Taken {
  std::string bytes;
  std::vector<TimeStamp> stamps;
};

// Byte by byte, so that every byte's stamp is seen.
Taken TakeAll(ReceiveFifo& fifo) {
  Taken out;
  for (;;) {
    ReceiveFifo::TakePass pass(fifo, 1);
    if (pass.Claimed() == 0) return out;
    out.bytes.push_back(static_cast<char>(pass.At(0)));
    out.stamps.push_back(pass.Commit(1));
  }
}

class PortReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(device.Open(pty.SlavePath()).failed());
    ASSERT_FALSE(device.Apply(LineSettings{}).failed());
  }

  PtyPair pty;
  SerialDevice device;
  ManualClock clock;
  ReceiveFifo fifo{kMainPortSizes};
  PortReader reader{fifo, clock, kMainPortSizes};
};

TEST_F(PortReaderTest, MovesBytesIntoTheFifoWithTheStampOfTheirRead) {
  reader.Start(device);
  EXPECT_EQ(reader.TakeReadReport().bytes, 0u);

  const TimeStamp first = clock.Now();
  pty.Write("abc");
  ASSERT_TRUE(WaitUntil([&] { return fifo.Count() == 3; }));
  clock.AdvanceMillis(250);
  const TimeStamp second = clock.Now();
  pty.Write("de");
  ASSERT_TRUE(WaitUntil([&] { return fifo.Count() == 5; }));

  const DriverReadReport report = reader.TakeReadReport();
  EXPECT_EQ(report.bytes, 5u);
  EXPECT_EQ(report.lastReadTime, second);
  const DriverReadReport again = reader.TakeReadReport();
  EXPECT_EQ(again.bytes, 0u);
  EXPECT_EQ(again.lastReadTime, 0.0);

  const Taken taken = TakeAll(fifo);
  EXPECT_EQ(taken.bytes, "abcde");
  EXPECT_EQ(taken.stamps, (std::vector<TimeStamp>{first, first, first, second, second}));
  EXPECT_FALSE(reader.DeviceGone());
}

// The scheduling policy of each thread of this process, by thread id.
std::map<int, int> ThreadPolicies() {
  std::map<int, int> policies;
  DIR* dir = opendir("/proc/self/task");
  if (dir == nullptr) return policies;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const int tid = std::atoi(entry->d_name);
    policies[tid] = sched_getscheduler(tid);
  }
  closedir(dir);
  return policies;
}

// The program's main thread is batch work; a reader it starts must not
// inherit that, or a busy main thread keeps it from the bytes.
TEST_F(PortReaderTest, ReaderStartedByABatchThreadIsScheduledNormally) {
  const std::map<int, int> before = ThreadPolicies();
  int starter = 0;
  std::thread owner([&] {
    ASSERT_FALSE(ScheduleAsBulkWork().failed());
    starter = static_cast<int>(gettid());
    reader.Start(device);
    pty.Write("x");
    ASSERT_TRUE(WaitUntil([&] { return fifo.Count() == 1; }));
    std::map<int, int> now = ThreadPolicies();
    EXPECT_EQ(now[starter], SCHED_BATCH);
    int readers = 0;
    for (const auto& [tid, policy] : now) {
      if (before.count(tid) != 0 || tid == starter) continue;
      EXPECT_EQ(policy, SCHED_OTHER) << "thread " << tid;
      ++readers;
    }
    EXPECT_GE(readers, 1);  // the reader (a sanitizer may add a thread of its own)
    reader.Stop();
  });
  owner.join();
}

// The reason for the thread: a burst far beyond the kernel's buffers arrives
// whole while nobody on the GUI side is looking.
TEST_F(PortReaderTest, BurstLargerThanTheKernelBuffersArrivesWhole) {
  reader.Start(device);
  std::vector<uint8_t> burst(1 << 20);
  for (std::size_t i = 0; i < burst.size(); ++i) burst[i] = static_cast<uint8_t>(i * 7);
  pty.Write(burst);
  ASSERT_TRUE(WaitUntil([&] { return fifo.Count() == burst.size(); }));
  EXPECT_EQ(reader.TakeReadReport().bytes, burst.size());
  const Taken taken = TakeAll(fifo);
  EXPECT_TRUE(std::equal(burst.begin(), burst.end(), taken.bytes.begin(),
                         [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); }));
  EXPECT_EQ(fifo.LostBytes(), 0u);
}

// A full FIFO leaves the bytes in the driver, which holds the device back; as
// the pump takes, the reader goes on, and the stream arrives whole and in
// order however the takes are cut; for the main port's sizes and for a small
// port's, whose read area is smaller than its ring.
TEST_F(PortReaderTest, FullFifoHoldsTheDeviceBackUntilThePumpMakesRoom) {
  std::vector<uint8_t> stream(300'000);  // far more than the pty holds
  for (std::size_t i = 0; i < stream.size(); ++i) {
    stream[i] = static_cast<uint8_t>(i * 13 + (i >> 8));
  }
  for (const test::NamedSizes& port : test::kPortSizes) {
    const ReceiverSizes& sizes = port.sizes;
    const uint32_t kRoom = std::min(1000u, sizes.resumeRoom / 2);
    const std::vector<uint8_t> earlier(sizes.ringBytes - 1 - kRoom, 0xEE);
    for (uint32_t takeSize : {kRoom, 4095u, sizes.resumeRoom - 1, sizes.resumeRoom, 1u << 20}) {
      SCOPED_TRACE(std::string(port.name) + " " + std::to_string(takeSize));
      ReceiveFifo full{sizes};
      PortReader heldReader(full, clock, sizes);
      full.WriteRingBuf(earlier.data(), earlier.size(), clock.Now());
      heldReader.Start(device);
      std::thread writer([&] { pty.Write(stream); });
      ASSERT_TRUE(WaitUntil([&] { return heldReader.HeldBack(); }, std::chrono::seconds(30)));
      EXPECT_EQ(full.Count(), sizes.ringBytes - 1);
      EXPECT_EQ(full.LostBytes(), 0u);

      std::vector<uint8_t> taken;
      taken.reserve(earlier.size() + stream.size());
      const bool all = WaitUntil(
          [&] {
            for (;;) {
              ReceiveFifo::TakePass pass(full, takeSize);
              if (pass.Claimed() == 0) return taken.size() == earlier.size() + stream.size();
              for (uint32_t i = 0; i < pass.Claimed(); ++i) taken.push_back(pass.At(i));
              pass.Commit(pass.Claimed());
            }
          },
          std::chrono::seconds(60));
      writer.join();
      heldReader.Stop();
      ASSERT_TRUE(all) << taken.size();
      EXPECT_TRUE(std::equal(earlier.begin(), earlier.end(), taken.begin()));
      EXPECT_TRUE(std::equal(stream.begin(), stream.end(), taken.begin() + earlier.size()));
      EXPECT_EQ(full.LostBytes(), 0u);
      EXPECT_FALSE(heldReader.DeviceGone());
    }
  }
}

TEST_F(PortReaderTest, StopsPromptlyAndRestarts) {
  reader.Start(device);
  const auto before = std::chrono::steady_clock::now();
  reader.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
  EXPECT_FALSE(reader.Running());
  reader.Stop();  // twice is harmless

  pty.Write("x");  // waits in the driver while nobody reads
  reader.Start(device);
  ASSERT_TRUE(WaitUntil([&] { return fifo.Count() == 1; }));
  EXPECT_EQ(reader.TakeReadReport().bytes, 1u);
}

TEST_F(PortReaderTest, UnpluggedDeviceIsSeenGone) {
  reader.Start(device);
  pty.CloseMaster();
  ASSERT_TRUE(WaitUntil([&] { return reader.DeviceGone(); }));
  reader.Stop();
  EXPECT_TRUE(reader.DeviceGone());
}

// poll() refuses more descriptors than the process may have open; the reader
// cannot wait for its device any more, and says so as a lost device instead of
// ending unseen while the port still looks open.
TEST_F(PortReaderTest, FailingPollIsALostDevice) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's runtime needs descriptors of its own";
#endif
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  reader.Start(device);
  rlimit one = saved;
  one.rlim_cur = 1;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &one), 0);
  pty.Write("x");  // wakes a reader already waiting; its next poll() fails
  const bool gone = WaitUntil([&] { return reader.DeviceGone(); });
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  EXPECT_TRUE(gone);
  reader.Stop();
  EXPECT_TRUE(reader.DeviceGone());
}

}  // namespace
}  // namespace lorvex
