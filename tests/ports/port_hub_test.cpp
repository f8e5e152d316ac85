// The hub on real ptys: a port's packets become lines named after its alias;
// its matrix row sends each packet on every open target, shown as sent lines
// named after the target and counted as sent there; a port never forwards to
// itself, and a cycle B1 -> B2 -> B1 sends each packet once per target
// (forwarded bytes leave through the device and never re-enter the hub).
#include "ports/port_hub.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "support/pty_pair.h"

namespace lorvex {
namespace {

using test::PtyPair;
using test::WaitUntil;

using Counted = std::tuple<PortNumber, std::string, Direction>;

class Counter final : public ReceiveConsumers {
 public:
  void CountPacket(PortNumber port, std::string_view prefix, Direction direction,
                   std::string_view) override {
    counted.emplace_back(port, std::string(prefix), direction);
  }
  std::vector<Counted> counted;
};

class Lines final : public PortLogSink {
 public:
  void AddLine(std::string_view line, LogColour, Direction direction) override {
    lines.emplace_back(std::string(line), direction);
  }
  std::vector<std::pair<std::string, Direction>> lines;
};

struct Hub {
  SystemClock clock;
  DisplayTables tables;
  LogWindowSettings window;
  MainLog log{window};
  EventLog events;
  Counter counter;
  PortHub hub{AdditionalPortParts{tables, window, log, clock, events, counter}};

  // Packets of three bytes in HEX with the port prefix and the direction.
  void ThreeByteHex(int index, const std::string& alias) {
    SCOPED_TRACE(index);
    HubPortRecord live(index);
    ASSERT_FALSE(live.SetAlias(alias).failed());
    live.displayMode = 1;
    live.dirPrefix = true;
    live.separation.pauseOn = false;
    live.separation.byteCountOn = true;
    live.separation.byteCount = 3;
    hub.Port(index).Apply(live);
  }
  template <typename Cond>
  bool TickUntil(Cond cond) {
    return WaitUntil([&] {
      hub.Tick();
      return cond();
    });
  }
};

std::string ReadAll(PtyPair& pty, std::size_t n, Hub& hub) {
  std::string got;
  (void)hub.TickUntil([&] {
    const std::vector<uint8_t> more = pty.Read(64, std::chrono::milliseconds(5));
    got.append(more.begin(), more.end());
    return got.size() >= n;
  });
  return got;
}

TEST(PortHubTest, ARowSendsEveryPacketOnItsOpenTargets) {
  Hub h;
  PtyPair b2;
  PtyPair b5;
  PtyPair b7;
  h.ThreeByteHex(2, "PLC");
  h.ThreeByteHex(5, "");
  Lines pane;
  h.hub.SelectForPane(2, &pane);
  ASSERT_FALSE(h.hub.SetForward(2, 5, true).failed());
  ASSERT_FALSE(h.hub.SetForward(2, 7, true).failed());
  ASSERT_FALSE(h.hub.SetForward(2, 9, true).failed());  // B9 stays closed: nothing sent
  EXPECT_EQ(h.hub.SetForward(2, 2, true).code, ErrorCode::kUsage);
  ASSERT_FALSE(h.hub.Port(2).Open(b2.SlavePath(), LineSettings{}, false).failed());
  ASSERT_FALSE(h.hub.Port(5).Open(b5.SlavePath(), LineSettings{}, false).failed());
  ASSERT_FALSE(h.hub.Port(7).Open(b7.SlavePath(), LineSettings{}, false).failed());

  b2.Write(std::string("\x10\x20\x30", 3));
  EXPECT_EQ(ReadAll(b5, 3, h), std::string("\x10\x20\x30", 3));
  EXPECT_EQ(ReadAll(b7, 3, h), std::string("\x10\x20\x30", 3));
  // B5 has no alias: its device path names it.
  const std::string b5Name = "[" + b5.SlavePath() + "]";
  ASSERT_EQ(pane.lines.size(), 3u);
  EXPECT_EQ(pane.lines[0], (std::pair<std::string, Direction>{"[     PLC]< 10 20 30 ",
                                                               Direction::kReceived}));
  EXPECT_EQ(pane.lines[1].first, b5Name + "> 10 20 30 ");
  EXPECT_EQ(pane.lines[2].first, "[   Port7]> 10 20 30 ");
  EXPECT_EQ(pane.lines[2].second, Direction::kSent);
  EXPECT_EQ(h.counter.counted,
            (std::vector<Counted>{{kFirstBPort + 1, "[     PLC]", Direction::kReceived},
                                  {kFirstBPort + 4, b5Name, Direction::kSent},
                                  {kFirstBPort + 6, "[   Port7]", Direction::kSent}}));
  EXPECT_EQ(h.hub.Port(5).histograms().sent[0x10], 1u);
  EXPECT_TRUE(h.log.Live().LineCount() >= 1);
  EXPECT_EQ(h.hub.Port(5).counters().Received, 0u);
}

TEST(PortHubTest, ACycleSendsEachPacketOncePerTarget) {
  Hub h;
  PtyPair b1;
  PtyPair b2;
  h.ThreeByteHex(1, "");
  h.ThreeByteHex(2, "");
  ASSERT_FALSE(h.hub.SetForward(1, 2, true).failed());
  ASSERT_FALSE(h.hub.SetForward(2, 1, true).failed());
  ASSERT_FALSE(h.hub.Port(1).Open(b1.SlavePath(), LineSettings{}, false).failed());
  ASSERT_FALSE(h.hub.Port(2).Open(b2.SlavePath(), LineSettings{}, false).failed());
  b1.Write(std::string("abc"));
  b2.Write(std::string("xyz"));
  EXPECT_EQ(ReadAll(b2, 3, h), "abc");
  EXPECT_EQ(ReadAll(b1, 3, h), "xyz");
  // Nothing more comes: the forwarded copies did not come back in.
  for (int i = 0; i < 50; ++i) h.hub.Tick();
  EXPECT_TRUE(b1.Read(64, std::chrono::milliseconds(20)).empty());
  EXPECT_TRUE(b2.Read(64, std::chrono::milliseconds(20)).empty());
  EXPECT_EQ(h.hub.Port(1).counters().Received, 3u);
  EXPECT_EQ(h.hub.Port(2).counters().Received, 3u);
  EXPECT_EQ(h.hub.Port(1).counters().Sent, 3u);
  EXPECT_EQ(h.hub.Port(2).counters().Sent, 3u);
}

}  // namespace
}  // namespace lorvex
