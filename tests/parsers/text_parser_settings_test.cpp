// The TEXT parser's records and its file "CfgParsASCII": golden bytes of a
// list with a distinct value in every field, the defaults, texts too long
// for their fields, and files that are missing, short or long.
#include <gtest/gtest.h>

#include <span>
#include <sys/stat.h>

#include "config/config_test_bytes.h"
#include "parsers/text_parser_settings_store.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using test::Bytes;
using test::Le32;
using test::Str;
constexpr std::size_t kList = TextListSettings::kRecordSize;
constexpr std::size_t kParam = TextParamSettings::kRecordSize;

// The buffer starts as 0xEE so skipped bytes show up. The write's Error is handed back only when
// the caller passes somewhere to put it.
Bytes WriteList(const TextListSettings& l, Error* error = nullptr) {
  Bytes b(kList, 0xEE);
  Error e = WriteTextListRecord(l, std::span<uint8_t, kList>(b.data(), b.size()));
  if (error != nullptr) *error = std::move(e);
  return b;
}

TextListSettings ReadList(const Bytes& b) {
  return ReadTextListRecord(std::span<const uint8_t, kList>(b.data(), b.size()));
}

// The name, row colour and parameter number include the seed, so the 16 parameters of a list
// differ from each other.
TextParamSettings DistinctParam(uint8_t seed) {
  TextParamSettings p;
  p.name = "Lat \xC0" + std::to_string(seed);
  p.enabled = true;
  p.reserved66 = {0xA1, 0xA2};
  p.rowColour = 0x00123400u + seed;
  p.type = 2;
  p.sourcePort = 7;
  p.startSubstring = "T=";
  p.lineBeginning = "$GPRMC";
  // The separators include 0 and a tab, which must be stored as raw bytes 108 to 113.
  p.separators = {',', ';', '*', 0, '|', 9};
  p.reserved114 = {0xA3, 0xA4};
  p.paramNumber = 3 + seed;
  p.barCentre = -77;
  p.barStep = 5;
  p.upperUsed = {true, false, true, false};
  p.lowerUsed = {false, true, true, false};
  p.expand = {false, false, false, true};
  p.upper = {10, 20, 30, 40};
  p.lower = {-1, -2, -3, -4};
  p.multiplier = 100;
  for (std::size_t i = 0; i < 16; ++i) p.reserved176[i] = static_cast<int32_t>(1000 + i);
  for (std::size_t i = 0; i < 17; ++i) p.reserved240[i] = static_cast<int32_t>(2000 + i);
  for (std::size_t i = 0; i < 17; ++i) p.reserved308[i] = static_cast<uint8_t>(0x40 + i);
  for (std::size_t i = 0; i < 17; ++i) p.reserved325[i] = static_cast<uint8_t>(0x60 + i);
  for (std::size_t i = 0; i < 561; ++i) p.reserved342[i] = static_cast<uint8_t>(i * 7);
  p.reserved903 = 0x5A;
  return p;
}

// The expected 904-byte parameter record is built from the layout and compared with the slice of b
// that starts at `at`.
void ExpectParamBytes(const Bytes& b, std::size_t at, uint8_t seed) {
  Bytes e(kParam, 0);
  Str(e, 0, "Lat \xC0" + std::to_string(seed));
  e[65] = 1;
  e[66] = 0xA1;
  e[67] = 0xA2;
  Le32(e, 68, 0x00123400u + seed);
  e[72] = 2;
  e[73] = 7;
  Str(e, 74, "T=");
  Str(e, 91, "$GPRMC");
  const uint8_t seps[6] = {',', ';', '*', 0, '|', 9};
  for (std::size_t i = 0; i < 6; ++i) e[108 + i] = seps[i];
  e[114] = 0xA3;
  e[115] = 0xA4;
  Le32(e, 116, 3u + seed);
  Le32(e, 120, static_cast<uint32_t>(-77));
  Le32(e, 124, 5);
  // upperUsed {1,0,1,0} sets 128 and 130, lowerUsed {0,1,1,0} sets 133 and 134, and expand
  // {0,0,0,1} sets 139.
  e[128] = 1, e[130] = 1;
  e[133] = 1, e[134] = 1;
  e[139] = 1;
  for (std::size_t s = 0; s < 4; ++s) {
    Le32(e, 140 + 4 * s, static_cast<uint32_t>(10 * (s + 1)));
    Le32(e, 156 + 4 * s, static_cast<uint32_t>(-static_cast<int32_t>(s + 1)));
  }
  Le32(e, 172, 100);
  for (std::size_t i = 0; i < 16; ++i) Le32(e, 176 + 4 * i, static_cast<uint32_t>(1000 + i));
  for (std::size_t i = 0; i < 17; ++i) Le32(e, 240 + 4 * i, static_cast<uint32_t>(2000 + i));
  for (std::size_t i = 0; i < 17; ++i) e[308 + i] = static_cast<uint8_t>(0x40 + i);
  for (std::size_t i = 0; i < 17; ++i) e[325 + i] = static_cast<uint8_t>(0x60 + i);
  for (std::size_t i = 0; i < 561; ++i) e[342 + i] = static_cast<uint8_t>(i * 7);
  e[903] = 0x5A;
  EXPECT_EQ(Bytes(b.begin() + static_cast<std::ptrdiff_t>(at),
                  b.begin() + static_cast<std::ptrdiff_t>(at + kParam)),
            e)
      << "parameter at " << at;
}

// The list record has an 84-byte head, then 16 parameters of 904 bytes from 84 to 14547. After
// them come 34 words at 14548, the enabled flag at 14684, and reserved bytes at 14685, 14701 and
// 14718.
TEST(TextParserRecords, AListWithADistinctValueInEveryFieldHasItsBytesAndReadsBack) {
  TextListSettings l;
  l.currentMarker = true;
  l.syncWithTerminal = true;
  l.logMain = true;
  l.logSecondary = true;
  l.logParser = false;
  l.reserved5 = {1, 2, 3, 4, 5, 6, 7};
  l.logColour = 0x00ABCDEF;
  l.name = "GPS \xB9 9";
  l.reserved81 = {8, 9, 10};
  for (std::size_t j = 0; j < 16; ++j) l.params[j] = DistinctParam(static_cast<uint8_t>(j));
  for (std::size_t i = 0; i < 34; ++i) l.reserved14548[i] = static_cast<int32_t>(-100 - static_cast<int>(i));
  l.enabled = false;
  for (std::size_t i = 0; i < 16; ++i) l.reserved14685[i] = static_cast<uint8_t>(0x80 + i);
  for (std::size_t i = 0; i < 17; ++i) l.reserved14701[i] = static_cast<uint8_t>(0x90 + i);
  for (std::size_t i = 0; i < 562; ++i) l.reserved14718[i] = static_cast<uint8_t>(i * 3 + 1);

  const Bytes b = WriteList(l);
  Bytes head(84, 0);
  // Bytes 0 to 3 are currentMarker, syncWithTerminal, logMain and logSecondary. Byte 4, logParser,
  // stays 0.
  head[0] = head[1] = head[2] = head[3] = 1;
  for (std::size_t i = 0; i < 7; ++i) head[5 + i] = static_cast<uint8_t>(i + 1);
  Le32(head, 12, 0x00ABCDEF);
  Str(head, 16, "GPS \xB9 9");
  head[81] = 8, head[82] = 9, head[83] = 10;
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 84), head);
  for (std::size_t j = 0; j < 16; ++j) ExpectParamBytes(b, 84 + j * kParam, static_cast<uint8_t>(j));
  // Only the low byte of each of the 34 words is checked. For i = 0, -100 gives 0x9C.
  for (std::size_t i = 0; i < 34; ++i)
    EXPECT_EQ(b[14548 + 4 * i], static_cast<uint8_t>(-100 - static_cast<int>(i)));
  EXPECT_EQ(b[14684], 0);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(b[14685 + i], 0x80 + i);
  for (std::size_t i = 0; i < 17; ++i) EXPECT_EQ(b[14701 + i], 0x90 + i);
  for (std::size_t i = 0; i < 562; ++i) EXPECT_EQ(b[14718 + i], static_cast<uint8_t>(i * 3 + 1));
  EXPECT_EQ(ReadList(b), l);
}

// Defaults for list 17 are logParser on, the name "List 17", and enabled set. Each parameter is
// named "---", has colour 0xFFFFFF, first separator ',', number 1, bar step 128, multiplier 1, and
// all 17 bytes from 308 set to 1.
TEST(TextParserRecords, DefaultsOfAListAndAParameter) {
  const TextListSettings l = DefaultTextList(17);
  const Bytes b = WriteList(l);
  Bytes e(kList, 0);
  e[4] = 1;  // "Parser"
  Str(e, 16, "List 17");
  for (std::size_t j = 0; j < 16; ++j) {
    const std::size_t p = 84 + j * kParam;
    Str(e, p, "---");
    Le32(e, p + 68, 0xFFFFFF);
    e[p + 108] = ',';
    Le32(e, p + 116, 1);
    Le32(e, p + 124, 128);
    Le32(e, p + 172, 1);
    for (std::size_t i = 0; i < 17; ++i) e[p + 308 + i] = 1;
  }
  e[14684] = 1;
  for (std::size_t i = 0; i < 16; ++i) e[14685 + i] = 1;
  EXPECT_EQ(b, e);
  EXPECT_EQ(ReadList(b), l);
}

// The setters refuse 17 characters for the two 16-character fields and 65 for a 64-character name.
// A refused call leaves the object unchanged, and exactly 16 characters is accepted.
TEST(TextParserRecords, TextsTooLongForTheirFieldsAreRefusedNeverCut) {
  TextParamSettings p;
  EXPECT_TRUE(p.SetStartSubstring(std::string(17, 'x')).failed());
  EXPECT_TRUE(p.SetLineBeginning(std::string(17, 'x')).failed());
  EXPECT_TRUE(p.SetName(std::string(65, 'x')).failed());
  EXPECT_EQ(p, TextParamSettings{});
  EXPECT_FALSE(p.SetStartSubstring(std::string(16, 'x')).failed());
  EXPECT_EQ(p.startSubstring, std::string(16, 'x'));

  TextListSettings l = DefaultTextList(1);
  EXPECT_TRUE(l.SetName(std::string(65, 'n')).failed());
  EXPECT_EQ(l.name, "List 1");
  // Put there directly: the record keeps the field empty and says so.
  l.params[3].lineBeginning = std::string(20, 'b');
  Error error;
  const Bytes b = WriteList(l, &error);
  EXPECT_TRUE(error.failed());
  EXPECT_NE(error.message.find("beginning of line"), std::string::npos) << error.message;
  EXPECT_EQ(b[84 + 3 * kParam + 91], 0);
}

// Each test gets a fresh temporary folder with a store rooted there. FileOf encodes lists to the
// exact file bytes and expects encoding to succeed.
class TextParserFile : public ::testing::Test {
 protected:
  test::TempDir dir;
  TextParserSettingsStore store{dir.Path()};
  std::string Path() const { return dir.File("CfgParsASCII"); }
  static Bytes FileOf(const TextParserLists& lists) {
    Bytes b;
    EXPECT_FALSE(EncodeTextParserLists(lists, b).failed());
    return b;
  }
};

TEST_F(TextParserFile, AMissingFileIsWrittenWithTheDefaults) {
  const SettingsFileLoadReport report = store.Load();
  EXPECT_TRUE(report.created);
  EXPECT_TRUE(report.fileWritten);
  EXPECT_EQ(test::ReadBytes(Path()), FileOf(DefaultTextParserLists()));
  // 200 lists of 15,280 bytes each give 3,056,000 bytes.
  EXPECT_EQ(test::ReadBytes(Path()).size(), 3'056'000u);
  EXPECT_EQ(MarkedCurrentList(store.Lists()), 1);
}

// The file keeps two whole lists plus 100 bytes of the third. The two whole lists load, and the
// partial third list and all later lists fall back to defaults. The original bytes go to a ".bad"
// copy, and the file is rewritten from what was loaded.
TEST_F(TextParserFile, AShortFileKeepsItsCompleteListsAndIsKeptAside) {
  TextParserLists lists = DefaultTextParserLists();
  lists[0].name = "first";
  lists[1].name = "second";
  lists[1].currentMarker = true;
  lists[1].params[5].paramNumber = 0;  // read as 1
  lists[2].name = "cut";
  Bytes b = FileOf(lists);
  b.resize(2 * kList + 100);
  test::WriteBytes(Path(), b);

  const SettingsFileLoadReport report = store.Load();
  EXPECT_TRUE(report.fileWritten);
  EXPECT_EQ(store.Lists()[0].name, "first");
  EXPECT_EQ(store.Lists()[1].name, "second");
  EXPECT_EQ(store.Lists()[1].params[5].paramNumber, 1);
  EXPECT_EQ(store.Lists()[2], DefaultTextList(3));
  EXPECT_EQ(MarkedCurrentList(store.Lists()), 2);
  EXPECT_EQ(test::ReadBytes(Path() + ".bad"), b);
  EXPECT_EQ(test::ReadBytes(Path()), FileOf(store.Lists()));
}

// With one extra byte, all 200 lists are read. Loading adds exactly one note mentioning "longer"
// and leaves the file as it was.
TEST_F(TextParserFile, ALongFileIsReadWithANoteAndLeftAlone) {
  TextParserLists lists = DefaultTextParserLists();
  lists[199].name = "last";
  Bytes b = FileOf(lists);
  b.push_back(0x55);
  test::WriteBytes(Path(), b);
  const SettingsFileLoadReport report = store.Load();
  EXPECT_FALSE(report.fileWritten);
  ASSERT_EQ(report.notes.size(), 1u);
  EXPECT_NE(report.notes[0].find("longer"), std::string::npos);
  EXPECT_EQ(store.Lists()[199].name, "last");
  EXPECT_EQ(test::ReadBytes(Path()), b);
}

// A read-only load of a missing file gives no notes and creates no file, so stat fails. A save
// into a folder that does not exist fails with a message that names the file.
TEST_F(TextParserFile, ReadOnlyLoadingNeverWritesAndAFailedSaveSaysSo) {
  EXPECT_TRUE(store.LoadReadOnly().notes.empty());
  struct stat st{};
  EXPECT_NE(::stat(Path().c_str(), &st), 0);

  TextParserSettingsStore nowhere(dir.File("no/such/folder"));
  const Error e = nowhere.Save();
  ASSERT_TRUE(e.failed());
  EXPECT_EQ(e.message.rfind("Error saving to file CfgParsASCII", 0), 0u) << e.message;
}

}  // namespace
}  // namespace lorvex
