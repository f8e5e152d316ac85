/*
 * Tests PacketStatistics: the packet count, and the minimum and maximum spacing in milliseconds
 * between stamps of received packets, where one packet, equal stamps and negative spacings add no
 * spacing. Using RulesBench, it also checks that every rendered packet is counted whatever the
 * filter shows, and that ResetStatistics clears the statistics together with the sent counter,
 * match count, lost bytes and event lines.
 */
#include "receive/packet_statistics.h"

#include <gtest/gtest.h>

#include "log_rules_bench.h"

namespace lorvex {
namespace {

using test::RulesBench;

TEST(PacketStatistics, SpacingsBetweenReceivedPackets) {
  PacketStatistics stats;
  EXPECT_EQ(stats.MinText(), "MIN_T_W:  NA");
  EXPECT_EQ(stats.MaxText(), "MAX_T_W: NA");
  const TimeStamp t0 = EncodeTimeStamp(2026, 12, 15, 10, 0, 0);
  // One millisecond expressed as a TimeStamp, which counts in days, so t0 + 900 * ms is 900 ms
  // after t0.
  const TimeStamp ms = 1.0 / static_cast<double>(kMillisPerDay);
  stats.OnReceivedPacket(t0);
  EXPECT_EQ(stats.MinText(), "MIN_T_W:  NA");  // one packet has no spacing
  stats.OnReceivedPacket(t0 + 900 * ms);
  stats.OnReceivedPacket(t0 + 940 * ms);
  stats.OnReceivedPacket(t0 + 940 * ms);  // same stamp: no spacing
  EXPECT_EQ(stats.ReadText(), "Read: 4");
  // The spacings are 900 ms and 940 - 900 = 40 ms. The zero spacing from the repeated stamp is
  // skipped, otherwise the minimum would read 0.
  EXPECT_EQ(stats.MinText(), "MIN_T_W:  40");
  EXPECT_EQ(stats.MaxText(), "MAX_T_W: 900");

  // Across the weekly wrap the spacing comes out negative and is left out.
  stats.OnReceivedPacket(EncodeTimeStamp(2026, 12, 20, 23, 59, 59, 990));
  stats.OnReceivedPacket(EncodeTimeStamp(2026, 12, 21, 0, 0, 0, 10));
  EXPECT_EQ(stats.MinText(), "MIN_T_W:  40");
}

TEST(PacketStatistics, EveryRenderedPacketCountsWhateverTheFilterSays) {
  RulesBench bench;
  // With the filter set to "OK", only the one "OK" line reaches the log, yet all three packets are
  // counted.
  bench.global().filterMode = 2;  // "Out in log"
  bench.rules.filter().SetFilterText("OK");
  bench.Arrive("OK\nERR\nERR\n");
  bench.Ticks(3);
  EXPECT_EQ(bench.rules.statistics().ReadPackets(), 3u);
  EXPECT_EQ(bench.LogLines().size(), 1u);
}

TEST(PacketStatistics, ResetButtonClearsStatisticsMatchesLostBytesAndEvents) {
  RulesBench bench;
  bench.rules.filter().SetFilterText("A");
  bench.Arrive("A\n");
  bench.Ticks(2);
  bench.Arrive("A\n");
  bench.Ticks(2);
  bench.Arrive("lost");
  bench.fifo.Reset();  // its content counts as lost
  bench.events.WriteLogEvent("something", bench.clock.Now());
  uint32_t sentPackets = 7;
  // These preconditions make sure each value the reset should clear is non-empty beforehand.
  ASSERT_EQ(bench.rules.statistics().MinText(), "MIN_T_W:  2");
  ASSERT_EQ(bench.fifo.LostBytes(), 4u);

  // The caller's sent-packet counter is passed by pointer, so the reset zeroes it in place.
  bench.rules.ResetStatistics(&sentPackets);
  const PacketStatistics& stats = bench.rules.statistics();
  EXPECT_EQ(stats.ReadText(), "Read: 0");
  EXPECT_EQ(stats.MinText(), "MIN_T_W:  NA");
  EXPECT_EQ(stats.MaxText(), "MAX_T_W: NA");
  EXPECT_EQ(sentPackets, 0u);
  EXPECT_EQ(bench.rules.filter().MatchLabelText(), "Match cnt \"A\" : 0");
  EXPECT_EQ(bench.fifo.LostBytes(), 0u);
  EXPECT_TRUE(bench.events.Lines().empty());
}

}  // namespace
}  // namespace lorvex
