// lorvex-cli --text-parser on a real pty: the lists of the settings folder's
// "CfgParsASCII" cut values out of NMEA lines from a peer and print their
// "[ParsA...]" lines; the folder is only read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/cli_process.h"
#include "parsers/text_parser_settings_store.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

// Fields are counted from the "$GPRMC" tag as field 0, so in the test line field 2 is "A", field 3
// is "3751.65" and field 7 is "000.5".
TextParamSettings RmcField(std::string_view name, int32_t number, TextValueType type) {
  TextParamSettings p;
  p.enabled = true;
  p.name = name;
  p.lineBeginning = "$GPRMC";
  p.paramNumber = number;
  p.type = static_cast<uint8_t>(type);
  return p;
}

TEST(CliTextParser, PrintsTheValuesOfNmeaLinesAndLeavesTheFolderAlone) {
  test::TempDir settings;
  TextParserLists lists = DefaultTextParserLists();
  // Only lists[1] stays enabled, and its lines must carry "[ParsA002]" while "[ParsA001]" never
  // appears.
  for (TextListSettings& l : lists) l.enabled = false;
  TextListSettings& gps = lists[1];
  gps.enabled = true;
  gps.logMain = true;
  gps.params[0] = RmcField("Status", 2, TextValueType::kString);
  gps.params[1] = RmcField("Lat", 3, TextValueType::kFloat);
  // 3751.65 times 100 prints as the whole number 375165.
  gps.params[1].multiplier = 100;
  gps.params[2] = RmcField("Speed", 7, TextValueType::kFloat);
  std::vector<uint8_t> bytes;
  ASSERT_FALSE(EncodeTextParserLists(lists, bytes).failed());
  std::ofstream(settings.File("CfgParsASCII"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // The write time taken here must be unchanged after the run, showing the file was read but never
  // rewritten.
  const auto before = std::filesystem::last_write_time(settings.File("CfgParsASCII"));

  test::PtyPair pty;
  CliProcess cli({"--port", pty.SlavePath(), "--config-dir", settings.Path(), "--no-pause",
                  "--text-parser", "--idle-exit", "1500"});
  ASSERT_TRUE(cli.WaitForStderr("Port open OK "));
  // The GGA line matches no parameter, since every one of them requires lines that begin with
  // "$GPRMC".
  pty.Write("$GPRMC,081836,A,3751.65,S,14507.36,E,000.5,360.0,130998,011.3,E*62\r"
            "$GPGGA,081837,3751.65,S,14507.36,E,1,05,1.5,280.2,M,-34.0,M,,*75\r");
  const CliResult r = cli.Wait();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("[ParsA002]"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Status=\"A\" Lat=375165 Speed=0.5 "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[ParsA001]"), std::string::npos) << r.out;
  // After the run the folder must still hold only "CfgParsASCII", so the program created no files
  // there.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(settings.Path()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"CfgParsASCII"});
  EXPECT_EQ(std::filesystem::last_write_time(settings.File("CfgParsASCII")), before);
}

}  // namespace
}  // namespace lorvex
