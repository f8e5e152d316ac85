// The packet counter's counting, labels, resets, list edits and file output.
#include "packettools/packet_counter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "config/config_test_bytes.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using test::TempDir;

struct Lines final : PacketLineSink {
  void AddPacketLine(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

class PacketCounterTest : public ::testing::Test {
 protected:
  PacketCounterTest() {
    counter.SetLineSink(&sink);
    counter.SetShowLog(true);
  }
  // Sets row (1..16) of a list through the window's path.
  void SetRow(SubstrListId list, int row, std::string_view text) {
    counter.SetVisibleList(list);
    ASSERT_FALSE(counter.SetRowText(row - 1, text).failed());
  }
  ManualClock clock;
  EventLog events;
  PacketCounter counter{clock, events};
  Lines sink;
};

constexpr PortNumber kB7 = kFirstBPort + 6;

// Rows 2 and 5 match on B7 / A2 / MAIN: counted in both, one line per row in
// row order with the row's and port's label.
TEST_F(PacketCounterTest, LabelsPerPortAndRow) {
  struct Case {
    SubstrListId list;
    PortNumber port;
    const char* label2;
    const char* label5;
  };
  const Case cases[] = {
      {SubstrListId::kB, kB7, "[F02 PB07]:", "[F05 PB07]:"},
      {SubstrListId::kA, 2, "[F02 PA 2]:", "[F05 PA 2]:"},
      {SubstrListId::kMain, kMainPort, "[F02 MAIN]:", "[F05 MAIN]:"},
  };
  for (const Case& c : cases) {
    sink.lines.clear();
    SetRow(c.list, 2, "TEMP");
    SetRow(c.list, 5, "=2");
    SetRow(c.list, 7, "absent");
    counter.SetLabel(true);
    counter.CountPacket(c.port, "P> ", Direction::kReceived, "TEMP=21.5");
    ASSERT_EQ(sink.lines.size(), 2u);
    EXPECT_EQ(sink.lines[0], std::string(c.label2) + "P> TEMP=21.5");
    EXPECT_EQ(sink.lines[1], std::string(c.label5) + "P> TEMP=21.5");
    EXPECT_EQ(counter.Count(c.port, 1), 1u);
    EXPECT_EQ(counter.Count(c.port, 4), 1u);
    EXPECT_EQ(counter.Count(c.port, 6), 0u);
    counter.SetLabel(false);
    counter.CountPacket(c.port, "P> ", Direction::kReceived, "TEMP");
    EXPECT_EQ(sink.lines.back(), "P> TEMP");
    // The output flag off: counted, not put out.
    counter.SetRowOutput(1, false);
    counter.CountPacket(c.port, "P> ", Direction::kReceived, "TEMP");
    EXPECT_EQ(sink.lines.size(), 3u);
    EXPECT_EQ(counter.Count(c.port, 1), 3u);
  }
}

// Which packets count: the directions, an empty row, case, port numbers.
TEST_F(PacketCounterTest, WhatCounts) {
  SetRow(SubstrListId::kMain, 1, "ok");
  SetRow(SubstrListId::kMain, 3, "");
  struct Case {
    bool rx, tx;
    PortNumber port;
    Direction direction;
    const char* text;
    uint32_t row1;  // the count of row 1 afterwards
  };
  const Case cases[] = {
      {true, false, kMainPort, Direction::kReceived, "ok", 1},
      {true, false, kMainPort, Direction::kSent, "ok", 0},  // RX on, TX off
      {false, true, kMainPort, Direction::kSent, "ok", 1},
      {false, true, kMainPort, Direction::kReceived, "ok", 0},
      {true, true, kMainPort, Direction::kReceived, "OK", 0},  // case-sensitive
      {true, true, kMainPort, Direction::kReceived, "xokx", 1},
      {true, true, 19, Direction::kReceived, "ok", 0},  // no such port
  };
  for (const Case& c : cases) {
    counter.ResetAll();
    counter.SetRx(c.rx);
    counter.SetTx(c.tx);
    counter.CountPacket(c.port, "", c.direction, c.text);
    EXPECT_EQ(counter.Count(kMainPort, 0), c.row1) << c.text << c.rx << c.tx;
    EXPECT_EQ(counter.Count(kMainPort, 2), 0u) << "an empty row never matches";
  }
}

// The A list is shared, with a counter per port; cells follow the visible
// list and turn yellow until the colour timer.
TEST_F(PacketCounterTest, SharedListsCountPerPortInTheirColumns) {
  SetRow(SubstrListId::kA, 4, "x");
  counter.CountPacket(1, "", Direction::kReceived, "x");
  counter.CountPacket(2, "", Direction::kReceived, "x");
  counter.CountPacket(2, "", Direction::kReceived, "x");
  EXPECT_EQ(counter.Count(1, 3), 1u);
  EXPECT_EQ(counter.Count(2, 3), 2u);
  EXPECT_EQ(counter.CellCount(PacketCounter::CellOf(1, 4)), 1u);
  EXPECT_EQ(counter.CellCount(PacketCounter::CellOf(2, 4)), 2u);
  EXPECT_TRUE(counter.Highlighted(PacketCounter::CellOf(2, 4)));
  counter.ClearHighlights();
  EXPECT_FALSE(counter.Highlighted(PacketCounter::CellOf(2, 4)));

  // While the window is closed, counting goes on and no cell changes.
  counter.SetVisibleList(std::nullopt);
  counter.CountPacket(1, "", Direction::kReceived, "x");
  EXPECT_EQ(counter.Count(1, 3), 2u);
  EXPECT_FALSE(counter.Highlighted(PacketCounter::CellOf(1, 4)));
  counter.SetVisibleList(SubstrListId::kA);
  EXPECT_EQ(counter.CellCount(PacketCounter::CellOf(1, 4)), 2u);
  EXPECT_EQ(counter.CellCount(PacketCounter::CellOf(3, 4)), 0u);  // no third column
}

// The resets: emptying a row, a column, a cell, Clear List and Reset All each
// touch exactly their counters.
TEST_F(PacketCounterTest, Resets) {
  for (const SubstrListId list : {SubstrListId::kMain, SubstrListId::kA, SubstrListId::kB})
    for (int row = 1; row <= 16; ++row) SetRow(list, row, "p");
  auto fillAll = [&] {
    for (PortNumber port = 0; port < PacketCounter::kPortCount; ++port)
      counter.CountPacket(port, "", Direction::kReceived, "p");
  };
  auto countAll = [&](auto expected) {
    for (PortNumber port = 0; port < PacketCounter::kPortCount; ++port)
      for (int row = 0; row < 16; ++row)
        EXPECT_EQ(counter.Count(port, row), expected(port, row) ? 1u : 0u)
            << int(port) << " " << row;
  };
  const auto isB = [](int port) { return port >= kFirstBPort; };

  fillAll();
  counter.SetVisibleList(SubstrListId::kB);
  counter.ClearHighlights();
  ASSERT_FALSE(counter.SetRowText(2, "").failed());  // row 3 emptied on the B tab
  countAll([&](int port, int row) { return !(isB(port) && row == 2); });
  EXPECT_TRUE(counter.Highlighted(PacketCounter::CellOf(16, 3)));
  EXPECT_FALSE(counter.Highlighted(PacketCounter::CellOf(16, 4)));

  counter.ResetColumn(15);
  countAll([&](int port, int row) {
    return !(isB(port) && row == 2) && port != kFirstBPort + 14;
  });
  EXPECT_FALSE(counter.Highlighted(PacketCounter::CellOf(15, 3)));

  counter.ResetCell(PacketCounter::CellOf(1, 16));
  EXPECT_EQ(counter.Count(kFirstBPort, 15), 0u);
  EXPECT_TRUE(counter.Highlighted(PacketCounter::CellOf(1, 16)));

  counter.ResetAll();
  countAll([](int, int) { return false; });

  for (int row = 1; row <= 16; ++row) SetRow(SubstrListId::kB, row, "p");
  fillAll();
  counter.SetRowOutput(0, false);
  counter.ClearList();  // on the B tab: the hub ports only
  countAll([&](int port, int) { return !isB(port); });
  for (const std::string& s : counter.Settings().List(SubstrListId::kB).substrings)
    EXPECT_EQ(s, "");
  EXPECT_FALSE(counter.Settings().List(SubstrListId::kB).output[0]);
  EXPECT_EQ(counter.Settings().List(SubstrListId::kA).substrings[0], "p");
}

TEST_F(PacketCounterTest, CopyAndPasteCarryAListToAnotherTab) {
  SetRow(SubstrListId::kMain, 1, "one");
  SetRow(SubstrListId::kMain, 16, "sixteen");
  counter.SetVisibleList(SubstrListId::kB);
  counter.PasteList();  // nothing copied yet
  EXPECT_FALSE(counter.PasteEnabled());
  EXPECT_EQ(counter.Settings().List(SubstrListId::kB).substrings[0], "");
  counter.SetVisibleList(SubstrListId::kMain);
  counter.CopyList();
  EXPECT_TRUE(counter.PasteEnabled());
  counter.SetVisibleList(SubstrListId::kB);
  counter.PasteList();
  EXPECT_EQ(counter.Settings().List(SubstrListId::kB).substrings,
            counter.Settings().List(SubstrListId::kMain).substrings);
  EXPECT_TRUE(counter.SetRowText(0, std::string(256, 'a')).failed());
  EXPECT_EQ(counter.Settings().List(SubstrListId::kB).substrings[0], "one");
}

// The file: created anew, CR LF lines; a write that fails ends the file
// output with an event line that gives the system's reason.
TEST_F(PacketCounterTest, FileOutput) {
  TempDir dir;
  const std::string path = dir.File("filtered.txt");
  test::WriteBytes(path, test::Bytes{'o', 'l', 'd'});
  SetRow(SubstrListId::kMain, 2, "v");
  counter.SetLabel(true);
  ASSERT_FALSE(counter.StartFile(path).failed());
  EXPECT_TRUE(counter.FileOn());
  counter.CountPacket(kMainPort, "> ", Direction::kReceived, "v1");
  counter.CountPacket(kMainPort, "> ", Direction::kReceived, "v2");
  counter.StopFile();
  EXPECT_FALSE(counter.FileOn());
  const test::Bytes bytes = test::ReadBytes(path);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "[F02 MAIN]:> v1\r\n[F02 MAIN]:> v2\r\n");

  EXPECT_TRUE(counter.StartFile(dir.File("no/such/folder.txt")).failed());
  EXPECT_FALSE(counter.FileOn());

  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  ASSERT_FALSE(counter.StartFile("/dev/full").failed());
  counter.CountPacket(kMainPort, "> ", Direction::kReceived, "v3");
  counter.Flush();
  EXPECT_FALSE(counter.FileOn());
  ASSERT_FALSE(events.Lines().empty());
  EXPECT_NE(events.Lines().back().find("Packet counter"), std::string::npos);
  EXPECT_NE(events.Lines().back().find(SystemErrorText(ENOSPC)), std::string::npos)
      << events.Lines().back();
  counter.CountPacket(kMainPort, "> ", Direction::kReceived, "v4");  // counting goes on
  EXPECT_EQ(counter.Count(kMainPort, 1), 4u);
}

}  // namespace
}  // namespace lorvex
