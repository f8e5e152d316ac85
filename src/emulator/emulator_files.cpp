/*
 * Reads and writes the emulator's fixed-size list and template records. The free functions read
 * records one at a time through RecordFileReader into the caller's span, write them through
 * SafeFileWriter, and check a user-chosen list file before any list is touched. EmulatorFiles
 * remembers the folder passed to Load. Load reads the lists file and then the templates file; when
 * a file exists but is short it is renamed aside, and the missing or short data is replaced by
 * defaults and written again. Save writes both files only after Load has run, and it reports the
 * first failure.
 */
#include "emulator/emulator_files.h"

#include <algorithm>
#include <memory>

#include "core/file_size.h"
#include "core/safe_file.h"
#include "send/command_file.h"

namespace lorvex {
namespace {

// A record buffer on the heap: the records are far larger than a stack frame
// should be.
template <std::size_t N>
std::unique_ptr<std::array<uint8_t, N>> RecordBuffer() {
  return std::make_unique<std::array<uint8_t, N>>();
}

}  // namespace

Error ReadEmulatorListsFile(const std::string& path, std::span<EmulatorList> lists,
                            std::size_t& recordsRead) {
  // Reset first, so a failed Open reports that no list was replaced.
  recordsRead = 0;
  RecordFileReader reader;
  if (Error e = reader.Open(path); e.failed()) return e;
  auto rec = RecordBuffer<EmulatorList::kRecordSize>();
  // Each record is decoded straight into the caller's list, so a read that stops part-way leaves
  // the earlier lists replaced and the later ones as they were.
  for (EmulatorList& list : lists) {
    bool complete = false;
    if (Error e = reader.ReadRecord(*rec, complete); e.failed()) return e;
    // A cut-short or missing record ends the loop without an error; the caller learns this from
    // recordsRead.
    if (!complete) break;
    DecodeEmulatorList(*rec, list);
    ++recordsRead;
  }
  return Error::None();
}

Error LoadEmulatorListFile(const std::string& path, std::span<EmulatorList> lists,
                           std::size_t& recordsRead) {
  recordsRead = 0;
  constexpr int64_t kRecord = static_cast<int64_t>(EmulatorList::kRecordSize);
  const int64_t size = FileSizeOf(path);
  const auto refuse = [&path](const std::string& why) {
    return Error::Make(ErrorCode::kBadInput,
                       "List file \"" + path + "\" " + why + "; the lists were not changed");
  };
  // For example, with lists of 220128 bytes, a file of 440256 bytes holds 2 lists, and a file of
  // 220129 bytes is refused as damaged.
  if (size == 0) return refuse("is empty");
  if (size > 0 && size % kRecord != 0) {
    return refuse("is damaged: " + std::to_string(size) +
                  " bytes are not a whole number of lists of " + std::to_string(kRecord) +
                  " bytes");
  }
  // With 20 lists, a file of 21 whole records is refused here rather than having its last record
  // dropped.
  if (size / kRecord > static_cast<int64_t>(lists.size())) {
    return refuse("is damaged: it holds " + std::to_string(size / kRecord) + " lists, at most " +
                  std::to_string(lists.size()) + " are possible");
  }
  // Read aside first: a read that fails half-way changes nothing either.
  std::vector<EmulatorList> loaded(static_cast<std::size_t>(std::max<int64_t>(size / kRecord, 1)));
  std::size_t read = 0;
  if (Error e = ReadEmulatorListsFile(path, loaded, read); e.failed()) return e;
  // A short read here means the file changed size after FileSizeOf, and the lists are still
  // untouched.
  if (read != loaded.size()) return refuse("changed while it was read");
  // Only the loaded count is moved, so lists after the last record keep their contents.
  std::move(loaded.begin(), loaded.end(), lists.begin());
  recordsRead = read;
  return Error::None();
}

Error WriteEmulatorListsFile(const std::string& path, std::span<const EmulatorList> lists) {
  SafeFileWriter writer(path);
  if (Error e = writer.Open(); e.failed()) return e;
  auto rec = RecordBuffer<EmulatorList::kRecordSize>();
  for (const EmulatorList& list : lists) {
    EncodeEmulatorList(list, *rec);
    if (Error e = writer.Write(*rec); e.failed()) return e;
  }
  // A failed record write returns before Commit, so nothing is committed for a half-written file.
  return writer.Commit();
}

Error ReadTemplatesFile(const std::string& path, TemplateStore& store, bool& complete) {
  complete = false;
  RecordFileReader reader;
  if (Error e = reader.Open(path); e.failed()) return e;
  auto rec = RecordBuffer<TemplateStore::kRecordSize>();
  if (Error e = reader.ReadRecord(*rec, complete); e.failed()) return e;
  // The store is changed only by a whole record, so a short file leaves it as it was.
  if (complete) DecodeTemplateStore(*rec, store);
  return Error::None();
}

Error WriteTemplatesFile(const std::string& path, const TemplateStore& store) {
  auto rec = RecordBuffer<TemplateStore::kRecordSize>();
  EncodeTemplateStore(store, *rec);
  return WriteFileWhole(path, *rec);
}

std::string EmulatorListFilePath(std::string_view chosen) {
  std::string path(chosen);
  // The extension is looked for anywhere in the name: "list" becomes "list.ecfg", while
  // "a.ecfg.txt" is kept unchanged.
  if (path.find(kEmulatorListFileExtension) == std::string::npos)
    path += kEmulatorListFileExtension;
  return path;
}

std::string EmulatorFileDialogFolder(const std::string& commandDir,
                                     const std::string& settingsFolder) {
  std::string folder = CommandFileDialogFolder(commandDir);
  return folder.empty() ? settingsFolder : folder;
}

std::string EmulatorFiles::PathOf(std::string_view name) const {
  // An empty folder gives the bare name; otherwise a '/' is added only when missing, e.g. "cfg"
  // gives "cfg/CfgEmul".
  if (folder_.empty()) return std::string(name);
  std::string path = folder_;
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

EmulatorFilesReport EmulatorFiles::Load(std::string folder, std::span<EmulatorList> lists,
                                        TemplateStore& store) {
  folder_ = std::move(folder);
  // Set before reading, so Save writes even after a Load that reported errors.
  loaded_ = true;
  EmulatorFilesReport report;
  LoadLists(lists, report);
  LoadTemplates(store, report);
  return report;
}

void EmulatorFiles::LoadLists(std::span<EmulatorList> lists, EmulatorFilesReport& report) const {
  const std::string path = PathOf(kEmulatorListsFileName);
  // True when the file is absent, so fresh defaults are written.
  bool keptAside = true;
  if (FileExistsForLoading(path)) {
    std::size_t read = 0;
    if (Error e = ReadEmulatorListsFile(path, lists, read); e.failed())
      report.errors.push_back(std::move(e));
    // Only a full set of records is kept; on any shorter read, the lists already decoded are
    // overwritten with defaults below.
    if (read == lists.size()) return;
    keptAside = KeepAside(kEmulatorListsFileName, report);
  }
  report.listsCreated = true;
  for (std::size_t n = 0; n < lists.size(); ++n) SetDefaultList(lists[n], static_cast<int>(n) + 1);
  if (!keptAside) return;  // never written over a file that could not be kept
  if (Error e = WriteEmulatorListsFile(path, lists); e.failed())
    report.errors.push_back(std::move(e));
}

void EmulatorFiles::LoadTemplates(TemplateStore& store, EmulatorFilesReport& report) const {
  const std::string path = PathOf(kEmulatorTemplatesFileName);
  bool keptAside = true;
  if (FileExistsForLoading(path)) {
    bool complete = false;
    if (Error e = ReadTemplatesFile(path, store, complete); e.failed())
      report.errors.push_back(std::move(e));
    if (complete) return;
    keptAside = KeepAside(kEmulatorTemplatesFileName, report);
  }
  report.templatesCreated = true;
  // Cleared templates are what gets written anew, so the next start reads a complete record.
  store = TemplateStore{};
  if (!keptAside) return;
  if (Error e = WriteTemplatesFile(path, store); e.failed()) report.errors.push_back(std::move(e));
}

bool EmulatorFiles::KeepAside(std::string_view name, EmulatorFilesReport& report) const {
  std::string line;
  if (Error e =
          KeepSettingsFileAside(PathOf(name), name, "could not be read, defaults are used", line);
      e.failed()) {
    report.errors.push_back(std::move(e));
    return false;
  }
  // The rename's message goes to the report's events, not its errors.
  report.events.push_back(std::move(line));
  return true;
}

Error EmulatorFiles::Save(std::span<const EmulatorList> lists, const TemplateStore& store) const {
  if (!loaded_) return Error::None();
  Error first = WriteEmulatorListsFile(PathOf(kEmulatorListsFileName), lists);
  // The templates file is written even when the lists file failed; the lists error takes
  // precedence in the result.
  Error templates = WriteTemplatesFile(PathOf(kEmulatorTemplatesFileName), store);
  if (!first.failed()) first = std::move(templates);
  return first;
}

}  // namespace lorvex
