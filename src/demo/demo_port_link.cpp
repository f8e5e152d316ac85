/*
 * Creates and removes the symbolic link to the demo device's pty. An existing path is replaced
 * only when it is a link into /dev/pts/ whose pty is gone, or one that already names the port.
 */
#include "demo/demo_port_link.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace lorvex {
namespace {

constexpr const char* kPtyFolder = "/dev/pts/";

// The target of a symbolic link; nothing when path is no link.
std::optional<std::string> LinkTarget(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
  std::string target(4096, '\0');
  const ssize_t n = readlink(path.c_str(), target.data(), target.size());
  // A target that fills the whole buffer may be cut short, so it counts as no link.
  if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return std::nullopt;
  target.resize(static_cast<std::size_t>(n));
  return target;
}

bool IsStaleDemoLink(const std::string& path, const std::string& portPath) {
  const std::optional<std::string> target = LinkTarget(path);
  if (!target || !target->starts_with(kPtyFolder)) return false;
  if (*target == portPath) return true;
  struct stat st {};
  // Only ENOENT marks the pty as gone; any other stat failure keeps the link.
  return stat(target->c_str(), &st) != 0 && errno == ENOENT;
}

}  // namespace

Error LinkDemoPort(const std::string& path, const std::string& portPath) {
  struct stat st {};
  // lstat looks at the link itself, so a link whose pty is gone still counts as existing.
  if (lstat(path.c_str(), &st) == 0) {
    if (!IsStaleDemoLink(path, portPath)) {
      return Error::Make(ErrorCode::kUsage,
                         path + " exists and is not a link left by an earlier demo device");
    }
    if (unlink(path.c_str()) != 0) {
      return Error::Make(ErrorCode::kIo, path + ": " + std::strerror(errno));
    }
  }
  if (symlink(portPath.c_str(), path.c_str()) != 0) {
    return Error::Make(ErrorCode::kIo, path + ": " + std::strerror(errno));
  }
  return Error::None();
}

void UnlinkDemoPort(const std::string& path, const std::string& portPath) {
  // A path that is no link gives nullopt, which never equals portPath.
  if (LinkTarget(path) == portPath) (void)unlink(path.c_str());
}

}  // namespace lorvex
