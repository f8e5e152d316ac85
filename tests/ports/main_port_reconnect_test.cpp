// A USB adapter unplugged and plugged back a hundred times with auto-connect:
// every return that lasts 1.2 s or more is reconnected, whatever happened to
// the returns and reconnection attempts before it.
//
// The presence check is a call its owner makes every 1000 ms (the window's
// CheckConnect timer, the command-line program's loop). The test makes those
// calls on a timeline of its own, so the hundred cycles with gaps of 0.2 to
// 3 s run in well under a minute instead of five: the order of checks,
// unplugs and returns is what the real timing gives, only the waiting between
// them is left out. The devices are real ptys; each return is a new pty behind
// the same symlink, as udev re-points a by-id name. The reader thread sees
// each hang-up on its own time, so a check may come before or after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "ports/main_port_connection.h"
#include "support/pty_pair.h"
#include "support/receive_path.h"

namespace lorvex {
namespace {

namespace fs = std::filesystem;
using test::PtyPair;
using test::TempDir;
using test::WaitUntil;

constexpr int64_t kCheckMs = 1000;
constexpr int64_t kLongEnoughMs = 1200;

struct Presence {
  int64_t from = 0;
  int64_t to = 0;  // the unplug
};

// 100 returns after gaps of 0.2..3 s each way; the device is there at 0.
std::vector<Presence> Timeline(uint32_t seed, int cycles) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int64_t> gap(200, 3000);
  std::vector<Presence> out;
  int64_t t = 0;
  for (int i = 0; i <= cycles; ++i) {
    const int64_t from = t;
    const int64_t to = from + gap(rng);
    out.push_back({from, to});
    t = to + gap(rng);
  }
  return out;
}

TEST(MainPortReconnect, EveryReturnOfAtLeastOnePointTwoSecondsIsReconnected) {
  const uint32_t seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  const std::vector<Presence> timeline = Timeline(seed, 100);

  TempDir sysfs;
  TempDir dir;
  ManualClock clock;
  RecordingPrompt prompt;
  EventLog events;
  test::ReceiverRig rig{clock};
  ReceiveFifo& fifo = rig.fifo;
  MainPortConnection connection{clock, prompt, events, rig.receiver, sysfs.Path()};
  const std::string link = dir.File("ttyUSB-by-id");

  auto device = std::make_unique<PtyPair>();
  fs::create_symlink(device->SlavePath(), link);
  connection.SetPortName(link);
  connection.SetBaudText("115200");
  connection.SetAutoConnect(true);
  connection.ToggleConnection();
  ASSERT_TRUE(connection.IsPortOpen());

  // The connection is on the device now there: a byte it sends arrives.
  auto receivesFromDevice = [&] {
    fifo.Reset();
    device->Write("x");
    return WaitUntil([&] { return fifo.Count() == 1; }, std::chrono::seconds(10));
  };

  int longReturns = 0;
  int reconnected = 0;
  int64_t nextCheck = kCheckMs;
  for (std::size_t i = 0; i < timeline.size(); ++i) {
    const Presence& p = timeline[i];
    for (; nextCheck < p.from; nextCheck += kCheckMs) {  // unplugged: the attempt fails
      connection.PresenceCheckTick();
      EXPECT_FALSE(connection.IsPortOpen()) << "check at " << nextCheck;
      EXPECT_EQ(connection.ComPortColour(), PortColour::kYellow);
    }
    if (i > 0) {  // the return
      device = std::make_unique<PtyPair>();
      fs::create_symlink(device->SlavePath(), link);
    }
    bool open = i == 0;
    for (; nextCheck < p.to; nextCheck += kCheckMs) {
      connection.PresenceCheckTick();
      const bool nowOpen = connection.IsPortOpen();
      EXPECT_TRUE(nowOpen) << "device back at " << p.from << ", check at " << nextCheck;
      if (nowOpen && !open) {
        EXPECT_TRUE(receivesFromDevice()) << "check at " << nextCheck;
      }
      open = open || nowOpen;
    }
    if (i > 0 && p.to - p.from >= kLongEnoughMs) {
      ++longReturns;
      if (open) ++reconnected;
    }
    // Unplugged: the pty's device side goes away and so does the link.
    device->CloseMaster();
    fs::remove(link);
  }
  EXPECT_EQ(reconnected, longReturns);
  EXPECT_GT(longReturns, 30);
  EXPECT_STREQ(connection.ConnectCaption(), "Disconnect");  // wanted all along
  EXPECT_TRUE(prompt.messages.size() == 1);  // the auto-connect warning only
}

}  // namespace
}  // namespace lorvex
