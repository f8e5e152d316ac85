/*
 * Reads and stores the three folder paths of the global settings, checking each against the byte
 * limit and storing only the accepted ones.
 */
#include "config/settings_directories.h"

namespace lorvex {
namespace {

// Member pointers in DirectoryField order, so texts[i] is stored in the field with index i.
std::string GlobalSettings::*const kDirectoryFields[] = {
    &GlobalSettings::logDir, &GlobalSettings::commandDir, &GlobalSettings::dataDir};

}  // namespace

DirectoryTexts DirectoriesFromGlobal(const GlobalSettings& g) {
  return {g.logDir, g.commandDir, g.dataDir};
}

bool DirectoryPathAccepted(std::string_view path) { return path.size() < kDirectoryPathLimit; }

DirectoriesCheck StoreDirectories(const DirectoryTexts& texts, GlobalSettings& g) {
  DirectoriesCheck check;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // A refused path leaves its stored field unchanged, and the other fields are still stored.
    if (!DirectoryPathAccepted(texts[i])) {
      check.refused[i] = true;
      continue;
    }
    g.*kDirectoryFields[i] = texts[i];
  }
  return check;
}

std::string DirectoryFieldText(std::string_view chosenFolder) {
  std::string text(chosenFolder);
  // An empty choice gives "/", "/tmp" gives "/tmp/", and "/tmp/" stays as it is.
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

}  // namespace lorvex
