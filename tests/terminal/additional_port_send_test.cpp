// The main window's "A_1" send over the terminal: the packet waits in A1's
// send slot while the port is closed (a newer one replacing it) and goes out
// on A1's pty at the first tick after the open; "B_1" fills B1's slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/clock.h"
#include "core/prompt.h"
#include "support/pty_pair.h"
#include "terminal/main_terminal.h"

namespace lorvex {
namespace {

using namespace std::chrono_literals;

TEST(AdditionalPortSend, SlotWaitsForTheOpenAndTheNewestPacketGoesOut) {
  SystemClock clock;
  RecordingPrompt prompt;
  MainTerminal terminal(clock, prompt);
  test::PtyPair pty;
  AdditionalPort& a1 = terminal.additionalPorts().Port(0);
  (void)terminal.send().SendToAddPort("first", "$0D", SendMode::kAscii, kFirstAPort);
  (void)terminal.send().SendToAddPort("second", "$0D", SendMode::kAscii, kFirstAPort);
  terminal.AdditionalPortsTick();
  EXPECT_TRUE(a1.SendPending());  // closed: it waits

  EXPECT_FALSE(terminal.send().AddPortButtonOf(kFirstAPort).enabled);
  ASSERT_FALSE(a1.Open(pty.SlavePath(), LineSettings{}, false).failed());
  // "A_1" follows the port: enabled, captioned without "/dev/", the path as hint.
  const AddPortButton& button = terminal.send().AddPortButtonOf(kFirstAPort);
  EXPECT_TRUE(button.enabled);
  EXPECT_EQ(button.hint, pty.SlavePath());
  EXPECT_EQ("/dev/" + button.caption, pty.SlavePath());
  std::string got;
  ASSERT_TRUE(test::WaitUntil([&] {
    terminal.AdditionalPortsTick();
    const std::vector<uint8_t> bytes = pty.Read(64, 5ms);
    got.append(bytes.begin(), bytes.end());
    return got.size() >= 7;
  }));
  EXPECT_EQ(got, "second\r");
  EXPECT_FALSE(a1.SendPending());
  EXPECT_EQ(a1.counters().Sent, 7u);

  a1.Close();
  EXPECT_FALSE(button.enabled);
  EXPECT_EQ(button.caption, "");

  // "B_1": into B1's slot, as for the A ports; the button shows the port's
  // name while it is open (its alias as hint) and the alias while closed.
  (void)terminal.send().SendToAddPort("hub", "", SendMode::kAscii, kFirstBPort);
  EXPECT_TRUE(terminal.hub().Port(1).SendPending());
  const AddPortButton& b1 = terminal.send().AddPortButtonOf(kFirstBPort);
  ASSERT_FALSE(terminal.hub().Port(1).Open(pty.SlavePath(), LineSettings{}, false).failed());
  EXPECT_TRUE(b1.enabled);
  EXPECT_EQ("/dev/" + b1.caption, pty.SlavePath());
  EXPECT_EQ(b1.hint, "Port1");
  ASSERT_TRUE(test::WaitUntil([&] {
    terminal.HubTick();
    return !terminal.hub().Port(1).SendPending() && pty.Read(3, 5ms).size() == 3;
  }));
  terminal.hub().Port(1).Close();
  EXPECT_FALSE(b1.enabled);
  EXPECT_EQ(b1.caption, "Port1");
}

}  // namespace
}  // namespace lorvex
