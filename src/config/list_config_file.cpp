/*
 * Holds the 100 terminal settings sets in memory and moves them to and from the ListConfig file,
 * one fixed-size record per set in set order. Reading goes through RecordFileReader and keeps
 * every set read before the first short or unmarked record. Writing goes through SafeFileWriter,
 * so the file is replaced only by Commit, after all 100 records were written.
 */
#include "config/list_config_file.h"

#include <cstdint>
#include <vector>

#include "core/safe_file.h"

namespace lorvex {

TerminalSets::TerminalSets() : sets_(kCount) { CreateDefaultSets(); }

TerminalSet& TerminalSets::At(int number) {
  // Out-of-range numbers such as 0, -3 or 101 fall back to index 0, so a bad number quietly gives
  // set 1 instead of reading outside the vector.
  const int index = number >= 1 && number <= kCount ? number - 1 : 0;
  return sets_[static_cast<std::size_t>(index)];
}

const TerminalSet& TerminalSets::At(int number) const {
  const int index = number >= 1 && number <= kCount ? number - 1 : 0;
  return sets_[static_cast<std::size_t>(index)];
}

void TerminalSets::CreateDefaultSets() {
  for (int n = 1; n <= kCount; ++n) ClrListCmd(At(n), n);
}

Error ReadListConfigFile(const std::string& path, TerminalSets& sets, ListConfigReadResult& result) {
  // Reset first, so a failed Open leaves setsRead at 0 and valid false.
  result = ListConfigReadResult{};
  RecordFileReader reader;
  if (Error e = reader.Open(path); e.failed()) return e;
  std::vector<uint8_t> buffer(TerminalSet::kRecordSize);
  // rec is a fixed-extent view of buffer, and each ReadRecord refills buffer in place, so rec
  // always shows the record just read.
  const std::span<const uint8_t, TerminalSet::kRecordSize> rec(buffer.data(), buffer.size());
  for (int n = 1; n <= TerminalSets::kCount; ++n) {
    bool complete = false;
    if (Error e = reader.ReadRecord(buffer, complete); e.failed()) return e;
    // A short record or a wrong marker ends reading without an error: valid stays false and
    // setsRead counts the sets already replaced. A file of two and a half records, for example,
    // gives setsRead 2.
    if (!complete || TerminalSetRecordMarker(rec) != TerminalSet::kValidMarker) return Error::None();
    sets.At(n) = ReadTerminalSetRecord(rec);
    result.setsRead = n;
  }
  // Reached only after all kCount records were complete and marked; bytes after them are never
  // read.
  result.valid = true;
  return Error::None();
}

Error WriteListConfigFile(const std::string& path, const TerminalSets& sets) {
  SafeFileWriter writer(path);
  if (Error e = writer.Open(); e.failed()) return e;
  std::vector<uint8_t> buffer(TerminalSet::kRecordSize);
  const std::span<uint8_t, TerminalSet::kRecordSize> rec(buffer.data(), buffer.size());
  for (int n = 1; n <= TerminalSets::kCount; ++n) {
    WriteTerminalSetRecord(sets.At(n), rec);
    if (Error e = writer.Write(buffer); e.failed()) return e;
  }
  // An early return from a failed Write leaves the writer uncommitted, and its destructor then
  // removes the temporary file.
  return writer.Commit();
}

}  // namespace lorvex
