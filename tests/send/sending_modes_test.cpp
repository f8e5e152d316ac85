// The automatic sending modes on a whole terminal: the port is a real pty, the
// timers run on a manual clock, the device side reads what goes out.
#include "send/sending_modes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "send/command_line.h"
#include "support/pty_pair.h"
#include "terminal/main_terminal.h"
#include "terminal/settings_session.h"

namespace lorvex {
namespace {

using test::PtyPair;
using test::TempDir;
using std::chrono::milliseconds;

// One packet the device received and the millisecond (since the run began)
// it went out.
struct Sent {
  // Milliseconds of the fixture's `now` counter, so a packet caught on the first tick of a `Run`
  // from zero has `at` 1.
  int64_t at;
  std::string bytes;
  // The defaulted equality and the printer below let `EXPECT_EQ` compare whole `std::vector<Sent>`
  // lists and show both sides when they differ.
  bool operator==(const Sent&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Sent& s) {
  return os << "{" << s.at << ", \"" << s.bytes << "\"}";
}

class SendingModesTest : public ::testing::Test {
 protected:
  // Every fixture test starts with `now` at 0 and the periodic timer already running. Setting the
  // clock to the end of the start-up second and ticking once lets the start-up one-shot fire
  // before the test body runs.
  SendingModesTest() {
    modes().panel().suffix = "";  // the packets are the lines themselves
    terminal.separation().pauseOn = false;  // answers end at their CR
    // One second after start-up tmrDelay has started TimerPeriod.
    SetClock(0);
    terminal.ReceiveTick();
    EXPECT_TRUE(modes().periodic().Running());
  }

  // The clock at ms milliseconds after the start-up second; set whole, as
  // adding milliseconds to a day fraction drifts.
  void SetClock(int64_t ms) {
    // Example: `SetClock(5)` puts the clock `kStartUpDelayMs + 5` ms after `startUp`. The sum is
    // turned into a fraction of a day, which is the unit `TimeStamp` arithmetic uses here.
    const int64_t sinceStart = PeriodicTimer::kStartUpDelayMs + ms;
    clock.Set(startUp + static_cast<double>(sinceStart) / static_cast<double>(kMillisPerDay));
  }

  SendingModes& modes() { return terminal.sendingModes(); }

  // Opens the pty slave as the port. A failed `ASSERT` here returns from this helper only, so
  // callers keep running after it.
  void Connect() {
    terminal.connection().SetPortName(pty.SlavePath());
    terminal.connection().SetBaudText("115200");
    terminal.ToggleConnection();
    ASSERT_TRUE(terminal.connection().IsPortOpen());
  }

  // The file name is always the same, so each call replaces the previous file. Binary mode keeps a
  // "\r\n" in `text` byte for byte.
  std::string WriteFile(const std::string& text) {
    const std::string path = dir.File("commands.txt");
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  void LoadFile(const std::string& text) {
    ASSERT_EQ(modes().LoadCommandFileNow(WriteFile(text)), CommandFileLoadState::kLoaded);
  }

  // Runs the 1 ms timer (and the 100 ms housekeeping) for ms milliseconds of
  // the manual clock and collects what the device receives meanwhile.
  void Run(int64_t ms) {
    // `now` is incremented before use, so `Run(3500)` from 0 visits ticks 1 to 3500. Each tick is
    // one millisecond of the manual clock.
    for (int64_t i = 0; i < ms; ++i) {
      SetClock(++now);
      terminal.ReceiveTick();
      // Housekeeping runs whenever `now` is a multiple of `kHousekeepingMs`, counted from the
      // fixture's start, not from this call.
      if (now % MainTerminal::kHousekeepingMs == 0) terminal.HousekeepingTick();
      CollectSent();
    }
  }

  // Reads the packet the device gets for each send since the last call.
  void CollectSent() {
    // Compares the send statistics with the count already seen. Because this runs after every
    // tick, it fails if a tick sent two packets, since only the last packet can be read back.
    const uint32_t packets = terminal.send().statistics().packets;
    if (packets == seenPackets) return;
    ASSERT_EQ(packets, seenPackets + 1) << "one packet per tick at most";
    seenPackets = packets;
    const EncodedPacket& p = terminal.send().LastPacket();
    // Reads exactly the encoded byte count of the last packet from the device side, waiting up to
    // two seconds. The packet is stamped with the current `now`.
    const std::vector<uint8_t> bytes = pty.Read(p.Count, milliseconds(2000));
    sent.push_back({now, std::string(bytes.begin(), bytes.end())});
  }

  // The device answers; returns once the pump has cut the answer.
  void Answer(const std::string& text) {
    // Waits on the output counter, not the clock: `WaitUntil` keeps ticking without advancing the
    // manual clock until every answer byte has been taken in. Then it collects any packet the
    // answer caused.
    const uint32_t before = terminal.counters().Output;
    pty.Write(text);
    ASSERT_TRUE(test::WaitUntil([&] {
      terminal.ReceiveTick();
      return terminal.counters().Output >= before + text.size();
    }));
    CollectSent();
  }

  std::vector<std::string> SentTexts() const {
    std::vector<std::string> out;
    for (const Sent& s : sent) out.push_back(s.bytes);
    return out;
  }

  // Counts how often the prompt showed the "all commands sent" text. The tests use it to check
  // that the end of a file is reported exactly once.
  int AllSentMessages() const {
    int n = 0;
    for (const std::string& m : prompt.messages) n += m == kAllCommandsSentText ? 1 : 0;
    return n;
  }

  PtyPair pty;
  TempDir dir;
  ManualClock clock;  // Monday 2026-12-14 12:00:00.000
  // Members are built in declaration order. `clock` and `prompt` must come before `terminal`,
  // which takes them, and `startUp` is read before the terminal can move the clock.
  const TimeStamp startUp = clock.Now();
  RecordingPrompt prompt;
  MainTerminal terminal{clock, prompt};
  // Milliseconds since the start-up second. Only `Run` advances it.
  int64_t now = 0;
  // Mirrors `statistics().packets` as of the last `CollectSent`.
  uint32_t seenPackets = 0;
  std::vector<Sent> sent;
};

// Each row gives, for a mode with or without a loaded command file, which panel controls are
// enabled and whether choosing a line sends it.
TEST(SendingModeControls, FollowTheModeAndTheCommandFile) {
  struct Case {
    SendingMode mode;
    bool fileLoaded;
    bool list, cmdFromFile, cyclic, windowColour, sendsOnChoice;
  };
  const Case cases[] = {
      {SendingMode::kManual, false, true, true, false, false, false},
      {SendingMode::kWhenChoosing, true, true, false, false, false, true},
      {SendingMode::kAfterAnswer, false, false, true, true, false, false},
      {SendingMode::kAfterAnswer, true, true, true, true, false, false},
      {SendingMode::kPeriodic, true, true, true, true, true, false},
      {SendingMode::kByteByByte, false, false, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SendingModeText(c.mode)) + (c.fileLoaded ? " with file" : ""));
    const SendingModeControls got = SendingModeControlsOf(c.mode, c.fileLoaded);
    EXPECT_EQ(got.commandListEnabled, c.list);
    EXPECT_EQ(got.cmdFromFileEnabled, c.cmdFromFile);
    EXPECT_EQ(got.cyclicEnabled, c.cyclic);
    EXPECT_EQ(got.periodFieldWindowColour, c.windowColour);
    EXPECT_EQ(got.sendsOnChoice, c.sendsOnChoice);
  }
  // Example: 4 gives Periodic, while 0 and the out-of-range 6 both give Manual.
  EXPECT_EQ(SendingModeFromNumber(4), SendingMode::kPeriodic);
  EXPECT_EQ(SendingModeFromNumber(0), SendingMode::kManual);
  EXPECT_EQ(SendingModeFromNumber(6), SendingMode::kManual);
}

// The cases run in order on one timer, so a rejected text leaves the previous period. After
// "99999" is taken, "100000", "12a" and "-5" all leave 99999, while empty text is taken as 0.
TEST(PeriodicTimer, PeriodFieldTakesUpToFiveDigits) {
  PeriodicTimer timer(0.0);
  EXPECT_EQ(timer.Period(), 1000);
  const struct {
    const char* text;
    bool taken;
    int32_t period;
  } cases[] = {{"250", true, 250}, {"", true, 0}, {"99999", true, 99999},
               {"100000", false, 99999}, {"12a", false, 99999}, {"-5", false, 99999}};
  for (const auto& c : cases) {
    const std::optional<int32_t> ms = ParsePeriodMs(c.text);
    EXPECT_EQ(ms.has_value(), c.taken) << c.text;
    if (ms) timer.SetPeriodMs(*ms);
    EXPECT_EQ(timer.Period(), c.period) << c.text;
  }
  // A period the user set leaves the field alone; one the core sets is shown.
  const int revision = timer.PeriodRevision();
  // -1 brings back the default "1000", and the revision changes so the shown field is refreshed.
  timer.LoadPeriod(-1);
  EXPECT_EQ(timer.PeriodText(), "1000");
  EXPECT_NE(timer.PeriodRevision(), revision);
}

// The traced calls show the timing rule. A tick is due only when it is more than one period past
// the reference, and a due tick becomes the new reference: 201 > 100+100 is due, 301 is not, but
// 302 > 201+100 is.
TEST(PeriodicTimer, WeekWrapMakesThePeriodTheReference) {
  PeriodicTimer timer(0.0);
  timer.SetPeriodMs(100);
  const int64_t endOfWeek = kMillisPerWeek - 50;
  EXPECT_TRUE(timer.Due(endOfWeek));
  EXPECT_FALSE(timer.Due(10));  // wrapped: the reference is now 100
  EXPECT_EQ(timer.ReferenceTime(), 100);
  EXPECT_FALSE(timer.Due(200));
  EXPECT_TRUE(timer.Due(201));
  EXPECT_FALSE(timer.Due(301));
  EXPECT_TRUE(timer.Due(302));
}

// Because a due tick must pass the reference by more than the period, each gap is 1001 ms: sends
// at 1, 1002, 2003 and 3004.
TEST_F(SendingModesTest, PeriodicSendsTheCommandLineALittleMoreThanEveryPeriodWhileOpen) {
  Connect();
  modes().panel().commandLine = "AT";
  modes().SetMode(SendingMode::kPeriodic);
  Run(3500);
  EXPECT_EQ(sent, (std::vector<Sent>{{1, "AT"}, {1002, "AT"}, {2003, "AT"}, {3004, "AT"}}));

  // Once closed, the running timer sends nothing and raises no dialog for 3000 ms.
  terminal.ToggleConnection();  // disconnect
  sent.clear();
  Run(3000);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(prompt.questions.empty()) << "no \"Open port\" dialog from the timer";
}

// With period 100 the file goes A at 1, B at 102 and C at 203. At the end the timer stops, the
// next index returns to 0 and the end is reported once.
TEST_F(SendingModesTest, PeriodicCommandFileStopsAtItsEndUnlessCyclic) {
  Connect();
  LoadFile("A\nB\nC\n");
  modes().SetPeriodMs(100);
  modes().SetMode(SendingMode::kPeriodic);
  Run(1000);
  EXPECT_EQ(sent, (std::vector<Sent>{{1, "A"}, {102, "B"}, {203, "C"}}));
  EXPECT_EQ(AllSentMessages(), 1);
  EXPECT_FALSE(modes().periodic().Running());
  EXPECT_EQ(modes().NextIndex(), 0u);

  // "Cmd from file" starts it again; with "Cyclic sending" it never ends, one
  // due tick passing empty at each wrap.
  sent.clear();
  modes().SetCyclic(true);
  modes().StartSendCommands();
  Run(1000);
  EXPECT_EQ(SentTexts(), (std::vector<std::string>{"A", "B", "C", "A", "B", "C", "A", "B"}));
  // Example: C at tick t, then the wrap's empty due tick at t+101, then A at t+202.
  EXPECT_EQ(sent[3].at - sent[2].at, 202);
  EXPECT_EQ(AllSentMessages(), 1);
  EXPECT_TRUE(modes().periodic().Running());
}

// B's expected time is the due tick that takes the pause line (102) plus each case's `pauseMs`.
// After a pause line, both the period and the shown field read 0.
TEST_F(SendingModesTest, PauseLinesHoldPeriodicSendingAndZeroThePeriod) {
  struct Case {
    const char* pauseLine;
    int64_t pauseMs;
    bool cyclic;
  };
  // With "Cyclic sending" the housekeeping tick does not cut the pause short.
  const Case cases[] = {{"[delay:]500", 468, false}, {"[delay:]20", 2, false},
                        {"[delay:]500", 468, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pauseLine + std::string(c.cyclic ? " cyclic" : ""));
    // Each case drops the previous file and opens the port only if it is closed. The closing
    // switch to Manual means the next `SetMode(kPeriodic)` starts fresh.
    modes().UnloadCommandFile();
    if (!terminal.connection().IsPortOpen()) Connect();
    LoadFile(std::string("A\n") + c.pauseLine + "\nB\n");
    modes().SetCyclic(c.cyclic);
    modes().SetPeriodMs(100);
    modes().SetMode(SendingMode::kPeriodic);
    sent.clear();
    const int64_t start = now;
    Run(1000);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], (Sent{start + 1, "A"}));
    // The pause line takes the next due tick, then the pause runs.
    EXPECT_EQ(sent[1], (Sent{start + 102 + c.pauseMs, "B"}));
    EXPECT_EQ(modes().periodic().PeriodText(), "0");
    EXPECT_EQ(modes().periodic().Period(), 0);
    // Without cyclic sending, nothing follows B in the whole second.
    if (!c.cyclic) {
      EXPECT_EQ(sent.size(), 2u);
    }
    // History entries 1 to 3 cover the recent sends. None may hold the pause line's text.
    for (std::size_t entry = 1; entry <= 3; ++entry) {
      EXPECT_EQ(terminal.send().history().Entry(entry).find("[delay:]"), std::string::npos)
          << "a pause line is no command";
    }
    modes().SetMode(SendingMode::kManual);
  }
}

// After L2's answer the selection is back at 0. The next answer sends nothing and reports the end,
// and the answer after that begins again at L1.
TEST_F(SendingModesTest, AfterAnsweringWalksTheFileOneAnswerAtATime) {
  Connect();
  LoadFile("L1\nL2\n");
  modes().SetMode(SendingMode::kAfterAnswer);
  modes().StartSendCommands();
  CollectSent();
  EXPECT_EQ(SentTexts(), std::vector<std::string>{"L1"});
  EXPECT_EQ(modes().SelectedLine(), 1u);

  Answer("OK\r");
  EXPECT_EQ(SentTexts(), (std::vector<std::string>{"L1", "L2"}));
  EXPECT_EQ(modes().SelectedLine(), 0u);
  Answer("OK\r");
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_EQ(AllSentMessages(), 1);
  Answer("OK\r");
  EXPECT_EQ(SentTexts(), (std::vector<std::string>{"L1", "L2", "L1"}));

  // With "Cyclic sending" the first line follows the answer to the last.
  modes().SetCyclic(true);
  // From L1, one answer sends L2 and the next sends L1 again with no end message, so the count
  // stays at 1.
  Answer("OK\r");
  Answer("OK\r");
  EXPECT_EQ(SentTexts(), (std::vector<std::string>{"L1", "L2", "L1", "L2", "L1"}));
  EXPECT_EQ(AllSentMessages(), 1);

  // Without a command file each answer sends the command line.
  modes().UnloadCommandFile();
  modes().panel().commandLine = "AT";
  Answer("OK\r");
  EXPECT_EQ(sent.back().bytes, "AT");
}

// Both answers are cut from one write, but only one packet goes out.
TEST_F(SendingModesTest, AfterAnsweringWaitsForTheLastOfSeveralWaitingAnswers) {
  Connect();
  modes().panel().commandLine = "AT";
  modes().SetMode(SendingMode::kAfterAnswer);
  // Two answers arrive at once: the first one finds the second waiting.
  Answer("OK\rOK\r");
  EXPECT_EQ(SentTexts(), std::vector<std::string>{"AT"});
  // Other modes do not answer.
  modes().SetMode(SendingMode::kManual);
  Answer("OK\r");
  EXPECT_EQ(sent.size(), 1u);
}

// Lines ending in "\r\n" are sent without the CR. The third press sends nothing and reports the
// end, and the fourth starts again at L1.
TEST_F(SendingModesTest, CmdFromFileInManualSendsTheNextLineAtEachPress) {
  Connect();
  LoadFile("L1\r\nL2\r\n");
  EXPECT_EQ(modes().CmdFileCaption(), "Macros");
  for (int press = 0; press < 4; ++press) {
    modes().StartSendCommands();
    CollectSent();
  }
  EXPECT_EQ(SentTexts(), (std::vector<std::string>{"L1", "L2", "L1"}));
  EXPECT_EQ(AllSentMessages(), 1);  // the third press
  // Entry 1 is the most recent send (the fourth press) and entry 2 the one before it. The same
  // numbering shows "MACRO" as entry 1 further down.
  EXPECT_EQ(terminal.send().history().Entry(1), "L1");
  EXPECT_EQ(terminal.send().history().Entry(2), "L2");

  // "Cmd from file" with the port closed leads to the "Open port" dialog.
  terminal.ToggleConnection();
  modes().StartSendCommands();
  // The question is asked exactly once, and nothing else is asked.
  EXPECT_EQ(prompt.questions, std::vector<std::string>{std::string(kOpenPortQuestion)});
}

TEST_F(SendingModesTest, ClicksSendInWhenChoosingAndFillTheCommandLineOtherwise) {
  Connect();
  LoadFile("L1\nL2\nL3\n");
  // List indexes start at 0: index 1 is "L2". Outside When-choosing mode, the choice only fills
  // the command line and moves the next index.
  EXPECT_EQ(modes().ChooseListLine(1), ChoiceOutcome::kPutInCommandLine);
  EXPECT_EQ(modes().panel().commandLine, "L2");
  EXPECT_EQ(modes().NextIndex(), 1u);
  EXPECT_EQ(modes().ChooseCommand("MACRO"), ChoiceOutcome::kPutInCommandLine);
  EXPECT_EQ(modes().panel().commandLine, "MACRO");
  CollectSent();
  EXPECT_TRUE(sent.empty());

  modes().SetMode(SendingMode::kWhenChoosing);
  // Choosing sends L3, but the next index stays at the chosen line, 2. Index 3 is past the three
  // lines and is ignored.
  EXPECT_EQ(modes().ChooseListLine(2), ChoiceOutcome::kSent);
  CollectSent();
  EXPECT_EQ(modes().ChooseCommand("MACRO"), ChoiceOutcome::kSent);
  CollectSent();
  EXPECT_EQ(SentTexts(), (std::vector<std::string>{"L3", "MACRO"}));
  EXPECT_EQ(terminal.send().history().Entry(1), "MACRO");
  EXPECT_EQ(modes().NextIndex(), 2u);
  EXPECT_EQ(modes().ChooseListLine(3), ChoiceOutcome::kIgnored);
}

// The first connect sends the command line. After a file is loaded, connecting starts the file
// instead, sending L1 rather than "HELLO".
TEST_F(SendingModesTest, SendOnConnectSendsTheCommandLineOrStartsTheFile) {
  terminal.connection().SetSendOnConnect(true);
  modes().panel().commandLine = "HELLO";
  Connect();
  CollectSent();
  EXPECT_EQ(SentTexts(), std::vector<std::string>{"HELLO"});

  terminal.ToggleConnection();  // disconnect
  LoadFile("L1\nL2\n");
  Connect();
  CollectSent();
  EXPECT_EQ(SentTexts(), (std::vector<std::string>{"HELLO", "L1"}));
}

// `SendLineAndKeep` sends the first item and returns the rest of the line. In hex and decimal the
// suffix goes out with the last item, and that item stays in the line. In ASCII the suffix is a
// press of its own, so "Hi" takes three presses.
TEST_F(SendingModesTest, ByteByByteSendsOneItemPerPressWithoutTheSuffix) {
  struct Case {
    SendMode mode;
    const char* line;
    const char* suffix;
    std::vector<std::string> wire;     // per press
    std::vector<std::string> lineAfter;  // per press
  };
  const Case cases[] = {
      {SendMode::kHex, "01 02 0A", "0D", {"\x01", "\x02", "\x0A\x0D"}, {"02 0A", "0A", "0A"}},
      {SendMode::kDec, "255 7", "13", {"\xFF", "\x07\x0D"}, {"7", "7"}},
      {SendMode::kDec, "12  34", "", {"\x0C", "\x22"}, {"34", ""}},
      {SendMode::kAscii, "", "$0D", {"\x0D", "\x0D"}, {"", ""}},
      {SendMode::kAscii, "Hi", "$0D", {"H", "i", "\x0D"}, {"i", "", ""}},
  };
  Connect();
  modes().SetMode(SendingMode::kByteByByte);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SendModeText(c.mode)) + " \"" + c.line + "\"");
    sent.clear();
    std::string line = c.line;
    std::vector<std::string> lines;
    for (std::size_t press = 0; press < c.wire.size(); ++press) {
      line = SendLineAndKeep(terminal.send(), line, c.suffix, c.mode);
      lines.push_back(line);
      CollectSent();
    }
    EXPECT_EQ(SentTexts(), c.wire);
    EXPECT_EQ(lines, c.lineAfter);
  }
  EXPECT_EQ(terminal.send().history().Entry(1), "") << "nothing goes into the history";
}

// "Periodic" chosen in the first second (the stored mode, the command-line
// program's options) is started by tmrDelay one second after start-up; a
// command file started by "Cmd from file" in that second goes out once, the
// start-up one-shot does not start it again.
TEST(SendingModesStartUp, PeriodicWaitsForTheStartUpSecondAndAFileGoesOutOnce) {
  // Without the fixture, the clock starts at start-up itself. The periodic command line first goes
  // out at 1000 and then every 401 ms. A file started at ms 10 sends A, B and C once and is not
  // restarted at 1000.
  struct Case {
    const char* what;
    const char* file;  // none: the command line "AT"
    int32_t period;
    std::vector<int64_t> sentAt;  // ms after start-up
    std::string bytes;
  };
  const Case cases[] = {
      {"command line", nullptr, 400, {1000, 1401, 1802, 2203}, "ATATATAT"},
      {"command file", "A\nB\nC\n", 100, {10, 111, 212}, "ABC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PtyPair pty;
    TempDir dir;
    ManualClock clock;
    const TimeStamp startUp = clock.Now();
    RecordingPrompt prompt;
    MainTerminal terminal{clock, prompt};
    SendingModes& modes = terminal.sendingModes();
    modes.panel().suffix = "";
    modes.panel().commandLine = "AT";
    modes.SetPeriodMs(c.period);
    modes.SetMode(SendingMode::kPeriodic);
    if (c.file != nullptr) {
      std::ofstream(dir.File("c.txt"), std::ios::binary) << c.file;
      ASSERT_EQ(modes.LoadCommandFileNow(dir.File("c.txt")), CommandFileLoadState::kLoaded);
    }
    terminal.connection().SetPortName(pty.SlavePath());
    terminal.ToggleConnection();
    ASSERT_TRUE(terminal.connection().IsPortOpen());
    std::vector<int64_t> sentAt;
    for (int64_t ms = 1; ms <= 2500; ++ms) {
      // Like `SetClock`, each time is set from `startUp` rather than added to the last one, but
      // here `ms` counts from start-up, not from after the delay.
      clock.Set(startUp + static_cast<double>(ms) / static_cast<double>(kMillisPerDay));
      if (c.file != nullptr && ms == 10) modes.StartSendCommands();
      const uint32_t before = terminal.send().statistics().packets;
      terminal.ReceiveTick();
      if (terminal.send().statistics().packets != before) sentAt.push_back(ms);
    }
    EXPECT_EQ(sentAt, c.sentAt);
    // Asks for one byte more than expected with a short timeout, so a surplus packet would show up
    // as an extra byte.
    const std::vector<uint8_t> bytes = pty.Read(c.bytes.size() + 1, milliseconds(300));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes);
  }
}

// The first session stores the mode, period, send-on-connect flag, suffix and send mode through
// `Shutdown`. A second terminal on the same folder reads them back in `StartUp`.
TEST(SendingModesSettings, ModePeriodAndSendOnConnectComeBackAtTheNextStart) {
  TempDir dir;
  {
    ManualClock clock;
    RecordingPrompt prompt;
    MainTerminal terminal(clock, prompt);
    SettingsSession session(dir.Path(), terminal);
    session.StartUp();
    EXPECT_EQ(terminal.sendingModes().Mode(), SendingMode::kManual);
    EXPECT_EQ(terminal.sendingModes().periodic().PeriodText(), "1000");
    terminal.sendingModes().SetMode(SendingMode::kPeriodic);
    terminal.sendingModes().SetPeriodMs(250);
    terminal.connection().SetSendOnConnect(true);
    session.Current().suffix = "0D 0A";
    // Stored send mode 1 comes back as Hex in the panel.
    session.Current().sendMode = 1;
    EXPECT_FALSE(session.Shutdown().failed());
  }
  ManualClock clock;
  RecordingPrompt prompt;
  MainTerminal terminal(clock, prompt);
  SettingsSession session(dir.Path(), terminal);
  session.StartUp();
  SendingModes& modes = terminal.sendingModes();
  EXPECT_EQ(modes.Mode(), SendingMode::kPeriodic);
  // The restored Periodic mode waits one start-up delay, then one tick starts it with the stored
  // 250 ms period.
  EXPECT_FALSE(modes.periodic().Running()) << "tmrDelay starts TimerPeriod after a second";
  clock.AdvanceMillis(PeriodicTimer::kStartUpDelayMs);
  terminal.ReceiveTick();
  EXPECT_TRUE(modes.periodic().Running());
  EXPECT_EQ(modes.periodic().Period(), 250);
  EXPECT_TRUE(terminal.connection().Settings().sendOnConnect);
  EXPECT_EQ(modes.panel().suffix, "0D 0A");
  EXPECT_EQ(modes.panel().sendMode, SendMode::kHex);
}

}  // namespace
}  // namespace lorvex
