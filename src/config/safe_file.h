#pragma once
// File access of the settings files. A file is never rewritten in place: the
// new content goes to a file beside it, is flushed to the disk and then
// renamed over the old one, so a crash or a full disk in the middle of a save
// leaves the old file as it was. Failures are Error values with the system's
// message.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/error.h"

namespace lorvex {

// Writes one file whole. Open, Write as often as needed, then Commit; a writer
// destroyed without Commit removes its unfinished file and the old file stays.
class SafeFileWriter {
 public:
  explicit SafeFileWriter(std::string path);
  ~SafeFileWriter();
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  Error Open();
  Error Write(std::span<const uint8_t> bytes);
  // Flushes, closes and renames the new file over the target.
  Error Commit();

  // The unfinished file beside the target.
  const std::string& TemporaryPath() const { return tempPath_; }

 private:
  void Abandon();

  std::string path_;
  std::string tempPath_;
  int fd_ = -1;
};

// The whole content in one go.
Error WriteFileWhole(const std::string& path, std::span<const uint8_t> bytes);

// Reads a file as a sequence of fixed-size records.
class RecordFileReader {
 public:
  RecordFileReader() = default;
  ~RecordFileReader();
  RecordFileReader(const RecordFileReader&) = delete;
  RecordFileReader& operator=(const RecordFileReader&) = delete;

  Error Open(const std::string& path);
  // Fills the whole buffer; `complete` is false when the file ended first.
  Error ReadRecord(std::span<uint8_t> buffer, bool& complete);

 private:
  int fd_ = -1;
};

// A file "exists" for loading only when it is there and not empty.
bool FileExistsForLoading(const std::string& path);
bool PathExists(const std::string& path);

// Renames `from` to `to`, or, when `to` is taken, to `to` followed by 1, 2, ...
// so that no file is replaced. `renamedTo` receives the name used.
Error RenameToFreeName(const std::string& from, const std::string& to, std::string& renamedTo);

// Keeps a file that could not be used under the name path + ".bad" (or
// ".bad1", ".bad2", ...), so that it is not overwritten by the next save.
Error KeepUnreadableFile(const std::string& path, std::string& keptAs);

// KeepUnreadableFile for the settings file `fileName` at path, with the event
// line that tells the user: "Settings file NAME " + consequence + "; the file
// was kept as NAME.bad".
Error KeepSettingsFileAside(const std::string& path, std::string_view fileName,
                            std::string_view consequence, std::string& eventLine);

}  // namespace lorvex
