#pragma once
// The file "CfgPortsB_test1" in the settings folder: the records of the hub
// ports B1..B16, one after the other. Read when the hub window is made
// (created with the defaults when it is missing or empty), written when it
// closes. A file shorter than sixteen records gives its complete records (the
// rest keep their defaults) and is kept aside as "CfgPortsB_test1.bad" before
// it is rewritten; bytes past the sixteen records are ignored with a note.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/settings_file_load.h"
#include "ports/hub_port_settings.h"

namespace lorvex {

inline constexpr std::string_view kHubPortsFileName = "CfgPortsB_test1";
inline constexpr std::size_t kHubPortsFileSize = kHubPortCount * HubPortRecord::kRecordSize;
static_assert(kHubPortsFileSize == 10'176);

using HubPortRecords = std::array<HubPortRecord, kHubPortCount>;

using HubPortLoadReport = SettingsFileLoadReport;

// The defaults of all sixteen ports (each with its own alias).
HubPortRecords DefaultHubPortRecords();

// The whole file into `bytes`; a text too long for its field is stored empty
// and named, with its port, in the error (the rest is written all the same).
[[nodiscard]] Error EncodeCfgPortsB(const HubPortRecords& ports, std::vector<uint8_t>& bytes);
// Overwrites the records the bytes hold whole; true when all sixteen were there.
bool DecodeCfgPortsB(std::span<const uint8_t> bytes, HubPortRecords& ports);

class HubPortSettingsStore {
 public:
  explicit HubPortSettingsStore(std::string folder);

  std::string Path() const;
  HubPortLoadReport Load();
  // For the command-line program: reads, never writes (a damaged file gives
  // what it holds whole plus a note).
  HubPortLoadReport LoadReadOnly();
  // Writes the file whole. A value too long for its field is reported after
  // everything else was written.
  [[nodiscard]] Error Save() const;

  // Hub port n = 1..16; a number outside gives port 1.
  HubPortRecord& Port(int n) { return ports_[Slot(n)]; }
  const HubPortRecord& Port(int n) const { return ports_[Slot(n)]; }
  HubPortRecords& Ports() { return ports_; }
  const HubPortRecords& Ports() const { return ports_; }

 private:
  static std::size_t Slot(int n) {
    return n >= 1 && n <= kHubPortCount ? static_cast<std::size_t>(n - 1) : 0;
  }
  bool ReadFile(HubPortLoadReport& report);

  std::string folder_;
  HubPortRecords ports_ = DefaultHubPortRecords();
};

}  // namespace lorvex
