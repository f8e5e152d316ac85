#pragma once
// Where the settings files live: the folder given on the command line, else
// LORVEX_CONFIG_DIR, else the program's own folder when it is writable, else
// the user's XDG config folder.

#include <optional>
#include <string>

namespace lorvex {

struct SettingsFolderInputs {
  std::optional<std::string> commandLineDir;  // --config-dir
  std::optional<std::string> environmentDir;  // LORVEX_CONFIG_DIR
  std::string programDir;                     // folder of the executable
  bool programDirWritable = false;
  std::optional<std::string> xdgConfigHome;   // XDG_CONFIG_HOME
  std::optional<std::string> home;            // HOME
};

std::string ResolveSettingsFolder(const SettingsFolderInputs& in);

// Fills the inputs from the process environment and the executable's path.
SettingsFolderInputs SettingsFolderInputsFromEnvironment(std::optional<std::string> commandLineDir);

// Creates the folder (and its parents) when missing; true when it exists after.
bool EnsureFolder(const std::string& path);

}  // namespace lorvex
