#pragma once
// The symbolic link through which other programs find a demo device that
// runs alone (lorvex-cli --demo-device PATH): PATH -> /dev/pts/N.

#include <string>

#include "core/error.h"

namespace lorvex {

// Links path to portPath. A path that exists is refused unless it is a link
// left behind by an earlier demo device: a symbolic link into /dev/pts/ whose
// pty is gone, or one that already names portPath (the number came round
// again). Error kUsage names the reason.
Error LinkDemoPort(const std::string& path, const std::string& portPath);

// Removes path if it is still the link to portPath; anything else that has
// taken its place meanwhile stays.
void UnlinkDemoPort(const std::string& path, const std::string& portPath);

}  // namespace lorvex
