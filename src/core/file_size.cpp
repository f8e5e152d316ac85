/*
 * Gives a regular file's size from stat; a missing path and a non-regular file such as a folder
 * both give -1.
 */
#include "core/file_size.h"

#include <sys/stat.h>

namespace lorvex {

int64_t FileSizeOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

}  // namespace lorvex
