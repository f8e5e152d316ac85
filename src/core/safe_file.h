#pragma once
// File access of the settings files. A file is never rewritten in place: the
// new content goes to "<name>.tmp" beside it, is flushed to the disk and then
// renamed over the old one, so a crash or a full disk in the middle of a save
// leaves the old file as it was. A settings file that is a symbolic link is
// saved through the link: the new file goes beside the link's target and
// replaces it, so the link stays. Only regular files are ever replaced: a
// FIFO, a device, a folder or a link to nothing in a settings file's place is
// left alone and the save fails. Failures are Error values with the system's
// message.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/regular_file.h"

namespace lorvex {

// Writes one file whole. Open, Write as often as needed, then Commit; a writer
// destroyed without Commit removes its unfinished file and the old file stays.
// While it writes, the writer holds a lock on its temporary file, which tells
// RemoveStaleTemporaryFile that the file is not stale.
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

  // The unfinished file beside the target (known after Open).
  const std::string& TemporaryPath() const { return tempPath_; }
  // The file that is replaced: the path, or the file its link names.
  const std::string& TargetPath() const { return target_; }

 private:
  void Abandon();

  std::string path_;
  std::string target_;
  std::string tempPath_;
  int fd_ = -1;
};

// The file a save of path replaces: path itself when it is a regular file or
// nothing yet, the end of the link chain when it is a link to a regular file.
// Anything else is refused (kIo, "Not replaced "...": a FIFO, not a regular
// file").
Error SaveTargetOf(const std::string& path, std::string& target);

// Removes "<name>.tmp" left behind by a save that never finished (the program
// was killed, the machine went off), beside the file and beside the target of
// its link. A save running meanwhile in another program keeps its file.
// Returns the paths removed.
std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& path);

// The whole content in one go.
Error WriteFileWhole(const std::string& path, std::span<const uint8_t> bytes);

// Reads a file as a sequence of fixed-size records. Only a regular file is
// opened (see RegularFileReader): a FIFO or a device in a file's place gives
// an error at once instead of a read that blocks or never ends.
class RecordFileReader {
 public:
  Error Open(const std::string& path);
  // The file's size when it was opened.
  int64_t Size() const { return file_.Size(); }
  // Fills the whole buffer; `complete` is false when the file ended first.
  Error ReadRecord(std::span<uint8_t> buffer, bool& complete);

 private:
  RegularFileReader file_;
};

// A file "exists" for loading only when it is a regular file (or a link to
// one) and not empty.
bool FileExistsForLoading(const std::string& path);
bool PathExists(const std::string& path);

// Renames `from` to `to`, or, when `to` is taken, to `to` followed by 1, 2, ...
// so that no file is replaced. `renamedTo` receives the name used.
Error RenameToFreeName(const std::string& from, const std::string& to, std::string& renamedTo);

// The first `size` bytes of a file; `longer` when the file holds more.
struct FilePrefix {
  std::vector<uint8_t> bytes;
  bool longer = false;
};
// Reads up to `size` bytes: a shorter file gives what it has.
Error ReadFilePrefix(const std::string& path, std::size_t size, FilePrefix& out);

// Keeps a file that could not be used under the name path + ".bad" (or
// ".bad1", ".bad2", ...), so that it is not overwritten by the next save. A
// link stays where it is: its target is copied to target + ".bad" instead.
Error KeepUnreadableFile(const std::string& path, std::string& keptAs);

// KeepUnreadableFile for the settings file `fileName` at path, with the event
// line that tells the user: "Settings file NAME " + consequence + "; the file
// was kept as NAME.bad".
Error KeepSettingsFileAside(const std::string& path, std::string_view fileName,
                            std::string_view consequence, std::string& eventLine);

}  // namespace lorvex
