/*
 * Runs a settings file's load through the caller's steps: defaults or the file's records, then a
 * save when the file was missing or damaged, with every event and failure gathered in the report.
 */
#include "core/settings_file_load.h"

#include "core/safe_file.h"

namespace lorvex {

SettingsFileLoadReport LoadSettingsFile(const std::string& path, std::string_view fileName,
                                        const SettingsFileSteps& steps) {
  SettingsFileLoadReport report;
  // A missing or empty file is not read; the defaults are saved as a new file.
  if (!FileExistsForLoading(path)) {
    steps.useDefaults();
    report.created = true;
  } else if (steps.read(report)) {
    // A file read whole is used as it is and not rewritten.
    return report;
  } else {
    // A new file is written only once the damaged one is out of the way.
    std::string line;
    if (Error e = KeepSettingsFileAside(path, fileName,
                                        "could not be read whole, what it held whole is used",
                                        line);
        e.failed()) {
      report.errors.push_back(std::move(e));
      // When the damaged file cannot be kept aside, nothing is saved over it.
      return report;
    }
    report.notes.push_back(std::move(line));
  }
  if (Error e = steps.save(); e.failed()) {
    report.errors.push_back(std::move(e));
  } else {
    report.fileWritten = true;
  }
  return report;
}

SettingsFileLoadReport LoadSettingsFileReadOnly(
    const std::string& path, std::string_view fileName, const std::function<void()>& useDefaults,
    const std::function<bool(SettingsFileLoadReport&)>& read) {
  SettingsFileLoadReport report;
  // The defaults go in first, so read only overwrites them with what it takes from the file.
  useDefaults();
  if (FileExistsForLoading(path)) {
    (void)read(report);
  } else if (PathExists(path)) {
    report.notes.push_back("Settings file " + std::string(fileName) +
                           " is empty or not a regular file; the defaults are used");
  }
  return report;
}

}  // namespace lorvex
