/*
 * Tests SendPipeline, which encodes a command with its suffix and send mode, writes it to the main
 * port, then echoes, counts and records it, or hands special commands to hooks. The fixture builds
 * the main port's parts in declaration order around a real pty. It fills SendHooks with callbacks
 * that record their calls, so a test can check both what the device read and which hooks ran.
 * SendTick finishes a packet the port did not take at once, and a send made while a packet is
 * unfinished is refused as kBusy.
 */
#include "send/send_pipeline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <string>
#include <vector>

#include "receive/port_receiver.h"
#include "send/command_line.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using test::PtyPair;
using test::TempDir;
using test::WaitUntil;
using Bytes = std::vector<uint8_t>;
using std::chrono::milliseconds;

Bytes BytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The main port's parts around a pipeline, the port a real pty.
class SendPipelineTest : public ::testing::Test {
 protected:
  // Hooks are set in the constructor so every test starts with the recording ones; tests that need
  // others call SetHooks again.
  SendPipelineTest() { pipeline.SetHooks(RecordingHooks()); }

  SendHooks RecordingHooks() {
    SendHooks h;
    // Counts its calls and answers pressOpenPort, so a test chooses whether the user opens the
    // port.
    h.openPortDialog = [this] {
      ++openPortDialogs;
      return pressOpenPort;
    };
    h.connectPort = [this] { ++connectClicks; };
    h.stopPacketGenerator = [this] { ++generatorStops; };
    h.periodicModeActive = [this] { return periodicMode; };
    h.startPeriodicPause = [this](int64_t ms) { pauses.push_back(ms); };
    h.startCommandList = [this](int list) { commandLists.push_back(list); };
    h.sendFileNow = [this](const std::string& path) { files.push_back(path); };
    h.commandListModeActive = [this] { return commandListMode; };
    h.binaryLogSent = [this](const uint8_t* b, std::size_t n) {
      binaryLog.insert(binaryLog.end(), b, b + n);
    };
    // Each counted packet is stored as port|prefix|text, and its direction must be kSent.
    h.countPacket = [this](PortNumber port, std::string_view prefix, Direction d,
                           std::string_view text) {
      EXPECT_EQ(d, Direction::kSent);
      counted.push_back(std::to_string(port) + "|" + std::string(prefix) + "|" + std::string(text));
    };
    return h;
  }

  void Connect() {
    connection.SetPortName(pty.SlavePath());
    connection.SetBaudText("115200");
    connection.ToggleConnection();
    // An ASSERT inside this void helper ends only Connect, not the test; later checks then fail on
    // the closed port.
    ASSERT_TRUE(connection.IsPortOpen());
  }

  // Everything the device received within a short while.
  Bytes DeviceReads(std::size_t count) { return pty.Read(count, milliseconds(2000)); }
  // A 50 ms read that yields nothing shows the device got no further byte.
  bool DeviceGetsNothingMore() { return pty.Read(1, milliseconds(50)).empty(); }

  std::vector<std::string> LogLines() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < log.Live().LineCount(); ++i) out.emplace_back(log.Live().Line(i));
    return out;
  }
  bool EventSays(const std::string& text) const {
    for (const std::string& line : events.Lines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  PtyPair pty;
  TempDir sysfs;
  ManualClock clock;  // 2026-12-14 12:00:00.000
  RecordingPrompt prompt;
  EventLog events;
  DisplayTables tables;
  LogWindowSettings windowSettings;
  MainLog log{windowSettings};
  TrafficCounters counters;
  // Members are built in declaration order. The receiver takes the counters, tables, settings, log
  // and clock declared above it, and the connection and pipeline take the receiver's parts, so
  // moving a member up would hand over an unbuilt object.
  PortReceiver receiver{kMainPortSizes, {counters, tables, windowSettings, log, clock}};
  ReceiveFifo& fifo = receiver.fifo();
  DisplaySettings& display = receiver.display();
  MainPortConnection connection{clock, prompt, events, receiver, sysfs.Path()};
  SendPipeline pipeline{
      {clock, prompt, events, connection, log, tables, display, windowSettings, counters, fifo}};

  // Answers the hooks give, set by a test before it sends.
  bool pressOpenPort = false;
  bool periodicMode = false;
  bool commandListMode = false;
  int openPortDialogs = 0;
  int connectClicks = 0;
  int generatorStops = 0;
  std::vector<int64_t> pauses;
  std::vector<int> commandLists;
  std::vector<std::string> files;
  Bytes binaryLog;
  std::vector<std::string> counted;
};

TEST_F(SendPipelineTest, ModbusRequestGoesOutAndIsEchoedCountedAndRecorded) {
  Connect();
  // Every prefix field is on, so the echo shows the port, the time, the byte count and the
  // direction mark.
  display.prefix = {true, true, true, true};
  pipeline.sentLog().Open();
  pipeline.sentLog().SetShowSendMode(true);

  // The spaces around the hex text are trimmed: the history entry holds "01 03 00 00 00 01".
  EXPECT_EQ(pipeline.SendPortData(" 01 03 00 00 00 01 ", "[SUM_MBUS]", SendMode::kHex, true),
            SendOutcome::kSent);

  // Six command bytes, then the two bytes 84 0A that the [SUM_MBUS] suffix appends.
  const Bytes wire = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A};
  EXPECT_EQ(DeviceReads(8), wire);
  EXPECT_FALSE(pipeline.IsSending());

  const std::string name = connection.SavedPortName();
  // The port name is right-aligned in 8 characters: a 5-character name gets 3 leading spaces, and
  // a longer one stands as it is.
  const std::string portField = name.size() >= 8 ? name : std::string(8 - name.size(), ' ') + name;
  const std::string prefix = "[" + portField + "] [12:00:00:000] [008]> ";
  const std::string text = "01 03 00 00 00 01 84 0A";
  // [008] is the count of the 8 bytes on the wire.
  ASSERT_EQ(log.Live().LineCount(), 1u);
  EXPECT_EQ(log.Live().Line(0), prefix + text);
  EXPECT_EQ(log.Live().Colour(0), windowSettings.sentColour);

  EXPECT_EQ(counters.Sent, 8u);
  EXPECT_EQ(pipeline.statistics().packets, 1u);
  EXPECT_EQ(pipeline.statistics().PacketsText(), "Send: 1");
  // Byte counts on the wire: 00 three times, 01 twice, 84 once.
  EXPECT_EQ(pipeline.statistics().byteCounts[0x00], 3u);
  EXPECT_EQ(pipeline.statistics().byteCounts[0x01], 2u);
  EXPECT_EQ(pipeline.statistics().byteCounts[0x84], 1u);
  EXPECT_EQ(binaryLog, wire);
  EXPECT_EQ(counted, std::vector<std::string>{"0|" + prefix + "|" + text});
  EXPECT_EQ(pipeline.history().Entry(1), "01 03 00 00 00 01");
  ASSERT_EQ(pipeline.sentLog().Lines().LineCount(), 1u);
  EXPECT_EQ(pipeline.sentLog().Lines().Line(0), "[H] " + text);
}

TEST_F(SendPipelineTest, ByteActionsChangeTheWireButNotTheEchoedCommand) {
  Connect();
  fifo.SetInvert(true);
  fifo.SetReverse(true);
  // The echo shows the command and its suffix unchanged; the last packet's hex text shows the
  // bytes actually written.
  ASSERT_EQ(pipeline.SendPortData("A", "$0D", SendMode::kAscii, false), SendOutcome::kSent);
  // ~0x41 is 0xBE (10111110), which reversed is 01111101 = 0x7D; ~0x0D is 0xF2 (11110010), which
  // reversed is 01001111 = 0x4F.
  EXPECT_EQ(DeviceReads(2), (Bytes{0x7D, 0x4F}));  // ~0x41 reversed, ~0x0D reversed
  EXPECT_EQ(LogLines(), std::vector<std::string>{"A[$0D]"});
  EXPECT_EQ(pipeline.LastPacket().HexText, "7D 4F ");
  EXPECT_EQ(pipeline.history().Entry(1), "");  // not asked for
}

TEST_F(SendPipelineTest, ClosedPortClearsFirstThenAsksToOpenAndIgnoresNestedSends) {
  // An old line is logged first, so the test can see that clearLogBeforeSend ran before the port
  // check.
  log.MemoUpd("", "old line", clock.Now(), "", "", "", "", true, 0);
  SendOutcome nested = SendOutcome::kSent;
  bool sendingInside = false;
  SendHooks hooks = RecordingHooks();
  hooks.clearLogBeforeSend = [&] { log.ClearLogs(); };
  // The send made inside the dialog must find IsSending true and be refused as kBusy.
  hooks.openPortDialog = [&] {
    ++openPortDialogs;
    // A timer firing inside the modal dialog.
    sendingInside = pipeline.IsSending();
    nested = pipeline.SendPortData("AT", "$0D", SendMode::kAscii, true);
    // Answering true counts as pressing open, which fires connectPort once.
    return true;
  };
  pipeline.SetHooks(hooks);

  EXPECT_EQ(pipeline.SendPortData("AT", "$0D", SendMode::kAscii, true), SendOutcome::kPortClosed);
  EXPECT_TRUE(LogLines().empty());
  EXPECT_EQ(openPortDialogs, 1);
  EXPECT_TRUE(sendingInside);
  EXPECT_EQ(nested, SendOutcome::kBusy);
  EXPECT_EQ(connectClicks, 1);
  EXPECT_EQ(generatorStops, 1);
  EXPECT_FALSE(pipeline.IsSending());
  EXPECT_EQ(pipeline.history().Entry(1), "");
  // Although the dialog said yes, the command was not written, counted or kept in the history.
  EXPECT_EQ(counters.Sent, 0u);

  // Without a dialog of the window, the Prompt asks.
  pipeline.SetHooks({});
  EXPECT_EQ(pipeline.SendPortData("AT", "", SendMode::kAscii, true), SendOutcome::kPortClosed);
  EXPECT_EQ(prompt.questions, std::vector<std::string>{std::string(kOpenPortQuestion)});
}

TEST_F(SendPipelineTest, SpecialCommandsGoToTheirHooksOrOutAsText) {
  Connect();
  // Outside "Periodic" a pause line is plain text.
  EXPECT_EQ(pipeline.SendPortData("[delay:]500", "$0D", SendMode::kAscii, true),
            SendOutcome::kSent);
  periodicMode = true;
  // In Periodic mode the pause line starts a pause through startPeriodicPause instead of being
  // written.
  EXPECT_EQ(pipeline.SendPortData("[delay:]500", "$0D", SendMode::kAscii, true),
            SendOutcome::kDelayStarted);
  // A pause whose number does not parse starts a pause of 0 ms.
  EXPECT_EQ(pipeline.SendPortData("[delay:]x", "$0D", SendMode::kAscii, true),
            SendOutcome::kDelayStarted);
  EXPECT_EQ(pauses, (std::vector<int64_t>{500, 0}));
  periodicMode = false;

  // 007 starts list 7, while abc and 000 are not taken as lists and go out as text.
  EXPECT_EQ(pipeline.SendPortData("[sendcmdlist:]007", "$0D", SendMode::kAscii, true),
            SendOutcome::kCommandListStarted);
  EXPECT_EQ(commandLists, std::vector<int>{7});
  EXPECT_EQ(pipeline.SendPortData("[sendcmdlist:]abc", "$0D", SendMode::kAscii, true),
            SendOutcome::kSent);
  EXPECT_EQ(pipeline.SendPortData("[sendcmdlist:]000", "$0D", SendMode::kAscii, true),
            SendOutcome::kSent);

  display.prefix.direction = true;
  // The file command is echoed with the direction mark and handed to sendFileNow, not written.
  EXPECT_EQ(pipeline.SendPortData("[sendfile:]/tmp/data.bin", "$0D", SendMode::kAscii, true),
            SendOutcome::kFileSent);
  EXPECT_EQ(files, std::vector<std::string>{"/tmp/data.bin"});
  EXPECT_EQ(LogLines().back(), "> [sendfile:]/tmp/data.bin");

  // 48 bytes: "[delay:]500\r" is 12 and each "[sendcmdlist:]...\r" is 18; the $0D suffix ends each
  // one with a carriage return.
  EXPECT_EQ(DeviceReads(48), BytesOf("[delay:]500\r[sendcmdlist:]abc\r[sendcmdlist:]000\r"));
  // Nothing more reaches the device. The history below lists newest first and lacks the two pause
  // lines sent in Periodic mode, while the earlier plain-text one stays.
  EXPECT_TRUE(DeviceGetsNothingMore());
  // The history takes list and file commands too, but no pause line.
  EXPECT_EQ(pipeline.history().PopupItems("["),
            (std::vector<std::string>{"[sendfile:]/tmp/data.bin", "[sendcmdlist:]000",
                                      "[sendcmdlist:]abc", "[sendcmdlist:]007", "[delay:]500"}));
}

// Without file sending, command lists or additional ports the commands that
// need them say so; a file command is still echoed, nothing reaches the port.
TEST_F(SendPipelineTest, CommandsWithoutTheirPartOfTheProgramSayNotAvailable) {
  SendHooks hooks = RecordingHooks();
  hooks.sendFileNow = nullptr;
  hooks.startCommandList = nullptr;
  pipeline.SetHooks(hooks);
  Connect();
  display.prefix.direction = true;
  // The event count is taken first, so only the three not-available events are checked.
  const std::size_t eventsBefore = events.Lines().size();
  EXPECT_EQ(pipeline.SendPortData("[sendfile:]/tmp/data.bin", "$0D", SendMode::kAscii, true),
            SendOutcome::kNotAvailable);
  // The file command is still echoed, though nothing is sent.
  EXPECT_EQ(LogLines(), std::vector<std::string>{"> [sendfile:]/tmp/data.bin"});
  EXPECT_EQ(pipeline.SendPortData("[sendcmdlist:]007", "$0D", SendMode::kAscii, true),
            SendOutcome::kNotAvailable);
  // Even with button 5 set up, the send to an additional port is not available with these hooks.
  pipeline.SetAddPortButton(5, true, "ttyUSB1", "B_3");
  EXPECT_EQ(pipeline.SendToAddPort("X", "", SendMode::kAscii, 5), SendOutcome::kNotAvailable);
  ASSERT_EQ(events.Lines().size(), eventsBefore + 3);
  EXPECT_TRUE(EventSays("Send file: not available in this version"));
  EXPECT_TRUE(EventSays("Command list: not available in this version"));
  EXPECT_TRUE(EventSays("Send to an additional port: not available in this version"));
  EXPECT_EQ(LogLines().size(), 1u);
  EXPECT_TRUE(DeviceGetsNothingMore());
  EXPECT_EQ(pipeline.statistics().packets, 0u);
}

TEST_F(SendPipelineTest, HistoryTakesOnlyWhatItMay) {
  Connect();
  commandListMode = true;
  // In command-list mode the command is sent but not kept in the history.
  pipeline.SendPortData("LIST", "", SendMode::kAscii, true);
  commandListMode = false;
  // 255 characters are sent but are too long for the history.
  pipeline.SendPortData(std::string(255, 'L'), "", SendMode::kAscii, true);
  pipeline.SendPortData("KEEP", "", SendMode::kAscii, true);
  // 263 = 4 + 255 + 4 bytes: all three commands are on the wire, with no suffix.
  EXPECT_EQ(DeviceReads(263).size(), 263u);  // all three were sent
  EXPECT_EQ(pipeline.history().PopupItems(""), std::vector<std::string>{"KEEP"});
  // Empty command and suffix: nothing at all.
  EXPECT_EQ(pipeline.SendPortData("", "", SendMode::kAscii, true), SendOutcome::kNothingToSend);
  // The empty send counts no packet; the three come from the sends above.
  EXPECT_EQ(pipeline.statistics().packets, 3u);
}

TEST_F(SendPipelineTest, LongPacketIsFinishedByTicksWhileFurtherSendsWait) {
  Connect();
  display.prefix.count = true;
  // 64999 bytes are more than the pty takes in one write, so the send returns kWriting and the
  // rest waits for SendTick.
  const std::string big(64999, 'x');
  // The pty takes far less than this at once.
  ASSERT_EQ(pipeline.SendPortData(big, "", SendMode::kAscii, false), SendOutcome::kWriting);
  EXPECT_TRUE(pipeline.IsSending());
  EXPECT_TRUE(LogLines().empty());  // echoed once it is out

  // Two refusals while the packet is pending log only one event.
  EXPECT_EQ(pipeline.SendPortData("B", "", SendMode::kAscii, true), SendOutcome::kBusy);
  EXPECT_EQ(pipeline.SendPortData("B", "", SendMode::kAscii, true), SendOutcome::kBusy);
  EXPECT_EQ(events.Lines().size(), 2u);  // "Port open OK" and one refusal
  EXPECT_TRUE(EventSays("previous packet is still being written"));
  EXPECT_EQ(pipeline.history().Entry(1), "");

  Bytes received;
  // Each round reads up to 4096 bytes on the device side to make room, then ticks the pipeline; it
  // ends once the pipeline is idle and all bytes have arrived.
  ASSERT_TRUE(WaitUntil([&] {
    const Bytes chunk = pty.Read(4096, milliseconds(5));
    received.insert(received.end(), chunk.begin(), chunk.end());
    pipeline.SendTick();
    return !pipeline.IsSending() && received.size() >= big.size();
  }));
  EXPECT_EQ(received, BytesOf(big));
  // With the count prefix on, the echo starts with [64999].
  EXPECT_EQ(LogLines(), std::vector<std::string>{"[64999]" + big});
  EXPECT_EQ(counters.Sent, 64999u);

  EXPECT_EQ(pipeline.SendPortData("B", "", SendMode::kAscii, true), SendOutcome::kSent);
  EXPECT_EQ(DeviceReads(1), BytesOf("B"));
}

TEST_F(SendPipelineTest, StalledDeviceGivesTheRestUpAfterTheBound) {
  Connect();
  const std::string big(64999, 'y');
  ASSERT_EQ(pipeline.SendPortData(big, "", SendMode::kAscii, false), SendOutcome::kWriting);
  // Nobody reads the device side. The kernel still moves what the driver took
  // across the pair in the background, so tick until it takes nothing more
  // before the stall is timed on the clock.
  std::size_t pending = pipeline.PendingBytes();
  for (int steady = 0; steady < 5;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pipeline.SendTick();
    steady = pipeline.PendingBytes() == pending ? steady + 1 : 0;
    pending = pipeline.PendingBytes();
  }
  ASSERT_GT(pending, 0u);
  // 900 ms of stall is still within the bound, so the packet keeps waiting.
  clock.AdvanceMillis(900);
  pipeline.SendTick();
  EXPECT_TRUE(pipeline.IsSending());
  clock.AdvanceMillis(200);  // past 1 s + 64 characters at 115200 baud
  // At 1100 ms the bound of 1 s plus the few milliseconds that 64 characters take at 115200 baud
  // has passed, so the rest is given up.
  pipeline.SendTick();
  EXPECT_FALSE(pipeline.IsSending());
  EXPECT_TRUE(EventSays("Packet not sent whole"));
  // Logged and counted like every packet whose write failed.
  EXPECT_EQ(LogLines().size(), 1u);
  // All 64999 bytes are counted as sent, though part of them never left.
  EXPECT_EQ(counters.Sent, 64999u);
}

TEST_F(SendPipelineTest, CommandLineKeys) {
  // Closed port: the line stays for another try.
  EXPECT_EQ(SendLineAndClear(pipeline, "AT", "$0D", SendMode::kAscii), "AT");
  Connect();
  // After a send, SendLineAndClear returns an empty line and SendLineAndKeep returns the line
  // unchanged; both put the line in the history.
  EXPECT_EQ(SendLineAndClear(pipeline, "AT", "$0D", SendMode::kAscii), "");
  EXPECT_EQ(SendLineAndKeep(pipeline, "ATI", "$0D", SendMode::kAscii), "ATI");
  EXPECT_EQ(DeviceReads(7), BytesOf("AT\rATI\r"));
  EXPECT_EQ(pipeline.history().Entry(1), "ATI");

  SendHooks hooks = RecordingHooks();
  // In byte-by-byte mode the line goes to sendByteByByte, whose return value becomes the new line;
  // this hook drops the first character.
  hooks.byteByByteModeActive = [] { return true; };
  hooks.sendByteByByte = [](std::string_view line, std::string_view, SendMode) {
    return std::string(line.substr(1));
  };
  pipeline.SetHooks(hooks);
  EXPECT_EQ(SendLineAndKeep(pipeline, "xyz", "$0D", SendMode::kAscii), "yz");

  // The two lines are AT and ATI; the byte-by-byte send added none.
  EXPECT_EQ(log.Live().LineCount(), 2u);
  ClearLogsAndViews(log);
  EXPECT_EQ(log.Live().LineCount(), 0u);
  EXPECT_EQ(log.CharCount(), 0);
}

TEST_F(SendPipelineTest, AdditionalPortsGetTheirOwnEncodingAndNothingOfTheMainPort) {
  struct Queued {
    PortNumber port;
    Bytes bytes;
    std::string text;
  };
  std::vector<Queued> queued;
  SendHooks hooks = RecordingHooks();
  hooks.additionalPortName = [](PortNumber p) { return PortDisplayName(p); };
  hooks.queueSend = [&](PortNumber p, const QueuedPacket& q) {
    queued.push_back({p, Bytes(q.bytes, q.bytes + q.count), std::string(q.text)});
  };
  pipeline.SetHooks(hooks);
  display.prefix.port = true;
  display.prefix.direction = true;
  // Invert applies to the main port only, so the queued bytes below are unchanged.
  fifo.SetInvert(true);  // main port only

  pipeline.SetAddPortButton(5, true, "ttyUSB1", "B_3");
  // Only button 5 is set up, so exactly one packet is queued; the hex text and the 0D suffix make
  // three bytes.
  pipeline.SendToAllOpenPorts("01 02", " 0D", SendMode::kHex);
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].port, 5);
  EXPECT_EQ(queued[0].bytes, (Bytes{0x01, 0x02, 0x0D}));
  // The queued text keeps a trailing space that the log line and the counted text leave out.
  EXPECT_EQ(queued[0].text, "[ PortB 3]> 01 02 0D ");
  EXPECT_EQ(LogLines(), std::vector<std::string>{"[ PortB 3]> 01 02 0D"});
  EXPECT_EQ(counted, std::vector<std::string>{"5|[ PortB 3]> |01 02 0D"});
  // Nothing of the main port changes: no sent bytes, no packets, no history.
  EXPECT_EQ(counters.Sent, 0u);
  EXPECT_EQ(pipeline.statistics().packets, 0u);
  EXPECT_EQ(pipeline.history().Entry(1), "");

  // Beyond what a SendSlot holds.
  EXPECT_EQ(pipeline.SendToAddPort(std::string(32769, 'z'), "", SendMode::kAscii, 5),
            SendOutcome::kErrorPacket);
  // The oversized packet brings up "Error packet" and queues nothing.
  EXPECT_EQ(prompt.messages, std::vector<std::string>{"Error packet"});
  EXPECT_EQ(queued.size(), 1u);
  // Buttons that were never set up still have captions: button 1 is A_1 and button 18 is B_16.
  EXPECT_EQ(pipeline.AddPortButtonOf(1).caption, "A_1");
  EXPECT_EQ(pipeline.AddPortButtonOf(18).caption, "B_16");
}

}  // namespace
}  // namespace lorvex
