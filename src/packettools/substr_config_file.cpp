/*
 * Reads and writes the substring settings file as twenty fixed-size records that sit back to back.
 * EncodeSubstrConfig fills a zeroed buffer of the whole file size, one slice per record.
 * DecodeSubstrConfig overwrites records in order until the bytes run out. The store resets
 * records_ to the defaults before each read, so records the file lacks keep their defaults. Load
 * and LoadReadOnly pass the default, read and save steps to the shared settings loaders as lambdas
 * that all act on records_. Save changes only the first record, but it always writes all of them.
 */
#include "packettools/substr_config_file.h"

#include <utility>

#include "core/safe_file.h"

namespace lorvex {
namespace {

constexpr std::size_t kRecord = SubstrConfigRecord::kRecordSize;

// Builds a note that names the file, e.g. FileNote("is shorter ...") gives "Settings file
// FiltrSubstrConfig is shorter ...".
std::string FileNote(std::string_view what) {
  return "Settings file " + std::string(kSubstrConfigFileName) + " " + std::string(what);
}

}  // namespace

SubstrConfigRecords DefaultSubstrConfigRecords() {
  SubstrConfigRecords records;
  records.reserve(kSubstrConfigRecords);
  for (std::size_t r = 0; r < kSubstrConfigRecords; ++r)
    records.emplace_back(static_cast<int>(r + 1));
  return records;
}

Error EncodeSubstrConfig(const SubstrConfigRecords& records, std::vector<uint8_t>& bytes) {
  // Zero-filling first means that slices of records missing from a short vector stay all zero in
  // the output.
  bytes.assign(kSubstrConfigFileSize, 0);
  const std::span<uint8_t> all(bytes);
  std::string refused;
  // The bound on kSubstrConfigRecords keeps a vector with more than twenty records from writing
  // past the buffer.
  for (std::size_t r = 0; r < records.size() && r < kSubstrConfigRecords; ++r) {
    if (Error e = WriteSubstrConfigRecord(records[r], all.subspan(r * kRecord).first<kRecord>());
        e.failed()) {
      // A refused record does not stop the others, and messages collect as "record 2: ...; record
      // 5: ...".
      refused += (refused.empty() ? "" : "; ") + std::string("record ") + std::to_string(r + 1) +
                 ": " + e.message;
    }
  }
  if (refused.empty()) return Error::None();
  // The error comes back only after every slice has been filled, so the caller still gets complete
  // bytes to write.
  return Error::Make(ErrorCode::kBadInput,
                     "Settings file " + std::string(kSubstrConfigFileName) + ": " + refused);
}

bool DecodeSubstrConfig(std::span<const uint8_t> bytes, SubstrConfigRecords& records) {
  for (std::size_t r = 0; r < records.size(); ++r) {
    const std::size_t at = r * kRecord;
    // Stops at the first record the bytes do not hold whole. With 1.5 records of bytes, record
    // index 0 is overwritten, index 1 needs 2*kRecord bytes and fails, and the records from index
    // 1 on keep their values.
    if (bytes.size() < at + kRecord) return false;
    records[r] = ReadSubstrConfigRecord(bytes.subspan(at).first<kRecord>());
  }
  return true;
}

SubstrConfigStore::SubstrConfigStore(std::string folder) : folder_(std::move(folder)) {}

std::string SubstrConfigStore::Path() const {
  return folder_ + "/" + std::string(kSubstrConfigFileName);
}

bool SubstrConfigStore::ReadFile(SettingsFileLoadReport& report) {
  // Resetting before the read means that a failed read or a short file leaves the defaults in
  // place, not values from an earlier load.
  records_ = DefaultSubstrConfigRecords();
  FilePrefix file;
  // Reads at most the file size, and file.longer reports whether the file held more.
  if (Error e = ReadFilePrefix(Path(), kSubstrConfigFileSize, file); e.failed()) {
    report.errors.push_back(std::move(e));
    return false;
  }
  const bool whole = DecodeSubstrConfig(file.bytes, records_);
  if (file.longer) {
    report.notes.push_back(FileNote("is longer than " + std::to_string(kSubstrConfigFileSize) +
                                    " bytes; the rest was ignored"));
  }
  if (!whole) {
    report.notes.push_back(FileNote("is shorter than " + std::to_string(kSubstrConfigFileSize) +
                                    " bytes; the missing records have their defaults"));
  }
  return whole;
}

SettingsFileLoadReport SubstrConfigStore::Load() {
  return LoadSettingsFile(
      Path(), kSubstrConfigFileName,
      {.useDefaults = [this] { records_ = DefaultSubstrConfigRecords(); },
       .read = [this](SettingsFileLoadReport& report) { return ReadFile(report); },
       .save = [this] { return WriteRecords(); }});
}

SettingsFileLoadReport SubstrConfigStore::LoadReadOnly() {
  return LoadSettingsFileReadOnly(
      Path(), kSubstrConfigFileName, [this] { records_ = DefaultSubstrConfigRecords(); },
      [this](SettingsFileLoadReport& report) { return ReadFile(report); });
}

Error SubstrConfigStore::WriteRecords() const {
  std::vector<uint8_t> bytes;
  Error refused = EncodeSubstrConfig(records_, bytes);
  // A failed write takes priority. A record refusal is returned only after the file was written.
  if (Error e = WriteFileWhole(Path(), bytes); e.failed()) return e;
  return refused;
}

Error SubstrConfigStore::Save(const SubstrSettings& live, bool* written) {
  if (written != nullptr) *written = false;
  // Unchanged settings cause no write, and written stays false.
  if (live == Settings()) return Error::None();
  if (FileExistsForLoading(Path())) {
    // Only the first record takes the live settings; the other nineteen are written as they were
    // read.
    records_.front().settings = live;
  } else {
    // The file went away while the program ran: it comes back as it is made
    // at a first start.
    records_ = DefaultSubstrConfigRecords();
  }
  Error e = WriteRecords();
  // A kBadInput error, which EncodeSubstrConfig gives for refused records, still counts as written
  // because WriteFileWhole succeeded.
  if (written != nullptr) *written = !e.failed() || e.code == ErrorCode::kBadInput;
  return e;
}

}  // namespace lorvex
