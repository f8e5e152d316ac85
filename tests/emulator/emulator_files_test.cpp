// "CfgEmul", "CfgReplace" and ".ecfg" files: reading, creating when missing,
// empty or short, keeping a short file aside, and saving.
#include "emulator/emulator_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/file_size.h"
#include "core/safe_file.h"
#include "emulator/emulator_editor.h"
#include "emulator_test_data.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

using test::Bytes;

// The broken-file messages below give this size as 220128 bytes, so 20 lists make 4402560 bytes.
constexpr std::size_t kListBytes = EmulatorList::kRecordSize;
constexpr std::size_t kAllListsBytes = 20 * kListBytes;

// The 20 default lists' bytes with list `at` (1..20) replaced by the
// distinct list.
Bytes ListsFileBytes(int at) {
  // Builds golden file bytes by writing the lists through the same writer the program uses and
  // reading them back. A failed write is reported by EXPECT, and the read still runs.
  std::vector<EmulatorList> lists(20);
  for (int n = 1; n <= 20; ++n) SetDefaultList(lists[static_cast<std::size_t>(n - 1)], n);
  test::FillDistinctList(lists[static_cast<std::size_t>(at - 1)]);
  test::TempDir dir;
  EXPECT_FALSE(WriteEmulatorListsFile(dir.File("x"), lists).failed());
  return test::ReadBytes(dir.File("x"));
}

class EmulatorFilesTest : public ::testing::Test {
 protected:
  // Loads both settings files from the fixture's temporary folder into the fixture's 20 lists and
  // template store.
  EmulatorFilesReport Load() { return files.Load(dir.Path(), lists, *store); }
  std::string Path(const char* name) const { return dir.File(name); }

  test::TempDir dir;
  EmulatorFiles files;
  std::vector<EmulatorList> lists = std::vector<EmulatorList>(20);
  std::unique_ptr<TemplateStore> store = std::make_unique<TemplateStore>();
};

TEST_F(EmulatorFilesTest, MissingOrEmptyFilesGiveDefaultsAndAreWrittenWhole) {
  // Each pass uses a fresh folder and EmulatorFiles object but the fixture's shared lists and
  // store. Those are filled with distinct data again on every pass, so the defaults must replace
  // them each time.
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "empty files" : "missing files");
    test::TempDir folder;
    if (empty) {
      test::WriteBytes(folder.File("CfgEmul"), {});
      test::WriteBytes(folder.File("CfgReplace"), {});
    }
    test::FillDistinctList(lists[4]);
    test::FillDistinctTemplates(*store);
    EmulatorFiles f;
    const EmulatorFilesReport report = f.Load(folder.Path(), lists, *store);
    EXPECT_TRUE(report.listsCreated);
    EXPECT_TRUE(report.templatesCreated);
    EXPECT_TRUE(report.events.empty());
    EXPECT_TRUE(report.errors.empty());
    EXPECT_EQ(lists[4].name, "List 5");
    EXPECT_TRUE(*store == TemplateStore{});
    // A created lists file holds all 20 default lists.
    EXPECT_EQ(FileSizeOf(folder.File("CfgEmul")), static_cast<int64_t>(kAllListsBytes));
    // The cleared templates are written as a whole record, so the next start
    // reads them like any other file.
    EXPECT_EQ(test::ReadBytes(folder.File("CfgReplace")), Bytes(TemplateStore::kRecordSize, 0));
  }
}

TEST_F(EmulatorFilesTest, WholeFilesAreReadAndExtraBytesIgnored) {
  Bytes listsFile = ListsFileBytes(5);
  // Bytes beyond 20 records, and one byte past the template record, are ignored rather than
  // treated as damage.
  listsFile.resize(listsFile.size() + 1000, 0xEE);  // more than 20 records
  test::WriteBytes(Path("CfgEmul"), listsFile);
  Bytes templatesFile = test::DistinctTemplateBytes();
  templatesFile.push_back(0x77);
  test::WriteBytes(Path("CfgReplace"), templatesFile);

  const EmulatorFilesReport report = Load();
  EXPECT_FALSE(report.listsCreated);
  EXPECT_FALSE(report.templatesCreated);
  auto expected = std::make_unique<EmulatorList>();
  test::FillDistinctList(*expected);
  EXPECT_TRUE(lists[4] == *expected);
  EXPECT_EQ(lists[19].name, "List 20");
  auto expectedStore = std::make_unique<TemplateStore>();
  test::FillDistinctTemplates(*expectedStore);
  EXPECT_TRUE(*store == *expectedStore);
}

TEST_F(EmulatorFilesTest, ShortFilesAreKeptAsideAndReplacedByDefaults) {
  Bytes listsFile = ListsFileBytes(5);
  // One byte short of 20 lists is enough for the lists file to be refused. The same holds for a
  // 100-byte template file.
  listsFile.resize(kAllListsBytes - 1);
  test::WriteBytes(Path("CfgEmul"), listsFile);
  test::WriteBytes(Path("CfgReplace"), Bytes(100, 1));

  const EmulatorFilesReport report = Load();
  EXPECT_TRUE(report.listsCreated);
  EXPECT_TRUE(report.templatesCreated);
  EXPECT_EQ(report.events,
            (std::vector<std::string>{
                "Settings file CfgEmul could not be read, defaults are used; the file was kept as "
                "CfgEmul.bad",
                "Settings file CfgReplace could not be read, defaults are used; the file was kept "
                "as CfgReplace.bad"}));
  EXPECT_EQ(lists[4].name, "List 5");
  // The refused file is kept byte for byte under the .bad name, and a whole default file takes its
  // place.
  EXPECT_EQ(test::ReadBytes(Path("CfgEmul.bad")), listsFile);
  EXPECT_EQ(FileSizeOf(Path("CfgEmul")), static_cast<int64_t>(kAllListsBytes));
  EXPECT_EQ(FileSizeOf(Path("CfgReplace")), static_cast<int64_t>(TemplateStore::kRecordSize));
}

TEST_F(EmulatorFilesTest, SaveWritesBothFilesOnlyAfterLoading) {
  // Before a Load, Save knows no folder. It writes nothing and still reports no failure.
  EXPECT_FALSE(files.Save(lists, *store).failed());
  EXPECT_FALSE(PathExists(Path("CfgEmul")));
  Load();
  test::FillDistinctList(lists[0]);
  test::FillDistinctTemplates(*store);
  EXPECT_FALSE(files.Save(lists, *store).failed());
  // After Load, Save writes to the loaded folder, and the lists file matches the golden bytes with
  // list 1 distinct.
  EXPECT_EQ(test::ReadBytes(Path("CfgEmul")), ListsFileBytes(1));
  EXPECT_EQ(test::ReadBytes(Path("CfgReplace")), test::DistinctTemplateBytes());
}

TEST(EcfgFiles, LoadReplacesOnlyTheListsTheFileHoldsAndShowsListOne) {
  test::TempDir dir;
  ManualClock clock;
  test::ScriptedRandomSource random;
  test::RecordingAnswerSender sender;
  AnswerEmulator emulator({clock, random, sender});
  EmulatorEditor editor(emulator);

  Bytes file = ListsFileBytes(2);
  // A file of three whole lists replaces lists 1..3 only, so list 4's own name survives. Loading
  // always shows list 1 afterwards.
  file.resize(3 * kListBytes);  // lists 1..3
  test::WriteBytes(dir.File("three.ecfg"), file);
  emulator.ShowList(9);
  emulator.List(4).name = "mine";
  EXPECT_FALSE(editor.LoadConfigFile(dir.File("three.ecfg")).failed());
  EXPECT_EQ(emulator.List(2).name, "Distinct list");
  EXPECT_EQ(emulator.List(4).name, "mine");
  EXPECT_EQ(emulator.CurrentListNumber(), 1);
  EXPECT_TRUE(editor.LoadConfigFile(dir.File("none.ecfg")).failed());
  const struct {
    const char* chosen;
    const char* savedAs;
  } names[] = {{"lists", "lists.ecfg"}, {"lists.ecfg", "lists.ecfg"}, {"a.ecfg.old", "a.ecfg.old"}};
  for (const auto& n : names) {
    std::string savedAs;
    EXPECT_FALSE(editor.SaveConfigFile(dir.File(n.chosen), savedAs).failed());
    EXPECT_EQ(savedAs, dir.File(n.savedAs));
    EXPECT_EQ(FileSizeOf(savedAs), static_cast<int64_t>(kAllListsBytes));
  }
}

TEST(EcfgFiles, DialogsOpenInTheCommandFolderWhenItExistsElseTheSettingsFolder) {
  test::TempDir commands;
  // The command folder is used only if it exists. A missing or empty path falls back to the
  // settings folder.
  EXPECT_EQ(EmulatorFileDialogFolder(commands.Path(), "/settings"), commands.Path());
  EXPECT_EQ(EmulatorFileDialogFolder(commands.File("gone"), "/settings"), "/settings");
  EXPECT_EQ(EmulatorFileDialogFolder("", "/settings"), "/settings");
}

// A file that is not whole lists is refused with its reason; the lists and
// the list shown stay.
TEST(EcfgFiles, ABrokenFileIsRefusedWithItsReasonAndChangesNothing) {
  test::TempDir dir;
  ManualClock clock;
  test::ScriptedRandomSource random;
  test::RecordingAnswerSender sender;
  AnswerEmulator emulator({clock, random, sender});
  EmulatorEditor editor(emulator);
  const Bytes whole = ListsFileBytes(1);
  const Bytes one(whole.begin(), whole.begin() + kListBytes);
  Bytes oneAndABit = one;
  oneAndABit.resize(kListBytes + 500);
  Bytes twentyOne = whole;
  twentyOne.insert(twentyOne.end(), one.begin(), one.end());
  // The sizes are worked out from one list of 220128 bytes: 1000 bytes, 220128+500 = 220628,
  // 20*220128-1 = 4402559, and 21 whole lists.
  const struct {
    const char* what;
    Bytes bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "is empty"},
      {"shorter than a list", Bytes(one.begin(), one.begin() + 1000),
       "is damaged: 1000 bytes are not a whole number of lists of 220128 bytes"},
      {"cut in the second list", oneAndABit,
       "is damaged: 220628 bytes are not a whole number of lists of 220128 bytes"},
      {"cut at the end", Bytes(whole.begin(), whole.end() - 1),
       "is damaged: 4402559 bytes are not a whole number of lists of 220128 bytes"},
      {"21 lists", twentyOne, "is damaged: it holds 21 lists, at most 20 are possible"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File("broken.ecfg");
    test::WriteBytes(path, c.bytes);
    // Each case first shows list 7 and renames list 1, so the checks can prove that a refused file
    // leaves both untouched.
    emulator.ShowList(7);
    emulator.List(1).name = "mine";
    const Error e = editor.LoadConfigFile(path);
    EXPECT_EQ(e.code, ErrorCode::kBadInput);
    EXPECT_EQ(e.message, "List file \"" + path + "\" " + c.reason + "; the lists were not changed");
    EXPECT_EQ(emulator.List(1).name, "mine");
    EXPECT_EQ(emulator.CurrentListNumber(), 7);
  }
}

}  // namespace
}  // namespace lorvex
