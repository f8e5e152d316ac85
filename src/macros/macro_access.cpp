/*
 * Looks up one macro of a terminal settings set by its 1-based number, and reads or overwrites its
 * command text or name through that lookup. Writes are cut to the field's capacity, and only a
 * write that happened marks the sets as changed.
 */
#include "macros/macro_access.h"

#include <cstddef>

namespace lorvex {

MacroEntry* FindMacro(Configuration& config, int set, int macro) {
  if (!IsMacroNumber(macro)) return nullptr;
  // Macro numbers are 1-based, so macro 1 is slot 0 and macro 48 is slot 47; the set number goes
  // to At unchecked.
  return &config.Sets().At(set).macros[static_cast<std::size_t>(macro - 1)];
}

const MacroEntry* FindMacro(const Configuration& config, int set, int macro) {
  if (!IsMacroNumber(macro)) return nullptr;
  return &config.Sets().At(set).macros[static_cast<std::size_t>(macro - 1)];
}

std::string MacroCommand(const Configuration& config, int set, int macro) {
  const MacroEntry* m = FindMacro(config, set, macro);
  // An invalid macro number reads the same as an empty macro.
  return m != nullptr ? m->command : std::string();
}

void SetMacroCommand(Configuration& config, int set, int macro, std::string_view text) {
  MacroEntry* m = FindMacro(config, set, macro);
  if (m == nullptr) return;
  // A 300-character text keeps only its first kCommandCapacity characters; an invalid number
  // returns above and marks nothing.
  m->command.assign(text.substr(0, MacroEntry::kCommandCapacity));
  config.MarkSetsChanged();
}

std::string MacroName(const Configuration& config, int set, int macro) {
  const MacroEntry* m = FindMacro(config, set, macro);
  return m != nullptr ? m->name : std::string();
}

void SetMacroName(Configuration& config, int set, int macro, std::string_view text) {
  MacroEntry* m = FindMacro(config, set, macro);
  if (m == nullptr) return;
  m->name.assign(text.substr(0, MacroEntry::kNameCapacity));
  config.MarkSetsChanged();
}

}  // namespace lorvex
