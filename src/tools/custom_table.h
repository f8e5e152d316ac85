#pragma once
// The editor of the CUSTOM decoding table: the working table shown in the
// window's 256 fields, 32 named templates, the copy buffer, the five preset
// fillings, and the two files "CfgCustom" (the table, 256 records) and
// "CfgCustomBuf" (the templates, 32 x 257 records). Every record is 11 bytes:
// a length byte and up to 10 characters (Windows-1251). The live table the
// renderers read is DisplayTables' CUSTOM entries; only this editor sets it.
//
// Both files lie in the settings folder together with the other settings
// files. A file shorter than its record count keeps its complete records, the
// rest get their defaults; the file is kept aside as "<name>.bad" and written
// anew.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/display_tables.h"
#include "core/error.h"

namespace lorvex {

inline constexpr std::string_view kCustomTableFileName = "CfgCustom";
inline constexpr std::string_view kCustomTemplatesFileName = "CfgCustomBuf";
inline constexpr std::size_t kCustomTextCapacity = 10;
inline constexpr std::size_t kCustomRecordSize = 11;
inline constexpr int kCustomTemplateCount = 32;
// Slots 0..255: the entries; slot 256: the name.
inline constexpr std::size_t kCustomTemplateRecords = 257;
inline constexpr std::size_t kCustomTemplatesFileRecords =
    kCustomTemplateRecords * kCustomTemplateCount;
// The window's fields take at most this many typed characters.
inline constexpr int kCustomFieldMaxLength = 9;
// The limit of a field that shows a text of the given length: a stored text
// of 10 characters is shown (and kept) whole; typing never makes a text
// longer than kCustomFieldMaxLength, nor longer than the text already there.
int CustomFieldLengthLimit(std::size_t shownLength);

using CustomTexts = std::array<std::string, 256>;

struct CustomTemplate {
  CustomTexts entries;
  std::string name;
};

enum class CustomPreset : uint8_t { kAscii, kHex, kDec, kBin, kChr };

// The text a preset gives byte b ("ASCII" reads the tables' display text).
std::string CustomPresetText(CustomPreset preset, uint8_t b, const DisplayTables& tables);
// "Custom 1" .. "Custom 32".
std::string DefaultCustomTemplateName(int number);
// The text as stored: its first 10 characters.
std::string CutCustomText(std::string_view text);

// One 11-byte record.
std::array<uint8_t, kCustomRecordSize> EncodeCustomRecord(std::string_view text);
std::string DecodeCustomRecord(std::span<const uint8_t> record);

struct CustomFilesReport {
  bool tableCreated = false;      // "CfgCustom" missing, empty or short
  bool templatesCreated = false;  // "CfgCustomBuf" missing, empty or short
  std::vector<std::string> events;  // files kept aside
  std::vector<Error> errors;
};

class CustomTableEditor {
 public:
  explicit CustomTableEditor(DisplayTables& live);

  // Start-up: reads or creates both files in folder, then copies the working
  // table into the live table.
  CustomFilesReport Load(std::string folder);
  bool Loaded() const { return loaded_; }

  const std::string& Working(uint8_t b) const { return working_[b]; }
  std::string_view Live(uint8_t b) const { return live_.CustomEntry(b); }
  const CustomTemplate& Template(int number) const;  // 1..32
  int Selected() const { return selected_; }
  bool TemplatesModified() const { return modified_; }

  // A field's text changed: the working entry (and the selected template's)
  // take it; the templates count as modified only when the entry changes. Returns whether the field is yellow: its text differs from the
  // live entry.
  bool FieldChanged(uint8_t b, std::string_view text);

  // No template selected (every preset, view and template button does this
  // first, and so does activating the window).
  void ResetSelection() { selected_ = 0; }
  // Template button 1..32: selects it; returns the texts for the fields.
  const CustomTexts& SelectTemplate(int number);
  // Name field: renames the selected template; false while none is selected.
  bool RenameSelected(std::string_view name);

  // The texts a preset or "Read CUSTOM" puts into the fields.
  CustomTexts PresetTexts(CustomPreset preset) const;
  CustomTexts LiveTexts() const;

  // "Copy" keeps the fields' texts; "Paste" is available only after a copy.
  void Copy(const CustomTexts& fields);
  bool PasteAvailable() const { return copied_; }
  const CustomTexts& CopyBuffer() const { return copyBuffer_; }

  // "Save as CUSTOM": resets the selection, live := working, writes
  // "CfgCustom" and the templates.
  Error SaveAsCustom();
  // Writes "CfgCustomBuf" (when the file is missing: the defaults, which
  // the templates in memory take too). Before Load nothing is written.
  Error SaveTemplates();
  // The window closes: the templates are written only when modified.
  Error SaveTemplatesIfModified();

  std::string PathOf(std::string_view name) const;

 private:
  void SetDefaultTemplates();
  void LoadTable(CustomFilesReport& report);
  void LoadTemplates(CustomFilesReport& report);
  bool KeepAside(std::string_view name, CustomFilesReport& report) const;
  Error WriteTable() const;
  Error WriteTemplates() const;

  DisplayTables& live_;
  CustomTexts working_;
  std::array<CustomTemplate, kCustomTemplateCount> templates_;
  CustomTexts copyBuffer_;
  std::string folder_;
  int selected_ = 0;
  bool modified_ = false;
  bool copied_ = false;
  bool loaded_ = false;
};

}  // namespace lorvex
