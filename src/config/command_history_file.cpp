/*
 * Reads and writes the command history as 500 fixed records, each holding one text field.
 */
#include "config/command_history_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "core/record_fields.h"
#include "core/safe_file.h"

namespace lorvex {
namespace {

// A record holds one field: the entry, string[255].
constexpr record::Text kEntryField{kHistoryEntryCapacity};

}  // namespace

Error ReadCommandHistoryFile(const std::string& path, std::vector<std::string>& entries) {
  // Filled with 500 free entries first, so a failed open or a short file leaves free entries
  // wherever nothing was read.
  entries.assign(kHistoryEntries, std::string());
  RecordFileReader reader;
  if (Error e = reader.Open(path); e.failed()) return e;
  std::array<uint8_t, kHistoryRecordSize> rec{};
  for (std::string& entry : entries) {
    bool complete = false;
    if (Error e = reader.ReadRecord(rec, complete); e.failed()) return e;
    // A record that could not be filled ends the loop: a file of 1,000 bytes gives 3 entries, and
    // the rest stay free.
    if (!complete) break;
    kEntryField.Get(rec, 0, entry);
  }
  return Error::None();
}

Error WriteCommandHistoryFile(const std::string& path, const std::vector<std::string>& entries) {
  // 500 × 256 = 128,000 zero bytes, so any entry not given is written free.
  std::vector<uint8_t> bytes(kHistoryEntries * kHistoryRecordSize, 0);
  const std::size_t count = std::min(entries.size(), kHistoryEntries);
  for (std::size_t i = 0; i < count; ++i) {
    kEntryField.Put(bytes, i * kHistoryRecordSize, entries[i]);
  }
  return WriteFileWhole(path, bytes);
}

}  // namespace lorvex
