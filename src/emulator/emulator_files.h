#pragma once
// The answer emulator's files: "CfgEmul" (the 20 lists) and "CfgReplace" (the
// templates) in the settings folder, and the ".ecfg" list files the user
// loads and saves. Every file is a sequence of whole records without a
// header; it is written whole through SafeFileWriter.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "emulator/emulator_list.h"
#include "emulator/template_store.h"

namespace lorvex {

inline constexpr std::string_view kEmulatorListsFileName = "CfgEmul";
inline constexpr std::string_view kEmulatorTemplatesFileName = "CfgReplace";
inline constexpr std::string_view kEmulatorListFileExtension = ".ecfg";

// Reads whole records into lists[0], lists[1], ... until the file or the
// lists end; a record cut short at the end of the file is not read.
// recordsRead tells how many lists were replaced.
Error ReadEmulatorListsFile(const std::string& path, std::span<EmulatorList> lists,
                            std::size_t& recordsRead);
Error WriteEmulatorListsFile(const std::string& path, std::span<const EmulatorList> lists);
// A list file the user loads (".ecfg"): it must hold whole lists, at least one
// and at most lists.size(). Any other file is refused with the reason and the
// lists are left as they were; otherwise the file's lists replace lists[0],
// lists[1], ... and recordsRead tells how many.
Error LoadEmulatorListFile(const std::string& path, std::span<EmulatorList> lists,
                           std::size_t& recordsRead);
// complete is false when the file ends before one whole record; the store is
// then left as it was.
Error ReadTemplatesFile(const std::string& path, TemplateStore& store, bool& complete);
Error WriteTemplatesFile(const std::string& path, const TemplateStore& store);

// "Save cfg as...": the chosen name with ".ecfg" appended when it does not
// contain it.
std::string EmulatorListFilePath(std::string_view chosen);

// The folder "Load cfg..." and "Save cfg as..." open in: the command files
// folder of the global settings when it exists, else the settings folder.
std::string EmulatorFileDialogFolder(const std::string& commandDir,
                                     const std::string& settingsFolder);

struct EmulatorFilesReport {
  bool listsCreated = false;        // "CfgEmul" missing, empty or short: defaults
  bool templatesCreated = false;    // "CfgReplace" missing, empty or short: cleared
  std::vector<std::string> events;  // files kept aside
  std::vector<Error> errors;
};

// The two files of the settings folder: read or created at start-up, written
// at exit into the same folder.
class EmulatorFiles {
 public:
  // Reads "CfgEmul" into the 20 lists and "CfgReplace" into the store. A
  // missing or empty "CfgEmul", or one that ends before 20 records, gives all
  // lists their defaults and the file is written anew; a short file is first
  // kept aside as "CfgEmul.bad". The same for "CfgReplace" with cleared
  // templates; the file written anew holds the cleared record, so the next
  // start reads it like any other.
  EmulatorFilesReport Load(std::string folder, std::span<EmulatorList> lists, TemplateStore& store);
  // Writes both files. Before Load nothing is written, so a run that never
  // read the files cannot replace them with defaults.
  Error Save(std::span<const EmulatorList> lists, const TemplateStore& store) const;

  bool Loaded() const { return loaded_; }
  const std::string& Folder() const { return folder_; }

 private:
  std::string PathOf(std::string_view name) const;
  void LoadLists(std::span<EmulatorList> lists, EmulatorFilesReport& report) const;
  void LoadTemplates(TemplateStore& store, EmulatorFilesReport& report) const;
  // Renames an unusable file to "<name>.bad"; false when that failed.
  bool KeepAside(std::string_view name, EmulatorFilesReport& report) const;

  std::string folder_;
  bool loaded_ = false;
};

}  // namespace lorvex
