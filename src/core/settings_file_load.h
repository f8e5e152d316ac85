#pragma once
// Loading a settings file of fixed-size records the way every such file of
// the program is loaded: a missing file is created with the defaults; a file
// read whole is used as it is; a damaged one gives what it held whole, is
// kept aside as "<name>.bad" and only then written anew.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"

namespace lorvex {

struct SettingsFileLoadReport {
  bool created = false;      // there was no file: the defaults were written
  bool fileWritten = false;  // the file was (re)written while loading
  std::vector<std::string> notes;  // repaired or ignored things worth an event line
  std::vector<Error> errors;       // failed reads and writes
};

struct SettingsFileSteps {
  std::function<void()> useDefaults;
  // Reads the file into the records; true when it held them all whole.
  std::function<bool(SettingsFileLoadReport&)> read;
  std::function<Error()> save;
};

SettingsFileLoadReport LoadSettingsFile(const std::string& path, std::string_view fileName,
                                        const SettingsFileSteps& steps);
// The same for a reader that must not write (the command-line program):
// the defaults, then what the file holds whole; nothing is repaired or kept
// aside.
SettingsFileLoadReport LoadSettingsFileReadOnly(
    const std::string& path, std::string_view fileName, const std::function<void()>& useDefaults,
    const std::function<bool(SettingsFileLoadReport&)>& read);

}  // namespace lorvex
