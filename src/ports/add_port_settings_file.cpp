/*
 * Turns the two port records into one file image, A1's record and then A2's, and back again. The
 * store loads and saves that file through shared settings-file helpers, passing Reset, ReadFile
 * and Save as callbacks. The records live on the heap and are reset before each read.
 */
#include "ports/add_port_settings_file.h"

#include <utility>

#include "core/safe_file.h"

namespace lorvex {

std::vector<uint8_t> EncodePortsAddCfg(const std::array<AddPortRecord, kAddPortCount>& ports) {
  // Exactly 2 × 520,688 = 1,041,376 bytes: A1 at 0, A2 at 520,688.
  std::vector<uint8_t> bytes(kAddPortsFileSize);
  const std::span<uint8_t> all(bytes);
  for (std::size_t p = 0; p < ports.size(); ++p) {
    WriteAddPortRecord(ports[p], all.subspan(p * AddPortRecord::kRecordSize)
                                     .first<AddPortRecord::kRecordSize>());
  }
  return bytes;
}

bool DecodePortsAddCfg(std::span<const uint8_t> bytes,
                       std::array<AddPortRecord, kAddPortCount>& ports) {
  for (std::size_t p = 0; p < ports.size(); ++p) {
    const std::size_t at = p * AddPortRecord::kRecordSize;
    // Stops at the first record that the bytes don't hold whole; earlier records are already
    // overwritten, so 600,000 bytes give A1 from the file and leave A2 as it was.
    if (bytes.size() < at + AddPortRecord::kRecordSize) return false;
    ReadAddPortRecord(bytes.subspan(at).first<AddPortRecord::kRecordSize>(), ports[p]);
  }
  return true;
}

AddPortSettingsStore::AddPortSettingsStore(std::string folder)
    : folder_(std::move(folder)),
      ports_(std::make_unique<std::array<AddPortRecord, kAddPortCount>>()) {}

void AddPortSettingsStore::Reset() {
  for (AddPortRecord& port : *ports_) port.Reset();
}

std::string AddPortSettingsStore::Path() const {
  return folder_ + "/" + std::string(kAddPortsFileName);
}

// True when both records were read whole.
bool AddPortSettingsStore::ReadFile(AddPortLoadReport& report) {
  // Reset first, so a failed or short read leaves defaults and nothing from an earlier load.
  Reset();
  FilePrefix file;
  // At most kAddPortsFileSize bytes are read; `longer` tells whether the file went on past them.
  if (Error e = ReadFilePrefix(Path(), kAddPortsFileSize, file); e.failed()) {
    report.errors.push_back(std::move(e));
    return false;
  }
  const bool whole = DecodePortsAddCfg(file.bytes, *ports_);
  if (file.longer) {
    report.notes.push_back("Settings file " + std::string(kAddPortsFileName) +
                           " is longer than " + std::to_string(kAddPortsFileSize) +
                           " bytes; the rest was ignored");
  }
  if (!whole) {
    report.notes.push_back("Settings file " + std::string(kAddPortsFileName) + " is shorter than " +
                           std::to_string(kAddPortsFileSize) +
                           " bytes; the missing port settings have their defaults");
  }
  return whole;
}

AddPortLoadReport AddPortSettingsStore::Load() {
  return LoadSettingsFile(Path(), kAddPortsFileName,
                          {.useDefaults = [this] { Reset(); },
                           .read = [this](AddPortLoadReport& report) { return ReadFile(report); },
                           .save = [this] { return Save(); }});
}

// Unlike Load, no save callback is given.
AddPortLoadReport AddPortSettingsStore::LoadReadOnly() {
  return LoadSettingsFileReadOnly(
      Path(), kAddPortsFileName, [this] { Reset(); },
      [this](AddPortLoadReport& report) { return ReadFile(report); });
}

Error AddPortSettingsStore::Save() const {
  return WriteFileWhole(Path(), EncodePortsAddCfg(*ports_));
}

}  // namespace lorvex
