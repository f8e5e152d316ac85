#pragma once
// The rule of the "Settings" window: the three folders of the global settings
// ("Log files dir:", "Command files dir:", "Data files dir:"). The folders are
// paths in the file system's bytes (UTF-8), kept whole: the length limit counts
// bytes, as the record stores them.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "config/global_settings.h"

namespace lorvex {

inline constexpr std::string_view kLongDirectoryPathMessage = "Long directory path";
// Paths of this many bytes or more are refused.
inline constexpr std::size_t kDirectoryPathLimit = 250;

enum DirectoryField : std::size_t { kLogFilesDir = 0, kCommandFilesDir, kDataFilesDir };

using DirectoryTexts = std::array<std::string, 3>;

DirectoryTexts DirectoriesFromGlobal(const GlobalSettings& g);

bool DirectoryPathAccepted(std::string_view path);

struct DirectoriesCheck {
  std::array<bool, 3> refused{};  // these fields turn red with "Long directory path"
  bool AllAccepted() const { return !refused[0] && !refused[1] && !refused[2]; }
};

// "Save and Exit": stores every field that passes; the window closes only when
// all passed.
DirectoriesCheck StoreDirectories(const DirectoryTexts& texts, GlobalSettings& g);

// The field text for a folder chosen in the folder browser: the folder with a
// trailing separator.
std::string DirectoryFieldText(std::string_view chosenFolder);

}  // namespace lorvex
