// The A ports' sets as the window edits them: navigation stays within 1..100,
// an edit lands in the current set and the live settings at once, switching
// sets keeps each set's values, and the current sets, the line settings and
// the edits come back from "PortsAddCfg" after a restart.
#include "ports/add_port_sets.h"

#include <gtest/gtest.h>

#include "support/pty_pair.h"

namespace lorvex {
namespace {

struct Rig {
  explicit Rig(const std::string& folder) : store(folder) {}
  SystemClock clock;
  DisplayTables tables;
  LogWindowSettings window;
  MainLog log{window};
  EventLog events;
  ReceiveConsumers parsers;
  AdditionalPorts ports{AdditionalPortParts{tables, window, log, clock, events, parsers}};
  AddPortSettingsStore store;
  AddPortSetBinding sets{store, ports};
};

TEST(AddPortSetBindingTest, NavigationStaysWithinTheHundredSets) {
  test::TempDir dir;
  Rig rig(dir.Path());
  (void)rig.store.Load();
  rig.sets.ApplyCurrentSets();
  EXPECT_EQ(rig.sets.CurrentSet(0), 1);
  EXPECT_FALSE(rig.sets.CanGoBack(0));
  rig.sets.PreviousSet(0);
  EXPECT_EQ(rig.sets.CurrentSet(0), 1);
  rig.sets.SelectSet(0, 250);
  EXPECT_EQ(rig.sets.CurrentSet(0), 100);
  EXPECT_FALSE(rig.sets.CanGoForward(0));
  rig.sets.NextSet(0);
  EXPECT_EQ(rig.sets.CurrentSet(0), 100);
  EXPECT_EQ(rig.sets.CurrentSet(1), 1);  // the other port keeps its own
  const std::vector<std::string> names = rig.sets.SetNames(0);
  ASSERT_EQ(names.size(), 100u);
  EXPECT_EQ(names[99], "[----]");
}

TEST(AddPortSetBindingTest, EditsStayWithTheirSetAndSurviveARestart) {
  test::TempDir dir;
  LineSettings line;
  line.baudRate = 57600;
  line.dataBits = 7;
  line.parity = Parity::kEven;
  line.stopBits = StopBits::kTwo;
  line.handshake = Handshake::kRtsOn;
  {
    Rig rig(dir.Path());
    (void)rig.store.Load();
    rig.sets.ApplyCurrentSets();
    rig.sets.NextSet(0);
    rig.sets.Edit(0, [](AddPortSet& s) {
      s.toOtherPort = true;
      s.toParsers = false;
      s.name = "bridge";
    });
    EXPECT_TRUE(rig.ports.Port(0).Live().toOtherPort);
    rig.sets.NextSet(0);
    EXPECT_FALSE(rig.ports.Port(0).Live().toOtherPort);
    rig.sets.PreviousSet(0);
    EXPECT_TRUE(rig.ports.Port(0).Live().toOtherPort);
    EXPECT_EQ(rig.sets.Current(0).name, "bridge");
    // A parser picked A1 as its source.
    rig.sets.ForceParserFeed(0);
    EXPECT_TRUE(rig.ports.Port(0).Live().toParsers);
    rig.sets.StoreLine(1, line);
    ASSERT_FALSE(rig.sets.Save().failed());
  }
  Rig rig(dir.Path());
  (void)rig.store.Load();
  rig.sets.ApplyCurrentSets();
  EXPECT_EQ(rig.sets.CurrentSet(0), 2);
  EXPECT_EQ(rig.sets.Current(0).name, "bridge");
  EXPECT_TRUE(rig.ports.Port(0).Live().toOtherPort);
  EXPECT_TRUE(rig.ports.Port(0).Live().toParsers);
  EXPECT_EQ(rig.sets.StoredLine(1), line);
  EXPECT_EQ(rig.sets.StoredLine(0), LineSettings{});
}

}  // namespace
}  // namespace lorvex
