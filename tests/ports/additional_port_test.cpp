// An additional port on a real pty: its packets, cut by its set's rules, go to
// the main log with its prefix and colour and to the parsers under its
// number; forwarding sends them out of the other A port; the event watchers
// highlight, count and close.
#include "ports/additional_port.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "support/pty_pair.h"

namespace lorvex {
namespace {

using test::PtyPair;
using test::WaitUntil;

struct ParserInput {
  PortNumber port;
  std::string hex;
};

using CountedPacket = std::tuple<PortNumber, std::string, Direction, std::string>;

class RecordingParsers final : public ReceiveConsumers {
 public:
  void HexParserPacket(PortNumber port, std::string_view hexText, TimeStamp, bool) override {
    packets.push_back({port, std::string(hexText)});
  }
  void CountPacket(PortNumber port, std::string_view prefix, Direction direction,
                   std::string_view text) override {
    counted.emplace_back(port, std::string(prefix), direction, std::string(text));
  }
  bool WantsAllTextForms() const override { return true; }
  std::vector<ParserInput> packets;
  std::vector<CountedPacket> counted;
};

using PortLogLine = std::tuple<std::string, LogColour, Direction>;

class RecordingPortLog final : public PortLogSink {
 public:
  void AddLine(std::string_view line, LogColour colour, Direction direction) override {
    lines.emplace_back(std::string(line), colour, direction);
  }
  std::vector<PortLogLine> lines;
};

class RecordingSecondLog final : public SecondLogSink {
 public:
  void WriteSecondLogOnly(std::string_view line, LogColour) override {
    lines.emplace_back(line);
  }
  std::vector<std::string> lines;
};

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct APorts {
  SystemClock clock;
  DisplayTables tables;
  LogWindowSettings window;
  MainLog log{window};
  EventLog events;
  RecordingParsers parsers;
  AdditionalPortParts parts{tables, window, log, clock, events, parsers};
  AdditionalPort a1{kFirstAPort, parts};
  AdditionalPort a2{kLastAPort, parts};

  APorts() {
    a1.SetOtherPort(&a2);
    a2.SetOtherPort(&a1);
  }
  // Ticks both ports until cond holds (or five seconds pass).
  template <typename Cond>
  bool TickUntil(Cond cond) {
    return WaitUntil([&] {
      a1.Tick();
      a2.Tick();
      return cond();
    });
  }
  std::size_t Lines() const { return log.Live().LineCount(); }
};

// Packets of three bytes in HEX.
AddPortSet ThreeByteHexSet() {
  AddPortSet set;
  set.displayMode = 1;
  set.colour = 0x00123456;
  set.separation.pauseOn = false;
  set.separation.byteCountOn = true;
  set.separation.byteCount = 3;
  return set;
}

TEST(AdditionalPortTest, PacketsGoToTheMainLogAndTheParsersAsTheSetSays) {
  APorts ports;
  PtyPair pty;
  ports.a1.ApplySet(ThreeByteHexSet());
  ASSERT_FALSE(ports.a1.Open(pty.SlavePath(), LineSettings{}, false).failed());
  pty.Write(std::string("\x01\x02\x03\x04\x05\x06\x07", 7));
  ASSERT_TRUE(ports.TickUntil([&] { return ports.Lines() == 2; }));
  const std::string first(ports.log.Live().Line(0));
  EXPECT_EQ(first, "[" + pty.SlavePath() + "]01 02 03 ");
  EXPECT_EQ(ports.log.Live().Colour(0), LogColour{0x00123456});
  EXPECT_NE(std::string(ports.log.Live().Line(1)).find("04 05 06 "), std::string::npos);
  ASSERT_EQ(ports.parsers.packets.size(), 2u);
  EXPECT_EQ(ports.parsers.packets[0].port, kFirstAPort);
  EXPECT_EQ(ports.parsers.packets[0].hex, "01 02 03 ");

  // "Main log" and "Parsers" off: the seventh byte and two more make a packet
  // that goes nowhere but is counted as shown.
  AddPortSet quiet = ThreeByteHexSet();
  quiet.toMainLog = false;
  quiet.toParsers = false;
  ports.a1.ApplySet(quiet);
  pty.Write(std::string("\x08\x09", 2));
  ASSERT_TRUE(ports.TickUntil([&] { return ports.a1.counters().Output == 9; }));
  EXPECT_EQ(ports.Lines(), 2u);
  EXPECT_EQ(ports.parsers.packets.size(), 2u);
}

// A1 forwards to A2: what A1's peer sends comes out of A2's peer whole, and
// A1 still shows it.
TEST(AdditionalPortTest, ForwardingBridgesTheTwoPorts) {
  APorts ports;
  PtyPair peer1;
  PtyPair peer2;
  AddPortSet bridge;
  bridge.toOtherPort = true;
  ports.a1.ApplySet(bridge);
  ASSERT_FALSE(ports.a1.Open(peer1.SlavePath(), LineSettings{}, false).failed());
  ASSERT_FALSE(ports.a2.Open(peer2.SlavePath(), LineSettings{}, false).failed());
  std::string sent;
  for (int i = 0; i < 200; ++i) sent += "line " + std::to_string(i) + "\n";
  peer1.Write(sent);
  std::string arrived;
  const bool whole = ports.TickUntil([&] {
    const std::vector<uint8_t> got = peer2.Read(4096, std::chrono::milliseconds(5));
    arrived.append(got.begin(), got.end());
    return arrived.size() >= sent.size();
  });
  ASSERT_TRUE(whole) << arrived.size() << " of " << sent.size() << ", sent "
                     << ports.a2.counters().Sent << ", shown " << ports.a1.counters().Output;
  EXPECT_EQ(arrived, sent) << ports.a2.counters().Sent << " " << ports.a1.counters().Output;
  EXPECT_EQ(ports.a1.counters().Output, sent.size());
  EXPECT_EQ(ports.a2.counters().Sent, sent.size());
  EXPECT_EQ(ports.a2.counters().Received, 0u);
}

// Events run on the rendered text while "Track events" is on: "OK" paints
// the line in its colour and counts; "BYE" closes the port after the tick.
TEST(AdditionalPortTest, EventWatchersHighlightCountAndClose) {
  APorts ports;
  PtyPair pty;
  AddPortSet set;
  set.colour = 0x00000001;
  set.event1.text = "OK";
  set.event1.colour = 0x0000FF00;
  set.event2.text = "BYE";
  set.event2.highlight = false;
  set.event2.closePort = true;
  ports.a1.ApplySet(set);
  ASSERT_FALSE(ports.a1.Open(pty.SlavePath(), LineSettings{}, false).failed());
  pty.Write("OK 1\n");
  ASSERT_TRUE(ports.TickUntil([&] { return ports.Lines() == 1; }));
  EXPECT_EQ(ports.log.Live().Colour(0), LogColour{1});  // not tracked yet
  EXPECT_EQ(ports.a1.EventMatches(0), 0u);

  ports.a1.SetTrackEvents(true);
  pty.Write("OK 2\n");
  ASSERT_TRUE(ports.TickUntil([&] { return ports.Lines() == 2; }));
  EXPECT_EQ(ports.log.Live().Colour(1), LogColour{0x0000FF00});
  EXPECT_EQ(ports.a1.EventMatches(0), 1u);
  EXPECT_TRUE(ports.a1.IsOpen());

  pty.Write("BYE\n");
  ASSERT_TRUE(ports.TickUntil([&] { return !ports.a1.IsOpen(); }));
  EXPECT_EQ(ports.a1.EventMatches(1), 1u);
  EXPECT_EQ(ports.log.Live().Colour(2), LogColour{1});
  ASSERT_FALSE(ports.events.Lines().empty());
  EXPECT_NE(ports.events.Lines().back().find("PortA 1: closed by an event"), std::string::npos);
}

// Every receiver of A1 gets its copy of one packet: the binary file its bytes,
// the text file, the port's log window and the second log its line with the
// direction mark; A2, which sends the forwarded packet, shows it as sent with
// "> "; the packet counter counts it as sent on A2 and received on A1; the
// byte histograms count it on both sides. A packet of the main window's
// "A_1" goes into the text file and the log window as a sent line.
TEST(AdditionalPortTest, EveryReceiverGetsItsCopyOfAPacket) {
  APorts ports;
  test::TempDir dir;
  PtyPair peer1;
  PtyPair peer2;
  RecordingPortLog log1;
  RecordingPortLog log2;
  RecordingSecondLog second;
  ports.log.SetSecondLog(&second);
  AddPortSet set = ThreeByteHexSet();
  set.portPrefix = false;
  set.dirPrefix = true;
  set.toOtherPort = true;
  set.toSecondLog = true;
  ports.a1.ApplySet(set);
  ports.a1.SetLogWindow(&log1);
  ports.a2.SetLogWindow(&log2);
  ASSERT_FALSE(ports.a1.StartTextFile(dir.File("a1.txt"), LogFileMode::kReplace).failed());
  ASSERT_FALSE(ports.a1.StartBinFile(dir.File("a1.bin"), LogFileMode::kReplace).failed());
  ASSERT_FALSE(ports.a1.Open(peer1.SlavePath(), LineSettings{}, false).failed());
  ASSERT_FALSE(ports.a2.Open(peer2.SlavePath(), LineSettings{}, false).failed());

  peer1.Write(std::string("\x41\x42\x41", 3));
  ASSERT_TRUE(ports.TickUntil([&] { return ports.a2.counters().Sent == 3; }));
  const LogColour colour = 0x00123456;
  EXPECT_EQ(log1.lines, (std::vector<PortLogLine>{{"< 41 42 41 ", colour, Direction::kReceived}}));
  EXPECT_EQ(log2.lines, (std::vector<PortLogLine>{{"> 41 42 41 ", colour, Direction::kSent}}));
  EXPECT_EQ(second.lines, std::vector<std::string>{"< 41 42 41 "});
  EXPECT_EQ(ports.parsers.counted,
            (std::vector<CountedPacket>{{kLastAPort, "", Direction::kSent, "41 42 41 "},
                                        {kFirstAPort, "", Direction::kReceived, "41 42 41 "}}));
  EXPECT_EQ(ports.a1.histograms().received[0x41], 2u);
  EXPECT_EQ(ports.a1.histograms().received[0x42], 1u);
  EXPECT_EQ(ports.a2.histograms().sent[0x41], 2u);
  EXPECT_EQ(ports.a1.histograms().sent[0x41], 0u);

  const uint8_t ab[] = {'A', 'B'};
  ASSERT_FALSE(ports.a1.QueueSend(ab, 2, "> AB", 0x000000FF).failed());
  std::string out;
  ASSERT_TRUE(ports.TickUntil([&] {
    const std::vector<uint8_t> got = peer1.Read(16, std::chrono::milliseconds(5));
    out.append(got.begin(), got.end());
    return out == "AB";
  }));
  EXPECT_EQ(log1.lines.back(), (PortLogLine{"> AB", 0x000000FF, Direction::kSent}));
  ASSERT_FALSE(ports.a1.StopTextFile().failed());
  ASSERT_FALSE(ports.a1.StopBinFile().failed());
  EXPECT_EQ(FileText(dir.File("a1.txt")), "< 41 42 41 \r\n> AB\r\n");
  EXPECT_EQ(FileText(dir.File("a1.bin")), "ABA");
}

// A file that cannot be written stops by itself with an event line; the
// port goes on.
TEST(AdditionalPortTest, AFileThatCannotBeWrittenStopsWithAnEventLine) {
  APorts ports;
  PtyPair pty;
  ports.a1.ApplySet(ThreeByteHexSet());
  ASSERT_FALSE(ports.a1.StartTextFile("/dev/full", LogFileMode::kAppend).failed());
  ASSERT_FALSE(ports.a1.StartBinFile("/dev/full", LogFileMode::kAppend).failed());
  ASSERT_FALSE(ports.a1.Open(pty.SlavePath(), LineSettings{}, false).failed());
  pty.Write(std::string("\x01\x02\x03", 3));
  ASSERT_TRUE(ports.TickUntil([&] { return !ports.a1.TextFileOn() && !ports.a1.BinFileOn(); }));
  bool binary = false;
  bool text = false;
  for (const std::string& line : ports.events.Lines()) {
    binary = binary || line.find("Error write binary file 1") != std::string::npos;
    text = text || line.find("PortA 1: the text file stopped") != std::string::npos;
  }
  EXPECT_TRUE(binary);
  EXPECT_TRUE(text);
  EXPECT_TRUE(ports.a1.IsOpen());
  EXPECT_EQ(ports.Lines(), 1u);
}

}  // namespace
}  // namespace lorvex
