/*
 * Chooses the settings folder from an ordered list of candidates and can create it.
 * SettingsFolderInputsFromEnvironment gathers the candidates from the command line, the
 * environment and the executable's /proc link. ResolveSettingsFolder depends only on those inputs
 * and returns the first usable candidate, falling back to the current folder.
 */
#include "config/settings_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace lorvex {
namespace {

std::optional<std::string> NonEmptyEnv(const char* name) {
  const char* v = std::getenv(name);
  // An empty variable is treated as if it were unset.
  if (v == nullptr || *v == '\0') return std::nullopt;
  return std::string(v);
}

std::string ExecutableDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // When /proc/self/exe cannot be read, the program folder stays empty and is never chosen.
  if (ec) return {};
  return exe.parent_path().string();
}

}  // namespace

std::string ResolveSettingsFolder(const SettingsFolderInputs& in) {
  // An empty string is skipped at every level, just like a missing value.
  if (in.commandLineDir && !in.commandLineDir->empty()) return *in.commandLineDir;
  if (in.environmentDir && !in.environmentDir->empty()) return *in.environmentDir;
  if (!in.programDir.empty() && in.programDirWritable) return in.programDir;
  if (in.xdgConfigHome && !in.xdgConfigHome->empty()) return *in.xdgConfigHome + "/lorvex";
  if (in.home && !in.home->empty()) return *in.home + "/.config/lorvex";
  // The last resort, used when no other candidate applies.
  return ".";
}

SettingsFolderInputs SettingsFolderInputsFromEnvironment(std::optional<std::string> commandLineDir) {
  SettingsFolderInputs in;
  in.commandLineDir = std::move(commandLineDir);
  in.environmentDir = NonEmptyEnv("LORVEX_CONFIG_DIR");
  in.programDir = ExecutableDir();
  // access checks write permission for the real user at the moment of the call.
  in.programDirWritable = !in.programDir.empty() && access(in.programDir.c_str(), W_OK) == 0;
  in.xdgConfigHome = NonEmptyEnv("XDG_CONFIG_HOME");
  in.home = NonEmptyEnv("HOME");
  return in;
}

bool EnsureFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // Success means a folder exists afterwards, so a folder that was already there gives true; any
  // creation error in ec is overwritten by this check.
  return std::filesystem::is_directory(path, ec);
}

}  // namespace lorvex
