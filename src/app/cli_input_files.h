#pragma once
// Checks of the files lorvex-cli reads whole, made before the port is opened
// so that a file that cannot be used ends the run at once with its reason.

#include <string>

#include "core/error.h"

namespace lorvex::cli {

// The lists of --emulate: a regular file of 1 to 20 whole lists, as the
// window's "Save cfg as..." writes them (20). A shorter file gives the lists
// it holds, like the window's "Load cfg...".
Error CheckEmulatorListsFile(const std::string& path);

}  // namespace lorvex::cli
