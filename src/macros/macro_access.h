#pragma once
// Reading and changing one macro of any terminal settings set, for the windows
// that edit macros outside the macro panel (the command editor, the additional
// macros). Texts are cut to the capacity of their field; every change marks
// the sets as changed so that they reach "ListConfig".

#include <string>
#include <string_view>

#include "config/configuration.h"

namespace lorvex {

// Macros are numbered 1..48; another number reads as empty and is not stored.
inline constexpr int kMacroCount = static_cast<int>(TerminalSet::kMacroCount);
inline bool IsMacroNumber(int macro) { return macro >= 1 && macro <= kMacroCount; }

// The macro of set 1..100 (any other set number means set 1), or null.
MacroEntry* FindMacro(Configuration& config, int set, int macro);
const MacroEntry* FindMacro(const Configuration& config, int set, int macro);

std::string MacroCommand(const Configuration& config, int set, int macro);
// Up to 251 characters are kept.
void SetMacroCommand(Configuration& config, int set, int macro, std::string_view text);
std::string MacroName(const Configuration& config, int set, int macro);
// Up to 51 characters are kept.
void SetMacroName(Configuration& config, int set, int macro, std::string_view text);

}  // namespace lorvex
