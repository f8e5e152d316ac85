/*
 * Checks an --emulate file before the port opens: it must open through RegularFileReader and hold
 * 1 to kEmulatorListCount whole records of kRecordSize bytes each.
 */
#include "app/cli_input_files.h"

#include <cstdint>

#include "core/regular_file.h"
#include "emulator/emulator_list.h"

namespace lorvex::cli {

Error CheckEmulatorListsFile(const std::string& path) {
  RegularFileReader file;
  if (Error e = file.Open(path); e.failed()) {
    return Error::Make(ErrorCode::kBadInput, "--emulate \"" + path + "\": " + e.message);
  }
  constexpr auto kRecord = static_cast<int64_t>(EmulatorList::kRecordSize);
  const int64_t size = file.Size();
  // An empty file, a partial record or too many records are refused. For example, a size of two
  // and a half records fails the remainder test.
  if (size <= 0 || size % kRecord != 0 || size / kRecord > kEmulatorListCount) {
    return Error::Make(ErrorCode::kBadInput,
                       "--emulate \"" + path + "\": wrong size " + std::to_string(size) +
                           ", not 1 to " + std::to_string(kEmulatorListCount) + " lists of " +
                           std::to_string(kRecord) + " bytes");
  }
  return Error::None();
}

}  // namespace lorvex::cli
