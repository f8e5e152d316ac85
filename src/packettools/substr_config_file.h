#pragma once
// The file "FiltrSubstrConfig" in the settings folder: twenty substring
// records, of which the packet counter uses the first; the other nineteen are
// written back as they were read. Read at program start (created with the
// defaults when missing or empty); written when the counter window closes and
// only when the lists or options differ from the first record. A file shorter
// than twenty records gives its complete records (the rest keep their
// defaults) and is kept aside as "FiltrSubstrConfig.bad" before it is
// rewritten; bytes past the twenty records are ignored with a note.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/settings_file_load.h"
#include "packettools/substr_config.h"

namespace lorvex {

inline constexpr std::string_view kSubstrConfigFileName = "FiltrSubstrConfig";
inline constexpr std::size_t kSubstrConfigRecords = 20;
inline constexpr std::size_t kSubstrConfigFileSize =
    kSubstrConfigRecords * SubstrConfigRecord::kRecordSize;
static_assert(kSubstrConfigFileSize == 528'640);

using SubstrConfigRecords = std::vector<SubstrConfigRecord>;  // always twenty

SubstrConfigRecords DefaultSubstrConfigRecords();
[[nodiscard]] Error EncodeSubstrConfig(const SubstrConfigRecords& records,
                                       std::vector<uint8_t>& bytes);
// Overwrites the records the bytes hold whole; true when all twenty were there.
bool DecodeSubstrConfig(std::span<const uint8_t> bytes, SubstrConfigRecords& records);

class SubstrConfigStore {
 public:
  explicit SubstrConfigStore(std::string folder);

  std::string Path() const;
  SettingsFileLoadReport Load();
  // For the command-line program: reads, never writes.
  SettingsFileLoadReport LoadReadOnly();
  // The lists and options in use are written into the first record, and all
  // twenty records into the file, only when they differ from the first
  // record. A file that is missing or empty by then is created anew with the
  // defaults instead. `written` tells whether the file was written.
  [[nodiscard]] Error Save(const SubstrSettings& live, bool* written = nullptr);

  const SubstrConfigRecords& Records() const { return records_; }
  // What the first record holds: the counter's lists and options.
  const SubstrSettings& Settings() const { return records_.front().settings; }

 private:
  bool ReadFile(SettingsFileLoadReport& report);
  Error WriteRecords() const;

  std::string folder_;
  SubstrConfigRecords records_ = DefaultSubstrConfigRecords();
};

}  // namespace lorvex
