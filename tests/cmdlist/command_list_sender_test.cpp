// Sending the command lists on a whole terminal: the port is a real pty, the
// pauses run on a manual clock, the device side reads what goes out.
#include "cmdlist/command_list_sender.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macros/macro_panel.h"
#include "support/pty_pair.h"
#include "terminal/main_terminal.h"
#include "terminal/settings_session.h"

namespace lorvex {
namespace {

using std::chrono::milliseconds;
using test::PtyPair;
using test::TempDir;

// A packet the device received and the millisecond it went out.
struct Sent {
  int64_t at;
  std::string bytes;
  bool operator==(const Sent&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Sent& s) {
  return os << "{" << s.at << ", \"" << s.bytes << "\"}";
}

// Runs a terminal's 1 ms tick on a manual clock and collects what a pty
// device receives.
struct ListRun {
  explicit ListRun(MainTerminal& t, PtyPair& p, ManualClock& c) : terminal(t), pty(p), clock(c) {}

  void Connect() {
    terminal.connection().SetPortName(pty.SlavePath());
    terminal.connection().SetBaudText("115200");
    terminal.ToggleConnection();
    ASSERT_TRUE(terminal.connection().IsPortOpen());
  }

  // The clock at ms after the start, set whole (adding to a day fraction drifts).
  void SetClock(int64_t ms) {
    clock.Set(start + static_cast<double>(ms) / static_cast<double>(kMillisPerDay));
  }

  void Run(int64_t ms) {
    for (int64_t i = 0; i < ms; ++i) {
      SetClock(++now);
      terminal.ReceiveTick();
      Collect();
    }
  }

  void Collect() {
    const uint32_t packets = terminal.send().statistics().packets;
    if (packets == seen) return;
    ASSERT_EQ(packets, seen + 1) << "one packet per tick at most";
    seen = packets;
    const EncodedPacket& p = terminal.send().LastPacket();
    const std::vector<uint8_t> bytes = pty.Read(p.Count, milliseconds(2000));
    sent.push_back({now, std::string(bytes.begin(), bytes.end())});
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const Sent& s : sent) out.push_back(s.bytes);
    return out;
  }

  MainTerminal& terminal;
  PtyPair& pty;
  ManualClock& clock;
  const TimeStamp start = clock.Now();
  int64_t now = 0;
  uint32_t seen = 0;
  std::vector<Sent> sent;
};

class CommandListSenderTest : public ::testing::Test {
 protected:
  CommandListSenderTest() { run.Connect(); }

  CommandListSender& lists() { return terminal.commandList(); }

  // List n with the rows given (active, command, pause), the rest inactive.
  void SetList(int n, const std::vector<std::tuple<bool, std::string, int32_t>>& rows) {
    CommandList& list = lists().lists().At(n);
    list = ClearedCommandList(n);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      list.rows[r].active = std::get<0>(rows[r]);
      list.rows[r].command = std::get<1>(rows[r]);
      list.rows[r].pauseMs = std::get<2>(rows[r]);
      list.rows[r].tail = "";
    }
  }

  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (std::string m = lists().TakeMessage(); !m.empty(); m = lists().TakeMessage())
      out.push_back(m);
    return out;
  }

  PtyPair pty;
  ManualClock clock;
  RecordingPrompt prompt;
  MainTerminal terminal{clock, prompt};
  ListRun run{terminal, pty, clock};
};

TEST_F(CommandListSenderTest, AutoWaitsEachRowsPauseAfterItsSend) {
  SetList(1, {{true, "A", 100}, {true, "B", 0}, {false, "X", 0}, {true, "C", 50}});
  lists().ShowList(1);
  lists().ChooseAuto();
  lists().StartStop();
  EXPECT_TRUE(lists().Running());
  run.Run(60);
  EXPECT_EQ(lists().CountdownRow(), 1);
  EXPECT_EQ(lists().RemainingMs(), 41);  // sent at 1, due after 101
  run.Run(240);
  // A pause is over once the clock is past the deadline; the inactive row is
  // skipped; the end of the list comes after the last row's pause.
  EXPECT_EQ(run.sent, (std::vector<Sent>{{1, "A"}, {102, "B"}, {103, "C"}}));
  EXPECT_FALSE(lists().Running());
  EXPECT_EQ(Messages(), std::vector<std::string>{std::string(kListSentAutoText)});
  EXPECT_EQ(lists().SentCount(), 3u);
  EXPECT_EQ(lists().LastSentRow(), 4);
  EXPECT_TRUE(terminal.send().history().Entry(1).empty()) << "kept out of the history";
}

TEST_F(CommandListSenderTest, CyclicStartsOverAfterTheLastPause) {
  SetList(1, {{true, "A", 10}, {true, "B", 20}});
  lists().ShowList(1);
  lists().ChooseAuto();
  lists().SetCyclic(true);
  lists().StartStop();
  run.Run(64);
  EXPECT_EQ(run.sent, (std::vector<Sent>{{1, "A"}, {12, "B"}, {33, "A"}, {44, "B"}}));
  EXPECT_TRUE(lists().Running());
  // ">" pauses; a second ">" goes on where it stopped.
  lists().StartStop();
  run.Run(50);
  EXPECT_EQ(run.sent.size(), 4u);
  lists().StartStop();
  run.Run(1);
  EXPECT_EQ(run.sent.back(), (Sent{115, "A"}));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(CommandListSenderTest, AllRowsInactive) {
  SetList(1, {});
  lists().ShowList(1);
  lists().ChooseAuto();
  lists().StartStop();
  run.Run(1);
  EXPECT_FALSE(lists().Running());
  EXPECT_EQ(Messages(), std::vector<std::string>{std::string(kListSentAutoText)});
  lists().SetCyclic(true);
  lists().StartStop();
  run.Run(20);
  EXPECT_TRUE(lists().Running());
  EXPECT_TRUE(run.sent.empty());

  lists().ChooseManual();
  EXPECT_FALSE(lists().Running());
  lists().SetCyclic(false);
  lists().StartStop();
  EXPECT_EQ(Messages(), std::vector<std::string>{std::string(kListSentManualText)});
}

TEST_F(CommandListSenderTest, AutoRunsThroughTheRange) {
  for (int n : {3, 4, 5, 9}) SetList(n, {{true, "L" + std::to_string(n), 10}});
  lists().ShowList(9);
  lists().SetAllLists(true);
  lists().SetLastList(5);
  lists().SetFirstList(3);
  lists().ChooseAuto();
  EXPECT_EQ(lists().CurrentList(), 3);
  lists().ShowList(9);  // outside the range: ">" begins with its first list
  lists().StartStop();
  run.Run(100);
  EXPECT_EQ(run.Texts(), (std::vector<std::string>{"L3", "L4", "L5"}));
  EXPECT_EQ(lists().CurrentList(), 5);
  EXPECT_FALSE(lists().Running());
  EXPECT_EQ(Messages(), std::vector<std::string>{std::string(kAllListsSentAutoText)});
}

TEST_F(CommandListSenderTest, ManualSendsRowByRowThroughTheRange) {
  SetList(3, {{true, "a", 0}, {false, "x", 0}, {true, "b", 0}});
  SetList(4, {{true, "c", 0}});
  lists().SetAllLists(true);
  lists().SetLastList(4);
  lists().SetFirstList(3);
  lists().ChooseManual();
  for (int press = 0; press < 4; ++press) {
    lists().StartStop();
    run.Run(1);
  }
  EXPECT_EQ(run.Texts(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Messages(), std::vector<std::string>{std::string(kAllListsSentManualText)});
  EXPECT_EQ(lists().CurrentList(), 4);

  // A row's own button; "One time" makes the row inactive.
  lists().SetOneTime(true);
  lists().SendRow(1);
  run.Run(1);
  EXPECT_EQ(run.Texts().back(), "c");
  EXPECT_FALSE(lists().Current().rows[0].active);
  EXPECT_EQ(lists().ManualNextRow(), 2);
}

TEST_F(CommandListSenderTest, ClosedPortSendsNothingAndChangesNothing) {
  SetList(1, {{true, "A", 0}});
  lists().ShowList(1);
  terminal.ToggleConnection();
  ASSERT_FALSE(terminal.connection().IsPortOpen());
  lists().SendRow(1);
  lists().ChooseAuto();
  lists().StartStop();
  EXPECT_FALSE(lists().Running());
  EXPECT_EQ(lists().SentCount(), 0u);
  EXPECT_EQ(prompt.questions.size(), 2u);  // the "Open port" question, twice
}

TEST(CommandListFromMacro, SendCmdListStartsTheListOnceWithoutAMessage) {
  TempDir dir;
  PtyPair pty;
  ManualClock clock;
  RecordingPrompt prompt;
  MainTerminal terminal{clock, prompt};
  SettingsSession session(dir.Path(), terminal);
  (void)session.StartUp();
  MacroPanel panel{session};
  ListRun run{terminal, pty, clock};
  run.Connect();

  CommandListSender& lists = terminal.commandList();
  CommandList& seven = lists.lists().At(7);
  seven.rows[0] = {true, "P1", "", 5, ""};
  seven.rows[1] = {true, "P2", "", 5, ""};
  lists.SetCyclic(true);  // PrepareListSend unticks it
  session.Current().macros[0].command = "[sendcmdlist:]007";
  panel.ShowSet();
  terminal.sendingModes().SetMode(SendingMode::kWhenChoosing);
  EXPECT_EQ(panel.RunMacro(1), MacroClick::kSent);
  run.Run(30);
  EXPECT_EQ(run.Texts(), (std::vector<std::string>{"P1", "P2"}));
  EXPECT_EQ(lists.CurrentList(), 7);
  EXPECT_FALSE(lists.Running());
  EXPECT_FALSE(lists.options().cyclic);
  EXPECT_TRUE(lists.IsAuto());
  EXPECT_TRUE(lists.TakeMessage().empty()) << "a list started by a command ends quietly";
}

}  // namespace
}  // namespace lorvex
