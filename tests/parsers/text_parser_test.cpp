// The TEXT parser: cutting a field out of a line, reading numbers whatever
// the locale, and what a line does to the lists (counts, extremes, zones,
// plot buffers, log lines, the file log).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/config_test_bytes.h"
#include "parsers/text_parser.h"
#include "support/comma_locale.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

// Builds an enabled parameter named "P": the separator array is zeroed first and then gets one
// byte per character of seps, so unused slots stay zero and an empty seps leaves no separator at
// all. The type defaults to kString.
TextParamSettings Param(std::string_view seps, int32_t number, std::string_view start = "",
                        std::string_view beginning = "", TextValueType type = TextValueType::kString) {
  TextParamSettings p;
  p.enabled = true;
  p.name = "P";
  p.separators = {};
  for (std::size_t i = 0; i < seps.size(); ++i) p.separators[i] = static_cast<uint8_t>(seps[i]);
  p.paramNumber = number;
  p.startSubstring = start;
  p.lineBeginning = beginning;
  p.type = static_cast<uint8_t>(type);
  return p;
}

// One extraction case: `what` labels the failure message, and an empty `field` means the line is
// expected to give no match.
struct ExtractCase {
  const char* what;
  TextParamSettings p;
  std::string line;
  std::string field;  // empty: no match
};

// Fields are numbered from 0, and an empty field still counts as one. So in "12,,56", field 2 is
// "56" while field 1 is empty and reported as no match. With a start substring, counting begins at
// the field where it is found: in "T=25,9,A=1", field 1 is "9". A line beginning must open the
// line once leading blanks are trimmed. Trailing blanks and controls are cut from the line, but
// not a blank at the front of a field (" 6").
std::vector<ExtractCase> ExtractCases() {
  return {
      {"field 1", Param(",", 1), "12,34,56", "34"},
      {"field 2", Param(",", 2), "12,34,56", "56"},
      {"past the last field", Param(",", 3), "12,34,56", ""},
      {"field 0", Param(",", 0), "12,34,56", "12"},
      {"empty fields count", Param(",", 2), "12,,56", "56"},
      {"an empty field is no match", Param(",", 1), "12,,56", ""},
      {"two separators", Param(",;", 2), "1;2,3", "3"},
      {"separator at the start", Param(",", 1), ",7,8", "7"},
      {"separator at the end", Param(",", 2), "7,8,", ""},
      {"field before a final separator", Param(",", 1), "7,8,", "8"},
      {"no separators, field 0", Param("", 0), "abc,d", "abc,d"},
      {"no separators, field 1", Param("", 1), "abc,d", ""},
      {"negative number", Param(",", -1), "1,2", ""},
      {"starting substring, field 0", Param(",", 0, "T="), "A=1,T=25", "T=25"},
      {"starting substring, field 1", Param(",", 1, "T="), "T=25,9,A=1", "9"},
      {"starting substring missing", Param(",", 0, "X="), "A=1,T=25", ""},
      {"line beginning", Param(",", 1, "", "$GPRMC"), "$GPRMC,123,A", "123"},
      {"line beginning elsewhere only", Param(",", 1, "", "$GPRMC"), "x$GPRMC,123,A", ""},
      {"blanks and controls trimmed", Param(",", 0, "", "$G"), " \t$G,1\r\n", "$G"},
      {"trailing blanks trimmed", Param(",", 1), "5, 6 \r", " 6"},
      {"empty line", Param(",", 0), " \r\n", ""},
  };
}

// Besides the shared table, a disabled parameter gives nothing. A parameter bound to source port 1
// matches only packets from port 1, not from kMainPort.
TEST(TextExtraction, FieldsAreCutByTheirRules) {
  for (const ExtractCase& c : ExtractCases())
    EXPECT_EQ(ExtractTextParameter(c.p, kMainPort, c.line), c.field) << c.what;
  TextParamSettings off = Param(",", 1);
  off.enabled = false;
  EXPECT_EQ(ExtractTextParameter(off, kMainPort, "1,2"), "");
  TextParamSettings portA = Param(",", 1);
  portA.sourcePort = 1;
  EXPECT_EQ(ExtractTextParameter(portA, kMainPort, "1,2"), "");
  EXPECT_EQ(ExtractTextParameter(portA, 1, "1,2"), "2");
}

// The engine cuts the same fields, with the rules of many parameters shared.
TEST(TextExtraction, TheEngineCutsTheSameFields) {
  const std::vector<ExtractCase> cases = ExtractCases();
  TextParserLists lists = DefaultTextParserLists();
  // Each list holds 16 parameters, so case i goes to list i/16, slot i%16. For example, case 17
  // lands in list index 1, slot 1, which is read back as list 2, parameter 1, because LastText
  // numbers lists from 1.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    lists[i / 16].params[i % 16] = cases[i].p;
    // The type is forced to string so that LastText shows the raw field; an int or float rule
    // would reject fields such as "abc,d".
    lists[i / 16].params[i % 16].type = static_cast<uint8_t>(TextValueType::kString);
  }
  DisplayTables tables;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Each case gets its own parser, so no value from an earlier case's line can show in this
    // case's LastText.
    TextParser parser(tables);
    parser.SetLists(lists);
    parser.ParseTextPacket(kMainPort, cases[i].line, cases[i].line.size(), 46000.5, false);
    const int list = static_cast<int>(i / 16) + 1;
    const int param = static_cast<int>(i % 16);
    // String values are shown in double quotes, and a parameter that did not match leaves empty
    // text.
    const std::string expected = cases[i].field.empty() ? "" : "\"" + cases[i].field + "\"";
    EXPECT_EQ(parser.LastText(list, param), expected) << cases[i].what;
  }
}

TEST(TextNumbers, IntAndFloatReadTheWholeFieldInAnyLocale) {
  test::CommaLocale comma;  // the numbers must not follow it
  struct IntCase {
    const char* text;
    bool ok;
    int32_t value;
  };
  // Integers must fill the whole field and fit int32: 2147483647 is accepted, while 2147483648 and
  // -2147483649 are refused. A lone sign, a decimal point or trailing letters also fail.
  for (const IntCase& c : std::vector<IntCase>{{"42", true, 42},
                                               {"-17", true, -17},
                                               {"+5", true, 5},
                                               {"2147483647", true, 2147483647},
                                               {"2147483648", false, 0},
                                               {"-2147483649", false, 0},
                                               {"12a", false, 0},
                                               {"1.5", false, 0},
                                               {"", false, 0},
                                               {"+", false, 0}}) {
    int32_t v = 0;
    EXPECT_EQ(ParseTextInt(c.text, v), c.ok) << c.text;
    // The value is compared only when parsing succeeded; on failure the test checks only the
    // returned flag.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  struct FloatCase {
    const char* text;
    bool ok;
    double value;
  };
  // Under the comma locale, both "." and "," work as the decimal mark ("1,25" gives 1.25).
  // Exponents are accepted, but a second point, "inf", "nan" and letters are refused.
  for (const FloatCase& c : std::vector<FloatCase>{{"1.25", true, 1.25},
                                                   {"1,25", true, 1.25},
                                                   {"-0.5", true, -0.5},
                                                   {"4916.45", true, 4916.45},
                                                   {"7", true, 7.0},
                                                   {"1e3", true, 1000.0},
                                                   {"1.2.3", false, 0},
                                                   {"inf", false, 0},
                                                   {"nan", false, 0},
                                                   {"A", false, 0},
                                                   {"", false, 0}}) {
    double v = 0;
    EXPECT_EQ(ParseTextFloat(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
}

// Collects what the engine writes out.
struct Sink : TextParserOutputs {
  // Every output is collected in arrival order, so tests can check both the count and the exact
  // text.
  std::vector<std::string> main, second, parser, events;
  std::vector<int64_t> graph;
  // The main log receives prefix and text separately; they are joined here so a test can compare
  // one whole line.
  void MainLogLine(std::string_view prefix, std::string_view text, TimeStamp, uint32_t) override {
    main.push_back(std::string(prefix) + std::string(text));
  }
  void SecondLogLine(std::string_view line) override { second.emplace_back(line); }
  void ParserLogLine(std::string_view line, uint32_t) override { parser.emplace_back(line); }
  void AddGraphPoint(TimeStamp, int64_t v) override { graph.push_back(v); }
  void Event(std::string_view m) override { events.emplace_back(m); }
};

class TextParserEngine : public ::testing::Test {
 protected:
  // All lists start disabled, so only the lists a test touches through At take part, and the sink
  // is attached before any line is parsed.
  TextParserEngine() {
    lists = DefaultTextParserLists();
    for (TextListSettings& l : lists) l.enabled = false;
    parser.SetOutputs(&sink);
  }
  // Parameter j of list n; the list works.
  TextParamSettings& At(int n, int j) {
    lists[static_cast<std::size_t>(n - 1)].enabled = true;
    return lists[static_cast<std::size_t>(n - 1)].params[static_cast<std::size_t>(j)];
  }
  // Feeds the whole text as one ASCII packet (hex flag false) from the main port.
  void Line(std::string_view text, double t = 46000.5) {
    parser.ParseTextPacket(kMainPort, text, text.size(), t, false);
  }
  DisplayTables tables;
  // The parser keeps the tables it is given, so tables is declared above parser and is therefore
  // constructed first.
  TextParser parser{tables};
  TextParserLists lists;
  Sink sink;
};

TEST_F(TextParserEngine, IntFloatAndStringValuesOfAWorkingList) {
  At(1, 0) = Param(",", 1, "", "", TextValueType::kInt);
  At(1, 1) = Param(",", 2, "", "", TextValueType::kFloat);
  At(1, 1).multiplier = 100;
  At(1, 2) = Param(",", 3, "", "", TextValueType::kString);
  At(1, 3) = Param(",", 4, "", "", TextValueType::kInt);  // out of range
  parser.SetLists(lists);
  test::CommaLocale comma;
  // The float field 1.25 times a multiplier of 100 gives 125, shown as "125". The last field,
  // 99999999999, overflows int32, so its parameter is not counted.
  Line("X,7,1.25,on,99999999999");
  EXPECT_EQ(parser.Count(1, 0), 1);
  EXPECT_EQ(parser.LastText(1, 0), "7");
  EXPECT_EQ(parser.Count(1, 1), 1);
  EXPECT_EQ(parser.LastText(1, 1), "125");
  EXPECT_DOUBLE_EQ(parser.Maximum(1, 1), 125.0);
  EXPECT_EQ(parser.Count(1, 2), 0);  // Strings are not counted
  EXPECT_EQ(parser.LastText(1, 2), "\"on\"");
  EXPECT_EQ(parser.Count(1, 3), 0);
  // The parameter whose field failed to parse has its row underlined.
  EXPECT_TRUE(parser.Row(3).underline);
  EXPECT_TRUE(parser.Row(0).bold);
  EXPECT_EQ(parser.Buffer(1).Last().value, 125);

  // Counts, minimum and maximum build up across lines: -3 joins 7, giving a count of 2, min -3 and
  // max 7. The float field 0.019 times 100 gives 1.9. Now that "1" fits int32, the fourth
  // parameter gets its first count.
  Line("X,-3,0.019,off,1");
  EXPECT_EQ(parser.Count(1, 0), 2);
  EXPECT_DOUBLE_EQ(parser.Minimum(1, 0), -3.0);
  EXPECT_DOUBLE_EQ(parser.Maximum(1, 0), 7.0);
  EXPECT_EQ(parser.LastText(1, 1), "1.9");
  EXPECT_EQ(parser.Buffer(1).Last().value, 1);  // truncated towards zero
  EXPECT_EQ(parser.Count(1, 3), 1);
}

TEST_F(TextParserEngine, OnlyWorkingListsAndTheirPortAreRead) {
  At(1, 0) = Param(",", 1, "", "", TextValueType::kInt);
  At(2, 0) = Param(",", 1, "", "", TextValueType::kInt);
  At(3, 0) = Param(",", 1, "", "", TextValueType::kInt);
  At(3, 0).sourcePort = 4;
  // List 2 is switched off again after At enabled it, so its parameter must stay at count 0.
  lists[1].enabled = false;
  parser.SetLists(lists);
  Line("a,5");
  // List 1 keeps the main port, so this port-4 packet feeds only list 3; list 1's count stays at 1
  // from "a,5".
  parser.ParseTextPacket(4, "b,6", 3, 46000.5, false);
  EXPECT_EQ(parser.Count(1, 0), 1);
  EXPECT_EQ(parser.Count(2, 0), 0);
  EXPECT_EQ(parser.Count(3, 0), 1);
  EXPECT_EQ(parser.LastText(3, 0), "6");
  EXPECT_EQ(parser.LastPort(), 4);
}

TEST_F(TextParserEngine, HexTextIsReadAsTheAsciiModeShowsIt) {
  At(1, 0) = Param(",", 1, "", "", TextValueType::kInt);
  parser.SetLists(lists);
  // In hex mode, the length is the number of bytes (six pairs), not the text size. The control
  // byte shows as "[$0D]" inside the last field, so that field fails as an integer.
  parser.ParseTextPacket(kMainPort, "24 41 2C 33 34 0D ", 6, 46000.5, true);
  EXPECT_EQ(parser.InputText(), "$A,34[$0D]");
  EXPECT_EQ(parser.Count(1, 0), 0);  // "34[$0D]" is no integer
  parser.ParseTextPacket(kMainPort, "24 41 2C 33 34", 5, 46000.5, true);
  EXPECT_EQ(parser.LastText(1, 0), "34");
}

TEST_F(TextParserEngine, ZonesColourTheRowOfTheCurrentList) {
  TextParamSettings& p = At(1, 0) = Param(",", 0, "", "", TextValueType::kInt);
  p.upperUsed[0] = true;  // zone 0: v <= 10
  p.upper[0] = 10;
  p.upperUsed[2] = p.lowerUsed[2] = true;  // zone 2: v <= -5 or v >= 50
  p.upper[2] = -5;
  p.lower[2] = 50;
  p.rowColour = 0x123456;
  parser.SetLists(lists);
  struct Case {
    const char* line;
    bool zone;
    uint32_t colour;
  };
  // 5 is at most 10, so zone 0 applies. 20 is above 10 and lies between -5 and 50, so no zone
  // applies and the row keeps rowColour. Both 60 and -7 fall in zone 2.
  for (const Case& c : std::vector<Case>{{"5", true, kTextZoneColours[0]},
                                         {"20", false, 0x123456},
                                         {"60", true, kTextZoneColours[2]},
                                         {"-7", true, kTextZoneColours[2]}}) {
    Line(c.line);
    EXPECT_EQ(parser.Row(0).zoneColour, c.zone) << c.line;
    EXPECT_EQ(parser.Row(0).colour, c.colour) << c.line;
  }
}

TEST_F(TextParserEngine, LogLinesGoToTheTargetsOnlyWhileLoggingIsActive) {
  TextListSettings& l = lists[6];
  At(7, 0) = Param(",", 1, "", "", TextValueType::kInt);
  At(7, 0).name = "Speed";
  At(7, 1) = Param(",", 2, "", "", TextValueType::kString);
  At(7, 1).name = "St";
  l.logMain = true;
  l.logSecondary = true;
  l.logParser = false;
  parser.SetLists(lists);
  // Passing the same time stamp to both lines keeps the time text in the expected line fixed.
  const TimeStamp t = EncodeTimeStamp(2026, 12, 16, 10, 11, 12, 13);
  Line("$X,12,A", t);
  // Result logging is off until SetResultLogging(true), so a matching line reaches no log.
  EXPECT_TRUE(sink.main.empty());
  parser.SetResultLogging(true);
  Line("$X,12,A", t);
  ASSERT_EQ(sink.main.size(), 1u);
  // The prefix names list 7, and the time is shown as hours:minutes:seconds:milliseconds with
  // three digits for milliseconds. Each value is written as name=value followed by a space, with
  // strings quoted.
  EXPECT_EQ(sink.main[0], "[ParsA007] [10:11:12:013] Speed=12 St=\"A\" ");
  ASSERT_EQ(sink.second.size(), 1u);
  EXPECT_EQ(sink.second[0], sink.main[0]);
  // logParser is false for this list, so the parser log gets nothing even while logging is active.
  EXPECT_TRUE(sink.parser.empty());
}

TEST_F(TextParserEngine, TheFileLogGetsOneLinePerListWithItsFragments) {
  test::TempDir dir;
  At(1, 0) = Param(",", 1, "", "", TextValueType::kInt);
  At(1, 0).name = "N";
  parser.SetLists(lists);
  ASSERT_FALSE(parser.FileLog().Start(dir.File("log.txt")).failed());
  Line("a,5", EncodeTimeStamp(2026, 1, 2, 3, 4, 5, 6));
  // "x" is no integer, so list 1 has no value and the file log gains no line.
  Line("a,x");  // no value: no line
  // The log is stopped before the file is read back, so its contents are complete.
  parser.FileLog().Stop();
  const test::Bytes b = test::ReadBytes(dir.File("log.txt"));
  // Unlike the main log line, the file line carries the date, a colon after the list tag and a CR
  // LF ending.
  EXPECT_EQ(std::string(b.begin(), b.end()), "[ParsA001]: 2026/01/02 03:04:05:006:N=5 \r\n");
}

}  // namespace
}  // namespace lorvex
