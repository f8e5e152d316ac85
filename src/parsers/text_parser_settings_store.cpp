/*
 * Converts the TEXT parser's 200 lists to and from their fixed-size settings file and keeps the
 * current copy in the store. Load and LoadReadOnly hand ReadFile to the shared settings-file
 * loader. ReadFile resets every list to its defaults, then lets DecodeTextParserLists overwrite
 * each list whose record is complete, and reports a short or long file as notes. Save encodes all
 * lists into one zero-filled buffer and writes it even when some lists were refused.
 */
#include "parsers/text_parser_settings_store.h"

#include <utility>

#include "core/safe_file.h"

namespace lorvex {
namespace {

constexpr std::size_t kRecord = TextListSettings::kRecordSize;

std::string FileNote(std::string_view what) {
  return "Settings file " + std::string(kTextParserFileName) + " " + std::string(what);
}

}  // namespace

TextParserLists DefaultTextParserLists() {
  TextParserLists lists;
  lists.reserve(kTextParserListCount);
  for (int n = 1; n <= kTextParserListCount; ++n) lists.push_back(DefaultTextList(n));
  return lists;
}

Error EncodeTextParserLists(const TextParserLists& lists, std::vector<uint8_t>& bytes) {
  // The buffer is zero-filled to the full file size first, so a vector shorter than 200 lists
  // still gives a full-size file with zero bytes for the missing records.
  bytes.assign(kTextParserFileSize, 0);
  const std::span<uint8_t> all(bytes);
  std::string refused;
  // Lists past the 200th are ignored. Each refused list is collected as "list N: reason" and
  // joined with "; ", so every bad list is reported, not just the first one.
  for (std::size_t n = 0; n < lists.size() && n < kTextParserListCount; ++n) {
    if (Error e = WriteTextListRecord(lists[n], all.subspan(n * kRecord).first<kRecord>());
        e.failed()) {
      refused += (refused.empty() ? "" : "; ") + ("list " + std::to_string(n + 1) + ": " + e.message);
    }
  }
  if (refused.empty()) return Error::None();
  return Error::Make(ErrorCode::kBadInput,
                     "Settings file " + std::string(kTextParserFileName) + ": " + refused);
}

bool DecodeTextParserLists(std::span<const uint8_t> bytes, TextParserLists& lists) {
  // Records are read in order and reading stops at the first incomplete one; earlier lists are
  // taken, later ones keep what the vector already held. With records of 15,280 bytes, a
  // 1,000,000-byte file gives 65 whole lists.
  for (std::size_t n = 0; n < lists.size(); ++n) {
    const std::size_t at = n * kRecord;
    if (bytes.size() < at + kRecord) return false;
    lists[n] = ReadTextListRecord(bytes.subspan(at).first<kRecord>());
    // A number 0 was never a field of any line the user meant: the first.
    for (TextParamSettings& p : lists[n].params)
      if (p.paramNumber == 0) p.paramNumber = 1;
  }
  return true;
}

// The loop never stops early, so when several markers are set the last one wins: markers on lists
// 3 and 7 give 7.
int MarkedCurrentList(const TextParserLists& lists) {
  int current = 1;
  for (std::size_t n = 0; n < lists.size(); ++n)
    if (lists[n].currentMarker) current = static_cast<int>(n) + 1;
  return current;
}

TextParserSettingsStore::TextParserSettingsStore(std::string folder) : folder_(std::move(folder)) {}

std::string TextParserSettingsStore::Path() const {
  return folder_ + "/" + std::string(kTextParserFileName);
}

void TextParserSettingsStore::SetLists(const TextParserLists& lists) {
  // A vector of any other size is ignored, so the store always holds exactly 200 lists.
  if (lists.size() == static_cast<std::size_t>(kTextParserListCount)) lists_ = lists;
}

bool TextParserSettingsStore::ReadFile(SettingsFileLoadReport& report) {
  // The defaults are set first, so after a failed read or a short file every list that was not
  // read keeps its default.
  lists_ = DefaultTextParserLists();
  FilePrefix file;
  if (Error e = ReadFilePrefix(Path(), kTextParserFileSize, file); e.failed()) {
    report.errors.push_back(std::move(e));
    return false;
  }
  const bool whole = DecodeTextParserLists(file.bytes, lists_);
  if (file.longer) {
    report.notes.push_back(FileNote("is longer than " + std::to_string(kTextParserFileSize) +
                                    " bytes; the rest was ignored"));
  }
  if (!whole) {
    report.notes.push_back(FileNote("is shorter than " + std::to_string(kTextParserFileSize) +
                                    " bytes; the missing lists have their defaults"));
  }
  return whole;
}

SettingsFileLoadReport TextParserSettingsStore::Load() {
  return LoadSettingsFile(
      Path(), kTextParserFileName,
      {.useDefaults = [this] { lists_ = DefaultTextParserLists(); },
       .read = [this](SettingsFileLoadReport& report) { return ReadFile(report); },
       .save = [this] { return Save(); }});
}

SettingsFileLoadReport TextParserSettingsStore::LoadReadOnly() {
  return LoadSettingsFileReadOnly(
      Path(), kTextParserFileName, [this] { lists_ = DefaultTextParserLists(); },
      [this](SettingsFileLoadReport& report) { return ReadFile(report); });
}

Error TextParserSettingsStore::Save() const {
  std::vector<uint8_t> bytes;
  Error refused = EncodeTextParserLists(lists_, bytes);
  // A write failure replaces any encoding refusal with its own message; the refusal is returned
  // only when the write succeeded.
  if (Error e = WriteFileWhole(Path(), bytes); e.failed()) {
    return Error::Make(e.code, "Error saving to file " + std::string(kTextParserFileName) + ": " +
                                   e.message);
  }
  return refused;
}

}  // namespace lorvex
