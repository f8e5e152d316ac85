#pragma once
// The file "PortsAddCfg" in the settings folder: the records of A1 and A2,
// one after the other. Read at start (created with the defaults when it is
// missing), written when the ports' window closes and at program end. A file
// shorter than two records gives its complete records (the rest keep their
// defaults) and is kept aside as "PortsAddCfg.bad" before it is rewritten;
// bytes past the two records are ignored with a note.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/settings_file_load.h"
#include "ports/add_port_settings.h"

namespace lorvex {

inline constexpr std::string_view kAddPortsFileName = "PortsAddCfg";
inline constexpr int kAddPortCount = 2;
inline constexpr std::size_t kAddPortsFileSize = kAddPortCount * AddPortRecord::kRecordSize;

using AddPortLoadReport = SettingsFileLoadReport;

std::vector<uint8_t> EncodePortsAddCfg(const std::array<AddPortRecord, kAddPortCount>& ports);
// Overwrites the records the bytes hold whole; true when both were there.
bool DecodePortsAddCfg(std::span<const uint8_t> bytes,
                       std::array<AddPortRecord, kAddPortCount>& ports);

class AddPortSettingsStore {
 public:
  explicit AddPortSettingsStore(std::string folder);

  std::string Path() const;
  AddPortLoadReport Load();
  // For the command-line program: reads, never writes (a damaged file gives
  // what it holds whole plus a note).
  AddPortLoadReport LoadReadOnly();
  [[nodiscard]] Error Save() const;

  // port 0 is A1, 1 is A2.
  AddPortRecord& Port(int port) { return (*ports_)[Slot(port)]; }
  const AddPortRecord& Port(int port) const { return (*ports_)[Slot(port)]; }

 private:
  static std::size_t Slot(int port) { return port == 1 ? 1 : 0; }
  bool ReadFile(AddPortLoadReport& report);
  void Reset();

  std::string folder_;
  // A megabyte: on the heap.
  std::unique_ptr<std::array<AddPortRecord, kAddPortCount>> ports_;
};

}  // namespace lorvex
