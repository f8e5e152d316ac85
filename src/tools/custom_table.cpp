/*
 * Converts the CUSTOM table and its templates to and from 11-byte records and runs the editor.
 * Load reads both files into the working table and the templates, then copies the working table
 * into the live one. Field edits change the working table and the selected template, and the save
 * methods write the files back whole. A file that reads short keeps its complete records and takes
 * defaults for the rest; it is then kept aside and rewritten, but never overwritten when keeping
 * it aside failed.
 */
#include "tools/custom_table.h"

#include <algorithm>
#include <memory>

#include "core/record_fields.h"
#include "core/safe_file.h"

namespace lorvex {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

using Record = std::array<uint8_t, kCustomRecordSize>;

// A record of both files holds one field: the text, string[10].
constexpr record::Text kTextField{kCustomTextCapacity};

// Reads up to records.size() whole records; count tells how many were read.
Error ReadRecords(const std::string& path, std::span<std::string> records, std::size_t& count) {
  // Stops without error at the first incomplete record, so a short file leaves count below
  // records.size(); an open or read failure returns with count holding the records read until
  // then.
  count = 0;
  RecordFileReader reader;
  if (Error e = reader.Open(path); e.failed()) return e;
  Record rec{};
  for (std::string& text : records) {
    bool complete = false;
    if (Error e = reader.ReadRecord(rec, complete); e.failed()) return e;
    if (!complete) break;
    text = DecodeCustomRecord(rec);
    ++count;
  }
  return Error::None();
}

}  // namespace

std::string CustomPresetText(CustomPreset preset, uint8_t b, const DisplayTables& tables) {
  switch (preset) {
    case CustomPreset::kAscii:
      return std::string(tables.AsciiDisplayText(b));
    case CustomPreset::kHex:
      // Two hex digits and a trailing space: 0xA5 gives "A5 ".
      return {kHex[b >> 4], kHex[b & 0x0F], ' '};
    case CustomPreset::kDec:
      return std::to_string(b);
    case CustomPreset::kBin: {
      std::string text;
      // Eight bits, most significant first, then a space: 5 gives "00000101 ".
      for (int bit = 7; bit >= 0; --bit) text += ((b >> bit) & 1) != 0 ? '1' : '0';
      text += ' ';
      return text;
    }
    case CustomPreset::kChr:
      return std::string(1, static_cast<char>(b));
  }
  return {};
}

std::string DefaultCustomTemplateName(int number) { return "Custom " + std::to_string(number); }

int CustomFieldLengthLimit(std::size_t shownLength) {
  // The shown length is clamped to 9..10: an empty or 9-character text gives 9, and a 10-character
  // text gives 10.
  return static_cast<int>(std::clamp(shownLength, static_cast<std::size_t>(kCustomFieldMaxLength),
                                     kCustomTextCapacity));
}

std::string CutCustomText(std::string_view text) {
  return std::string(text.substr(0, std::min(text.size(), kCustomTextCapacity)));
}

std::array<uint8_t, kCustomRecordSize> EncodeCustomRecord(std::string_view text) {
  Record rec{};
  kTextField.Put(rec, 0, text);
  return rec;
}

std::string DecodeCustomRecord(std::span<const uint8_t> rec) {
  std::string text;
  kTextField.Get(rec, 0, text);
  return text;
}

CustomTableEditor::CustomTableEditor(DisplayTables& live) : live_(live) {
  for (int b = 0; b < 256; ++b) {
    working_[b] = CustomPresetText(CustomPreset::kAscii, static_cast<uint8_t>(b), live_);
  }
  SetDefaultTemplates();
}

void CustomTableEditor::SetDefaultTemplates() {
  for (int t = 0; t < kCustomTemplateCount; ++t) {
    templates_[t].entries.fill(std::string());
    templates_[t].name = DefaultCustomTemplateName(t + 1);
  }
}

std::string CustomTableEditor::PathOf(std::string_view name) const {
  // With no folder the bare name is used; a slash is added only when the folder does not already
  // end in one.
  if (folder_.empty()) return std::string(name);
  std::string path = folder_;
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

CustomFilesReport CustomTableEditor::Load(std::string folder) {
  folder_ = std::move(folder);
  // Set before reading, so the save methods write even when reading the files failed.
  loaded_ = true;
  CustomFilesReport report;
  LoadTable(report);
  LoadTemplates(report);
  // The live table takes the working one only after both files are processed.
  for (int b = 0; b < 256; ++b) live_.SetCustomEntry(static_cast<uint8_t>(b), working_[b]);
  return report;
}

void CustomTableEditor::LoadTable(CustomFilesReport& report) {
  const std::string path = PathOf(kCustomTableFileName);
  // Defaults come first, so entries past a short read keep the ASCII preset text.
  for (int b = 0; b < 256; ++b) {
    working_[b] = CustomPresetText(CustomPreset::kAscii, static_cast<uint8_t>(b), live_);
  }
  bool keptAside = true;
  if (FileExistsForLoading(path)) {
    std::size_t read = 0;
    if (Error e = ReadRecords(path, working_, read); e.failed())
      report.errors.push_back(std::move(e));
    // Only a file that gave all 256 records stays as it is; a short file or a failed read goes on
    // to be kept aside and rewritten.
    if (read == working_.size()) return;
    keptAside = KeepAside(kCustomTableFileName, report);
  }
  report.tableCreated = true;
  if (!keptAside) return;  // never written over a file that could not be kept
  if (Error e = WriteTable(); e.failed()) report.errors.push_back(std::move(e));
}

void CustomTableEditor::LoadTemplates(CustomFilesReport& report) {
  const std::string path = PathOf(kCustomTemplatesFileName);
  SetDefaultTemplates();
  bool keptAside = true;
  if (FileExistsForLoading(path)) {
    std::vector<std::string> records(kCustomTemplatesFileRecords);
    std::size_t read = 0;
    if (Error e = ReadRecords(path, records, read); e.failed())
      report.errors.push_back(std::move(e));
    for (std::size_t n = 0; n < read; ++n) {
      // Records lie template by template, 257 each: record 600 is entry 86 of templates_[2], and
      // record 256 is the name of templates_[0].
      CustomTemplate& t = templates_[n / kCustomTemplateRecords];
      const std::size_t slot = n % kCustomTemplateRecords;
      if (slot < 256) {
        t.entries[slot] = std::move(records[n]);
      } else {
        t.name = std::move(records[n]);
      }
    }
    if (read == records.size()) return;
    keptAside = KeepAside(kCustomTemplatesFileName, report);
  }
  report.templatesCreated = true;
  if (!keptAside) return;
  if (Error e = WriteTemplates(); e.failed()) report.errors.push_back(std::move(e));
}

// On success the event line goes into the report and true lets the caller rewrite the file; on
// failure the error is reported and false stops the rewrite.
bool CustomTableEditor::KeepAside(std::string_view name, CustomFilesReport& report) const {
  std::string line;
  if (Error e = KeepSettingsFileAside(
          PathOf(name), name, "could not be read whole, defaults are used for the rest", line);
      e.failed()) {
    report.errors.push_back(std::move(e));
    return false;
  }
  report.events.push_back(std::move(line));
  return true;
}

const CustomTemplate& CustomTableEditor::Template(int number) const {
  // Out-of-range numbers are clamped: 0 gives template 1, and 40 gives template 32.
  return templates_[static_cast<std::size_t>(std::clamp(number, 1, kCustomTemplateCount) - 1)];
}

bool CustomTableEditor::FieldChanged(uint8_t b, std::string_view text) {
  // The yellow state compares the uncut text with the live entry, while the working entry keeps
  // only its first 10 characters.
  const bool yellow = text != live_.CustomEntry(b);
  working_[b] = CutCustomText(text);
  // selected_ 0 means no template is selected; only an actual change to the selected template's
  // entry marks the templates modified.
  if (selected_ != 0) {
    std::string& entry = templates_[selected_ - 1].entries[b];
    if (entry != working_[b]) {
      entry = working_[b];
      modified_ = true;
    }
  }
  return yellow;
}

const CustomTexts& CustomTableEditor::SelectTemplate(int number) {
  selected_ = std::clamp(number, 1, kCustomTemplateCount);
  return templates_[selected_ - 1].entries;
}

bool CustomTableEditor::RenameSelected(std::string_view name) {
  if (selected_ == 0) return false;
  std::string& stored = templates_[selected_ - 1].name;
  const std::string cut = CutCustomText(name);
  if (stored != cut) {
    stored = cut;
    modified_ = true;
  }
  return true;
}

CustomTexts CustomTableEditor::PresetTexts(CustomPreset preset) const {
  CustomTexts texts;
  for (int b = 0; b < 256; ++b) texts[b] = CustomPresetText(preset, static_cast<uint8_t>(b), live_);
  return texts;
}

CustomTexts CustomTableEditor::LiveTexts() const {
  CustomTexts texts;
  for (int b = 0; b < 256; ++b) texts[b] = std::string(live_.CustomEntry(static_cast<uint8_t>(b)));
  return texts;
}

void CustomTableEditor::Copy(const CustomTexts& fields) {
  copyBuffer_ = fields;
  copied_ = true;
}

Error CustomTableEditor::SaveAsCustom() {
  ResetSelection();
  for (int b = 0; b < 256; ++b) live_.SetCustomEntry(static_cast<uint8_t>(b), working_[b]);
  // Before Load, the live table still takes the working one, but no file is written.
  if (!loaded_) return Error::None();
  Error first = WriteTable();
  Error templates = SaveTemplates();
  // Both writes always run; the table's error is returned first, else the templates' error.
  if (!first.failed()) first = std::move(templates);
  return first;
}

Error CustomTableEditor::SaveTemplates() {
  if (!loaded_) return Error::None();
  // When the file is missing, the templates in memory are reset to defaults before writing, so
  // edits to them are dropped.
  if (!FileExistsForLoading(PathOf(kCustomTemplatesFileName))) SetDefaultTemplates();
  Error e = WriteTemplates();
  // modified_ is cleared only after a successful write, so SaveTemplatesIfModified tries again
  // after a failed one.
  if (!e.failed()) modified_ = false;
  return e;
}

Error CustomTableEditor::SaveTemplatesIfModified() {
  if (!modified_) return Error::None();
  return SaveTemplates();
}

Error CustomTableEditor::WriteTable() const {
  std::vector<uint8_t> bytes;
  bytes.reserve(256 * kCustomRecordSize);
  for (const std::string& text : working_) {
    const Record rec = EncodeCustomRecord(text);
    bytes.insert(bytes.end(), rec.begin(), rec.end());
  }
  return WriteFileWhole(PathOf(kCustomTableFileName), bytes);
}

Error CustomTableEditor::WriteTemplates() const {
  std::vector<uint8_t> bytes;
  bytes.reserve(kCustomTemplatesFileRecords * kCustomRecordSize);
  // Each template's 256 entries come before its name, matching the 257-record layout that
  // LoadTemplates reads.
  for (const CustomTemplate& t : templates_) {
    for (const std::string& text : t.entries) {
      const Record rec = EncodeCustomRecord(text);
      bytes.insert(bytes.end(), rec.begin(), rec.end());
    }
    const Record name = EncodeCustomRecord(t.name);
    bytes.insert(bytes.end(), name.begin(), name.end());
  }
  return WriteFileWhole(PathOf(kCustomTemplatesFileName), bytes);
}

}  // namespace lorvex
