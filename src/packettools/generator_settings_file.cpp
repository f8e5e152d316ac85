/*
 * Reads and writes the generator settings file. The file is a 16-byte header, holding the current
 * number as an I32 at 0 and 12 kept bytes at 4, followed by 100 records of kRecordSize bytes each.
 * Encode and Decode work on bytes only. The store ties them to the file path and loads through the
 * shared settings-file loader, which is given three callbacks: defaults, read and save. Save
 * writes even when a name was refused, and reports the refusal afterwards.
 */
#include "packettools/generator_settings_file.h"

#include <utility>

#include "core/binary_record.h"
#include "core/safe_file.h"

namespace lorvex {
namespace {

constexpr std::size_t kRecord = GeneratorConfig::kRecordSize;

std::string FileNote(std::string_view what) {
  return "Settings file " + std::string(kGeneratorFileName) + " " + std::string(what);
}

}  // namespace

GeneratorFile::GeneratorFile() {
  configs.reserve(kGeneratorConfigCount);
  // Configuration c gets its own default name, "Cfg_c".
  for (int c = 1; c <= kGeneratorConfigCount; ++c) configs.emplace_back(c);
}

Error EncodeCfgPacketGenerator(const GeneratorFile& file, std::vector<uint8_t>& bytes) {
  // The whole size is zero-filled, so a config vector shorter than 100 leaves zero records, and
  // configurations past 100 are not written.
  bytes.assign(kGeneratorFileSize, 0);
  const std::span<uint8_t> all(bytes);
  record::PutI32(all, 0, file.current);
  for (std::size_t i = 0; i < file.reserved4.size(); ++i)
    record::PutU8(all, 4 + i, file.reserved4[i]);
  std::string refused;
  for (std::size_t c = 0; c < file.configs.size() && c < kGeneratorConfigCount; ++c) {
    // Configuration 3 (c = 2) starts at 16 + 2*24660 = 49336.
    const std::size_t at = kGeneratorHeaderSize + c * kRecord;
    if (Error e = WriteGeneratorConfig(file.configs[c], all.subspan(at).first<kRecord>());
        e.failed()) {
      // A refused configuration is still written. The messages are joined with "; ", each naming
      // its 1-based number.
      refused += (refused.empty() ? "" : "; ") + std::string("configuration ") +
                 std::to_string(c + 1) + ": " + e.message;
    }
  }
  if (refused.empty()) return Error::None();
  return Error::Make(ErrorCode::kBadInput,
                     "Settings file " + std::string(kGeneratorFileName) + ": " + refused);
}

bool DecodeCfgPacketGenerator(std::span<const uint8_t> bytes, GeneratorFile& file) {
  // With fewer than 16 bytes nothing in `file` is touched.
  if (bytes.size() < kGeneratorHeaderSize) return false;
  const int32_t current = record::GetI32(bytes, 0);
  // A stored 0 or 101 reads as 1.
  file.current = current >= 1 && current <= kGeneratorConfigCount ? current : 1;
  for (std::size_t i = 0; i < file.reserved4.size(); ++i)
    file.reserved4[i] = record::GetU8(bytes, 4 + i);
  for (std::size_t c = 0; c < file.configs.size(); ++c) {
    const std::size_t at = kGeneratorHeaderSize + c * kRecord;
    // Reading stops at the first incomplete record. Earlier configurations are already overwritten
    // and later ones keep what `file` held. For example, 16 + 2*24660 + 100 bytes give
    // configurations 1 and 2.
    if (bytes.size() < at + kRecord) return false;
    file.configs[c] = ReadGeneratorConfig(bytes.subspan(at).first<kRecord>());
  }
  return true;
}

GeneratorSettingsStore::GeneratorSettingsStore(std::string folder) : folder_(std::move(folder)) {}

std::string GeneratorSettingsStore::Path() const {
  return folder_ + "/" + std::string(kGeneratorFileName);
}

// True when the whole record was read.
bool GeneratorSettingsStore::ReadFile(GeneratorLoadReport& report) {
  // Resetting first means a failed read leaves all defaults, and a short file leaves defaults for
  // the configurations it lacks.
  file_ = GeneratorFile();
  FilePrefix file;
  if (Error e = ReadFilePrefix(Path(), kGeneratorFileSize, file); e.failed()) {
    report.errors.push_back(std::move(e));
    return false;
  }
  const bool whole = DecodeCfgPacketGenerator(file.bytes, file_);
  // A file longer than the record is still read as whole, so this note can stand alone.
  if (file.longer) {
    report.notes.push_back(FileNote("is longer than " + std::to_string(kGeneratorFileSize) +
                                    " bytes; the rest was ignored"));
  }
  if (!whole) {
    report.notes.push_back(FileNote("is shorter than " + std::to_string(kGeneratorFileSize) +
                                    " bytes; the missing configurations have their defaults"));
  }
  return whole;
}

GeneratorLoadReport GeneratorSettingsStore::Load() {
  // Defaults, reading and saving are handed to the loader as callbacks on this store's file_.
  return LoadSettingsFile(Path(), kGeneratorFileName,
                          {.useDefaults = [this] { file_ = GeneratorFile(); },
                           .read = [this](GeneratorLoadReport& report) { return ReadFile(report); },
                           .save = [this] { return Save(); }});
}

GeneratorLoadReport GeneratorSettingsStore::LoadReadOnly() {
  return LoadSettingsFileReadOnly(
      Path(), kGeneratorFileName, [this] { file_ = GeneratorFile(); },
      [this](GeneratorLoadReport& report) { return ReadFile(report); });
}

Error GeneratorSettingsStore::Save() const {
  std::vector<uint8_t> bytes;
  Error refused = EncodeCfgPacketGenerator(file_, bytes);
  // A write failure is returned in place of any refused-name error.
  if (Error e = WriteFileWhole(Path(), bytes); e.failed()) return e;
  return refused;
}

}  // namespace lorvex
