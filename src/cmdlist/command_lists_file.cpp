/*
 * Reads the command-list file once, repairs what it cannot use, and writes the lists back only
 * when they differ from the copy kept in saved_. Load resets the lists to the defaults, decodes
 * the bytes over them and fills lists 101..999 after a valid older file. It then keeps, sets aside
 * or rewrites the file. Every path through Load ends by setting saved_, which SaveIfChanged
 * compares against.
 */
#include "cmdlist/command_lists_file.h"

#include "core/safe_file.h"

namespace lorvex {

std::string CommandListsFile::Path() const {
  // An empty folder gives the bare file name; a slash is added only when the folder lacks one at
  // its end.
  if (folder_.empty()) return std::string(kCommandListsFileName);
  std::string path = folder_;
  if (path.back() != '/') path += '/';
  path += kCommandListsFileName;
  return path;
}

void CommandListsFile::Note(CommandListsLoadReport& report, const std::string& problem) const {
  report.events.push_back(std::string(kCommandListsFileName) + ": " + problem);
}

CommandListsLoadReport CommandListsFile::Load(std::string folder, bool readOnly,
                                              CommandLists& lists) {
  folder_ = std::move(folder);
  readOnly_ = readOnly;
  loaded_ = true;
  CommandListsLoadReport report;
  const std::string path = Path();
  // Reset before decoding so that every list the bytes do not supply has its default.
  lists = CommandLists{};
  CommandListsDecodeResult decoded;
  bool found = false;
  if (FileExistsForLoading(path)) {
    found = true;
    RecordFileReader reader;
    if (Error e = reader.Open(path); e.failed()) {
      report.errors.push_back(
          Error::Make(e.code, std::string(kCommandListsFileName) + ": " + e.message));
    } else {
      // Never more than a whole file: anything behind it is of no use.
      const auto size = static_cast<std::size_t>(
          std::min<int64_t>(reader.Size(), static_cast<int64_t>(kCommandListsFileSize)));
      // At most one whole file is read, so an over-long file still has its lists and options
      // decoded.
      std::vector<uint8_t> bytes(size);
      bool complete = false;
      if (Error readError = reader.ReadRecord(bytes, complete); readError.failed()) {
        report.errors.push_back(std::move(readError));
      } else {
        if (!complete) bytes.clear();  // changed while read: nothing of it is trusted
        decoded = DecodeCommandListsFile(bytes, lists);
        // reader.Size() is the true size while bytes was capped, so this test is what catches a
        // file that is too long.
        if (decoded.valid && reader.Size() != static_cast<int64_t>(bytes.size())) {
          decoded.valid = false;  // longer than a whole file
        }
      }
    }
  }
  if (decoded.oldLayout && decoded.valid) {
    for (int k = CommandLists::kOldListCount + 1; k <= CommandLists::kListCount; ++k)
      lists.At(k) = DefaultCommandListAfterOldFile(k);
  }
  if (decoded.valid) {
    saved_ = std::make_unique<CommandLists>(lists);
    return report;
  }
  // Any file that is not valid, including a damaged one, is reported as created when writing is
  // allowed.
  report.created = !readOnly_;
  if (found) {
    const std::string problem = "damaged, " + std::to_string(decoded.listsRead) +
                                " complete lists kept, defaults for the rest";
    if (readOnly_) {
      Note(report, problem);
    } else {
      std::string line;
      // When keeping the file aside fails, readOnly_ is set, so neither this Load nor a later
      // SaveIfChanged writes over it.
      if (Error e = KeepSettingsFileAside(path, kCommandListsFileName, problem, line); e.failed()) {
        report.errors.push_back(std::move(e));
        // Never written over a file that could not be kept.
        readOnly_ = true;
        saved_ = std::make_unique<CommandLists>(lists);
        return report;
      }
      report.events.push_back(std::move(line));
    }
  } else if (readOnly_) {
    Note(report, "missing, defaults used");
  }
  if (readOnly_) {
    saved_ = std::make_unique<CommandLists>(lists);
    return report;
  }
  if (Error e = WriteFileWhole(path, EncodeCommandListsFile(lists)); e.failed()) {
    report.errors.push_back(std::move(e));
  }
  saved_ = std::make_unique<CommandLists>(lists);
  return report;
}

Error CommandListsFile::SaveIfChanged(const CommandLists& lists, bool& written) {
  written = false;
  // The defaulted == compares every list, row and option, so any edit at all leads to a write.
  if (!loaded_ || readOnly_ || saved_ == nullptr || lists == *saved_) return Error::None();
  if (Error e = WriteFileWhole(Path(), EncodeCommandListsFile(lists)); e.failed()) return e;
  // The copy moves on only after a successful write; after a failure, the next call tries again.
  saved_ = std::make_unique<CommandLists>(lists);
  written = true;
  return Error::None();
}

}  // namespace lorvex
