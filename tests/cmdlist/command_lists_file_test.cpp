// The file "AddCmd": its bytes field by field, files of the wrong size, the
// older layout, and the rule that a save writes only changed contents.
#include "cmdlist/command_lists_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/binary_record.h"
#include "core/safe_file.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using test::TempDir;

// Size of one list record; all lists are stored first, back to back, and the options block comes
// after them.
constexpr std::size_t kList = CommandList::kRecordSize;
// Worked from the sizes asserted below: 999 lists × 27,536 bytes put the options at 27,508,464,
// and the 288-byte options block brings the file to 27,508,752 bytes.
constexpr std::size_t kOptionsAt = CommandLists::kListCount * kList;

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file leaves the stream failed, so this returns an empty vector.
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Opening the ofstream this way truncates the file, so an existing file is replaced with exactly
  // these bytes.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  // A failed stat yields 0, which the save test treats as "no file".
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Writes a length byte followed by the characters and leaves the rest of the field untouched, so
// the expected buffers start zeroed.
void PutText(std::vector<uint8_t>& bytes, std::size_t at, std::string_view text) {
  bytes[at] = static_cast<uint8_t>(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) bytes[at + 1 + i] = static_cast<uint8_t>(text[i]);
}

// Little-endian, low byte first.
void PutWord(std::vector<uint8_t>& bytes, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(CommandListsRecord, EveryFieldAtItsOffset) {
  CommandLists lists;
  CommandList& list = lists.At(1);
  list = ClearedCommandList(1);
  list.name = "Pumps";
  // From the offsets checked below, the row fields are in this order: active, command, tail, pause
  // and help.
  list.rows[0] = {true, "AT+X", "$0A", 0x01020304, "first help"};
  list.rows[1] = {false, "Q", "[SUM_8 (1..n)]", -5, "h2"};
  list.shownLast = true;
  list.dataMode = 2;
  lists.At(2).name = "Second";
  // From the bytes checked below, the options hold four flags in bytes 0–3, two words at 4 and 8,
  // three bytes at 12–14, and zeros up to byte 288.
  lists.options = {false, true, true, true, 0x0A0B0C0D, 0x11121314, {7, 8, 9}};

  const std::vector<uint8_t> file = EncodeCommandListsFile(lists);
  ASSERT_EQ(file.size(), 27'508'752u);

  std::vector<uint8_t> want(kList, 0);
  PutText(want, 0, "Pumps");
  // Rows start at byte 256 after the name field and take 844 bytes each; within a row the active
  // byte is at 0, the command at 1, the tail at 257, the pause at 308 and the help at 316.
  PutWord(want, 256 + 0 * 844 + 308, 0x01020304);
  want[256] = 1;
  PutText(want, 256 + 1, "AT+X");
  PutText(want, 256 + 257, "$0A");
  PutText(want, 256 + 316, "first help");
  PutText(want, 256 + 844 + 1, "Q");
  PutText(want, 256 + 844 + 257, "[SUM_8 (1..n)]");
  PutWord(want, 256 + 844 + 308, static_cast<uint32_t>(-5));
  PutText(want, 256 + 844 + 316, "h2");
  // Rows 2–31 of a cleared list are empty apart from their 1000 ms pause.
  for (std::size_t r = 2; r < 32; ++r) PutWord(want, 256 + r * 844 + 308, 1000);
  // The 32 rows end at 256 + 32 × 844 = 27,264, where each list carries a fixed marker word; the
  // damaged-file test zeroes this word to make a list count as incomplete.
  PutWord(want, 27'264, 0x019CEEE1);
  want[27'524] = 1;
  PutWord(want, 27'528, 2);
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + kList), want);

  // The second list's name sits at the start of the second record, read with at most 255
  // characters.
  EXPECT_EQ(record::GetString(file, kList, 255), "Second");
  const std::vector<uint8_t> options(file.begin() + kOptionsAt, file.end());
  std::vector<uint8_t> wantOptions(288, 0);
  wantOptions[1] = wantOptions[2] = wantOptions[3] = 1;
  PutWord(wantOptions, 4, 0x0A0B0C0D);
  PutWord(wantOptions, 8, 0x11121314);
  wantOptions[12] = 7;
  wantOptions[13] = 8;
  wantOptions[14] = 9;
  EXPECT_EQ(options, wantOptions);

  CommandLists back;
  const CommandListsDecodeResult result = DecodeCommandListsFile(file, back);
  EXPECT_TRUE(result.valid);
  // The decoder must give back exactly the lists that were encoded.
  EXPECT_EQ(back, lists);
}

TEST(CommandListsRecord, NewFileDefaults) {
  const CommandLists lists;
  const CommandList& seven = lists.At(7);
  EXPECT_EQ(seven.name, "List_7");
  EXPECT_EQ(seven.rows[11].command, "Cmd_7_12");
  EXPECT_EQ(seven.rows[11].tail, "$0D");
  EXPECT_EQ(seven.rows[11].pauseMs, 1000);
  EXPECT_FALSE(seven.rows[11].active);
  EXPECT_EQ(seven.rows[0].help, "Double click will open the command editing window");
  EXPECT_EQ(lists.options, (CommandListOptions{true, false, false, false, 1, 999, {1, 1, 1}}));
  EXPECT_EQ(ClearedCommandList(12).name, "Cleared 12");
  EXPECT_EQ(ClearedCommandList(12).rows[3].tail, "");
  EXPECT_EQ(ClearedCommandList(12).rows[3].pauseMs, 1000);
}

// A file of our own: list k named "Mine k", options cyclic.
CommandLists OwnLists() {
  // Names that differ from every default show which lists came from the file and which were filled
  // in.
  CommandLists lists;
  for (int k = 1; k <= CommandLists::kListCount; ++k)
    lists.At(k).name = "Mine " + std::to_string(k);
  lists.options.cyclic = true;
  return lists;
}

TEST(CommandListsFileLoad, DamagedFilesKeepTheirCompleteLists) {
  const std::vector<uint8_t> whole = EncodeCommandListsFile(OwnLists());
  std::vector<uint8_t> badMarker = whole;
  // Zeroes the marker of list 5, so only lists 1–4 count as complete.
  PutWord(badMarker, 4 * kList + 27'264, 0);  // list 5
  std::vector<uint8_t> longer = whole;
  longer.resize(whole.size() + 10, 0xAA);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int kept;        // lists named "Mine k"
    bool options;    // the stored options came through
    bool keptAside;  // AddCmd.bad
    bool rewritten;  // a whole new file afterwards
    bool created;
  };
  // Cutting 100 bytes into list 4 keeps three lists and loses the options; a longer file keeps all
  // lists but is still kept aside; an empty case writes no file at all, so a new file is only
  // created.
  const Case cases[] = {
      {"whole", whole, 999, true, false, false, false},
      {"cut in list 4", std::vector<uint8_t>(whole.begin(), whole.begin() + 3 * kList + 100), 3,
       false, true, true, true},
      {"longer", longer, 999, true, true, true, true},
      {"no marker in list 5", badMarker, 4, true, true, true, true},
      {"empty", {}, 0, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.File("AddCmd");
    if (!c.bytes.empty()) WriteAll(path, c.bytes);
    CommandListsFile file;
    CommandLists lists;
    // false means the load may move files aside and rewrite them.
    const CommandListsLoadReport report = file.Load(dir.Path(), false, lists);
    EXPECT_EQ(report.created, c.created);
    EXPECT_TRUE(report.errors.empty());
    // A kept count of 999 means every list, so all five probes must show their "Mine" names.
    for (int k : {1, 3, 4, 5, 999}) {
      EXPECT_EQ(lists.At(k).name,
                k <= c.kept ? "Mine " + std::to_string(k) : "List_" + std::to_string(k))
          << k;
    }
    EXPECT_EQ(lists.options.cyclic, c.options);
    EXPECT_EQ(PathExists(dir.File("AddCmd.bad")), c.keptAside);
    if (c.keptAside) {
      EXPECT_EQ(ReadAll(dir.File("AddCmd.bad")), c.bytes);
    }
    const std::vector<uint8_t> after = ReadAll(path);
    if (c.rewritten) {
      // The rewritten file holds what was loaded: the kept lists plus defaults for the rest.
      EXPECT_EQ(after, EncodeCommandListsFile(lists));
    } else {
      EXPECT_EQ(after, c.bytes);
    }
  }
}

TEST(CommandListsFileLoad, ReadOnlyKeepsNothingAsideAndWritesNothing) {
  TempDir dir;
  const std::vector<uint8_t> whole = EncodeCommandListsFile(OwnLists());
  // Exactly two whole records and no options block.
  const std::vector<uint8_t> cut(whole.begin(), whole.begin() + 2 * kList);
  WriteAll(dir.File("AddCmd"), cut);
  CommandListsFile file;
  CommandLists lists;
  const CommandListsLoadReport report = file.Load(dir.Path(), true, lists);
  EXPECT_FALSE(report.created);
  ASSERT_EQ(report.events.size(), 1u);
  EXPECT_EQ(report.events[0], "AddCmd: damaged, 2 complete lists kept, defaults for the rest");
  EXPECT_EQ(lists.At(2).name, "Mine 2");
  EXPECT_EQ(lists.At(3).name, "List_3");
  lists.At(1).name = "changed";
  bool written = true;
  // In read-only mode a changed list is not saved, yet the call does not report a failure.
  EXPECT_FALSE(file.SaveIfChanged(lists, written).failed());
  EXPECT_FALSE(written);
  EXPECT_FALSE(PathExists(dir.File("AddCmd.bad")));
  EXPECT_EQ(ReadAll(dir.File("AddCmd")), cut);

  TempDir none;
  // A missing file is not created when read-only.
  const CommandListsLoadReport missing = file.Load(none.Path(), true, lists);
  EXPECT_EQ(missing.events, std::vector<std::string>{"AddCmd: missing, defaults used"});
  EXPECT_FALSE(PathExists(none.File("AddCmd")));
}

TEST(CommandListsFileLoad, OlderFileOfAHundredLists) {
  TempDir dir;
  const std::vector<uint8_t> whole = EncodeCommandListsFile(OwnLists());
  // An older file holds 100 lists followed by the options block: 100 × 27,536 + 288 = 2,753,888
  // bytes.
  std::vector<uint8_t> old(whole.begin(), whole.begin() + 100 * kList);
  old.insert(old.end(), whole.begin() + kOptionsAt, whole.end());  // cyclic in its block
  ASSERT_EQ(old.size(), 2'753'888u);
  WriteAll(dir.File("AddCmd"), old);
  CommandListsFile file;
  CommandLists lists;
  const CommandListsLoadReport report = file.Load(dir.Path(), false, lists);
  EXPECT_FALSE(report.created);
  EXPECT_EQ(lists.At(100).name, "Mine 100");
  // Lists 101 and up, which the older file lacks, get names with a space, and their help is empty.
  EXPECT_EQ(lists.At(101).name, "List 101");
  EXPECT_EQ(lists.At(101).rows[0].command, "Cmd_101_1");
  EXPECT_EQ(lists.At(101).rows[0].help, "");
  EXPECT_FALSE(lists.options.cyclic);  // the options start anew
  EXPECT_FALSE(PathExists(dir.File("AddCmd.bad")));
}

TEST(CommandListsFileSave, WritesOnlyChangedContents) {
  TempDir dir;
  const std::string path = dir.File("AddCmd");
  CommandListsFile file;
  CommandLists lists;
  (void)file.Load(dir.Path(), false, lists);  // creates the file
  const ino_t created = InodeOf(path);
  ASSERT_NE(created, 0u);

  bool written = true;
  // Right after creation the contents match the file, so nothing is written.
  ASSERT_FALSE(file.SaveIfChanged(lists, written).failed());
  EXPECT_FALSE(written);
  lists.At(500).rows[31].pauseMs = 7;  // changed and changed back: same contents
  lists.At(500).rows[31].pauseMs = 1000;
  ASSERT_FALSE(file.SaveIfChanged(lists, written).failed());
  EXPECT_FALSE(written);
  // The inode is unchanged, so the file was not replaced.
  EXPECT_EQ(InodeOf(path), created);

  lists.At(500).rows[31].pauseMs = 7;
  ASSERT_FALSE(file.SaveIfChanged(lists, written).failed());
  EXPECT_TRUE(written);
  EXPECT_NE(InodeOf(path), created);  // a new file renamed over the old one
  EXPECT_EQ(ReadAll(path), EncodeCommandListsFile(lists));
  ASSERT_FALSE(file.SaveIfChanged(lists, written).failed());
  EXPECT_FALSE(written);
  lists.options.lastList = 10;
  // A change in the options alone is enough to trigger a write.
  ASSERT_FALSE(file.SaveIfChanged(lists, written).failed());
  EXPECT_TRUE(written);
}

}  // namespace
}  // namespace lorvex
