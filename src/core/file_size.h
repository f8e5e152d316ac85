#pragma once
#include <cstdint>
#include <string>

namespace lorvex {

// Size in bytes of the file at path, or -1 when there is none.
int64_t FileSizeOf(const std::string& path);

}  // namespace lorvex
