#pragma once
// The file "CfgPacketGenerator" in the settings folder: the number of the
// current configuration, a reserved area and the 100 configurations of the
// packet generator. Read at start-up (created with the defaults when it is
// missing or empty), written at exit. A file shorter than the whole record
// gives its complete configurations (the rest keep their defaults) and is
// kept aside as "CfgPacketGenerator.bad" before it is rewritten; bytes past
// the record are ignored with a note.

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/settings_file_load.h"
#include "packettools/generator_config.h"

namespace lorvex {

inline constexpr std::string_view kGeneratorFileName = "CfgPacketGenerator";
inline constexpr std::size_t kGeneratorHeaderSize = 16;
inline constexpr std::size_t kGeneratorFileSize =
    kGeneratorHeaderSize + kGeneratorConfigCount * GeneratorConfig::kRecordSize;
static_assert(kGeneratorFileSize == 2'466'016);

using GeneratorLoadReport = SettingsFileLoadReport;

// The whole content of the file.
struct GeneratorFile {
  GeneratorFile();
  int32_t current = 1;  // 1..100
  std::array<uint8_t, 12> reserved4{};
  std::vector<GeneratorConfig> configs;  // 100, configuration 1 first

  bool operator==(const GeneratorFile&) const = default;
};

// The whole file into `bytes`; a name too long for its field is stored empty
// and named, with its configuration, in the error (the rest is written).
[[nodiscard]] Error EncodeCfgPacketGenerator(const GeneratorFile& file,
                                             std::vector<uint8_t>& bytes);
// Overwrites the header and the configurations the bytes hold whole; true when
// the whole record was there. A current number outside 1..100 reads as 1.
bool DecodeCfgPacketGenerator(std::span<const uint8_t> bytes, GeneratorFile& file);

class GeneratorSettingsStore {
 public:
  explicit GeneratorSettingsStore(std::string folder);

  std::string Path() const;
  GeneratorLoadReport Load();
  // For the command-line program: reads, never writes (a damaged file gives
  // what it holds whole plus a note).
  GeneratorLoadReport LoadReadOnly();
  // Writes the file whole (new file, then rename). A name too long for its
  // field is reported after everything else was written.
  [[nodiscard]] Error Save() const;

  // The number of the current configuration, 1..100.
  int Current() const { return file_.current; }
  void SetCurrent(int n) { file_.current = Number(n); }
  // Configuration n = 1..100; a number outside gives configuration 1.
  GeneratorConfig& Config(int n) { return file_.configs[Slot(n)]; }
  const GeneratorConfig& Config(int n) const { return file_.configs[Slot(n)]; }
  const GeneratorFile& File() const { return file_; }

 private:
  static int Number(int n) { return n >= 1 && n <= kGeneratorConfigCount ? n : 1; }
  static std::size_t Slot(int n) { return static_cast<std::size_t>(Number(n) - 1); }
  bool ReadFile(GeneratorLoadReport& report);

  std::string folder_;
  GeneratorFile file_;
};

}  // namespace lorvex
