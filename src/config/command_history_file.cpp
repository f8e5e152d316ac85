#include "config/command_history_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "config/binary_record.h"
#include "config/safe_file.h"

namespace lorvex {

Error ReadCommandHistoryFile(const std::string& path, std::vector<std::string>& entries) {
  entries.assign(kHistoryEntries, std::string());
  RecordFileReader reader;
  if (Error e = reader.Open(path); e.failed()) return e;
  std::array<uint8_t, kHistoryRecordSize> rec{};
  for (std::string& entry : entries) {
    bool complete = false;
    if (Error e = reader.ReadRecord(rec, complete); e.failed()) return e;
    if (!complete) break;
    entry = record::GetString(rec, 0, kHistoryEntryCapacity);
  }
  return Error::None();
}

Error WriteCommandHistoryFile(const std::string& path, const std::vector<std::string>& entries) {
  std::vector<uint8_t> bytes(kHistoryEntries * kHistoryRecordSize, 0);
  const std::size_t count = std::min(entries.size(), kHistoryEntries);
  for (std::size_t i = 0; i < count; ++i) {
    record::PutString(std::span<uint8_t>(bytes).subspan(i * kHistoryRecordSize, kHistoryRecordSize),
                      0, kHistoryEntryCapacity, entries[i]);
  }
  return WriteFileWhole(path, bytes);
}

}  // namespace lorvex
