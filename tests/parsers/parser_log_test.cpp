// The parser log window's rules: the cap that clears its text, the copy of
// its lines into a file and the background colour the lists take.
#include "parsers/parser_log.h"

#include <gtest/gtest.h>

#include <string>

#include "parsers/hex_parser_settings_store.h"
#include "parsers/hex_test_bytes.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using test::ReadBytes;
using test::TempDir;

std::string FileText(const std::string& path) {
  const test::Bytes bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// A line counts its characters and one for its line end; the text is cleared
// only once it holds more than 1,500,000, never at exactly that many.
TEST(ParserLog, TextIsClearedOnlyAfterItHoldsMoreThanTheCap) {
  ParserLog log;
  log.Open(ParserLog::kDefaultBackground);
  const std::string almostFull(ParserLog::kMaxChars - 1, 'a');
  EXPECT_FALSE(log.AddLine(almostFull).clearFirst);
  EXPECT_EQ(log.Chars(), ParserLog::kMaxChars);  // exactly at the cap
  EXPECT_FALSE(log.AddLine("x").clearFirst);   // not more than the cap: kept
  EXPECT_EQ(log.Chars(), ParserLog::kMaxChars + 2);
  EXPECT_TRUE(log.AddLine("yz").clearFirst);   // more than the cap: cleared first
  EXPECT_EQ(log.Chars(), 3u);                  // only the new line is counted

  log.Clear();
  EXPECT_EQ(log.Chars(), 0u);
  EXPECT_FALSE(log.AddLine("b").clearFirst);
  EXPECT_FALSE(log.Close().failed());
  EXPECT_EQ(log.Chars(), 0u);
  EXPECT_FALSE(log.IsOpen());
  EXPECT_FALSE(log.AddLine("while closed").clearFirst);
  EXPECT_EQ(log.Chars(), 0u);
}

// Lines are written as they are (code page bytes, no conversion) with CR LF;
// lines before the start are not in the file, a second start overwrites it
// and after "Stop LOG" nothing more is written.
TEST(ParserLog, FileGetsEveryLaterLineByteExact) {
  TempDir dir;
  const std::string path = dir.File("parser \xD0\xBB\xD0\xBE\xD0\xB3.log");  // UTF-8 name
  ParserLog log;
  log.Open(ParserLog::kDefaultBackground);
  EXPECT_EQ(log.FileButtonCaption(), kParserLogStartCaption);
  (void)log.AddLine("before");
  ASSERT_FALSE(log.StartFile(path).failed());
  EXPECT_EQ(log.FileButtonCaption(), kParserLogStopCaption);
  EXPECT_EQ(log.FilePath(), path);
  EXPECT_FALSE(log.AddLine("[ParsH007] [12:00:00:000]  t=\xC0\xFF ").fileError.failed());
  EXPECT_FALSE(log.AddLine("").fileError.failed());
  EXPECT_EQ(FileText(path), "[ParsH007] [12:00:00:000]  t=\xC0\xFF \r\n\r\n");

  ASSERT_FALSE(log.StartFile(path).failed());  // created or overwritten
  EXPECT_EQ(FileText(path), "");
  (void)log.AddLine("second");
  EXPECT_FALSE(log.StopFile().failed());
  EXPECT_EQ(log.FileButtonCaption(), kParserLogStartCaption);
  (void)log.AddLine("after stop");
  EXPECT_EQ(FileText(path), "second\r\n");

  ASSERT_FALSE(log.StartFile(path).failed());
  (void)log.AddLine("closing");
  EXPECT_FALSE(log.Close().failed());  // closing the window stops the file
  EXPECT_FALSE(log.FileOpen());
  EXPECT_EQ(FileText(path), "closing\r\n");
}

TEST(ParserLog, FileThatCannotBeOpenedSaysWhy) {
  TempDir dir;
  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {dir.File("no/such/folder/x.log"), "No such file or directory"},
      {dir.Path(), "Is a directory"},
  };
  for (const Case& c : cases) {
    ParserLog log;
    log.Open(ParserLog::kDefaultBackground);
    const Error e = log.StartFile(c.path);
    ASSERT_TRUE(e.failed()) << c.path;
    EXPECT_EQ(e.message.rfind("Open file error: ", 0), 0u) << e.message;
    EXPECT_NE(e.message.find(c.reason), std::string::npos) << e.message;
    EXPECT_FALSE(log.FileOpen());
    EXPECT_EQ(log.FileButtonCaption(), kParserLogStartCaption);
    EXPECT_FALSE(log.AddLine("shown anyway").fileError.failed());
  }
}

// A full disk closes the file at the first line that does not fit and says
// so once; the window goes on showing lines.
TEST(ParserLog, WriteFailureClosesTheFileAndSaysSo) {
  ParserLog log;
  log.Open(ParserLog::kDefaultBackground);
  ASSERT_FALSE(log.StartFile("/dev/full").failed());
  const ParserLog::Added added = log.AddLine("does not fit");
  ASSERT_TRUE(added.fileError.failed());
  EXPECT_NE(added.fileError.message.find("/dev/full"), std::string::npos);
  EXPECT_NE(added.fileError.message.find("No space left on device"), std::string::npos)
      << added.fileError.message;
  EXPECT_NE(added.fileError.message.find("closed"), std::string::npos);
  EXPECT_FALSE(log.FileOpen());
  EXPECT_EQ(log.FileButtonCaption(), kParserLogStartCaption);
  EXPECT_FALSE(log.AddLine("next").fileError.failed());
  EXPECT_EQ(log.Chars(), 13u + 5u);
}

// The window's background colour becomes every list's parser log background;
// nothing else of the options changes.
TEST(ParserLog, BackgroundGoesToEveryListWhenTheWindowCloses) {
  HexParserSettingsStore store("", 0x00C0C0C0);
  store.Options(3).logColour = 0x0000FF;
  ParserLog log;
  log.Open(store.Options(store.CurrentList()).parserLogBackground);
  EXPECT_EQ(log.Background(), HexListOptions::kWhite);
  log.SetBackground(0x00336699);
  EXPECT_FALSE(log.Close().failed());
  store.SetParserLogBackground(log.Background());
  for (int n = 1; n <= HexParserSettingsStore::kListCount; ++n) {
    EXPECT_EQ(store.Options(n).parserLogBackground, 0x00336699u) << n;
    EXPECT_EQ(store.Options(n).multigraphBackground, HexListOptions::kWhite) << n;
  }
  EXPECT_EQ(store.Options(3).logColour, 0x0000FFu);
}

}  // namespace
}  // namespace lorvex
