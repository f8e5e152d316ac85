// Packets reach the packet counter from every kind of port on real ptys: the
// main port's pump, an A port and a hub port, and the send pipeline's sends.
#include <gtest/gtest.h>

#include <string>

#include "core/clock.h"
#include "core/prompt.h"
#include "support/pty_pair.h"
#include "terminal/main_terminal.h"

namespace lorvex {
namespace {

TEST(PacketCounterFeed, EveryPortCountsFromTheStart) {
  SystemClock clock;
  RecordingPrompt prompt;
  MainTerminal terminal(clock, prompt);
  PacketCounter& counter = terminal.packetCounter();
  for (const SubstrListId list : {SubstrListId::kMain, SubstrListId::kA, SubstrListId::kB}) {
    counter.SetVisibleList(list);
    ASSERT_FALSE(counter.SetRowText(0, "ALARM").failed());
    ASSERT_FALSE(counter.SetRowText(1, "ping").failed());
  }
  counter.SetVisibleList(std::nullopt);  // the window is closed
  counter.SetTx(true);

  test::PtyPair mainPty;
  test::PtyPair aPty;
  test::PtyPair hubPty;
  terminal.connection().SetPortName(mainPty.SlavePath());
  terminal.ToggleConnection();
  ASSERT_TRUE(terminal.connection().IsPortOpen());
  ASSERT_FALSE(terminal.additionalPorts().Port(1).Open(aPty.SlavePath(), LineSettings{}, false)
                   .failed());
  ASSERT_FALSE(terminal.hub().Port(7).Open(hubPty.SlavePath(), LineSettings{}, false).failed());
  const PortNumber a2 = kLastAPort;
  const PortNumber b7 = kFirstBPort + 6;

  mainPty.Write("ALARM 1\r");
  aPty.Write("no\rALARM 2\r");
  hubPty.Write("ALARM 3\rALARM 4\r");
  ASSERT_TRUE(test::WaitUntil(
      [&] {
        terminal.ReceiveTick();
        terminal.AdditionalPortsTick();
        terminal.HubTick();
        return counter.Count(kMainPort, 0) == 1 && counter.Count(a2, 0) == 1 &&
               counter.Count(b7, 0) == 2;
      },
      std::chrono::seconds(20)))
      << counter.Count(kMainPort, 0) << " " << counter.Count(a2, 0) << " "
      << counter.Count(b7, 0);
  EXPECT_EQ(counter.Count(kFirstAPort, 0), 0u);

  // Sent packets: the main port's and an A port's send slot.
  (void)terminal.send().SendPortData("ping", "$0D", SendMode::kAscii, false);
  (void)terminal.send().SendToAddPort("ping", "$0D", SendMode::kAscii, a2);
  ASSERT_TRUE(test::WaitUntil([&] {
    terminal.ReceiveTick();
    return counter.Count(kMainPort, 1) == 1;
  }));
  EXPECT_EQ(counter.Count(a2, 1), 1u);
  counter.SetTx(false);
  (void)terminal.send().SendToAddPort("ping", "$0D", SendMode::kAscii, a2);
  EXPECT_EQ(counter.Count(a2, 1), 1u);
  terminal.Shutdown();
}

}  // namespace
}  // namespace lorvex
