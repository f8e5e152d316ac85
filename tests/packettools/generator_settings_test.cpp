// The packet generator's configurations and their file "CfgPacketGenerator":
// golden bytes of a configuration with a distinct value in every field and of
// the defaults, names too long for their field, and the file missing, short
// and long.
#include <gtest/gtest.h>

#include <string>

#include "config/config_test_bytes.h"
#include "core/file_size.h"
#include "packettools/generator_settings_file.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using test::Bytes;
using test::Le32;
using test::ReadBytes;
using test::Str;
using test::TempDir;
using test::WriteBytes;

constexpr std::size_t kRec = GeneratorConfig::kRecordSize;

Bytes Encode(const GeneratorConfig& config) {
  Bytes bytes(kRec);
  EXPECT_FALSE(WriteGeneratorConfig(config, std::span<uint8_t, kRec>(bytes.data(), kRec)).failed());
  return bytes;
}

GeneratorConfig Decode(const Bytes& bytes) {
  return ReadGeneratorConfig(std::span<const uint8_t, kRec>(bytes.data(), kRec));
}

// Every field away from its default, each with a value of its own.
GeneratorConfig DistinctConfig() {
  GeneratorConfig c(42);
  c.name = "Sweep of the B registers";
  c.sendMode = 1;
  c.busting = 1;
  c.reserved67 = 0x67;
  c.minPeriodMs = 250;
  c.allowed[0].set(0x00);
  c.allowed[0].set(0x01);
  c.allowed[1].set(0x10);
  c.allowed[31].set(0xFF);
  c.reserved8264[0] = 0x82;
  c.reserved8264[8191] = 0x83;
  c.reserved16456 = 0x01020304;
  c.maxPeriodMs = 7000;
  c.reserved16464[0] = 0x64;
  c.reserved16464[8191] = 0x65;
  c.minLength = 3;
  c.maxLength = 17;
  c.reserved24658 = {0x58, 0x59};
  return c;
}

// The same configuration as the layout table places it, written without the codec.
Bytes DistinctConfigBytes() {
  Bytes b(kRec, 0);
  Str(b, 0, "Sweep of the B registers");
  b[65] = 1;
  b[66] = 1;
  b[67] = 0x67;
  Le32(b, 68, 250);
  b[72 + 0x00] = b[72 + 0x01] = 1;
  b[72 + 256 + 0x10] = 1;
  b[72 + 256 * 31 + 0xFF] = 1;
  b[8264] = 0x82;
  b[8264 + 8191] = 0x83;
  Le32(b, 16456, 0x01020304);
  Le32(b, 16460, 7000);
  b[16464] = 0x64;
  b[16464 + 8191] = 0x65;
  b[24656] = 3;
  b[24657] = 17;
  b[24658] = 0x58;
  b[24659] = 0x59;
  return b;
}

// Configuration 7's defaults as the layout gives them: only these bytes are not zero.
Bytes DefaultConfigBytes() {
  Bytes b(kRec, 0);
  Str(b, 0, "Cfg_7");
  Le32(b, 68, 1000);
  Le32(b, 16456, 0xFFFFFFFF);
  Le32(b, 16460, 1000);
  b[24656] = 32;
  b[24657] = 32;
  return b;
}

TEST(GeneratorConfigTest, GoldenBytes) {
  EXPECT_EQ(Encode(DistinctConfig()), DistinctConfigBytes());
  EXPECT_EQ(Decode(DistinctConfigBytes()), DistinctConfig());
  EXPECT_EQ(Encode(GeneratorConfig(7)), DefaultConfigBytes());
  EXPECT_EQ(Decode(DefaultConfigBytes()), GeneratorConfig(7));
  EXPECT_EQ(GeneratorConfig(100).name, "Cfg_100");

  // Any non-zero byte of a value flag reads as allowed.
  Bytes odd = DefaultConfigBytes();
  odd[72 + 256 * 5 + 0x41] = 0x80;
  EXPECT_TRUE(Decode(odd).allowed[5][0x41]);
  EXPECT_EQ(Decode(odd).allowed[5].count(), 1u);
}

// A name longer than 64 characters is refused whole, never cut: by the setter
// (the old name stays) and by the encoder (stored empty and reported, the
// rest written).
TEST(GeneratorConfigTest, TooLongNameIsRefused) {
  GeneratorConfig config(3);
  const std::string fits(64, 'n');
  EXPECT_FALSE(config.SetName(fits).failed());
  EXPECT_EQ(config.SetName(std::string(65, 'x')).code, ErrorCode::kBadInput);
  EXPECT_EQ(config.name, fits);
  EXPECT_EQ(Decode(Encode(config)).name, fits);

  config = DistinctConfig();
  config.name = std::string(65, 'x');
  Bytes bytes(kRec);
  const Error e = WriteGeneratorConfig(config, std::span<uint8_t, kRec>(bytes.data(), kRec));
  EXPECT_EQ(e.code, ErrorCode::kBadInput);
  EXPECT_NE(e.message.find("name"), std::string::npos);
  Bytes expected = DistinctConfigBytes();
  for (std::size_t at = 0; at < 65; ++at) expected[at] = 0;
  EXPECT_EQ(bytes, expected);
}

Bytes FileWith(int32_t current, const GeneratorFile& file) {
  GeneratorFile copy = file;
  copy.current = current;
  Bytes bytes;
  EXPECT_FALSE(EncodeCfgPacketGenerator(copy, bytes).failed());
  return bytes;
}

TEST(GeneratorSettingsFile, MissingOrEmptyFileIsCreatedWithTheDefaults) {
  for (const bool empty : {false, true}) {
    TempDir dir;
    if (empty) WriteBytes(dir.File("CfgPacketGenerator"), {});
    GeneratorSettingsStore store(dir.Path());
    const GeneratorLoadReport report = store.Load();
    EXPECT_TRUE(report.created) << empty;
    EXPECT_TRUE(report.fileWritten);
    EXPECT_EQ(store.Current(), 1);
    const Bytes file = ReadBytes(store.Path());
    ASSERT_EQ(file.size(), 2'466'016u);
    EXPECT_EQ(file[0], 1);
    EXPECT_EQ(Bytes(file.begin() + 16 + 6 * kRec, file.begin() + 16 + 7 * kRec),
              DefaultConfigBytes());
    EXPECT_EQ(store.Config(100), GeneratorConfig(100));
  }
}

TEST(GeneratorSettingsFile, SavedConfigurationsComeBack) {
  TempDir dir;
  {
    GeneratorSettingsStore store(dir.Path());
    (void)store.Load();
    store.Config(100) = DistinctConfig();
    store.SetCurrent(100);
    ASSERT_FALSE(store.Save().failed());
  }
  const Bytes file = ReadBytes(dir.File("CfgPacketGenerator"));
  ASSERT_EQ(file.size(), kGeneratorFileSize);
  EXPECT_EQ(file[0], 100);
  EXPECT_EQ(Bytes(file.begin() + 16 + 99 * kRec, file.end()), DistinctConfigBytes());
  GeneratorSettingsStore again(dir.Path());
  const GeneratorLoadReport report = again.Load();
  EXPECT_FALSE(report.fileWritten);
  EXPECT_TRUE(report.notes.empty());
  EXPECT_EQ(again.Current(), 100);
  EXPECT_EQ(again.Config(100), DistinctConfig());
  EXPECT_EQ(again.Config(99), GeneratorConfig(99));
}

// A short file keeps its whole configurations, is kept aside and rewritten
// whole; a long one is read with a note and left as it is; a current number
// outside 1..100 reads as 1. The command-line program never writes.
TEST(GeneratorSettingsFile, ShortLongAndOddFiles) {
  GeneratorFile full;
  full.configs[4] = DistinctConfig();  // whole in the short file
  full.configs[5].name = "cut";        // cut off in the short file
  full.reserved4 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const Bytes fullBytes = FileWith(6, full);
  const Bytes shortFile(fullBytes.begin(), fullBytes.begin() + 16 + 5 * kRec + 100);
  {
    TempDir dir;
    WriteBytes(dir.File("CfgPacketGenerator"), shortFile);
    GeneratorSettingsStore readOnly(dir.Path());
    const GeneratorLoadReport cli = readOnly.LoadReadOnly();
    EXPECT_EQ(readOnly.Config(5), DistinctConfig());
    EXPECT_EQ(readOnly.Config(6), GeneratorConfig(6));
    EXPECT_EQ(readOnly.Current(), 6);
    EXPECT_EQ(cli.notes.size(), 1u);
    EXPECT_EQ(ReadBytes(dir.File("CfgPacketGenerator")), shortFile);

    GeneratorSettingsStore store(dir.Path());
    const GeneratorLoadReport report = store.Load();
    EXPECT_EQ(store.Config(5), DistinctConfig());
    EXPECT_EQ(store.Config(6), GeneratorConfig(6));
    EXPECT_EQ(store.File().reserved4, full.reserved4);
    EXPECT_TRUE(report.fileWritten);
    EXPECT_EQ(ReadBytes(dir.File("CfgPacketGenerator.bad")), shortFile);
    EXPECT_EQ(FileSizeOf(store.Path()), static_cast<int64_t>(kGeneratorFileSize));
  }
  {
    TempDir dir;
    Bytes longFile = fullBytes;
    longFile.resize(fullBytes.size() + 10, 0xAA);
    WriteBytes(dir.File("CfgPacketGenerator"), longFile);
    GeneratorSettingsStore store(dir.Path());
    const GeneratorLoadReport report = store.Load();
    EXPECT_EQ(store.Config(5), DistinctConfig());
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_NE(report.notes[0].find("longer"), std::string::npos);
    EXPECT_FALSE(report.fileWritten);
    EXPECT_EQ(FileSizeOf(dir.File("CfgPacketGenerator.bad")), -1);
  }
  for (const int32_t current : {0, 101, -1}) {
    TempDir dir;
    WriteBytes(dir.File("CfgPacketGenerator"), FileWith(current, full));
    GeneratorSettingsStore store(dir.Path());
    (void)store.LoadReadOnly();
    EXPECT_EQ(store.Current(), 1) << current;
  }
}

}  // namespace
}  // namespace lorvex
