#pragma once
// The file "OldCmdList": the history of sent commands, 500 records of 256
// bytes, each a string[255], entry 1 (the most recent) first. An empty string
// marks a free entry.

#include <cstddef>
#include <string>
#include <vector>

#include "core/error.h"

namespace lorvex {

inline constexpr std::size_t kHistoryEntries = 500;
inline constexpr std::size_t kHistoryEntryCapacity = 255;
inline constexpr std::size_t kHistoryRecordSize = 256;

// Fills `entries` with exactly 500 entries. A file shorter than 500 records
// gives the complete records it holds and free entries after them; bytes after
// the 500th record are ignored.
Error ReadCommandHistoryFile(const std::string& path, std::vector<std::string>& entries);

// Writes 500 records: the given entries (cut to 255 characters), free entries
// for those missing; entries after the 500th are not written.
Error WriteCommandHistoryFile(const std::string& path, const std::vector<std::string>& entries);

}  // namespace lorvex
