// The CUSTOM decoding table's editor: the two files created at the first
// start, the presets reaching the rendering after "Save as CUSTOM", the
// yellow rule, the templates saved on close only when changed, and "Paste"
// only after "Copy".
#include "tools/custom_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/file_size.h"
#include "core/prompt.h"
#include "receive/packet_text.h"
#include "support/pty_pair.h"
#include "terminal/main_terminal.h"
#include "terminal/settings_session.h"

namespace lorvex {
namespace {

using Bytes = std::vector<uint8_t>;

// Reads a whole file as bytes; a missing file gives an empty vector.
Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns the record with that number from a file of fixed-size records; with 11-byte records,
// record 'A' (65) is bytes 715 to 725.
Bytes Slice(const Bytes& all, std::size_t record) {
  const auto from = all.begin() + static_cast<std::ptrdiff_t>(record * kCustomRecordSize);
  return {from, from + static_cast<std::ptrdiff_t>(kCustomRecordSize)};
}

std::string RenderCustom(const DisplayTables& tables, const Bytes& bytes) {
  std::string out;
  AppendCustomText(out, tables, bytes.data(), bytes.size());
  return out;
}

// tables is declared before editor, so it is constructed first; the editor holds it and acts on it
// as the live table.
struct Editor {
  DisplayTables tables;
  CustomTableEditor editor{tables};
};

TEST(CustomTable, PresetTexts) {
  DisplayTables tables;
  // The Hex and Bin texts end in a space and Dec does not; Ascii shows a non-printing code as
  // [$hex] and gives an empty text when non-printing codes are hidden.
  EXPECT_EQ(CustomPresetText(CustomPreset::kHex, 10, tables), "0A ");
  EXPECT_EQ(CustomPresetText(CustomPreset::kDec, 10, tables), "10");
  EXPECT_EQ(CustomPresetText(CustomPreset::kDec, 0, tables), "0");
  EXPECT_EQ(CustomPresetText(CustomPreset::kBin, 10, tables), "00001010 ");
  EXPECT_EQ(CustomPresetText(CustomPreset::kChr, 10, tables), "\n");
  EXPECT_EQ(CustomPresetText(CustomPreset::kAscii, 13, tables), "[$0D]");
  EXPECT_EQ(CustomPresetText(CustomPreset::kAscii, 'A', tables), "A");
  tables.SetHideNonPrinting(true);
  EXPECT_EQ(CustomPresetText(CustomPreset::kAscii, 13, tables), "");
}

TEST(CustomTable, RecordIsALengthByteAndTenCharacters) {
  // A record is the text's length byte followed by the text, padded with zeros to 10 bytes; a
  // 12-character text keeps its first 10 characters and a length of 10.
  EXPECT_EQ(EncodeCustomRecord("0A "),
            (std::array<uint8_t, 11>{3, '0', 'A', ' ', 0, 0, 0, 0, 0, 0, 0}));
  const auto cut = EncodeCustomRecord("0123456789AB");
  EXPECT_EQ(cut[0], 10);
  EXPECT_EQ(DecodeCustomRecord(cut), "0123456789");
}

TEST(CustomTable, FirstStartCreatesBothFiles) {
  test::TempDir dir;
  {
    Editor e;
    const CustomFilesReport report = e.editor.Load(dir.Path());
    EXPECT_TRUE(report.tableCreated);
    EXPECT_TRUE(report.templatesCreated);
    EXPECT_TRUE(report.errors.empty());
    EXPECT_EQ(RenderCustom(e.tables, {'A', 'z'}), "Az");
    EXPECT_EQ(RenderCustom(e.tables, {13}), "[$0D]");
  }
  const Bytes table = ReadAll(dir.File("CfgCustom"));
  // The table file holds 256 records of 11 bytes, one per code; its entries start as the Ascii
  // preset, so code 13 is stored as the 5 characters [$0D].
  ASSERT_EQ(table.size(), 256u * 11);
  EXPECT_EQ(Slice(table, 'A'), (Bytes{1, 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Slice(table, 13), (Bytes{5, '[', '$', '0', 'D', ']', 0, 0, 0, 0, 0}));

  const Bytes templates = ReadAll(dir.File("CfgCustomBuf"));
  // The 8224 records are 32 templates of 257: 256 entries followed by the template's name, so the
  // name of template n is record 257 × (n − 1) + 256, which is 8223 for the 32nd.
  ASSERT_EQ(templates.size(), 8224u * 11);
  EXPECT_EQ(Slice(templates, 0), Bytes(11, 0));
  EXPECT_EQ(Slice(templates, 256), (Bytes{8, 'C', 'u', 's', 't', 'o', 'm', ' ', '1', 0, 0}));
  EXPECT_EQ(Slice(templates, 257 * 31 + 256),
            (Bytes{9, 'C', 'u', 's', 't', 'o', 'm', ' ', '3', '2', 0}));
  // Every record other than a name starts with a zero length byte, so all template entries begin
  // empty.
  for (std::size_t n = 0; n < 8224; ++n) {
    if (n % 257 != 256) {
      ASSERT_EQ(templates[n * 11], 0) << n;
    }
  }

  // The next start reads them back.
  Editor again;
  const CustomFilesReport second = again.editor.Load(dir.Path());
  EXPECT_FALSE(second.tableCreated);
  EXPECT_FALSE(second.templatesCreated);
  // Templates are numbered from 1 to 32.
  EXPECT_EQ(again.editor.Template(32).name, "Custom 32");
  EXPECT_EQ(again.tables.CustomEntry(13), "[$0D]");
}

TEST(CustomTable, StartUpOfTheProgramLoadsTheTableBeforeAnyPacket) {
  test::TempDir dir;
  ManualClock clock;
  RecordingPrompt prompt;
  MainTerminal terminal{clock, prompt};
  SettingsSession session(dir.Path(), terminal);
  session.StartUp();
  EXPECT_TRUE(terminal.customTable().Loaded());
  EXPECT_EQ(terminal.tables().CustomEntry('A'), "A");
  // StartUp of the session loads the editor and creates both files on a first start.
  EXPECT_EQ(FileSizeOf(dir.File("CfgCustom")), 256 * 11);
  EXPECT_EQ(FileSizeOf(dir.File("CfgCustomBuf")), 8224 * 11);
}

TEST(CustomTable, HexThenSaveAsCustomRendersHex) {
  test::TempDir dir;
  Editor e;
  e.editor.Load(dir.Path());
  const CustomTexts hex = e.editor.PresetTexts(CustomPreset::kHex);
  for (int b = 0; b < 256; ++b) {
    // Every Hex text differs from the default Ascii text in the live table, so each field is
    // reported as changed.
    EXPECT_TRUE(e.editor.FieldChanged(static_cast<uint8_t>(b), hex[b]));  // yellow until saved
  }
  EXPECT_EQ(RenderCustom(e.tables, {'A'}), "A");  // not live before the save
  EXPECT_FALSE(e.editor.SaveAsCustom().failed());
  // After the save the live table renders 0x0A, 0xFF and 'A' with the Hex texts, each ending in a
  // space.
  EXPECT_EQ(RenderCustom(e.tables, {0x0A, 0xFF, 'A'}), "0A FF 41 ");
  const Bytes table = ReadAll(dir.File("CfgCustom"));
  EXPECT_EQ(Slice(table, 10), (Bytes{3, '0', 'A', ' ', 0, 0, 0, 0, 0, 0, 0}));

  Editor next;
  next.editor.Load(dir.Path());
  EXPECT_EQ(RenderCustom(next.tables, {0x0A}), "0A ");
}

TEST(CustomTable, FieldEditedBackToTheLiveEntryIsNoLongerYellow) {
  Editor e;
  e.tables.SetCustomEntry(5, "five");
  EXPECT_TRUE(e.editor.FieldChanged(5, "fiv"));
  EXPECT_EQ(e.editor.Working(5), "fiv");
  // A field is compared with the live entry, not with its previous working text, so typing the
  // live text back clears the change.
  EXPECT_FALSE(e.editor.FieldChanged(5, "five"));
  EXPECT_EQ(e.editor.Working(5), "five");
}

TEST(CustomTable, TextsAreCutToTenCharacters) {
  Editor e;
  // Field texts and template names are both cut to ten characters.
  e.editor.FieldChanged(1, "0123456789ABC");
  EXPECT_EQ(e.editor.Working(1), "0123456789");
  e.editor.SelectTemplate(2);
  EXPECT_TRUE(e.editor.RenameSelected("A very long name"));
  EXPECT_EQ(e.editor.Template(2).name, "A very lon");
}

TEST(CustomTable, EditingWithoutATemplateLeavesTheTemplatesFileAlone) {
  test::TempDir dir;
  Editor e;
  e.editor.Load(dir.Path());
  const Bytes before = ReadAll(dir.File("CfgCustomBuf"));
  // Make the file distinguishable: a save would rewrite it with 8224 records.
  { std::ofstream(dir.File("CfgCustomBuf"), std::ios::binary | std::ios::app) << 'x'; }
  // No template is selected, so the edit stays in the working texts: template 1 is untouched, the
  // templates are not marked modified, and renaming is refused.
  e.editor.FieldChanged(7, "seven");
  EXPECT_EQ(e.editor.Working(7), "seven");
  EXPECT_EQ(e.editor.Template(1).entries[7], "");
  EXPECT_FALSE(e.editor.TemplatesModified());
  EXPECT_FALSE(e.editor.RenameSelected("nobody"));
  EXPECT_FALSE(e.editor.SaveTemplatesIfModified().failed());
  // The extra byte is still there, so SaveTemplatesIfModified wrote nothing.
  EXPECT_EQ(FileSizeOf(dir.File("CfgCustomBuf")), static_cast<int64_t>(before.size()) + 1);
}

TEST(CustomTable, RenamedTemplateIsKeptAtClose) {
  test::TempDir dir;
  {
    Editor e;
    e.editor.Load(dir.Path());
    e.editor.SelectTemplate(3);
    EXPECT_EQ(e.editor.Selected(), 3);
    // With template 3 selected, the field edit also goes into that template, at record 257 × 2 +
    // 65 of the file.
    e.editor.FieldChanged(65, "Alpha");
    EXPECT_TRUE(e.editor.RenameSelected("Letters"));
    EXPECT_TRUE(e.editor.TemplatesModified());
    EXPECT_FALSE(e.editor.SaveTemplatesIfModified().failed());
  }
  const Bytes templates = ReadAll(dir.File("CfgCustomBuf"));
  EXPECT_EQ(Slice(templates, 257 * 2 + 256),
            (Bytes{7, 'L', 'e', 't', 't', 'e', 'r', 's', 0, 0, 0}));
  EXPECT_EQ(Slice(templates, 257 * 2 + 65), (Bytes{5, 'A', 'l', 'p', 'h', 'a', 0, 0, 0, 0, 0}));
  Editor next;
  next.editor.Load(dir.Path());
  EXPECT_EQ(next.editor.Template(3).name, "Letters");
  // SelectTemplate returns the selected template's texts.
  EXPECT_EQ(next.editor.SelectTemplate(3)[65], "Alpha");
}

TEST(CustomTable, PasteOnlyAfterCopy) {
  Editor e;
  EXPECT_FALSE(e.editor.PasteAvailable());
  CustomTexts fields;
  fields[9] = "tab";
  e.editor.Copy(fields);
  EXPECT_TRUE(e.editor.PasteAvailable());
  EXPECT_EQ(e.editor.CopyBuffer()[9], "tab");
}

TEST(CustomTable, ReadCustomGivesTheLiveTable) {
  Editor e;
  e.tables.SetCustomEntry(200, "x200");
  EXPECT_EQ(e.editor.LiveTexts()[200], "x200");
}

TEST(CustomTable, ShortFilesKeepTheirWholeRecordsAndAreKeptAside) {
  test::TempDir dir;
  {
    std::ofstream out(dir.File("CfgCustom"), std::ios::binary);
    const auto rec = EncodeCustomRecord("zero");
    out.write(reinterpret_cast<const char*>(rec.data()), 11);
    // The file is 14 bytes: one whole record and 3 bytes of a cut one, and only the whole record
    // is read.
    out.write("\x02" "ab", 3);  // cut short
  }
  {
    std::ofstream out(dir.File("CfgCustomBuf"), std::ios::binary);
    const auto rec = EncodeCustomRecord("t1");
    out.write(reinterpret_cast<const char*>(rec.data()), 11);
  }
  Editor e;
  const CustomFilesReport report = e.editor.Load(dir.Path());
  // Both files count as created because each short file is moved to .bad and replaced with a full
  // one, with one event for each file.
  EXPECT_TRUE(report.tableCreated);
  EXPECT_TRUE(report.templatesCreated);
  EXPECT_EQ(report.events.size(), 2u);
  EXPECT_EQ(e.tables.CustomEntry(0), "zero");
  // Code 1 falls back to its default, since no whole record was stored for it.
  EXPECT_EQ(e.tables.CustomEntry(1), "[$01]");
  EXPECT_EQ(e.editor.Template(1).entries[0], "t1");
  // The one-record templates file gives template 1 its first entry, but its name record is
  // missing, so the default name is used.
  EXPECT_EQ(e.editor.Template(1).name, "Custom 1");
  EXPECT_EQ(FileSizeOf(dir.File("CfgCustom.bad")), 14);
  EXPECT_EQ(FileSizeOf(dir.File("CfgCustomBuf.bad")), 11);
  EXPECT_EQ(FileSizeOf(dir.File("CfgCustom")), 256 * 11);
  EXPECT_EQ(FileSizeOf(dir.File("CfgCustomBuf")), 8224 * 11);
}

TEST(CustomTable, EmptyTemplatesFileIsRecreatedWithDefaultsOnSave) {
  test::TempDir dir;
  Editor e;
  e.editor.Load(dir.Path());
  e.editor.SelectTemplate(1);
  e.editor.RenameSelected("Mine");
  { std::ofstream truncate(dir.File("CfgCustomBuf"), std::ios::binary); }
  EXPECT_FALSE(e.editor.SaveTemplates().failed());
  EXPECT_EQ(e.editor.Template(1).name, "Custom 1");
  EXPECT_EQ(FileSizeOf(dir.File("CfgCustomBuf")), 8224 * 11);
}

}  // namespace
}  // namespace lorvex
