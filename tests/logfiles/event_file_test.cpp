/*
 * Checks EventsFile, which writes each line sent to an EventLog into Events.txt with a date stamp
 * and a CR LF ending while the file is open. The fixture fixes the manual clock so every expected
 * line has the same stamp, and it supplies a log folder, a program folder and a prompt that
 * records messages. Open takes a cause, the log folder and a stored path. It tries the log folder
 * first, then the program folder, up to five attempts, and sets the stored path to the file it
 * opened. Open errors go to the prompt at once, while a write error closes the file and is
 * reported at the next Tick.
 */
#include "logfiles/event_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "logfiles/log_test_helpers.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

// The title appears in the message written when a new log file is created.
constexpr const char* kTitle = "Lorvex v7.137v";

struct EventsFixture {
  EventsFixture() { file.SetProgram(programDir.Path(), kTitle); }
  ManualClock clock{EncodeTimeStamp(2025, 4, 11, 9, 15, 2, 345)};
  EventLog events;
  test::ScriptedPrompt prompt;
  EventsFile file{events, clock, prompt};
  test::TempDir logDir;
  test::TempDir programDir;

  void Event(const std::string& message) { events.WriteLogEvent(message, clock.Now()); }
};

// Uses the same stamp as the fixed clock, so Dated gives the exact line the file should hold for a
// message.
std::string Dated(const std::string& message) {
  return TimeStampText(true, true, EncodeTimeStamp(2025, 4, 11, 9, 15, 2, 345)) + ": " + message +
         "\r\n";
}

TEST(EventsFile, AppendsAcrossRunsInTheLogFolder) {
  test::TempDir logDir;
  test::TempDir programDir;
  const std::string path = logDir.Path() + "/Events.txt";
  std::string stored;
  std::string expected;
  for (int run = 0; run < 2; ++run) {
    ManualClock clock{EncodeTimeStamp(2025, 4, 11, 9, 15, 2, 345)};
    EventLog events;
    test::ScriptedPrompt prompt;
    EventsFile file(events, clock, prompt);
    file.SetProgram(programDir.Path(), kTitle);
    ASSERT_TRUE(file.Open(EventsOpenCause::kStartUp, logDir.Path() + "/", stored));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(stored, path);
    for (const char* m : {"=====================================", "Start terminal", "Stop terminal",
                          "*************************************"}) {
      events.WriteLogEvent(m, clock.Now());
    }
    file.CloseAtExit();
    // Written after CloseAtExit, so it must not reach the file.
    events.WriteLogEvent("after close", clock.Now());
    // Only the first run finds no stored path.
    if (run == 0) expected += Dated("The log file was created in the program Lorvex v7.137v");
    expected += Dated("=====================================") + Dated("Start terminal") +
                Dated("Stop terminal") + Dated("*************************************");
    EXPECT_TRUE(prompt.messages.empty());
  }
  EXPECT_EQ(test::ReadWholeFile(path), expected);
  // Pins the stamp format itself: date, time and milliseconds.
  EXPECT_EQ(Dated("Start terminal"), " [2025/04/11 09:15:02:345] : Start terminal\r\n");
}

TEST(EventsFile, TickedAndUntickedByTheUser) {
  EventsFixture f;
  // A user tick writes no creation message whatever the stored path holds. The file gets "Start
  // write log event" on open and "Stop write log" on Close, and events after Close stay only in
  // the event list.
  std::string stored = "/somewhere/Events.txt";
  ASSERT_TRUE(f.file.Open(EventsOpenCause::kUserTicked, f.logDir.Path(), stored));
  f.Event("Port open OK COM3");
  f.file.Close();
  f.Event("not in the file");
  EXPECT_FALSE(f.file.IsOpen());
  EXPECT_TRUE(f.file.Tick());
  EXPECT_EQ(test::ReadWholeFile(f.logDir.File("Events.txt")),
            Dated("Start write log event") + Dated("Port open OK COM3") + Dated("Stop write log"));
  EXPECT_EQ(f.events.Lines().back(), " [09:15:02:345] : not in the file");
}

TEST(EventsFile, MissingLogFolderFallsBackToTheProgramFolder) {
  EventsFixture f;
  std::string stored;
  const std::string gone = f.logDir.Path() + "/gone/";
  ASSERT_TRUE(f.file.Open(EventsOpenCause::kStartUp, gone, stored));
  // Attempts lists the paths tried in order: the missing log folder, then the program folder,
  // which becomes the stored path.
  EXPECT_EQ(f.file.Attempts(), (std::vector<std::string>{gone + "Events.txt",
                                                         f.programDir.Path() + "/Events.txt"}));
  EXPECT_EQ(stored, f.programDir.Path() + "/Events.txt");
  // An empty log folder means the program folder at once.
  f.file.CloseAtExit();
  ASSERT_TRUE(f.file.Open(EventsOpenCause::kStartUp, "", stored));
  EXPECT_EQ(f.file.Attempts().size(), 1u);
}

TEST(EventsFile, FiveFailedAttemptsAreReported) {
  struct Case {
    EventsOpenCause cause;
    const char* message;
  };
  const Case cases[] = {
      {EventsOpenCause::kUserTicked, "Error accessing the log file :2"},
      {EventsOpenCause::kStartUp, "Error accessing the log file \"Events.txt\": 2"},
  };
  for (const Case& c : cases) {
    EventsFixture f;
    // Both folders are missing, so all five attempts fail; the message wording depends on the
    // cause, and the stored path is cleared.
    f.file.SetProgram(f.programDir.Path() + "/gone", kTitle);
    std::string stored;
    EXPECT_FALSE(f.file.Open(c.cause, f.logDir.Path() + "/gone", stored));
    EXPECT_FALSE(f.file.IsOpen());
    EXPECT_EQ(f.file.Attempts().size(), 5u);
    EXPECT_EQ(f.prompt.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(f.events.Lines().back(), " [09:15:02:345] : Error start write log event");
    EXPECT_EQ(stored, "");
  }
}

TEST(EventsFile, AnEventsFileThatIsAFolderIsTriedFiveTimesInPlace) {
  // The file is found each time, so every attempt stays in the log folder.
  EventsFixture f;
  // A folder named Events.txt makes opening fail although the name exists, so no attempt moves on
  // to the program folder.
  std::filesystem::create_directory(f.logDir.File("Events.txt"));
  std::string stored;
  EXPECT_FALSE(f.file.Open(EventsOpenCause::kStartUp, f.logDir.Path(), stored));
  EXPECT_EQ(f.file.Attempts(), std::vector<std::string>(5, f.logDir.File("Events.txt")));
  EXPECT_EQ(f.prompt.messages,
            std::vector<std::string>{"Error accessing the log file \"Events.txt\": 21"});
}

TEST(EventsFile, AFullDiskClosesTheFileAndIsReportedAtTheTick) {
  EventsFixture f;
  // Writes to /dev/full fail, so the first event closes the file. The prompt stays empty until
  // Tick reports the error once, and a second Tick returns false.
  std::filesystem::create_symlink("/dev/full", f.logDir.File("Events.txt"));
  std::string stored = "stored";
  ASSERT_TRUE(f.file.Open(EventsOpenCause::kStartUp, f.logDir.Path(), stored));
  f.Event("Start terminal");
  EXPECT_FALSE(f.file.IsOpen());
  EXPECT_TRUE(f.prompt.messages.empty());
  EXPECT_TRUE(f.file.Tick());
  ASSERT_EQ(f.prompt.messages.size(), 1u);
  EXPECT_NE(f.prompt.messages[0].find("No space left on device"), std::string::npos);
  EXPECT_EQ(f.events.Lines().back(), " [09:15:02:345] : Error write log event");
  EXPECT_FALSE(f.file.Tick());
}

}  // namespace
}  // namespace lorvex
