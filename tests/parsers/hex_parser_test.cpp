// The HEX parser engine: decoding, matching, values, zones, alerts, plot
// buffers with time sync, log lines, the file log and the math result.
#include "parsers/hex_parser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "config/config_test_bytes.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using test::TempDir;

// --- Pure rules ----------------------------------------------------------------

TEST(HexTextDecode, KIsTheFinalIndexAtEverySplit) {
  // Each case gives the text, the count DecodeHexText should return and the bytes expected at the
  // start of the output.
  struct Case {
    std::string text;
    std::size_t k;
    std::vector<uint8_t> bytes;  // decoded bytes, counted or not
  };
  // The returned count covers only bytes followed by a separator. A final byte with no separator
  // after it is still decoded: "01 02 03" gives 2 but writes 0x03. A lone digit fills the high
  // nibble, so "F" becomes 0xF0.
  const Case cases[] = {
      {"01 02 03 ", 3, {0x01, 0x02, 0x03}},
      {"01 02 03", 2, {0x01, 0x02, 0x03}},  // the last byte is decoded, not counted
      {"01 02 0", 2, {0x01, 0x02, 0x00}},
      {"ab Cd\tef|", 3, {0xAB, 0xCD, 0xEF}},  // any separator, either case
      {"zz xG ", 2, {0x00, 0x00}},         // other characters count as 0
      {"", 0, {}},
      {"F", 0, {0xF0}},
  };
  for (const Case& c : cases) {
    // The output is prefilled with 0x55, so the 0x00 bytes expected for "zz xG " show that
    // decoding wrote zeros rather than skipping those bytes.
    std::vector<uint8_t> out(8, 0x55);
    EXPECT_EQ(DecodeHexText(c.text, out), c.k) << c.text;
    for (std::size_t i = 0; i < c.bytes.size(); ++i) EXPECT_EQ(out[i], c.bytes[i]) << c.text;
  }
  std::vector<uint8_t> small(2);
  // With room for only two bytes, later bytes are neither stored nor counted.
  EXPECT_EQ(DecodeHexText("01 02 03 04 ", small), 2u);  // beyond the room: ignored
}

// The rules read 16 bytes whatever the packet's length.
std::vector<uint8_t> Padded(std::vector<uint8_t> bytes) {
  bytes.resize(16);
  return bytes;
}

// Builds an enabled parameter named "P" with multiplier 1. Masks, zones and fixed length are left
// at their defaults, so only positions, type and port affect matching.
HexParamSettings Param(uint8_t type, std::array<int32_t, 4> pos, uint8_t port = 0) {
  HexParamSettings p;
  p.enabled = true;
  p.name = "P";
  p.type = type;
  p.positions = pos;
  p.sourcePort = port;
  p.multiplier = 1;
  return p;
}

TEST(HexValues, EveryTypeGivesItsValueValueTextAndHexCell) {
  // Each case gives a type code, four positions, the packet, a multiplier, the expected integer
  // value, the value text and the hex cell text.
  struct Case {
    uint8_t type;
    std::array<int32_t, 4> pos;
    std::vector<uint8_t> packet;
    int32_t multiplier;
    int64_t value;
    std::string valueText;
    std::string hex;
  };
  // The first position is the lowest byte. Type 2 at {5, 4} gives 0x34 low and 0x12 high, which is
  // 0x1234. Type 3 reads 0x8001 as signed, which is -32767. Type 6 reads a little-endian float and
  // multiplies it: 1.5 times 1000 is 1500. Halves round to even (2.5 to 2, 3.5 to 4), while the
  // text keeps the fraction. A NaN, or a product beyond int64, gives 0 and "NO".
  const Case cases[] = {
      {0, {2, 0, 0, 0}, {0, 0, 0xFE}, 1, 254, "254", "FE"},
      {1, {0, 0, 0, 0}, {0xFF}, 1, -1, "-1", "FF"},
      {2, {5, 4, 0, 0}, {0, 0, 0, 0, 0x12, 0x34}, 1, 0x1234, "4660", "1234"},  // pos 4 is high
      {3, {0, 1, 0, 0}, {0x01, 0x80}, 1, -32767, "-32767", "8001"},
      {4, {0, 1, 2, 3}, {0x78, 0x56, 0x34, 0xF2}, 1, 0xF2345678, "4063516280", "F2345678"},
      {5, {0, 1, 2, 3}, {0xFF, 0xFF, 0xFF, 0xFF}, 1, -1, "-1", "FFFFFFFF"},
      {6, {0, 1, 2, 3}, {0x00, 0x00, 0xC0, 0x3F}, 1000, 1500, "1500", "3FC00000"},
      {6, {0, 1, 2, 3}, {0x00, 0x00, 0x20, 0x40}, 1, 2, "2.5", "40200000"},   // 2.5 to even
      {6, {0, 1, 2, 3}, {0x00, 0x00, 0x60, 0x40}, 1, 4, "3.5", "40600000"},   // 3.5 to even
      {6, {0, 1, 2, 3}, {0x00, 0x00, 0xC0, 0x7F}, 1, 0, "NO", "7FC00000"},    // NaN
      {6, {0, 1, 2, 3}, {0xFF, 0xFF, 0x7F, 0x7F}, 1000, 0, "NO", "7F7FFFFF"}, // beyond int64
      {7, {0, 1, 2, 0}, {0x03, 0x02, 0x81}, 1, 0x810203, "8454659", "810203"},
      {9, {0, 0, 0, 0}, {0x80}, 1, 128, "128", "80"},  // a damaged type byte reads uint8
  };
  for (const Case& c : cases) {
    HexParamSettings p = Param(c.type, c.pos);
    p.multiplier = c.multiplier;
    const std::vector<uint8_t> packet = Padded(c.packet);
    // The match gets the packet's own length, not the padded 16, so every used position must lie
    // within the real bytes.
    ASSERT_TRUE(HexParamMatches(p, 0, packet.data(), c.packet.size())) << int{c.type};
    const HexValue v = ExtractHexValue(p, packet.data());
    char buf[40];
    EXPECT_EQ(v.value, c.value) << int{c.type};
    // The format functions return how many characters they wrote into buf, and the string is built
    // from that count.
    EXPECT_EQ(std::string(buf, FormatHexValueText(v, buf)), c.valueText) << int{c.type};
    // The hex cell lists the bytes from the highest position down to the first, for example "8001"
    // for type 3.
    EXPECT_EQ(std::string(buf, FormatHexCellText(p, v, buf)), c.hex) << int{c.type};
  }
}

// On the packet AA BB CC DD, a position matches only if it is at least 0 and below K. The type
// decides how many positions are checked. A disabled parameter never matches, and the packet's
// port must equal the parameter's source port. A fixed length must equal K, and each used mask
// byte must equal the packet byte at an index below K.
TEST(HexMatch, PositionsMasksPortsAndLengths) {
  const std::vector<uint8_t> packet = Padded({0xAA, 0xBB, 0xCC, 0xDD});
  struct Case {
    const char* what;
    HexParamSettings p;
    std::size_t k;
    uint8_t port;
    bool match;
  };
  // Returns a changed copy of a parameter, so each case stays a single expression.
  auto with = [](HexParamSettings p, auto change) {
    change(p);
    return p;
  };
  const Case cases[] = {
      {"last byte", Param(0, {3, 0, 0, 0}), 4, 0, true},
      {"pos[0] = K", Param(0, {4, 0, 0, 0}), 4, 0, false},
      {"negative pos", Param(0, {-1, 0, 0, 0}), 4, 0, false},
      {"uint16 pos[1] = K", Param(2, {0, 4, 0, 0}), 4, 0, false},
      {"uint8 ignores pos[1]", Param(0, {0, 99, 99, 99}), 4, 0, true},
      {"uint24 ignores pos[3]", Param(7, {0, 1, 2, 99}), 4, 0, true},
      {"float uses pos[3]", Param(6, {0, 1, 2, 4}), 4, 0, false},
      {"disabled", with(Param(0, {0, 0, 0, 0}), [](auto& p) { p.enabled = false; }), 4, 0, false},
      {"PortB 3 is port 5", Param(0, {0, 0, 0, 0}, 5), 4, 5, true},
      {"Port MAIN vs PortB 3", Param(0, {0, 0, 0, 0}, 0), 4, 5, false},
      {"fixed length equal",
       with(Param(0, {0, 0, 0, 0}), [](auto& p) { p.fixedLength = true; p.length = 4; }), 4, 0,
       true},
      {"fixed length other",
       with(Param(0, {0, 0, 0, 0}), [](auto& p) { p.fixedLength = true; p.length = 5; }), 4, 0,
       false},
      {"mask equal",
       with(Param(0, {0, 0, 0, 0}),
            [](auto& p) { p.maskUsed[1] = true; p.mask[1] = 0xBB; p.maskUsed[3] = true; p.mask[3] = 0xDD; }),
       4, 0, true},
      {"mask differs",
       with(Param(0, {0, 0, 0, 0}), [](auto& p) { p.maskUsed[2] = true; p.mask[2] = 0xCD; }), 4,
       0, false},
      {"mask index = K",
       with(Param(0, {0, 0, 0, 0}), [](auto& p) { p.maskUsed[3] = true; p.mask[3] = 0xDD; }), 3,
       0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HexParamMatches(c.p, c.port, packet.data(), c.k), c.match) << c.what;
}

// A zone is {upper, lower}. With both bounds in use and lower at most upper, the zone holds the
// inclusive range between them. When lower is above upper, as in zone 0, it holds values up to
// upper or from lower on, so 6 to 9 are outside. A single bound in use gives v >= lower or v <=
// upper.
TEST(HexZones, BoundsInUseAndReversedZone) {
  HexParamSettings p;
  p.zones[0] = {5, 10};  // upper 5, lower 10: lo > hi
  p.zoneFlags = ZoneBoundBit(0, ZoneBound::kLower) | ZoneBoundBit(0, ZoneBound::kUpper);
  p.zones[1] = {20, 10};  // lo 10 <= hi 20
  p.zoneFlags |= ZoneBoundBit(1, ZoneBound::kLower) | ZoneBoundBit(1, ZoneBound::kUpper);
  p.zones[2] = {0, 100};  // only the lower bound in use
  p.zoneFlags |= ZoneBoundBit(2, ZoneBound::kLower);
  p.zones[3] = {-3, 0};  // only the upper bound in use
  p.zoneFlags |= ZoneBoundBit(3, ZoneBound::kUpper);
  struct Case {
    int zone;
    int64_t v;
    bool in;
  };
  const Case cases[] = {{0, 3, true},    {0, 12, true},  {0, 7, false}, {0, 5, true},
                        {0, 10, true},   {0, 6, false},  {1, 10, true}, {1, 20, true},
                        {1, 21, false},  {1, 9, false},  {2, 100, true}, {2, 99, false},
                        {3, -3, true},   {3, -2, false}};
  for (const Case& c : cases)
    EXPECT_EQ(HexZoneContains(p, c.zone, c.v), c.in) << c.zone << " " << c.v;
  HexParamSettings none;
  none.zones[0] = {100, -100};
  EXPECT_FALSE(HexZoneContains(none, 0, 0));  // no bound in use: never
}

// --- The engine ------------------------------------------------------------------

struct RecordingOutputs : HexParserOutputs {
  // Each output is recorded as text or pairs so tests can compare whole sequences. Main-log lines
  // join prefix and text and drop the time and colour.
  std::vector<std::string> main, second, parser, events;
  std::vector<std::pair<TimeStamp, int64_t>> graph;
  void MainLogLine(std::string_view prefix, std::string_view text, TimeStamp,
                   uint32_t) override {
    main.push_back(std::string(prefix) + std::string(text));
  }
  void SecondLogLine(std::string_view line) override { second.emplace_back(line); }
  void ParserLogLine(std::string_view line, uint32_t) override { parser.emplace_back(line); }
  void AddGraphPoint(TimeStamp t, int64_t v) override { graph.emplace_back(t, v); }
  void Event(std::string_view m) override { events.emplace_back(m); }
};

// Tests fill config_ first. Start then writes it as the settings file, loads a store from it and
// builds the parser on the manual clock and that store.
class HexParserEngine : public ::testing::Test {
 protected:
  static constexpr uint32_t kDialog = 0xC0C0C0;
  HexParserEngine() {
    // Every list starts disabled, so only the lists a test passes to Use are parsed.
    for (HexListOptions& o : config_.options) o.enabled = false;  // only what a test uses
  }
  // List `list` enabled, its parameter j a uint8 at position `pos` named name.
  HexParamSettings& Use(int list, int j, int32_t pos, const std::string& name) {
    config_.options[static_cast<std::size_t>(list - 1)].enabled = true;
    HexParamSettings& p = config_.lists[static_cast<std::size_t>(list - 1)].params[static_cast<std::size_t>(j)];
    p = Param(0, {pos, 0, 0, 0});
    p.name = name;
    return p;
  }
  HexListOptions& Options(int list) { return config_.options[static_cast<std::size_t>(list - 1)]; }
  // Must follow all config_ edits. Afterwards, changes go through store_ instead.
  void Start(int currentList = 1) {
    config_.currentList = currentList;
    test::WriteBytes(dir_.File("ParserCfgHex"), EncodeParserCfgHex(config_));
    store_ = std::make_unique<HexParserSettingsStore>(dir_.Path(), kDialog);
    (void)store_->Load();  // the file was just written whole
    parser_ = std::make_unique<HexParser>(clock_, *store_);
    parser_->SetOutputs(&out_);
  }
  // Sends the text as hex input. The first engine test calls ParseHexPacket with false instead,
  // and then the parser shows a warning and parses nothing.
  void Packet(const std::string& hex, TimeStamp t = kT, PortNumber port = 0) {
    parser_->ParseHexPacket(port, hex, t, true);
  }
  static constexpr TimeStamp kT = 46'000.5;  // 2025-12-09 12:00:00.000

  TempDir dir_;
  ManualClock clock_;
  HexParserConfig config_;
  std::unique_ptr<HexParserSettingsStore> store_;
  std::unique_ptr<HexParser> parser_;
  RecordingOutputs out_;
};

// List 1 has A at position 1 and list 2 has B at position 0, with list 1 current. "05 " is too
// short for A, so A counts 2 matches and B counts 3, while the packet counter counts all packets.
// The row shows A's last matched value, 3, but not in bold, because the latest packet did not
// match.
TEST_F(HexParserEngine, CountsMatchesMinMaxAndShowsTheCurrentListOnly) {
  Use(1, 0, 1, "A");
  Use(2, 0, 0, "B");
  Start(1);
  // Before its first match a row shows "Wait...".
  EXPECT_EQ(parser_->Row(0).valueText, "Wait...");
  Packet("05 07 ");
  Packet("05 03 ");
  Packet("05 ");  // too short for A
  EXPECT_EQ(parser_->PacketCounter(), 3);
  EXPECT_EQ(parser_->CounterText(), "Cnt : 3");
  EXPECT_EQ(parser_->Count(1, 0), 2);
  EXPECT_EQ(parser_->Count(2, 0), 3);
  EXPECT_FALSE(parser_->MatchedInPacket(1, 0));
  EXPECT_EQ(parser_->Minimum(1, 0), 3);
  EXPECT_EQ(parser_->Maximum(1, 0), 7);
  EXPECT_EQ(parser_->MaximumTime(1, 0), kT);
  EXPECT_EQ(parser_->PlotMaximum(0), 7);
  EXPECT_EQ(parser_->Row(0).valueText, "3");
  EXPECT_EQ(parser_->Row(0).hexText, "03");
  EXPECT_EQ(parser_->Row(0).timeText, "12:00:00:000 ");
  EXPECT_FALSE(parser_->Row(0).bold);  // the last packet did not match
  // The size text is the K of the last packet: "05 " has one counted byte.
  EXPECT_EQ(parser_->SizeText(), "1");
  parser_->SetControlledParam(0);
  EXPECT_NE(parser_->ControlledLineText().find(" 1. A  Min: 3 ["), std::string::npos);

  // Input not marked as hex still advances the packet counter, but it matches nothing and the size
  // text becomes dashes.
  parser_->ParseHexPacket(0, "05 07 ", kT, false);
  EXPECT_EQ(parser_->InputText(), kHexOnlyText);
  EXPECT_TRUE(parser_->InputWarning());
  EXPECT_EQ(parser_->SizeText(), "---");
  EXPECT_EQ(parser_->Count(1, 0), 2);  // not parsed
  EXPECT_EQ(parser_->PacketCounter(), 4);
}

// A changed value takes the change colour, and the first value 60 counts as changed from 0. An
// unchanged value takes the colour of the highest-numbered zone it lies in, and outside every zone
// it gets the row colour. Entering expanding zone 2 raises one alert. No further alert comes until
// Deactivated, and none at all while the main window is minimised.
TEST_F(HexParserEngine, LaterZoneWinsChangeColourOverridesAndAlertsWaitForTheWindow) {
  HexParamSettings& p = Use(1, 0, 0, "Temp");
  p.rowColour = 0x123456;
  // Zones are {upper, lower} here too, so zone 0 spans 0 to 100 and zone 2 spans 50 to 100.
  p.zones[0] = {100, 0};  // 0..100
  p.zones[2] = {100, 50};  // 50..100, expands the window
  p.zoneFlags = ZoneBoundBit(0, ZoneBound::kLower) | ZoneBoundBit(0, ZoneBound::kUpper) |
                ZoneBoundBit(2, ZoneBound::kLower) | ZoneBoundBit(2, ZoneBound::kUpper) |
                ZoneExpandBit(2);
  // Change-colour option 0 belongs to row 0 of list 1.
  Options(1).changeColourOn[0] = true;
  Options(1).changeColour[0] = 0xABCDEF;
  Start();
  Packet("3C ");  // 60: zones 0 and 2, and changed from 0
  EXPECT_EQ(parser_->Row(0).colour, 0xABCDEFu);
  Packet("3C ");  // unchanged: the later zone's colour
  EXPECT_EQ(parser_->Row(0).colour, kHexZoneColours[2]);
  Packet("C8 ");  // 200: no zone, changed
  EXPECT_EQ(parser_->Row(0).colour, 0xABCDEFu);
  Packet("C8 ");
  EXPECT_EQ(parser_->Row(0).colour, 0x123456u);

  std::optional<HexParserAlert> alert = parser_->TakeAlert();
  ASSERT_TRUE(alert.has_value());
  EXPECT_EQ(alert->text, "1: Temp");
  EXPECT_TRUE(alert->notice);
  EXPECT_FALSE(parser_->TakeAlert().has_value());
  Packet("3C ");  // already expanded: no second alert until deactivated
  EXPECT_FALSE(parser_->TakeAlert().has_value());
  // Answering the notice with true makes the following alerts carry notice false.
  parser_->NoticeAnswered(1, 0, true);
  parser_->Deactivated();
  Packet("3C ");
  alert = parser_->TakeAlert();
  ASSERT_TRUE(alert.has_value());
  EXPECT_FALSE(alert->notice);  // "Do not notify" was checked
  parser_->Deactivated();
  parser_->SetWindows({.mainMinimised = true});
  Packet("3C ");
  EXPECT_FALSE(parser_->TakeAlert().has_value());
}

// All 16 parameters read position 0, but only parameter 2's mask lets "xx 02" through. With sync
// by time, every one of the 16 buffers gains one entry per packet in which anything matched.
// Parameters that did not match repeat their previous entry.
TEST_F(HexParserEngine, TimeSyncAddsOnePointPerPacketOnlyWhenSomethingMatched) {
  for (int j = 0; j < 16; ++j) Use(1, j, 0, "P" + std::to_string(j)).maskUsed[1] = true;
  config_.lists[0].params[2].mask[1] = 0x02;  // parameter 2 takes packets "xx 02"
  for (int j = 0; j < 16; ++j)
    if (j != 2) config_.lists[0].params[static_cast<std::size_t>(j)].mask[1] = 0x77;
  Options(1).syncGraphsByTime = true;
  Start();
  ASSERT_TRUE(parser_->TimeSync());
  Packet("09 02 ", kT);
  for (int b = 0; b < 16; ++b) EXPECT_EQ(parser_->Buffer(b).WriteIndex(), 1u) << b;
  Packet("01 05 ", kT + 0.1);  // matches nothing: indices unchanged, entries cleared
  for (int b = 0; b < 16; ++b) {
    EXPECT_EQ(parser_->Buffer(b).WriteIndex(), 1u) << b;
    // A packet that matches nothing clears the entry at each write index without advancing the
    // index.
    EXPECT_EQ(parser_->Buffer(b)[1].time, 0.0) << b;
  }
  Packet("0B 02 ", kT + 0.2);
  for (int b = 0; b < 16; ++b) {
    ASSERT_EQ(parser_->Buffer(b).WriteIndex(), 2u) << b;
    EXPECT_EQ(parser_->Buffer(b)[1].time, kT + 0.2) << b;
  }
  // The new entry holds 0x0B, which is 11, and the first entry 0x09, which is 9.
  EXPECT_EQ(parser_->Buffer(2)[1].value, 11);
  EXPECT_EQ(parser_->Buffer(2)[0].value, 9);
  EXPECT_EQ(parser_->Buffer(3)[1].value, 0);  // repeats its previous (empty) entry

  // With time sync off, only the buffer of a matching parameter advances: buffer 2 goes to 3 and
  // buffer 3 stays at 2.
  parser_->SetTimeSync(false);
  Packet("0C 02 ", kT + 0.3);
  EXPECT_EQ(parser_->Buffer(2).WriteIndex(), 3u);
  EXPECT_EQ(parser_->Buffer(3).WriteIndex(), 2u);
  parser_->ClearPlotBuffer(2);
  EXPECT_EQ(parser_->Buffer(2).WriteIndex(), 0u);
  EXPECT_EQ(parser_->Buffer(2)[0].time, 0.0);
}

// Each log line starts with the list tag and the packet time, then holds name=value for every
// parameter of list 7 that matched. Nothing is logged until result logging is on. The secondary
// target gets the same lines as main, and the parser log only while its window is open.
TEST_F(HexParserEngine, LogLinesGoToTheTargetsOnlyWhileResultLoggingIsOn) {
  Use(7, 0, 0, "T");
  Use(7, 1, 1, "U");
  Options(7).logMain = true;
  Options(7).logSecondary = true;
  Options(7).logParser = true;
  Start(7);
  Packet("05 06 ");
  EXPECT_TRUE(out_.main.empty());  // ">" not pressed
  parser_->SetResultLogging(true);
  Packet("05 06 ");
  // "FF " has one byte, so U at position 1 does not match and only T appears.
  Packet("FF ");  // only T matches
  ASSERT_EQ(out_.main.size(), 2u);
  EXPECT_EQ(out_.main[0], "[ParsH007] [12:00:00:000] T=5 U=6 ");
  EXPECT_EQ(out_.main[1], "[ParsH007] [12:00:00:000] T=255 ");
  EXPECT_EQ(out_.second, out_.main);
  EXPECT_TRUE(out_.parser.empty());  // the parser log window is closed
  parser_->SetWindows({.parserLogOpen = true});
  // A zero time stamp prints as "NO Time", with no space after the tag in the parser log's format.
  Packet("01 ", 0.0);
  ASSERT_EQ(out_.parser.size(), 1u);
  EXPECT_EQ(out_.parser[0], "[ParsH007]NO TimeT=1 ");
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  // Each line loses its last character before the newline, so the expected texts leave that
  // character out.
  for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.size() - 1));
  return lines;
}

// One line per packet goes out for each enabled list, even though only list 2 is current. An
// unmatched parameter shows "Wait... Wait..." in place of its time and value. A paused log writes
// nothing for "04 ". With events only, "05 " writes nothing, while 200 lies in Z's zone and is
// written, which makes five lines.
TEST_F(HexParserEngine, FileLogWritesALinePerPacketAndListWithWaitForTheUnmatched) {
  Use(1, 0, 0, "A");
  Use(1, 3, 2, "B");
  HexParamSettings& z = Use(2, 0, 0, "Z");
  z.zones[0] = {255, 200};
  // Only the lower bound is in use, so zone 0 holds every value of at least 200.
  z.zoneFlags = ZoneBoundBit(0, ZoneBound::kLower);
  Start(2);
  const std::string path = dir_.File("parser.log");
  ASSERT_FALSE(parser_->FileLog().Start(path).failed());
  Packet("01 ");
  Packet("02 00 03 ");
  parser_->FileLog().TogglePause();
  Packet("04 ");
  parser_->FileLog().TogglePause();
  parser_->FileLog().SetEventsOnly(true);  // list 1 sees no events, list 2 only with >= 200
  Packet("05 ");
  Packet("C8 ");
  EXPECT_EQ(parser_->FileLog().LinesWritten(), 5);
  EXPECT_EQ(parser_->FileLog().LinesText(), "Lines in the log: 5");
  parser_->FileLog().Stop();
  const std::vector<std::string> lines = Lines(path);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "A  [12:00:00:000]  1 B Wait... Wait... ");
  EXPECT_EQ(lines[1], "Z  [12:00:00:000]  1 ");
  EXPECT_EQ(lines[2], "A  [12:00:00:000]  2 B  [12:00:00:000]  3 ");
  EXPECT_EQ(lines[3], "Z  [12:00:00:000]  2 ");
  EXPECT_EQ(lines[4], "Z  [12:00:00:000]  200 ");
}

// /dev/full opens but fails on the first write. That write closes the log, resets the button
// caption and raises one event carrying the system's error text, while parsing goes on with no
// further events. A path in a missing folder fails at Start with the error message.
TEST_F(HexParserEngine, AFileThatCannotBeWrittenClosesWithAnEventAndParsingGoesOn) {
  Use(1, 0, 0, "A");
  Start();
  ASSERT_FALSE(parser_->FileLog().Start("/dev/full").failed());
  Packet("01 ");
  EXPECT_FALSE(parser_->FileLog().IsOpen());
  EXPECT_EQ(parser_->FileLog().ButtonCaption(), kHexLogStartCaption);
  ASSERT_EQ(out_.events.size(), 1u);
  EXPECT_NE(out_.events[0].find("No space left on device"), std::string::npos) << out_.events[0];
  Packet("02 ");
  EXPECT_EQ(parser_->Count(1, 0), 2);
  EXPECT_EQ(out_.events.size(), 1u);
  const Error e = parser_->FileLog().Start(dir_.File("no/such/dir/x.log"));
  EXPECT_TRUE(e.failed());
  EXPECT_NE(e.message.find("No such file"), std::string::npos) << e.message;
}

// A is 7 and B is 2. Operation "/" with scale "10" gives 7 / 2 * 10 = 35, and the result goes into
// the math buffer. Dividing by B = 0 shows "ERROR" and buffers nothing. Operation "*" with scale
// "0.1" gives 7 * 3 * 0.1, shown as "2.1", and the graph receives the integer 2 only because the
// math buffer is the graph parameter and the graph window is open.
TEST_F(HexParserEngine, MathResultIsBufferedAndErrorsBufferNothing) {
  Use(1, 0, 0, "A");
  Use(1, 1, 1, "B");
  Start();
  HexParser::Math math;
  math.enabled = true;
  math.operandA = 0;
  math.operandB = 1;
  math.operation = 2;  // "/"
  math.scale = 8;      // "10"
  parser_->SetMath(math);
  Packet("07 02 ");
  EXPECT_EQ(parser_->MathResultText(), "35");
  EXPECT_EQ(parser_->Buffer(HexParser::kMathBuffer).WriteIndex(), 1u);
  EXPECT_EQ(parser_->Buffer(HexParser::kMathBuffer)[0].value, 35);
  Packet("07 00 ");
  EXPECT_EQ(parser_->MathResultText(), "ERROR");
  EXPECT_TRUE(parser_->MathError());
  EXPECT_EQ(parser_->Buffer(HexParser::kMathBuffer).WriteIndex(), 1u);
  math.operation = 3;  // "*"
  math.scale = 10;     // "0.1"
  parser_->SetMath(math);
  parser_->SetGraphParam(HexParser::kMathBuffer);
  parser_->SetWindows({.graphOpen = true});
  Packet("07 03 ");
  EXPECT_EQ(parser_->MathResultText(), "2.1");
  ASSERT_EQ(out_.graph.size(), 1u);
  EXPECT_EQ(out_.graph[0].second, 2);
  // Clearing a row's buffer leaves no graph parameter: the math result no
  // longer feeds the graph either.
  parser_->ClearPlotBuffer(0);
  // Clearing a buffer resets the graph parameter to kNoGraph, which also covers the math buffer.
  EXPECT_EQ(parser_->GraphParam(), HexParser::kNoGraph);
  Packet("07 03 ");
  EXPECT_EQ(out_.graph.size(), 1u);
}

// SelectParserList changes the current list only while sync is on and the number is within 1 to
// 200. After the switch the rows show list 3, where only parameter 0 is enabled: row 0 waits and
// row 1 is empty.
TEST_F(HexParserEngine, SelectParserListFollowsTheSetOnlyWithSync) {
  Use(3, 0, 0, "A");
  config_.syncWithTerminal = false;
  Start(1);
  parser_->SelectParserList(3);
  EXPECT_EQ(store_->CurrentList(), 1);
  store_->SetSyncWithTerminal(true);
  parser_->SelectParserList(3);
  EXPECT_EQ(store_->CurrentList(), 3);
  EXPECT_EQ(parser_->Row(0).valueText, "Wait...");
  EXPECT_TRUE(parser_->Row(1).valueText.empty());
  parser_->SelectParserList(201);
  EXPECT_EQ(store_->CurrentList(), 3);
}

// The engine keeps its own packed copy of the settings for the match test:
// every edit through the store must reach it before the next packet.
TEST_F(HexParserEngine, EditsOfTheListReachTheMatchTestAtTheNextPacket) {
  Use(1, 0, 0, "A");
  Use(1, 1, 1, "B");
  Start(1);
  Packet("05 07 ");
  EXPECT_EQ(parser_->Count(1, 0), 1);
  store_->CopyRow(1);   // B: position 1
  // The pasted row reads position 1, so "05 09 " gives A the value 9.
  store_->PasteRow(0);  // A now reads position 1 too
  Packet("05 09 ");
  EXPECT_EQ(parser_->Value(1, 0), 9);
  // The deleted row is disabled, so A's count stays at 2 while B keeps counting.
  store_->DeleteRow(0, kDialog);
  Packet("05 0A ");
  EXPECT_EQ(parser_->Count(1, 0), 2);  // no longer enabled
  EXPECT_EQ(parser_->Count(1, 1), 3);
  // So is the list's "Enable this list", and "Disable/Enable other lists".
  store_->SetCurrentListEnabled(false);
  Packet("05 0B ");
  EXPECT_EQ(parser_->Count(1, 1), 3);
  store_->ToggleOtherLists();  // the first press disables every list
  store_->ToggleOtherLists();  // the second enables them all
  Packet("05 0C ");
  EXPECT_EQ(parser_->Count(1, 1), 4);
}

// Changes() rises only when a row may show something new. Reading it does not change it, and a
// matching packet raises it.
TEST_F(HexParserEngine, ShowRowFollowsTheSettingsAndChangesGrowOnlyWhenSomethingMayShow) {
  Use(1, 0, 0, "A").rowColour = 0x123456;
  Start(1);
  const uint64_t atStart = parser_->Changes();
  EXPECT_EQ(parser_->Changes(), atStart);  // reading changes nothing
  Packet("07 ");
  EXPECT_GT(parser_->Changes(), atStart);
  EXPECT_EQ(parser_->Row(0).valueText, "7");

  // A deleted row is empty in the window colour; pasted back it waits.
  store_->CopyRow(0);
  store_->DeleteRow(0, kDialog);
  const uint64_t beforeRow = parser_->Changes();
  // ShowRow redraws one row from the settings. A deleted row is empty in the window colour, and
  // once pasted back it shows "Wait..." in its own row colour.
  parser_->ShowRow(0);
  EXPECT_GT(parser_->Changes(), beforeRow);
  EXPECT_TRUE(parser_->Row(0).valueText.empty());
  EXPECT_TRUE(parser_->Row(0).useWindowColour);
  store_->PasteRow(0);
  parser_->ShowRow(0);
  EXPECT_EQ(parser_->Row(0).valueText, "Wait...");
  EXPECT_EQ(parser_->Row(0).colour, 0x123456u);
  EXPECT_FALSE(parser_->Row(0).useWindowColour);

  // In a disabled list the row shows dashes in the window colour.
  store_->SetCurrentListEnabled(false);
  // Rows of a disabled list show dashes for time and value in the window colour.
  parser_->ShowRow(0);
  EXPECT_EQ(parser_->Row(0).timeText, "--:--:--:---");
  EXPECT_EQ(parser_->Row(0).valueText, "----------");
  EXPECT_TRUE(parser_->Row(0).useWindowColour);
  parser_->ShowRow(16);  // no such row: nothing happens

  // FillText gives the percentage text for buffer 0 and an empty string for index 17.
  EXPECT_EQ(parser_->FillText(0), "0.00%");
  EXPECT_EQ(parser_->FillText(17), "");
  // A closed window forgets the last input: the same packet shows again.
  parser_->ForgetInputText();
  EXPECT_EQ(parser_->InputText(), "");
  Packet("07 ");
  EXPECT_EQ(parser_->InputText(), "07 ");
}

}  // namespace
}  // namespace lorvex
