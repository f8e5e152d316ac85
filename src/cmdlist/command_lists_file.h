#pragma once
// The file "AddCmd" in the settings folder: read once at start-up, written
// whole (new file, then rename) and only when the lists or options differ
// from what was last read or written.
//
// A file of the wrong size, or with a list without its marker, keeps the
// complete lists before the damage; the rest gets the defaults, the file is
// kept aside as "AddCmd.bad" and written anew (a file that cannot be kept
// aside is never written over). A missing or empty file is
// created with the defaults. Read only (the command-line program) nothing is
// kept aside, created or written: the problems are reported instead.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cmdlist/command_lists.h"
#include "core/error.h"

namespace lorvex {

// Shown when a new file had to be made.
inline constexpr std::string_view kCommandListsCreatedText =
    "A new command list file has been created";

struct CommandListsLoadReport {
  bool created = false;             // the defaults, written as a new file
  std::vector<std::string> events;  // files kept aside, problems in read-only mode
  std::vector<Error> errors;
};

class CommandListsFile {
 public:
  // Reads folder/"AddCmd" into lists (see above); readOnly: never writes.
  CommandListsLoadReport Load(std::string folder, bool readOnly, CommandLists& lists);
  // Writes the file when lists differ from the copy last read or written.
  // `written` tells whether it did. Before Load, or read only, nothing.
  Error SaveIfChanged(const CommandLists& lists, bool& written);

  bool Loaded() const { return loaded_; }
  std::string Path() const;

 private:
  void Note(CommandListsLoadReport& report, const std::string& problem) const;

  std::string folder_;
  bool loaded_ = false;
  bool readOnly_ = true;
  // The contents of the file as last read or written; made by Load.
  std::unique_ptr<CommandLists> saved_;
};

}  // namespace lorvex
