/*
 * Checks the fixed 113032-byte terminal set record: every field at its offset, a byte of its own
 * for each switch, the defaults and the cutting of long texts. DistinctSet fills a set with values
 * that differ field by field and builds the expected bytes beside it through the test byte
 * helpers, not through the code under test. Write and Read wrap the record writer and reader over
 * fixed-extent spans, and kFlags lists each one-byte switch once so that every test walks the same
 * table.
 */
#include "config/terminal_set.h"

#include <gtest/gtest.h>

#include <string>

#include "config_test_bytes.h"
#include "set_member_refs.h"

namespace lorvex {
namespace {

using test::Bytes;
using test::Le16;
using test::Le32;
using test::Own;
using test::Prefix;
using test::Rule;
using test::Str;

// Binds the offset of a one-byte switch to an accessor that returns that switch as an assignable
// bool, whether it lives in the prefix switches, the log rules or the set itself.
struct FlagAt {
  std::size_t offset;
  test::SetFlag field;
};

// The one-byte switches of the layout.
const FlagAt kFlags[] = {
    {112974, &Prefix<&PrefixSwitches::time>},
    {112975, &Prefix<&PrefixSwitches::count>},
    {112976, &Own<&TerminalSet::lineEnd0D>},
    {112977, &Own<&TerminalSet::lineEnd0A>},
    {112978, &Own<&TerminalSet::lineEnd00>},
    {112979, &Own<&TerminalSet::lineEnd0D0A>},
    {112980, &Own<&TerminalSet::pauseOn>},
    {112981, &Own<&TerminalSet::byteCountOn>},
    {112982, &Own<&TerminalSet::separatorByte1On>},
    {112983, &Own<&TerminalSet::resetFifoOnClose>},
    {112984, &Rule<&LogRuleSetSettings::noDataAlert>},
    {112985, &Rule<&LogRuleSetSettings::substringAlert>},
    {112986, &Rule<&LogRuleSetSettings::byteCountAlert>},
    {112987, &Rule<&LogRuleSetSettings::maximizeOnAlert>},
    {112988, &Rule<&LogRuleSetSettings::fileSentAlert>},
    {112989, &Rule<&LogRuleSetSettings::autoCleanHexOn>},
    {112990, &Rule<&LogRuleSetSettings::autoCleanAsciiOn>},
    {112991, &Rule<&LogRuleSetSettings::clearBeforeSend>},
    {112992, &Own<&TerminalSet::secondLogAscii>},
    {112993, &Own<&TerminalSet::secondLogHex>},
    {112994, &Own<&TerminalSet::secondLogTx>},
    {112995, &Own<&TerminalSet::secondLogRx>},
    {112996, &Own<&TerminalSet::secondLogIgnoreFilter>},
    {112997, &Own<&TerminalSet::secondLogShowMode>},
    {112998, &Own<&TerminalSet::beforeByte1On>},
    {112999, &Own<&TerminalSet::beforeByte2On>},
    {113000, &Own<&TerminalSet::hotKeysOn>},
    {113001, &Own<&TerminalSet::separatorByte2On>},
    {113008, &Prefix<&PrefixSwitches::port>},
    {113009, &Prefix<&PrefixSwitches::direction>},
    {113010, &Own<&TerminalSet::secondLogDec>},
    {113011, &Own<&TerminalSet::secondLogCustom>},
};

std::string Num(const char* prefix, std::size_t a) { return prefix + std::to_string(a); }
std::string Num(const char* prefix, std::size_t a, std::size_t b) {
  return Num(prefix, a) + "." + std::to_string(b);
}

// A set with a distinct value in every field, and its bytes from the layout.
struct DistinctSet {
  TerminalSet set;
  // Starts at zero, so every byte the constructor leaves alone must also come out of the writer as
  // zero.
  Bytes bytes = Bytes(TerminalSet::kRecordSize, 0);

  DistinctSet() {
    set.name = "Rig \xC0\xC1";
    Str(bytes, 0, set.name);
    // The macro slots are contiguous: 48 commands of 252 bytes from 152 end at 12248 where the
    // names begin, 48 names of 52 bytes end at 14744 where the help lines begin, and 48 blocks of
    // 12 help lines of 152 bytes (1824 each) end at 102296, the suffix offset.
    for (std::size_t m = 0; m < 48; ++m) {
      MacroEntry& macro = set.macros[m];
      macro.command = Num("cmd", m);
      macro.name = Num("n", m);
      Str(bytes, 152 + m * 252, macro.command);
      Str(bytes, 12248 + m * 52, macro.name);
      for (std::size_t j = 0; j < 12; ++j) {
        macro.help[j] = Num("h", m, j);
        Str(bytes, 14744 + m * 1824 + j * 152, macro.help[j]);
      }
      // Hot keys run from 0x41 upward; joystick words step by 0x0111, so macro 1 gives 0x8234 and
      // macro 47 gives 0xB342, all with the top bit set and stored low byte first.
      macro.hotKey = static_cast<uint8_t>(0x41 + m);
      bytes[112768 + m] = macro.hotKey;
      macro.joystick = static_cast<uint16_t>(0x8123 + m * 0x0111);
      Le16(bytes, 112816 + 2 * m, macro.joystick);
    }
    set.suffix = "$0D$0A";
    Str(bytes, 102296, set.suffix);
    set.commandLine = "ATZ";
    Str(bytes, 102398, set.commandLine);
    set.logRules.filterText = "flt";
    Str(bytes, 102650, set.logRules.filterText);
    // The 19 spare texts follow the filter text in 252-byte slots, so 20 slots from 102650 end at
    // 107690 where the auto-clean texts begin.
    for (std::size_t i = 0; i < 19; ++i) {
      set.spareGroup1[i] = Num("g1-", i);
      Str(bytes, 102650 + (i + 1) * 252, set.spareGroup1[i]);
    }
    set.logRules.autoCleanHex = "AA BB";
    set.logRules.autoCleanAscii = "clr";
    set.logRules.alertSubstring = "alarm";
    Str(bytes, 107690, set.logRules.autoCleanHex);
    Str(bytes, 107690 + 252, set.logRules.autoCleanAscii);
    Str(bytes, 107690 + 504, set.logRules.alertSubstring);
    // The three log texts and 17 spares fill 20 slots from 107690 up to 112730, leaving two
    // reserved bytes before the marker at 112732.
    for (std::size_t i = 0; i < 17; ++i) {
      set.spareGroup2[i] = Num("g2-", i);
      Str(bytes, 107690 + (i + 3) * 252, set.spareGroup2[i]);
    }
    // The nine integers are consecutive four-byte words from 112732 to 112767; the negative
    // auto-clean limit checks that the sign survives the unsigned byte form.
    Int(112732, set.marker, 12345);
    Int(112736, set.pauseMs, 0x01020304);
    Int(112740, set.logRules.byteCountAlertThreshold, 222);
    Int(112744, set.packetLength, 333);
    Int(112748, set.separatorByte1, 0x44);
    Int(112752, set.logRules.noDataAlertMs, 55555);
    Int(112756, set.logRules.autoCleanLimit, -666666);
    Int(112760, set.beforeByte1, 0x77);
    Int(112764, set.beforeByte2, 0x88);
    Int(112912, set.separatorByte2, 0x99);
    for (std::size_t k = 0; k < 6; ++k) {
      // For k = 0 the sequence is 0x11 0x12 0x13 0x14, stored as the word 0x11121314 and so as the
      // bytes 14 13 12 11: the first sequence byte sits last in memory.
      const auto b = static_cast<uint8_t>(0x10 * (k + 1));
      set.sequences[k] = {static_cast<uint8_t>(b + 1), static_cast<uint8_t>(b + 2),
                          static_cast<uint8_t>(b + 3), static_cast<uint8_t>(b + 4)};
      // The first byte of a sequence is bits 31-24 of its little-endian word.
      Le32(bytes, 112916 + 4 * k,
           uint32_t{set.sequences[k][0]} << 24 | uint32_t{set.sequences[k][1]} << 16 |
               uint32_t{set.sequences[k][2]} << 8 | set.sequences[k][3]);
      // The six sequence switches fill 113002 to 113007, the gap in the kFlags offsets between
      // 113001 and 113008.
      set.sequenceOn[k] = k % 2 == 0;
      bytes[113002 + k] = set.sequenceOn[k] ? 1 : 0;
    }
    set.sendMode = 2;
    bytes[112972] = 2;
    set.readMode = 3;
    bytes[112973] = 3;
    for (std::size_t i = 0; i < std::size(kFlags); ++i) {
      // Mixes both values in a pattern that is neither all on nor all off, so a writer that
      // ignores the switches cannot pass.
      const bool on = i % 3 != 1;
      kFlags[i].field(set) = on;
      bytes[kFlags[i].offset] = on ? 1 : 0;
    }
  }

  void Int(std::size_t offset, int32_t& field, int32_t value) {
    field = value;
    Le32(bytes, offset, static_cast<uint32_t>(value));
  }
};

Bytes Write(const TerminalSet& set) {
  Bytes rec(TerminalSet::kRecordSize, 0xEE);  // dirty, to show every byte is written
  WriteTerminalSetRecord(set, std::span<uint8_t, TerminalSet::kRecordSize>(rec.data(), rec.size()));
  return rec;
}

TerminalSet Read(const Bytes& rec) {
  return ReadTerminalSetRecord(std::span<const uint8_t, TerminalSet::kRecordSize>(rec.data(), rec.size()));
}

// Compares byte by byte first so a failure names the first wrong offset, then reads the expected
// bytes back and requires the whole set to match.
TEST(TerminalSetRecord, EveryFieldAtItsOffsetAndBack) {
  const DistinctSet d;
  const Bytes written = Write(d.set);
  ASSERT_EQ(written.size(), 113032u);
  for (std::size_t i = 0; i < written.size(); ++i)
    ASSERT_EQ(written[i], d.bytes[i]) << "byte " << i;
  EXPECT_EQ(Read(d.bytes), d.set);
}

// For each switch alone, writing sets only its byte, and a record with only that byte non-zero
// reads only that switch as on, so no two switches share a byte.
TEST(TerminalSetRecord, EachSwitchHasItsOwnByte) {
  for (const FlagAt& flag : kFlags) {
    TerminalSet set;
    for (const FlagAt& f : kFlags) f.field(set) = false;
    flag.field(set) = true;
    const Bytes rec = Write(set);
    for (const FlagAt& f : kFlags)
      EXPECT_EQ(rec[f.offset], f.offset == flag.offset ? 1 : 0) << "switch at " << flag.offset;

    Bytes stored(TerminalSet::kRecordSize, 0);
    stored[flag.offset] = 0x80;  // any non-zero byte reads as on
    TerminalSet back = Read(stored);
    for (const FlagAt& f : kFlags) EXPECT_EQ(f.field(back), f.offset == flag.offset);
  }
}

TEST(TerminalSetRecord, DefaultsAsTheLayoutGives) {
  const TerminalSet set = DefaultTerminalSet(7);
  const Bytes rec = Write(set);
  EXPECT_EQ(Read(rec).name, "Terminal 7");
  EXPECT_EQ(Read(rec).suffix, "$0D");
  const std::pair<std::size_t, uint32_t> ints[] = {{112732, 12345}, {112736, 100},  {112740, 100},
                                                  {112744, 10},    {112748, 13},   {112752, 10000},
                                                  {112756, 100000}, {112760, 0},   {112764, 0},
                                                  {112912, 0}};
  for (const auto& [offset, value] : ints) {
    Bytes expected(4);
    Le32(expected, 0, value);
    EXPECT_EQ(Bytes(rec.begin() + static_cast<long>(offset), rec.begin() + static_cast<long>(offset) + 4),
              expected)
        << "offset " << offset;
  }
  // Only the nine listed switches are on by default, among them all four line-end switches.
  for (const FlagAt& f : kFlags) {
    const bool on = f.offset == 112976 || f.offset == 112977 || f.offset == 112978 ||
                    f.offset == 112979 || f.offset == 112980 || f.offset == 112987 ||
                    f.offset == 112993 || f.offset == 112994 || f.offset == 112995;
    EXPECT_EQ(rec[f.offset], on ? 1 : 0) << "offset " << f.offset;
  }
  // Reserved areas and the bytes behind each text are zero.
  for (std::size_t i = 112730; i < 112732; ++i) EXPECT_EQ(rec[i], 0);
  for (std::size_t i = 112940; i < 112972; ++i) EXPECT_EQ(rec[i], 0);
  for (std::size_t i = 113012; i < 113032; ++i) EXPECT_EQ(rec[i], 0);
  // "Terminal 7" takes the length byte and 10 characters at 0 to 10, so bytes 11 up to the first
  // macro command at 152 are slack.
  for (std::size_t i = 11; i < 152; ++i) EXPECT_EQ(rec[i], 0);

  // Clearing the all-distinct set with ClrListCmd for terminal 7 must give exactly the defaults,
  // so it resets every field, not only the ones checked above.
  TerminalSet changed = DistinctSet().set;
  ClrListCmd(changed, 7);
  EXPECT_EQ(changed, set);
}

// Each text keeps its slot size less the length byte: 151 of 152 for the name, 251 for a command,
// 51 for a macro name and 101 of the 102 bytes from 102296 to 102398 for the suffix.
TEST(TerminalSetRecord, LongTextsAreCutToTheirCapacity) {
  TerminalSet set;
  set.name = std::string(200, 'n');
  set.macros[47].command = std::string(300, 'c');
  set.macros[0].name = std::string(60, 'm');
  set.suffix = std::string(150, 's');
  const TerminalSet back = Read(Write(set));
  EXPECT_EQ(back.name, std::string(151, 'n'));
  EXPECT_EQ(back.macros[47].command, std::string(251, 'c'));
  EXPECT_EQ(back.macros[0].name, std::string(51, 'm'));
  EXPECT_EQ(back.suffix, std::string(101, 's'));
  EXPECT_EQ(back.commandLine, "");  // the neighbour field is untouched
}

}  // namespace
}  // namespace lorvex
