/*
 * Lays the sixteen hub port records end to end into one 10,176-byte image and decodes them back.
 * HubPortSettingsStore ties that image to the file in its folder through the shared
 * LoadSettingsFile helpers, passing callbacks for defaults, reading and saving. The store always
 * holds sixteen records, reset to defaults before each read.
 */
#include "ports/hub_port_settings_file.h"

#include <utility>

#include "core/safe_file.h"

namespace lorvex {
namespace {

constexpr std::size_t kRecord = HubPortRecord::kRecordSize;

std::string FileNote(std::string_view what) {
  return "Settings file " + std::string(kHubPortsFileName) + " " + std::string(what);
}

}  // namespace

HubPortRecords DefaultHubPortRecords() {
  HubPortRecords ports;
  // Each record is built with its own number, so the aliases run Port1..Port16.
  for (std::size_t p = 0; p < ports.size(); ++p) ports[p] = HubPortRecord(static_cast<int>(p + 1));
  return ports;
}

Error EncodeCfgPortsB(const HubPortRecords& ports, std::vector<uint8_t>& bytes) {
  bytes.assign(kHubPortsFileSize, 0);
  const std::span<uint8_t> all(bytes);
  std::string refused;
  for (std::size_t p = 0; p < ports.size(); ++p) {
    // Record p occupies bytes p*636 .. p*636+635.
    if (Error e = WriteHubPortRecord(ports[p], all.subspan(p * kRecord).first<kRecord>());
        e.failed()) {
      // Each refusal is prefixed with its port, for example "PortB_3: The port alias is longer
      // than 10 characters and was not stored". Messages are joined with "; " and writing goes on
      // for the remaining ports.
      refused += (refused.empty() ? "" : "; ") + std::string("PortB_") + std::to_string(p + 1) +
                 ": " + e.message;
    }
  }
  if (refused.empty()) return Error::None();
  return Error::Make(ErrorCode::kBadInput,
                     "Settings file " + std::string(kHubPortsFileName) + ": " + refused);
}

bool DecodeCfgPortsB(std::span<const uint8_t> bytes, HubPortRecords& ports) {
  for (std::size_t p = 0; p < ports.size(); ++p) {
    const std::size_t at = p * kRecord;
    // Stops at the first incomplete record. With 1000 bytes, record 1 is read (636 bytes) but
    // record 2 would need 1272, so it returns false and records 2..16 keep what `ports` held.
    if (bytes.size() < at + kRecord) return false;
    ports[p] = ReadHubPortRecord(bytes.subspan(at).first<kRecord>());
  }
  return true;
}

HubPortSettingsStore::HubPortSettingsStore(std::string folder) : folder_(std::move(folder)) {}

std::string HubPortSettingsStore::Path() const {
  return folder_ + "/" + std::string(kHubPortsFileName);
}

// True when all sixteen records were read whole.
bool HubPortSettingsStore::ReadFile(HubPortLoadReport& report) {
  // Resetting first is what gives the records missing from a short file their defaults.
  ports_ = DefaultHubPortRecords();
  FilePrefix file;
  if (Error e = ReadFilePrefix(Path(), kHubPortsFileSize, file); e.failed()) {
    report.errors.push_back(std::move(e));
    return false;
  }
  const bool whole = DecodeCfgPortsB(file.bytes, ports_);
  // ReadFilePrefix reads at most kHubPortsFileSize bytes and only flags that more were present.
  if (file.longer) {
    report.notes.push_back(FileNote("is longer than " + std::to_string(kHubPortsFileSize) +
                                    " bytes; the rest was ignored"));
  }
  if (!whole) {
    report.notes.push_back(FileNote("is shorter than " + std::to_string(kHubPortsFileSize) +
                                    " bytes; the missing port settings have their defaults"));
  }
  return whole;
}

HubPortLoadReport HubPortSettingsStore::Load() {
  return LoadSettingsFile(Path(), kHubPortsFileName,
                          {.useDefaults = [this] { ports_ = DefaultHubPortRecords(); },
                           .read = [this](HubPortLoadReport& report) { return ReadFile(report); },
                           .save = [this] { return Save(); }});
}

HubPortLoadReport HubPortSettingsStore::LoadReadOnly() {
  return LoadSettingsFileReadOnly(
      Path(), kHubPortsFileName, [this] { ports_ = DefaultHubPortRecords(); },
      [this](HubPortLoadReport& report) { return ReadFile(report); });
}

Error HubPortSettingsStore::Save() const {
  std::vector<uint8_t> bytes;
  Error refused = EncodeCfgPortsB(ports_, bytes);
  // The file is written even when some values were refused. A write failure is returned in place
  // of the refusal error.
  if (Error e = WriteFileWhole(Path(), bytes); e.failed()) return e;
  return refused;
}

}  // namespace lorvex
