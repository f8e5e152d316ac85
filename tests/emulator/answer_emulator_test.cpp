// The emulator engine on a manual clock with a scripted random source and a
// recording sender: matching, Auto and Manual answers, delays, queues,
// counters and the incoming packet's indication.
#include "emulator/answer_emulator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/list_editing.h"
#include "emulator_test_data.h"

namespace lorvex {
namespace {

using Sent = test::RecordingAnswerSender::Sent;

// Fixture for driving the emulator with no real time or randomness. The constructor switches
// packet input on and picks Auto mode, so a test only has to fill rows, call Start and feed
// packets. The random source is scripted with a single 0 until a test scripts more. Fields are
// built in declaration order, so the clock, random source, sender and event log exist before the
// emulator that is handed them.
class AnswerEmulatorTest : public ::testing::Test {
 protected:
  AnswerEmulatorTest() {
    emulator.SetPacketInput(true);
    emulator.SetWorkMode(EmulatorWorkMode::kAuto);
  }

  // Stores the request text of list n, row i through the same function the editor uses, and
  // requires kStored. Because ASSERT in a void helper only leaves the helper, a refused text still
  // lets the test go on to fail its own checks. `used` decides whether the row takes part in
  // matching.
  void Request(int n, int i, std::string_view text, bool used = true) {
    EmulatorRequest& q = emulator.List(n).Request(i);
    ASSERT_EQ(StoreRequestText(q, text), EditOutcome::kStored);
    q.used = used;
  }
  // Sets answer j of list n, row i. The tail is left as the list holds it, and the expectations
  // below show it as "$0D".
  void Answer(int n, int i, int j, std::string text, bool enabled = true, bool hex = false) {
    EmulatorAnswer& a = emulator.List(n).Answer(i, j);
    a.text = std::move(text);
    a.enabled = enabled;
    a.hex = hex;
  }
  // The packet goes in exactly as given, with no CR added, so "AT" and "AT\r" are different
  // packets to the matcher.
  void Receive(std::string_view packet) {
    emulator.PacketReceived(reinterpret_cast<const uint8_t*>(packet.data()), packet.size());
  }
  // Toggles only when stopped, so a test case loop can call it on every pass without stopping the
  // emulator.
  void Start() {
    if (!emulator.Running()) emulator.ToggleRunning();
  }
  // One 1 ms timer tick: the clock moves first, as a timer fires after its
  // interval.
  void Tick() {
    // Example: a packet received before tick 1 is matched in tick 1 with a zero delay plus 1 ms,
    // so it is due in tick 2. Matching runs before sending, so an answer queued in a tick can only
    // leave in a later tick's SendTick. The while loop stamps every answer that went out during
    // this tick with the tick number.
    clock.AdvanceMillis(1);
    ++now;
    emulator.MatchTick();
    emulator.SendTick();
    while (times.size() < sender.sent.size()) times.push_back(now);
  }
  void Run(int ms) {
    for (int i = 0; i < ms; ++i) Tick();
  }
  // The event lines without their time stamps.
  std::vector<std::string> EventTexts() const {
    std::vector<std::string> out;
    // Keeps what follows the first " : " of each line, which is how the expected texts below are
    // written.
    for (const std::string& line : events.Lines()) out.push_back(line.substr(line.find(" : ") + 3));
    return out;
  }
  std::vector<std::string> SentTexts() const {
    // Keeps only the answer texts, dropping tail and HEX flag, for tests that check content and
    // order alone.
    std::vector<std::string> out;
    for (const Sent& s : sender.sent) out.push_back(s.text);
    return out;
  }

  ManualClock clock;
  // Scripted with one 0, so by default Auto picks answer 1 and any delay draw adds nothing.
  test::ScriptedRandomSource random{{0}};
  test::RecordingAnswerSender sender;
  EventLog events;
  AnswerEmulator emulator{{clock, random, sender, &events}};
  // Ticks run so far; `times` is indexed like sender.sent.
  int now = 0;
  std::vector<int> times;  // the tick each answer went out in
};

TEST_F(AnswerEmulatorTest, AtIsAnsweredWithOkOneMillisecondLater) {
  Request(1, 1, "AT");
  Answer(1, 1, 1, "OK");
  Start();
  Receive("AT\r");
  Run(5);
  // Each sent answer carries its text, the tail "$0D" and the HEX flag. The send counts line has
  // one number per answer slot, 16 in all, and answer 1 is the first.
  ASSERT_EQ(sender.sent, (std::vector<Sent>{{"OK", "$0D", false}}));
  EXPECT_EQ(times, std::vector<int>{2});  // matched in tick 1, due 1 ms later
  EXPECT_EQ(emulator.ReadCountText(), "Read : 1");
  EXPECT_EQ(emulator.SendCountsText(), "Send : 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
}

// Matching is a byte-exact prefix test, applied to used rows in row order, and the first row that
// fits wins. An empty request never matches. For example, with "A" first and "AB" second, packet
// "ABC" gets "one", because row 1 already fits.
TEST_F(AnswerEmulatorTest, RequestsMatchAsPrefixesInRowOrder) {
  const struct {
    const char* what;
    const char* first;
    bool firstUsed;
    const char* second;
    const char* packet;
    std::vector<std::string> sent;
  } cases[] = {
      {"request alone", "AT", true, "", "AT", {"one"}},
      {"longer packet", "AT", true, "", "AT+GMR\r", {"one"}},
      {"shorter packet", "AT", true, "", "A", {}},
      {"other bytes", "AT", true, "", "at", {}},
      {"not used", "AT", false, "", "AT", {}},
      {"empty request", "", true, "", "AT", {}},
      {"AB before A", "AB", true, "A", "ABC", {"one"}},
      {"A before AB", "A", true, "AB", "ABC", {"one"}},
      {"unused AB, then A", "AB", false, "A", "ABC", {"two"}},
  };
  // The same fixture serves every case. Rows 1 and 2 are overwritten and the sent record is
  // cleared each pass. Row 2's empty request in most cases can never match, so it cannot answer by
  // mistake.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Request(1, 1, c.first, c.firstUsed);
    Request(1, 2, c.second);
    Answer(1, 1, 1, "one");
    Answer(1, 2, 1, "two");
    Start();
    sender.sent.clear();
    Receive(c.packet);
    Run(3);
    EXPECT_EQ(SentTexts(), c.sent);
  }
}

// A matching row whose answers are all disabled ends the search in that list, so list 1's second
// matching row is skipped. The search then moves on to list 4. There the scripted draw of 4 out of
// 16 picks answer 5, which is counted in sent[4].
TEST_F(AnswerEmulatorTest, ARequestWithoutEnabledAnswersPassesTheSearchToTheNextList) {
  Request(1, 1, "AT");
  Answer(1, 1, 1, "list 1", false);
  Request(1, 2, "AT");  // a later match in the same list does not count
  Answer(1, 2, 1, "list 1, row 2");
  Request(4, 3, "AT");
  Answer(4, 3, 5, "list 4");
  random.Script({4});  // answer 5
  Start();
  Receive("AT");
  Run(3);
  EXPECT_EQ(SentTexts(), std::vector<std::string>{"list 4"});
  EXPECT_EQ(emulator.Counters(1).read, 0u);
  EXPECT_EQ(emulator.Counters(4).read, 1u);
  EXPECT_EQ(emulator.Counters(4).sent[4], 1u);
  EXPECT_EQ(emulator.CountersListNumber(), 4);

  // With the scope narrowed to the current list, only list 1 is searched, and its matching row has
  // no enabled answer, so nothing more is sent.
  emulator.SetListScope(EmulatorListScope::kOnlyThisOne);  // list 1 only
  Receive("AT");
  Run(3);
  EXPECT_EQ(sender.sent.size(), 1u);
}

// Auto keeps drawing from 0..15 until it hits an enabled answer. Draws 0 and 5 land on disabled
// answers 1 and 6, and draw 6 lands on answer 7.
TEST_F(AnswerEmulatorTest, AutoDrawsUntilAnEnabledAnswerComesUp) {
  Request(1, 1, "Q");
  Answer(1, 1, 3, "three");
  Answer(1, 1, 7, "seven");
  random.Script({0, 5, 6});  // answers 1 and 6 are off, 7 is on
  Start();
  Receive("Q");
  Run(2);
  EXPECT_EQ(SentTexts(), std::vector<std::string>{"seven"});
  EXPECT_EQ(random.bounds[0], 16u);
}

// In Manual mode, a match only shows list 3 and selects request 5, raising Revision and the read
// count. Nothing is sent until QueueManualAnswer, which is ignored while stopped.
TEST_F(AnswerEmulatorTest, ManualSwitchesToTheMatchAndSendsOnlyOnTheButton) {
  emulator.SetWorkMode(EmulatorWorkMode::kManual);
  Request(3, 5, "PING");
  Answer(3, 5, 2, "PONG");
  emulator.QueueManualAnswer(2);  // not running: the buttons are disabled
  EXPECT_EQ(emulator.QueuedAnswers(), 0u);
  Start();
  ASSERT_EQ(emulator.CurrentListNumber(), 1);
  const uint64_t revision = emulator.Revision();
  Receive("PING");
  Run(20);
  EXPECT_TRUE(sender.sent.empty());
  EXPECT_EQ(emulator.CurrentListNumber(), 3);
  EXPECT_EQ(emulator.SelectedRequestNumber(), 5);
  EXPECT_GT(emulator.Revision(), revision);
  EXPECT_EQ(emulator.ReadCountText(), "Read : 1");

  emulator.QueueManualAnswer(2);
  Run(2);
  EXPECT_EQ(SentTexts(), std::vector<std::string>{"PONG"});
  EXPECT_EQ(emulator.SendCountsText(), "Send : 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
}

// Templates are taken from the answering list's block, here list 2. Each '#' gets its own draw of
// a replacement. In a HEX answer, the codes "$41$42" come out as the pairs "41 42", so answer 2
// becomes "01 41 42 03".
TEST_F(AnswerEmulatorTest, TemplatesAreReplacedInTheAnsweringListsMode) {
  Request(2, 1, "Q");
  Answer(2, 1, 1, "##");
  Answer(2, 1, 2, "01 # 03", true, true);
  AnswerTemplate& tpl = emulator.Templates().List(2).Template(1);
  tpl = {"#", true, {}};
  tpl.Replacement(1) = {"$41$42", true};
  random.Script({0, 0, 0, 1});  // answer 1, then replacement 1 twice, then answer 2
  Start();
  Receive("Q");
  Run(2);
  random.Script({1, 0});
  Receive("Q");
  Run(2);
  EXPECT_EQ(sender.sent, (std::vector<Sent>{{"ABAB", "$0D", false}, {"01 41 42 03", "$0D", true}}));
}

// Each delay is drawn as an offset of 0..(max-min) above the minimum, after the answer draw.
// Worked out, Q's answer is due at 1+100+50+1 = 152, R's at 1+100+0+1 = 102, and the last Q's at
// 2+100+90+1 = 193. The queue sends in order, so R leaves with the Q at 152.
TEST_F(AnswerEmulatorTest, EachAnswerLeavesItsDelayAfterItWasQueuedInOrder) {
  Request(1, 1, "Q");
  Answer(1, 1, 1, "A");
  Request(1, 2, "R");
  Answer(1, 2, 1, "B");
  emulator.List(1).delayMinMs = 100;
  emulator.List(1).delayMaxMs = 200;
  // Q waits 100 + 50 ms, R 100 + 0 ms, the last Q 100 + 90 ms (and 1 ms each).
  random.Script({0, 50, 0, 0, 0, 90});
  Start();
  Receive("Q");
  Receive("R");
  Tick();
  Receive("Q");
  Run(300);
  EXPECT_EQ(SentTexts(), (std::vector<std::string>{"A", "B", "A"}));
  // Queued in ticks 1, 1 and 2; R is due in tick 102 but waits for the Q
  // before it, and the last Q leaves on its own time.
  EXPECT_EQ(times, (std::vector<int>{1 + 151, 1 + 151, 2 + 191}));
}

// The answer is queued with a 5000 ms delay, then the clock is set back an hour. The answer still
// leaves on the very next tick, and the lime indication ends at once instead of staying on for an
// hour.
TEST_F(AnswerEmulatorTest, AClockPutBackDoesNotHoldAnAnswerOrTheIndication) {
  Request(1, 1, "Q");
  Answer(1, 1, 1, "A");
  emulator.List(1).delayMinMs = emulator.List(1).delayMaxMs = 5000;
  Start();
  Receive("Q");
  Tick();
  emulator.PacketTextReceived("", "Q", ReadMode::kAscii);
  clock.AdvanceMillis(-3'600'000);  // summer time ends
  EXPECT_FALSE(emulator.IncomingModeLime());
  Tick();
  EXPECT_EQ(SentTexts(), std::vector<std::string>{"A"});
}

TEST_F(AnswerEmulatorTest, TheDelayIsDrawnBetweenMinimumAndMaximum) {
  Request(1, 1, "Q");
  Answer(1, 1, 1, "A");
  emulator.List(1).delayMinMs = 10;
  emulator.List(1).delayMaxMs = 20;
  random.Script({0, 3});  // answer 1, then 3 ms above the minimum
  Start();
  Receive("Q");
  Run(30);
  // Worked out: queued in tick 1, plus the 10 ms minimum, plus the drawn 3, plus 1 ms, gives tick
  // 15. The bounds show a 0..15 answer draw and a delay draw bound of max-min = 10.
  EXPECT_EQ(times, std::vector<int>{1 + 10 + 3 + 1});
  EXPECT_EQ(random.bounds, (std::vector<uint32_t>{16, 10}));
}

TEST_F(AnswerEmulatorTest, NothingIsSentWhileAPreviousSendIsInProgress) {
  Request(1, 1, "Q");
  Answer(1, 1, 1, "A");
  Start();
  Receive("Q");
  // While the sender reports busy, the due answer stays queued. It leaves on the first tick after
  // busy clears, which is tick 11.
  sender.busy = true;
  Run(10);
  EXPECT_TRUE(sender.sent.empty());
  sender.busy = false;
  Tick();
  EXPECT_EQ(times, std::vector<int>{11});
}

// An answer whose text and tail are both empty is never queued. The read is still counted, but no
// send count is.
TEST_F(AnswerEmulatorTest, AnAnswerWithBothTextsEmptyIsNotQueued) {
  Request(1, 1, "Q");
  Answer(1, 1, 1, "");
  emulator.List(1).Answer(1, 1).tail = "";
  Start();
  Receive("Q");
  Tick();
  EXPECT_EQ(emulator.QueuedAnswers(), 0u);
  Run(5);
  EXPECT_TRUE(sender.sent.empty());
  EXPECT_EQ(emulator.ReadCountText(), "Read : 1");
  EXPECT_EQ(emulator.SendCountsText(), "Send : 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
}

// While stopped, packets still wait in the incoming queue. Starting empties that queue, so the two
// waiting "Q" packets are never answered. Stopping empties the answer queue and disables the
// manual send buttons.
TEST_F(AnswerEmulatorTest, StartingAndStoppingEmptyBothQueues) {
  Request(1, 1, "Q");
  Answer(1, 1, 1, "A");
  EXPECT_EQ(emulator.StartStopCaption(), ">");
  EXPECT_EQ(emulator.StartStopHint(), "Get started");
  Receive("Q");  // the window is open: packets wait while stopped
  Receive("Q");
  Run(3);
  EXPECT_EQ(emulator.IncomingCount(), 2u);
  emulator.ToggleRunning();
  EXPECT_EQ(emulator.StartStopCaption(), "||");
  EXPECT_EQ(emulator.StartStopHint(), "Stop work");
  EXPECT_TRUE(emulator.SendManualEnabled());
  EXPECT_EQ(emulator.IncomingCount(), 0u);
  emulator.QueueManualAnswer(1);
  emulator.ToggleRunning();
  EXPECT_EQ(emulator.QueuedAnswers(), 0u);
  EXPECT_FALSE(emulator.SendManualEnabled());
  Run(5);
  EXPECT_TRUE(sender.sent.empty());
}

// Requests that come faster than one a millisecond: each tick matches all
// that wait, so a burst larger than the queue is answered whole, in order.
TEST_F(AnswerEmulatorTest, ABurstLargerThanTheQueueIsAnsweredWhole) {
  // 1100 packets arrive in bursts of 100 with a tick between them, so the incoming queue never
  // holds more than it can. Every packet is read and answered, and no loss line is written.
  Request(1, 1, "Q");
  Answer(1, 1, 1, "A");
  Start();
  for (int burst = 0; burst < 11; ++burst) {
    for (int k = 0; k < 100; ++k) Receive("Q");
    Tick();
  }
  Run(5);
  EXPECT_EQ(sender.sent.size(), 1100u);
  EXPECT_EQ(emulator.Counters(1).read, 1100u);
  EXPECT_EQ(emulator.LostPackets(), 0u);
  EXPECT_TRUE(events.Lines().empty());
}

// A clock every reading of which is a millisecond later: ticks run out of
// their time budget.
class SteppingClock final : public Clock {
 public:
  // TimeStamp counts days, so adding 1/kMillisPerDay moves one millisecond. `now_` is mutable
  // because Now() is const yet must advance on every call.
  TimeStamp Now() const override {
    now_ += 1.0 / static_cast<double>(kMillisPerDay);
    return now_;
  }

 private:
  mutable TimeStamp now_ = EncodeTimeStamp(2026, 12, 14, 12, 0, 0);
};

// Each reading of this clock costs a millisecond, so one MatchTick uses up its time budget before
// all 1000 packets are matched. The next ticks carry on with the rest. The loop stops at 1000
// answers or 1000 ticks, and the answers must alternate p, q as the packets did. No event log is
// passed here.
TEST(AnswerEmulatorBudget, ATickStopsAtItsBudgetAndTheNextGoesOnInOrder) {
  SteppingClock clock;
  test::ScriptedRandomSource random{{0}};
  test::RecordingAnswerSender sender;
  AnswerEmulator emulator{{clock, random, sender}};
  emulator.SetPacketInput(true);
  emulator.SetWorkMode(EmulatorWorkMode::kAuto);
  for (int i = 1; i <= 2; ++i) {
    EmulatorRequest& q = emulator.List(1).Request(i);
    ASSERT_EQ(StoreRequestText(q, i == 1 ? "P" : "Q"), EditOutcome::kStored);
    q.used = true;
    emulator.List(1).Answer(i, 1) = {i == 1 ? "p" : "q", "", false, true, {}};
  }
  emulator.ToggleRunning();
  const uint8_t packets[2] = {'P', 'Q'};
  for (int k = 0; k < 1000; ++k) emulator.PacketReceived(&packets[k % 2], 1);
  emulator.MatchTick();
  EXPECT_GT(emulator.IncomingCount(), 0u);
  EXPECT_LT(emulator.IncomingCount(), 1000u);
  for (int tick = 0; tick < 1000 && sender.sent.size() < 1000; ++tick) {
    emulator.MatchTick();
    emulator.SendTick();
  }
  ASSERT_EQ(sender.sent.size(), 1000u);
  for (std::size_t k = 0; k < sender.sent.size(); ++k) {
    ASSERT_EQ(sender.sent[k].text, k % 2 == 0 ? "p" : "q") << k;
  }
}

// While stopped, the 1029 packets that overflow the queue are not counted as lost, and Start
// throws them all away.
TEST_F(AnswerEmulatorTest, PacketsThatFindTheQueueFullAreCountedInOneEventLine) {
  Request(1, 1, "first");
  Answer(1, 1, 1, "answer to the first");
  Request(1, 2, "last");
  Answer(1, 2, 1, "answer to the last");
  // Stopped, the window's packets only wait for the start to empty them.
  for (std::size_t k = 0; k < AnswerEmulator::kIncomingSlots + 5; ++k) Receive("x");
  EXPECT_EQ(emulator.LostPackets(), 0u);
  Start();
  // One pump tick brings more packets than the queue holds: the oldest go.
  Receive("first");
  // "first", 1098 "x" packets and "last" make 1100 packets before any tick. The queue keeps the
  // newest 1024, so 76 are lost, "first" among them, and only "last" is answered.
  for (std::size_t k = 1; k < AnswerEmulator::kIncomingSlots + 75; ++k) Receive("x");
  Receive("last");
  EXPECT_EQ(emulator.IncomingCount(), AnswerEmulator::kIncomingSlots);
  Run(3);
  EXPECT_EQ(SentTexts(), std::vector<std::string>{"answer to the last"});
  EXPECT_EQ(emulator.LostPackets(), 76u);
  EXPECT_EQ(EventTexts(),
            std::vector<std::string>{
                "Answer emulator: 76 received packets lost, the queue of 1024 packets was full"});
  // A second burst gets its own line when it is over.
  for (std::size_t k = 0; k < AnswerEmulator::kIncomingSlots + 2; ++k) Receive("x");
  // The second overflow loses 2 packets. Its line is written on the second tick, not the first
  // that drains the queue.
  Tick();
  EXPECT_EQ(EventTexts().size(), 1u);
  Tick();
  ASSERT_EQ(EventTexts().size(), 2u);
  EXPECT_EQ(EventTexts().back(),
            "Answer emulator: 2 received packets lost, the queue of 1024 packets was full");
}

TEST_F(AnswerEmulatorTest, AnswersThatFindTheQueueFullAreCountedAndReportedAtStop) {
  Request(1, 1, "Q");
  Answer(1, 1, 1, "A");
  // With a 10 s delay, nothing leaves the answer queue. Three bursts of 400 make 1200 answers, the
  // queue holds 1024, and 1200 - 1024 = 176 are lost.
  emulator.List(1).delayMinMs = emulator.List(1).delayMaxMs = 10000;
  Start();
  for (int burst = 0; burst < 3; ++burst) {
    for (int k = 0; k < 400; ++k) Receive("Q");
    Tick();
  }
  EXPECT_EQ(emulator.QueuedAnswers(), AnswerQueue::kEntryCount);
  EXPECT_EQ(emulator.LostAnswers(), 1200u - AnswerQueue::kEntryCount);
  // The stop writes the line for losses whose burst had not yet been reported.
  emulator.ToggleRunning();  // the losses of a burst cut short by the stop
  EXPECT_EQ(EventTexts(),
            std::vector<std::string>{
                "Answer emulator: 176 answers lost, the queue of 1024 answers was full"});
}

TEST_F(AnswerEmulatorTest, APacketLongerThanASlotIsCutAndStillMatches) {
  Request(1, 1, "AT");
  Answer(1, 1, 1, "OK");
  Start();
  // Only the first bytes of a 70000-byte packet are kept, and since they begin with "AT" the
  // packet still matches.
  std::string big(70000, 'z');
  big[0] = 'A';
  big[1] = 'T';
  Receive(big);
  Run(3);
  EXPECT_EQ(SentTexts(), std::vector<std::string>{"OK"});
}

TEST_F(AnswerEmulatorTest, PacketInputOffTakesNothing) {
  Request(1, 1, "AT");
  Answer(1, 1, 1, "OK");
  Start();
  // Deactivate both stops the emulator and turns packet input off. After that, neither raw packets
  // nor packet texts reach the incoming queue or the incoming text.
  emulator.Deactivate();
  EXPECT_FALSE(emulator.Running());
  EXPECT_FALSE(emulator.PacketInputOn());
  Receive("AT");
  emulator.PacketTextReceived("p", "AT", ReadMode::kAscii);
  EXPECT_EQ(emulator.IncomingCount(), 0u);
  EXPECT_EQ(emulator.IncomingText(), "");
}

TEST_F(AnswerEmulatorTest, TheIncomingModeIsLimeFor300Milliseconds) {
  EXPECT_FALSE(emulator.IncomingModeLime());
  // The incoming text is the time prefix followed by the packet text. The mode text follows the
  // read mode: kHex shows "HEX" and kCustom shows "CUSTOM".
  emulator.PacketTextReceived(" [12:00:00:000] ", "41 54 ", ReadMode::kHex);
  EXPECT_EQ(emulator.IncomingText(), " [12:00:00:000] 41 54 ");
  EXPECT_EQ(emulator.IncomingModeText(), "HEX");
  // The lime indication lasts 300 ms: at 299 ms it is still on, and at 300 ms it is off.
  clock.AdvanceMillis(299);
  EXPECT_TRUE(emulator.IncomingModeLime());
  clock.AdvanceMillis(1);
  EXPECT_FALSE(emulator.IncomingModeLime());
  emulator.PacketTextReceived("", "x", ReadMode::kCustom);
  EXPECT_EQ(emulator.IncomingModeText(), "CUSTOM");
}

TEST_F(AnswerEmulatorTest, ResetClearsTheCountersOfAllLists) {
  Request(7, 1, "Q");
  Answer(7, 1, 1, "A");
  Start();
  Receive("Q");
  Run(3);
  EXPECT_EQ(emulator.Counters(7).read, 1u);
  // Resetting clears the counters of every list, not only the current one.
  emulator.ResetCounters();
  EXPECT_EQ(emulator.Counters(7).read, 0u);
  EXPECT_EQ(emulator.ReadCountText(), "Read : 0");
  // The fixed text of "R" until something counts again.
  EXPECT_EQ(emulator.SendCountsText(), "Send : 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
  Receive("Q");
  Run(3);
  EXPECT_EQ(emulator.SendCountsText(), "Send : 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
}

TEST_F(AnswerEmulatorTest, ListsAndRequestsStepAndWrap) {
  // List numbers run 1..20 and wrap both ways. Request numbers run 1..16 and wrap the same way.
  emulator.ShowPreviousList();
  EXPECT_EQ(emulator.CurrentListNumber(), 20);
  emulator.ShowNextList();
  EXPECT_EQ(emulator.CurrentListNumber(), 1);
  emulator.SelectRequest(16);
  emulator.SelectNextRequest();
  EXPECT_EQ(emulator.SelectedRequestNumber(), 1);
  emulator.SelectPreviousRequest();
  EXPECT_EQ(emulator.SelectedRequestNumber(), 16);
  // Showing a list selects its request 1. A list number outside 1..20 is ignored, so list 9 stays
  // shown.
  emulator.ShowList(9);
  EXPECT_EQ(emulator.SelectedRequestNumber(), 1);
  emulator.ShowList(21);
  EXPECT_EQ(emulator.CurrentListNumber(), 9);
  EXPECT_EQ(emulator.ListNames()[8], "List 9");
}

}  // namespace
}  // namespace lorvex
