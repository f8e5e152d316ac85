#pragma once
// The 100 terminal settings sets in memory and their file "ListConfig":
// exactly 100 records of 113032 bytes, set 1 first.

#include <cstddef>
#include <string>
#include <vector>

#include "config/terminal_set.h"
#include "core/error.h"

namespace lorvex {

class TerminalSets {
 public:
  static constexpr int kCount = 100;

  TerminalSets();  // the default sets

  // Set 1..100; any other number gives set 1.
  TerminalSet& At(int number);
  const TerminalSet& At(int number) const;

  // Every set gets the defaults and the name "Terminal " + its number.
  void CreateDefaultSets();

  bool operator==(const TerminalSets&) const = default;

 private:
  std::vector<TerminalSet> sets_;
};

inline constexpr std::size_t kListConfigFileSize = TerminalSets::kCount * TerminalSet::kRecordSize;

struct ListConfigReadResult {
  int setsRead = 0;    // records read into sets 1..setsRead
  bool valid = false;  // all 100 records were there with the marker 12345
};

// Reads records into sets 1, 2, ... and stops at the end of the file or at the
// first record whose marker is not 12345; the sets read before stay read.
// Bytes after the 100th record are ignored.
Error ReadListConfigFile(const std::string& path, TerminalSets& sets, ListConfigReadResult& result);

// Writes all 100 sets, replacing the file whole.
Error WriteListConfigFile(const std::string& path, const TerminalSets& sets);

}  // namespace lorvex
