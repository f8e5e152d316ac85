// The TEXT parser takes the lines of the main port and of a hub port whose
// "Parsers" receiver is ticked, on real ptys, while its switch is on; its
// "Main" lines reach the main log.
#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/prompt.h"
#include "support/pty_pair.h"
#include "terminal/main_terminal.h"

namespace lorvex {
namespace {

TEST(TextParserFeed, MainAndHubPortLinesGiveTheirValuesWhileTheSwitchIsOn) {
  SystemClock clock;
  RecordingPrompt prompt;
  MainTerminal terminal(clock, prompt);
  const PortNumber b3 = kFirstBPort + 2;

  TextParserLists lists = DefaultTextParserLists();
  // Only list 1 (lists[0]) stays enabled, so parser.Count(1, n) below is the count of that list's
  // parameter n.
  for (TextListSettings& l : lists) l.enabled = false;
  TextListSettings& l = lists[0];
  l.enabled = true;
  l.logMain = true;
  TextParamSettings speed;
  speed.enabled = true;
  speed.name = "Speed";
  speed.lineBeginning = "$GPRMC";
  // Fields are counted with the line beginning as field 0: in
  // "$GPRMC,081837,A,3751.65,S,14507.36,E,2.5,..." field 7 is 2.5, and multiplied by 10 it gives
  // "25".
  speed.paramNumber = 7;
  speed.type = static_cast<uint8_t>(TextValueType::kFloat);
  speed.multiplier = 10;
  l.params[0] = speed;
  TextParamSettings hubSpeed = speed;
  hubSpeed.name = "HubSpeed";
  // b3 is kFirstBPort + 2, the port that hub().Port(3) opens below, so this parameter reads that
  // hub port's line: 4.25 × 10 gives "42.5".
  hubSpeed.sourcePort = b3;
  l.params[1] = hubSpeed;
  TextParser& parser = terminal.textParser();
  parser.SetLists(lists);
  parser.SetResultLogging(true);

  test::PtyPair mainPty;
  test::PtyPair hubPty;
  terminal.connection().SetPortName(mainPty.SlavePath());
  terminal.ToggleConnection();
  ASSERT_TRUE(terminal.connection().IsPortOpen());
  HubPortRecord record;
  // The record sends this hub port's lines to the parsers, and it is applied before the port
  // opens.
  record.toParsers = true;
  terminal.hub().Port(3).Apply(record);
  ASSERT_FALSE(terminal.hub().Port(3).Open(hubPty.SlavePath(), LineSettings{}, false).failed());

  const auto tick = [&] {
    terminal.ReceiveTick();
    terminal.HubTick();
  };
  mainPty.Write("$GPRMC,081836,A,3751.65,S,14507.36,E,1.5,360.0,130998,011.3,E*62\r");
  ASSERT_TRUE(test::WaitUntil([&] {
    tick();
    // Waiting for the line in the log shows that it was handled while the parser switch was still
    // off.
    return terminal.log().Live().LineCount() >= 1;
  }, std::chrono::seconds(20)));
  EXPECT_EQ(parser.Count(1, 0), 0);  // switch off

  terminal.SetTextParserOn(true);
  mainPty.Write("$GPRMC,081837,A,3751.65,S,14507.36,E,2.5,360.0,130998,011.3,E*62\r");
  hubPty.Write("$GPRMC,081838,A,3751.65,S,14507.36,E,4.25,360.0,130998,011.3,E*62\r");
  ASSERT_TRUE(test::WaitUntil([&] {
    tick();
    return parser.Count(1, 0) == 1 && parser.Count(1, 1) == 1;
  }, std::chrono::seconds(20)))
      << parser.Count(1, 0) << " " << parser.Count(1, 1);
  EXPECT_EQ(parser.LastText(1, 0), "25");
  EXPECT_EQ(parser.LastText(1, 1), "42.5");
  const std::string log = terminal.log().CopyText();
  EXPECT_NE(log.find("[ParsA001]"), std::string::npos) << log;
  EXPECT_NE(log.find("Speed=25 "), std::string::npos) << log;
  EXPECT_NE(log.find("HubSpeed=42.5 "), std::string::npos) << log;

  terminal.SetTextParserOn(false);
  mainPty.Write("$GPRMC,081839,A,3751.65,S,14507.36,E,9.0,360.0,130998,011.3,E*62\r");
  // The line count is taken before the wait, so the wait ends only once the new line has been
  // logged, and only then is the count checked.
  const std::size_t lines = terminal.log().Live().LineCount();
  ASSERT_TRUE(test::WaitUntil([&] {
    tick();
    return terminal.log().Live().LineCount() > lines;
  }, std::chrono::seconds(20)));
  EXPECT_EQ(parser.Count(1, 0), 1);
  terminal.Shutdown();
}

}  // namespace
}  // namespace lorvex
