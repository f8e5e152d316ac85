// lorvex-cli --hex-parser on a real pty: the lists of the settings folder's
// "ParserCfgHex" cut values out of the packets and print their "[ParsH...]"
// lines; the folder is only read, a damaged file gives defaults and a note.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/cli_process.h"
#include "parsers/hex_parser_file.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using namespace std::chrono_literals;

// Builds a configuration in which only list 3 (index 2) is on and prints to the main output, with
// one parameter "Volt" read as a 16-bit value from byte positions 1 and 2, and a mask of 0x01 on
// the first position.
void WriteConfig(const test::TempDir& dir, std::size_t cutTo = 0) {
  HexParserConfig config;
  for (HexListOptions& o : config.options) o.enabled = false;
  config.options[2].enabled = true;
  config.options[2].logMain = true;
  HexParamSettings& p = config.lists[2].params[0];
  p.enabled = true;
  p.name = "Volt";
  p.type = static_cast<uint8_t>(HexValueType::kUint16);
  p.positions = {1, 2, 0, 0};
  p.maskUsed[0] = true;
  p.mask[0] = 0x01;
  std::vector<uint8_t> bytes = EncodeParserCfgHex(config);
  // A nonzero cutTo truncates the encoded bytes to give a short file; 0 keeps the whole encoding.
  if (cutTo != 0) bytes.resize(cutTo);
  // Written directly rather than through a store, so the file holds exactly the encoded (or
  // truncated) bytes.
  std::ofstream(dir.File("ParserCfgHex"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Sorted so that the comparison does not depend on directory order; the tests use it to show that
// the program created no file in the settings folder.
std::vector<std::string> FolderNames(const test::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(CliHexParser, PrintsTheListLinesAndWritesTheParserLog) {
  test::TempDir settings;
  test::TempDir logs;
  WriteConfig(settings);
  // Compared after the run to show that the program never rewrote the file.
  const auto before = std::filesystem::last_write_time(settings.File("ParserCfgHex"));
  test::PtyPair pty;
  CliProcess cli({"--port", pty.SlavePath(), "--config-dir", settings.Path(), "--read-mode",
                  "hex", "--no-pause", "--bytes", "3", "--hex-parser", "--hex-parser-log",
                  logs.File("parser.txt"), "--idle-exit", "1500"});
  // Waits for the port to open, so the bytes written next reach a program that is reading.
  ASSERT_TRUE(cli.WaitForStderr("Port open OK "));
  // With --bytes 3 the six bytes form two packets: 01 35 12 and 02 00 00.
  pty.Write(std::string("\x01\x35\x12\x02\x00\x00", 6));  // the second matches nothing
  const CliResult r = cli.Wait();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("[ParsH003]"), std::string::npos) << r.out;
  // Bytes 0x35 and 0x12 at positions 1 and 2 give 0x1235 = 4661, so the byte at the lower position
  // is the low byte.
  EXPECT_NE(r.out.find("Volt=4661 "), std::string::npos) << r.out;
  std::ifstream in(logs.File("parser.txt"), std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("]  4661 \r\n"), std::string::npos) << log;
  // One line per packet and enabled list; a value keeps its last text.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
  EXPECT_EQ(FolderNames(settings), std::vector<std::string>{"ParserCfgHex"});
  EXPECT_EQ(std::filesystem::last_write_time(settings.File("ParserCfgHex")), before);
}

TEST(CliHexParser, AShortFileGivesItsWholeListsAndANoteAndStaysAsItIs) {
  test::TempDir settings;
  // The size check at the end then shows that the short file is neither padded nor rewritten.
  WriteConfig(settings, 3528 * 2 + 100);  // lists 1 and 2 whole, list 3 cut
  test::PtyPair pty;
  CliProcess cli({"--port", pty.SlavePath(), "--config-dir", settings.Path(), "--read-mode",
                  "hex", "--hex-parser", "--idle-exit", "500"});
  const CliResult r = cli.Wait();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("ParserCfgHex is shorter than"), std::string::npos) << r.err;
  EXPECT_EQ(FolderNames(settings), std::vector<std::string>{"ParserCfgHex"});
  EXPECT_EQ(std::filesystem::file_size(settings.File("ParserCfgHex")), 3528u * 2 + 100);

  // Without --hex-parser the log option is refused.
  CliProcess alone({"--port", pty.SlavePath(), "--hex-parser-log", "x.txt"});
  EXPECT_NE(alone.Wait().err.find("--hex-parser-log goes with --hex-parser"), std::string::npos);
}

}  // namespace
}  // namespace lorvex
