// The receive pump feeds the HEX parser with the main port's packets while
// the "Parser HEX" switch is on, and the parser's "Main" lines reach the log.
#include <gtest/gtest.h>

#include <memory>

#include "config/config_test_bytes.h"
#include "support/pty_pair.h"
#include "terminal/hex_parser_outputs.h"
#include "terminal/main_terminal.h"

namespace lorvex {
namespace {

bool LogHas(const MainLog& log, std::string_view what) {
  return log.CopyText().find(what) != std::string::npos;
}

TEST(HexParserFeed, PacketsOfThePortReachTheParserOnlyWhileItsSwitchIsOn) {
  test::TempDir dir;
  HexParserConfig config;
  // Only list 0 is enabled, and its lines go to the main log.
  for (HexListOptions& o : config.options) o.enabled = false;
  config.options[0].enabled = true;
  config.options[0].logMain = true;
  HexParamSettings& p = config.lists[0].params[0];
  p.enabled = true;
  p.name = "Volt";
  p.type = static_cast<uint8_t>(HexValueType::kUint16);
  // Reads the value from packet bytes 1 and 2; for the packet 01 35 12 the test expects 0x1235,
  // which is 4661 as the Volt line shows.
  p.positions = {1, 2, 0, 0};
  test::WriteBytes(dir.File("ParserCfgHex"), EncodeParserCfgHex(config));

  ManualClock clock;
  RecordingPrompt prompt;
  MainTerminal terminal(clock, prompt);
  test::PtyPair pty;
  terminal.connection().SetPortName(pty.SlavePath());
  terminal.ToggleConnection();
  ASSERT_TRUE(terminal.connection().IsPortOpen());
  terminal.display().readMode = ReadMode::kHex;

  // The store is built over the folder that holds ParserCfgHex, so the parser sees only list 0
  // with its one Volt parameter.
  HexParserSettingsStore store(dir.Path(), 0xC0C0C0);
  (void)store.Load();  // written whole above
  HexParser parser(clock, store);
  HexParserLogOutputs outputs(terminal.log(), terminal.events(), clock);
  parser.SetOutputs(&outputs);
  parser.SetResultLogging(true);
  terminal.SetHexParser(&parser);

  // Writes the bytes on the device side, then steps the manual clock one millisecond per receive
  // tick until the log holds at least lines lines; returns false after WaitUntil's default five
  // seconds.
  auto receive = [&](const std::string& bytes, std::size_t lines) {
    pty.Write(bytes);
    return test::WaitUntil([&] {
      clock.AdvanceMillis(1);
      terminal.ReceiveTick();
      return terminal.log().Live().LineCount() >= lines;
    });
  };
  ASSERT_TRUE(receive(std::string("\x01\x34\x12", 3), 1));
  EXPECT_EQ(parser.PacketCounter(), 0);  // switch off

  terminal.SetHexParserOn(true);
  // The line count is cumulative, so at least two new lines must follow the first packet's one.
  ASSERT_TRUE(receive(std::string("\x01\x35\x12", 3), 3));
  EXPECT_EQ(parser.PacketCounter(), 1);
  EXPECT_EQ(parser.Value(1, 0), 0x1235);
  EXPECT_TRUE(LogHas(terminal.log(), "[ParsH001]"));
  EXPECT_TRUE(LogHas(terminal.log(), "Volt=4661 "));

  terminal.SetHexParser(nullptr);
  EXPECT_FALSE(terminal.HexParserOn());
}

}  // namespace
}  // namespace lorvex
