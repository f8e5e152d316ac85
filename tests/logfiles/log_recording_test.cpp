/*
 * Tests LogRecording, which writes a text log and a binary log side by side. A fixture wires it to
 * a manual clock, an event log and a scripted prompt. Each test starts recording either from a
 * name choice and a folder (StartLog) or from explicit paths (StartRecording), feeds it received
 * and sent bytes and text lines, then stops and reads the files back. The checks cover captions
 * and status texts, event log entries, the open-file question at the stop, the folder fallback,
 * files that cannot be created, flushing by Tick, a full disk, and the main log's filter deciding
 * which lines reach the text log.
 */
#include "logfiles/log_recording.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "logfiles/log_test_helpers.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

// Keeps the part of each event line after its first ": ", so the checks compare bare messages.
std::vector<std::string> EventMessages(const EventLog& events) {
  std::vector<std::string> out;
  for (const std::string& line : events.Lines()) {
    out.push_back(line.substr(line.find(": ") + 2));
  }
  return out;
}

// Sorted because directory_iterator has no fixed order.
std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Members are declared so that the clock, events and prompt exist before recording is built from
// them. The program folder is set in the constructor body, which runs after every member,
// programDir included, has been constructed.
struct RecordingFixture {
  RecordingFixture() { recording.SetProgramDir(programDir.Path()); }
  ManualClock clock;
  EventLog events;
  test::ScriptedPrompt prompt;
  LogRecording recording{clock, events, prompt};
  test::TempDir logDir;
  test::TempDir programDir;
};

// Leaves the text settings at their defaults and ticks binary with both directions.
LogNameChoice TextAndBinary(std::string prefix) {
  LogNameChoice c;
  c.prefix = std::move(prefix);
  c.binary = c.binaryTx = c.binaryRx = true;
  return c;
}

// The received bytes include 0x00 and 0xFF, which the binary file must keep unchanged; kTx ends in
// a carriage return.
const uint8_t kRx[] = {0x01, 0x02, 0x7E, 0x00, 0xFF};
const uint8_t kTx[] = {'A', 'T', 0x0D};

TEST(LogRecording, StartWriteStopAndOpenQuestion) {
  RecordingFixture f;
  std::string dir = f.logDir.Path() + "/";
  ASSERT_FALSE(f.recording.StartLog(TextAndBinary("2025-04-11_090502_"), dir).failed());
  const std::string text = dir + "2025-04-11_090502_.txt";
  const std::string bin = dir + "2025-04-11_090502_.bin";
  EXPECT_TRUE(f.recording.Recording());
  EXPECT_EQ(f.recording.StartLogCaption(), "Stop log");
  EXPECT_EQ(f.recording.TextFileName(), text);
  EXPECT_EQ(f.recording.BinaryFileName(), bin);
  // The status names the text file, then the binary file, separated by a space.
  EXPECT_EQ(f.recording.StatusText(), "Log is written to file " + text + " " + bin);

  f.recording.WriteReceived(kRx, sizeof kRx);
  f.recording.WriteTextLogLine(" [12:00:00:000] < ", "01 02 7E 00 FF ", f.clock.Now(), true);
  f.recording.WriteSent(kTx, sizeof kTx);
  f.recording.WriteTextLogLine(" [12:00:00:000] > ", "AT[$0D]", f.clock.Now(), false);

  // The scripted prompt answers the open question with the text-log button, so StopLog returns
  // that file's path.
  f.prompt.choiceAnswer = kOpenTextLog;
  EXPECT_EQ(f.recording.StopLog(), text);
  EXPECT_FALSE(f.recording.Recording());
  EXPECT_EQ(f.recording.StartLogCaption(), "Start log");
  EXPECT_EQ(f.recording.StatusText(), "Logging stop ( " + text + " " + bin + " )");
  ASSERT_EQ(f.prompt.choices.size(), 1u);
  EXPECT_EQ(f.prompt.choices[0].title, "Open LOG file?");
  EXPECT_TRUE(f.prompt.choices[0].buttons[0].enabled);
  EXPECT_TRUE(f.prompt.choices[0].buttons[1].enabled);

  // Each text line is its prefix, its text and CRLF.
  EXPECT_EQ(test::ReadWholeFile(text),
            " [12:00:00:000] < 01 02 7E 00 FF \r\n [12:00:00:000] > AT[$0D]\r\n");
  // Received and sent bytes share one binary file in write order: 5 received plus 3 sent give 8
  // bytes. The length is passed explicitly because of the embedded zero byte.
  EXPECT_EQ(test::ReadWholeFile(bin), std::string("\x01\x02\x7E\x00\xFF" "AT\r", 8));
  // At the start the binary file is logged first; at the stop the text file is logged first.
  EXPECT_EQ(EventMessages(f.events),
            (std::vector<std::string>{"Start write bin file " + bin, "Start write text file " + text,
                                      "Stop write text file " + text,
                                      "Stop write bin file " + bin}));

  // Lines after the stop go nowhere.
  f.recording.WriteTextLogLine("", "late", f.clock.Now(), true);
  f.recording.WriteReceived(kRx, sizeof kRx);
  // Still 8 bytes: writes after StopLog are dropped.
  EXPECT_EQ(test::ReadWholeFile(bin).size(), 8u);
}

TEST(LogRecording, BinaryDirectionsAndTheQuestionOfAKindNotRecorded) {
  RecordingFixture f;
  // No trailing slash this time, unlike the first test, so StartLog must add the separator itself.
  std::string dir = f.logDir.Path();
  LogNameChoice c;
  c.prefix = "rx_";
  c.text = false;
  c.binary = c.binaryRx = true;
  ASSERT_FALSE(f.recording.StartLog(c, dir).failed());
  f.recording.WriteReceived(kRx, 2);
  f.recording.WriteSent(kTx, sizeof kTx);
  // Only the received direction is on, so the two received pieces join into five bytes and the
  // sent bytes are skipped.
  f.recording.WriteReceived(kRx + 2, 3);
  f.recording.WriteTextLogLine("", "no text log", f.clock.Now(), true);

  // "Text log" is disabled, so pressing it anyway opens nothing.
  f.prompt.choiceAnswer = kOpenTextLog;
  // With no text file the text button is disabled, and choosing it anyway gives an empty path.
  EXPECT_EQ(f.recording.StopLog(), "");
  EXPECT_FALSE(f.prompt.choices[0].buttons[0].enabled);
  EXPECT_TRUE(f.prompt.choices[0].buttons[1].enabled);
  EXPECT_EQ(test::ReadWholeFile(dir + "/rx_.bin"), std::string("\x01\x02\x7E\x00\xFF", 5));
  // No text file is created at all when text recording is off.
  EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"rx_.bin"});

  // This time the prompt picks the binary button, so StopLog returns the binary path.
  f.prompt.choiceAnswer = kOpenBinLog;
  c.binaryRx = false;
  c.binaryTx = true;
  ASSERT_FALSE(f.recording.StartLog(c, dir).failed());
  f.recording.WriteReceived(kRx, sizeof kRx);
  f.recording.WriteSent(kTx, sizeof kTx);
  // The same name replaces the earlier file.
  EXPECT_EQ(f.recording.StopLog(), dir + "/rx_.bin");
  // Only the three sent bytes remain; the earlier five received bytes were replaced, not appended
  // to.
  EXPECT_EQ(test::ReadWholeFile(dir + "/rx_.bin"), "AT\r");
}

TEST(LogRecording, PrefixesWithPathsStayInTheLogFolder) {
  // Each prefix carries a path part. The text extension is emptied, so the single file's name is
  // exactly SafeLogFileName(prefix, "").
  for (const char* prefix : {"../escaped_", "sub/dir_", "/tmp/abs_", "..", "..\\win_"}) {
    RecordingFixture f;
    const std::string outer = f.logDir.Path();
    const std::string dir = outer + "/logs";
    std::filesystem::create_directory(dir);
    std::string logDir = dir;
    LogNameChoice c;
    c.prefix = prefix;
    c.textExtension = "";
    ASSERT_FALSE(f.recording.StartLog(c, logDir).failed()) << prefix;
    f.recording.Stop();
    // The outer folder holds only "logs", so no prefix placed a file above the log folder.
    EXPECT_EQ(FolderEntries(outer), std::vector<std::string>{"logs"}) << prefix;
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{SafeLogFileName(prefix, "")})
        << prefix;
    // The folder exists, so no fallback message is shown.
    EXPECT_TRUE(f.prompt.messages.empty());
  }
}

TEST(LogRecording, MissingLogFolderIsReplacedByTheProgramFolder) {
  RecordingFixture f;
  // This folder does not exist. logDir is passed as a variable because StartLog rewrites it.
  std::string logDir = f.logDir.Path() + "/gone/";
  ASSERT_FALSE(f.recording.StartLog(TextAndBinary("p_"), logDir).failed());
  EXPECT_EQ(f.prompt.messages, std::vector<std::string>{"Wrong directory to save log files!"});
  // The setting now holds the program folder itself, with no trailing slash.
  EXPECT_EQ(logDir, f.programDir.Path());
  EXPECT_EQ(f.recording.TextFileName(), f.programDir.Path() + "/p_.txt");
  f.recording.Stop();
  EXPECT_EQ(FolderEntries(f.programDir.Path()), (std::vector<std::string>{"p_.bin", "p_.txt"}));

  // An empty folder setting means the program folder, without a message.
  std::string empty;
  // An empty setting also falls back to the program folder, and the message count stays at one.
  ASSERT_FALSE(f.recording.StartLog(TextAndBinary("q_"), empty).failed());
  EXPECT_EQ(f.recording.BinaryFileName(), f.programDir.Path() + "/q_.bin");
  EXPECT_EQ(f.prompt.messages.size(), 1u);
}

TEST(LogRecording, FileThatCannotBeCreated) {
  RecordingFixture f;
  // A plain file used as a folder makes every path beneath it fail with "Not a directory".
  const std::string notAFolder = f.logDir.File("plain");
  std::ofstream(notAFolder) << "x";

  // Neither file: the message with the system's reason, no recording.
  RecordingRequest both;
  both.textPath = notAFolder + "/log.txt";
  both.binaryPath = notAFolder + "/log.bin";
  const Error e = f.recording.StartRecording(both);
  EXPECT_EQ(e.code, ErrorCode::kOpenFailed);
  EXPECT_FALSE(f.recording.Recording());
  EXPECT_EQ(f.recording.StartLogCaption(), "Start Log");
  EXPECT_EQ(f.recording.StatusText(), "Log file is not written");
  // One message for each file that failed; the first carries the system's reason.
  ASSERT_EQ(f.prompt.messages.size(), 2u);
  EXPECT_NE(f.prompt.messages[0].find("Not a directory"), std::string::npos);
  EXPECT_EQ(EventMessages(f.events),
            (std::vector<std::string>{"Error create bin file " + both.binaryPath,
                                      "Error create text file " + both.textPath}));

  // One of two: the other one records.
  RecordingRequest one = both;
  one.binaryPath = f.logDir.File("ok.bin");
  // A partial start still reports failure, yet the binary log records. The text file name is empty
  // and text lines are dropped.
  EXPECT_TRUE(f.recording.StartRecording(one).failed());
  EXPECT_TRUE(f.recording.Recording());
  EXPECT_FALSE(f.recording.TextLogOpen());
  EXPECT_EQ(f.recording.TextFileName(), "");
  f.recording.WriteTextLogLine("", "line", f.clock.Now(), true);
  f.recording.WriteReceived(kRx, sizeof kRx);
  f.recording.Stop();
  // Only the received bytes reach the binary file; the text line written with no text file open
  // left no trace.
  EXPECT_EQ(test::ReadWholeFile(one.binaryPath).size(), sizeof kRx);
}

TEST(LogRecording, BuffersReachTheDiskByTickAndStop) {
  RecordingFixture f;
  RecordingRequest request;
  request.textPath = f.logDir.File("cli.txt");
  request.binaryPath = f.logDir.File("cli.bin");
  ASSERT_FALSE(f.recording.StartRecording(request).failed());

  f.recording.WriteTextLogLine("> ", "first", f.clock.Now(), false);
  f.recording.WriteReceived(kRx, sizeof kRx);
  // One millisecond short of the interval, Tick flushes nothing, so the text file is still empty.
  f.clock.AdvanceMillis(LogRecording::kFlushIntervalMs - 1);
  EXPECT_FALSE(f.recording.Tick());
  EXPECT_EQ(test::ReadWholeFile(request.textPath), "");

  f.clock.AdvanceMillis(1);
  // Reaching exactly kFlushIntervalMs flushes both buffers; Tick returns false because nothing
  // failed.
  EXPECT_FALSE(f.recording.Tick());
  EXPECT_EQ(test::ReadWholeFile(request.textPath), "> first\r\n");
  EXPECT_EQ(test::ReadWholeFile(request.binaryPath).size(), sizeof kRx);

  // A flood larger than the buffer reaches the disk whole and in order.
  std::string expected = "> first\r\n";
  // Each long line is 17 bytes longer than the file buffer. Its first byte changes on each pass
  // ('a', 'b', 'c'), so reordered or repeated chunks would show in the comparison.
  std::string big(LogFile::kBufferSize + 17, 'x');
  for (int i = 0; i < 3; ++i) {
    big[0] = static_cast<char>('a' + i);
    f.recording.WriteTextLogLine("", big, f.clock.Now(), true);
    f.recording.WriteTextLogLine("< ", "short", f.clock.Now(), true);
    expected += big + "\r\n< short\r\n";
  }
  f.recording.WriteTextLogLine("", "tail", f.clock.Now(), true);
  expected += "tail\r\n";
  // Stop writes out whatever is still buffered, here the tail line.
  f.recording.Stop();
  EXPECT_EQ(test::ReadWholeFile(request.textPath), expected);
}

TEST(LogRecording, FullDiskStopsTheRecordingAndTheMainLogGoesOn) {
  RecordingFixture f;
  LogWindowSettings windowSettings;
  MainLog log(windowSettings);
  // The main log passes the lines it shows on to the recording's text log.
  log.SetTextLog(&f.recording);

  RecordingRequest request;
  // Writes to /dev/full fail with "No space left on device", so only the text flush fails and the
  // binary file works.
  request.textPath = "/dev/full";
  request.binaryPath = f.logDir.File("kept.bin");
  ASSERT_FALSE(f.recording.StartRecording(request).failed());
  log.MemoUpd("< ", "before", f.clock.Now(), "", "", "", "", true, 0);
  f.recording.WriteReceived(kRx, sizeof kRx);

  f.clock.AdvanceMillis(LogRecording::kFlushIntervalMs);
  // Tick returns true when a flush failed, and the failure stops the whole recording, closing both
  // files.
  EXPECT_TRUE(f.recording.Tick());
  EXPECT_FALSE(f.recording.Recording());
  EXPECT_FALSE(f.recording.TextLogOpen());
  EXPECT_FALSE(f.recording.BinaryLogOpen());
  EXPECT_EQ(f.recording.StartLogCaption(), "Start log");
  // A single message: the write error with ". Logging stopped" appended.
  ASSERT_EQ(f.prompt.messages.size(), 1u);
  EXPECT_EQ(f.prompt.messages[0],
            "Cannot write file \"/dev/full\": No space left on device. Logging stopped");
  const std::vector<std::string> events = EventMessages(f.events);
  // Events 0 and 1 are the two starts. The write error and the binary stop follow, with no
  // separate stop entry for the text file.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[2], "Error write text file /dev/full: No space left on device");
  EXPECT_EQ(events[3], "Stop write bin file " + request.binaryPath);
  // The bytes buffered for the binary file were kept.
  EXPECT_EQ(test::ReadWholeFile(request.binaryPath).size(), sizeof kRx);

  log.MemoUpd("< ", "after", f.clock.Now(), "", "", "", "", true, 0);
  f.recording.WriteReceived(kRx, sizeof kRx);
  // The main log still holds both lines, the one before and the one after the stop.
  EXPECT_EQ(log.Live().LineCount(), 2u);
  // Nothing is recording now, so Tick reports no failure and shows no further message.
  EXPECT_FALSE(f.recording.Tick());
  EXPECT_EQ(f.prompt.messages.size(), 1u);
}

TEST(LogRecording, OnlyLinesShownInTheMainLogReachTheTextLog) {
  // The filter hides "HIDE"; the binary log still gets the packet's bytes.
  class HideFilter : public LogLineChecks {
   public:
    // Hides only a line whose text is exactly "HIDE"; the decision's second field is always false.
    LineDecision Decide(std::string_view text) override { return {text != "HIDE", false}; }
  } filter;
  RecordingFixture f;
  LogWindowSettings windowSettings;
  MainLog log(windowSettings);
  log.SetLineChecks(&filter);
  log.SetTextLog(&f.recording);
  RecordingRequest request;
  request.textPath = f.logDir.File("shown.txt");
  request.binaryPath = f.logDir.File("shown.bin");
  ASSERT_FALSE(f.recording.StartRecording(request).failed());
  for (const char* text : {"SHOW", "HIDE", "AGAIN"}) {
    // The bytes go straight to the binary log, so the main log's filter never sees them.
    f.recording.WriteReceived(reinterpret_cast<const uint8_t*>(text), std::strlen(text));
    // Each text goes through the main log, where the filter runs before the line can reach the
    // text log.
    log.MemoUpd("< ", text, f.clock.Now(), text, "", "", "", true, 0);
  }
  f.recording.Stop();
  EXPECT_EQ(test::ReadWholeFile(request.textPath), "< SHOW\r\n< AGAIN\r\n");
  // The binary file keeps all three packets, the hidden one included.
  EXPECT_EQ(test::ReadWholeFile(request.binaryPath), "SHOWHIDEAGAIN");
}

}  // namespace
}  // namespace lorvex
