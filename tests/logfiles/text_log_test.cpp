/*
 * Tests TextLog, which writes lines to a file in one of two forms. The normal form is prefix, text
 * and CRLF. The delay form drops the prefix and puts a "[delay:]" line with the milliseconds since
 * the previous recorded line. Record runs Create, then WriteLine for each sample line, then Close,
 * and reads the file back. The options select the sent direction, the received direction and the
 * delay form, in that order. DelayLineMillis is checked directly against its limits.
 */
#include "logfiles/text_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logfiles/log_test_helpers.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

constexpr TimeStamp kBase = 46000.5;  // some afternoon

// TimeStamp counts days, so milliseconds become a fraction of a day: At(48) is 48 ms after kBase.
TimeStamp At(int64_t ms) {
  return kBase + static_cast<double>(ms) / static_cast<double>(kMillisPerDay);
}

struct Line {
  std::string prefix;
  std::string text;
  int64_t ms;
  bool received;
};

// The times are offsets from kBase of 0, 48, 298 and 948 ms, so the gaps are 48, 250 and 650. The
// last line has empty text.
const std::vector<Line>& Recorded() {
  static const std::vector<Line> lines = {
      {"[    COM3] [14:03:07:052] [004]< ", "01 02 0A 0D ", 0, true},
      {" [14:03:07:100] > ", "AT", 48, false},
      // Windows-1251 bytes stay as they are: "\xcf\xf0\xe8\xe2\xe5\xf2" is a
      // Cyrillic greeting.
      {"", "\xcf\xf0\xe8\xe2\xe5\xf2[$0D]", 298, true},
      {" [14:03:08:000] < ", "", 948, true},
  };
  return lines;
}

std::string Record(const std::string& path, const TextLogOptions& options) {
  TextLog log;
  EXPECT_FALSE(log.Create(path, options).failed());
  for (const Line& l : Recorded()) {
    EXPECT_FALSE(log.WriteLine(l.prefix, l.text, At(l.ms), l.received).failed());
  }
  EXPECT_FALSE(log.Close().failed());
  return test::ReadWholeFile(path);
}

TEST(TextLog, NormalFormIsTheShownLinesWithCrLf) {
  test::TempDir dir;
  std::string expected;
  for (const Line& l : Recorded()) expected += l.prefix + l.text + "\r\n";
  // Default options record both directions in the normal form.
  EXPECT_EQ(Record(dir.File("log.txt"), {}), expected);
}

TEST(TextLog, DirectionsChooseTheLines) {
  test::TempDir dir;
  EXPECT_EQ(Record(dir.File("rx.txt"), {false, true, false}),
            "[    COM3] [14:03:07:052] [004]< 01 02 0A 0D \r\n"
            "\xcf\xf0\xe8\xe2\xe5\xf2[$0D]\r\n"
            " [14:03:08:000] < \r\n");
  // Only the one sent line remains.
  EXPECT_EQ(Record(dir.File("tx.txt"), {true, false, false}), " [14:03:07:100] > AT\r\n");
}

TEST(TextLog, DelayFormWritesPausesBetweenLineTimes) {
  test::TempDir dir;
  // The first line has no delay line (the previous time is 0); the pauses of
  // the others are the distances between the line times; prefixes are left out.
  EXPECT_EQ(Record(dir.File("delay.txt"), {true, true, true}),
            "01 02 0A 0D \r\n"
            "[delay:]48\r\n"
            "AT\r\n"
            "[delay:]250\r\n"
            "\xcf\xf0\xe8\xe2\xe5\xf2[$0D]\r\n"
            "[delay:]650\r\n"
            "\r\n");
  // Only the enabled direction counts: the pause spans the skipped sent line.
  EXPECT_EQ(Record(dir.File("delay-rx.txt"), {false, true, true}),
            "01 02 0A 0D \r\n"
            "[delay:]298\r\n"
            "\xcf\xf0\xe8\xe2\xe5\xf2[$0D]\r\n"
            "[delay:]650\r\n"
            "\r\n");
}

TEST(TextLog, DelayLineLimits) {
  struct Case {
    TimeStamp t;
    TimeStamp previous;
    std::optional<int64_t> delay;
  };
  // The delay is the absolute distance in milliseconds, capped at 99'999'999. A distance of
  // 1'000'000'000 or more gives no delay line, and so does a previous time of 0.
  const Case cases[] = {
      {At(250), At(0), 250},
      {At(0), At(250), 250},  // out of order: the distance counts
      {At(0), At(0), 0},
      {At(99'999'999), At(0), 99'999'999},
      {At(100'000'000), At(0), 99'999'999},
      {At(999'999'999), At(0), 99'999'999},
      {At(1'000'000'000), At(0), std::nullopt},
      {At(0), 0.0, std::nullopt},  // first line of a recording
  };
  for (const Case& c : cases) EXPECT_EQ(DelayLineMillis(c.t, c.previous), c.delay);
}

TEST(TextLog, ANewRecordingStartsWithoutDelayLine) {
  test::TempDir dir;
  TextLog log;
  ASSERT_FALSE(log.Create(dir.File("a.txt"), {true, true, true}).failed());
  ASSERT_FALSE(log.WriteLine("", "A", At(0), true).failed());
  ASSERT_FALSE(log.Close().failed());
  ASSERT_FALSE(log.Create(dir.File("b.txt"), {true, true, true}).failed());
  ASSERT_FALSE(log.WriteLine("", "B", At(100), true).failed());
  ASSERT_FALSE(log.Close().failed());
  // B is the first line of a new file, so no delay line appears, although 100 ms passed since A in
  // the previous file.
  EXPECT_EQ(test::ReadWholeFile(dir.File("b.txt")), "B\r\n");
}

}  // namespace
}  // namespace lorvex
