/*
 * Exercises SerialDevice on the slave end of a pty: opening only terminals, applying line settings
 * and reading back what the device took, and refusing bad settings. It also covers moving bytes
 * both ways with queue counts, purging unread input, reporting a hung-up line as gone, and working
 * out lost bytes from driver counters. Each data test opens the device and applies settings before
 * it reads or writes.
 */
#include "platform/serial_device.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/pty_pair.h"

namespace lorvex {
namespace {

using test::PtyPair;
using test::TempDir;
using test::WaitUntil;

// Reads until Read reports anything other than kData, so an empty queue or a gone device ends the
// loop and returns what arrived so far.
std::string ReadAll(SerialDevice& device) {
  std::string out;
  uint8_t buf[256];
  for (;;) {
    const SerialDevice::ReadResult r = device.Read(buf, sizeof buf);
    if (r.status != SerialDevice::ReadStatus::kData) return out;
    out.append(reinterpret_cast<const char*>(buf), r.bytes);
  }
}

TEST(SerialDevice, OpenRefusesMissingPathsAndNonTerminals) {
  TempDir dir;
  std::ofstream(dir.File("plain")) << "x";
  SerialDevice device;
  // A missing or empty path gives kNotFound, while an existing file that is not a terminal gives
  // kOpenFailed. A device that was never opened refuses Apply with kDeviceGone.
  EXPECT_EQ(device.Open(dir.File("absent")).code, ErrorCode::kNotFound);
  EXPECT_EQ(device.Open("").code, ErrorCode::kNotFound);
  EXPECT_EQ(device.Open(dir.File("plain")).code, ErrorCode::kOpenFailed);
  EXPECT_FALSE(device.IsOpen());
  EXPECT_EQ(device.Apply(LineSettings{}).code, ErrorCode::kDeviceGone);
}

TEST(SerialDevice, AppliesStandardAndNonStandardRatesAndReadsThemBack) {
  PtyPair pty;
  SerialDevice device;
  ASSERT_FALSE(device.Open(pty.SlavePath()).failed());
  // The rates mix standard and non-standard values, and the list ends by returning to 1843200
  // after 31250, so a rate set earlier must still be taken again.
  for (uint32_t rate : {1200u, 115200u, 1843200u, 250000u, 9600u, 31250u, 1843200u}) {
    SCOPED_TRACE(rate);
    LineSettings s;
    s.baudRate = rate;
    ASSERT_FALSE(device.Apply(s).failed());
    LineSettings taken;
    ASSERT_FALSE(device.ReadBack(taken).failed());
    EXPECT_EQ(taken.baudRate, rate);
    EXPECT_TRUE(SameFraming(s, taken));
  }
}

TEST(SerialDevice, RefusesRateZeroAndImpossibleDataBits) {
  PtyPair pty;
  SerialDevice device;
  ASSERT_FALSE(device.Open(pty.SlavePath()).failed());
  LineSettings s;
  s.baudRate = 0;  // would hang up the line on termios
  EXPECT_EQ(device.Apply(s).code, ErrorCode::kSettingsRejected);
  s.baudRate = 9600;
  // Nine data bits cannot be expressed in termios, so Apply refuses them instead of picking a
  // nearby size.
  s.dataBits = 9;
  EXPECT_EQ(device.Apply(s).code, ErrorCode::kSettingsRejected);
}

// A pty forces 8 data bits without parity; the read-back shows that, which is
// what lets the connection tell the user what the device really took.
TEST(SerialDevice, ReadBackShowsWhatAPtyTookAndRtsIsNoError) {
  PtyPair pty;
  SerialDevice device;
  ASSERT_FALSE(device.Open(pty.SlavePath()).failed());
  LineSettings s;
  s.baudRate = 19200;
  s.dataBits = 7;
  s.parity = Parity::kMark;
  s.stopBits = StopBits::kOneAndHalf;
  s.handshake = Handshake::kRtsOn;
  ASSERT_FALSE(device.Apply(s).failed());
  LineSettings taken;
  ASSERT_FALSE(device.ReadBack(taken).failed());
  EXPECT_EQ(taken.baudRate, 19200u);
  EXPECT_EQ(taken.dataBits, 8);
  EXPECT_EQ(taken.parity, Parity::kNone);
  EXPECT_EQ(taken.stopBits, StopBits::kTwo);  // CSTOPB is kept
  EXPECT_FALSE(SameFraming(s, taken));
  EXPECT_FALSE(device.SetRts(false).failed());
}

TEST(SerialDevice, ReadsWritesCountsAndPurges) {
  PtyPair pty;
  SerialDevice device;
  ASSERT_FALSE(device.Open(pty.SlavePath()).failed());
  ASSERT_FALSE(device.Apply(LineSettings{}).failed());
  uint8_t buf[16];
  // With nothing sent yet, Read returns kEmpty at once rather than waiting.
  EXPECT_EQ(device.Read(buf, sizeof buf).status, SerialDevice::ReadStatus::kEmpty);

  pty.Write("hello");
  SerialDevice::QueueCounts counts;
  // The test waits until the driver reports 5 queued bytes, because ReadAll stops at the first
  // kEmpty and could otherwise return only part of "hello".
  ASSERT_TRUE(
      WaitUntil([&] { return !device.GetQueueCounts(counts).failed() && counts.input == 5; }));
  EXPECT_EQ(ReadAll(device), "hello");

  // NUL, 0xFF, CR and LF must reach the other end unchanged, byte for byte.
  const uint8_t out[] = {'a', 0x00, 0xFF, '\r', '\n'};
  std::size_t written = 0;
  ASSERT_FALSE(device.Write(out, sizeof out, written).failed());
  EXPECT_EQ(written, sizeof out);
  EXPECT_EQ(pty.Read(5, std::chrono::seconds(2)), std::vector<uint8_t>(out, out + 5));

  pty.Write("stale");
  // The test waits until "stale" is really queued, so Purge has something to discard and the empty
  // read proves it.
  ASSERT_TRUE(
      WaitUntil([&] { return !device.GetQueueCounts(counts).failed() && counts.input == 5; }));
  ASSERT_FALSE(device.Purge().failed());
  EXPECT_EQ(ReadAll(device), "");
}

TEST(SerialDevice, UnpluggedDeviceIsReportedGone) {
  PtyPair pty;
  SerialDevice device;
  ASSERT_FALSE(device.Open(pty.SlavePath()).failed());
  ASSERT_FALSE(device.Apply(LineSettings{}).failed());
  pty.CloseMaster();  // the kernel's hang-up also flushes what was unread
  uint8_t buf[8];
  // After the hang-up, Read reports kGone, while Apply and GetQueueCounts return the error code
  // kDeviceGone.
  EXPECT_EQ(device.Read(buf, sizeof buf).status, SerialDevice::ReadStatus::kGone);
  EXPECT_EQ(device.Apply(LineSettings{}).code, ErrorCode::kDeviceGone);
  SerialDevice::QueueCounts counts;
  EXPECT_EQ(device.GetQueueCounts(counts).code, ErrorCode::kDeviceGone);
  std::size_t written = 0;
  EXPECT_TRUE(device.Write(buf, 1, written).failed());
}

// A pty drops nothing and keeps no loss counts; where a driver keeps them the
// difference of two readings is what it dropped, across a wrap of its counts.
TEST(SerialDevice, LossCountsComeOnlyFromDriversThatKeepThem) {
  PtyPair pty;
  SerialDevice device;
  SerialDevice::LossCounters counts;
  EXPECT_FALSE(device.ReadLossCounters(counts));  // closed
  ASSERT_FALSE(device.Open(pty.SlavePath()).failed());
  EXPECT_FALSE(device.ReadLossCounters(counts));

  struct Case {
    SerialDevice::LossCounters earlier, later;
    uint64_t lost;
  };
  // Each pair holds two counters, and the loss is the sum of both counters' 32-bit differences.
  // {5,7} to {8,7} is 3. 0xFFFFFFFE wrapping to 1 adds 3, and 0xFFFFFFFF wrapping to 2 adds
  // another 3, giving 6.
  const Case cases[] = {
      {{0, 0}, {0, 0}, 0},
      {{5, 7}, {8, 7}, 3},
      {{5, 7}, {5, 10}, 3},
      {{0xFFFFFFFEu, 0xFFFFFFFFu}, {1, 2}, 6},
  };
  for (const Case& c : cases) EXPECT_EQ(BytesLostBetween(c.earlier, c.later), c.lost);
}

}  // namespace
}  // namespace lorvex
