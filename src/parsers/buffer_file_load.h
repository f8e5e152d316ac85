#pragma once
// "Load buffer": a ".lvx" buffer file back into the 16 plot buffers and the
// current list's settings.
//
// The running and plot extremes, the write indices and the entry counts of
// the current list start again; every record's non-empty entries are
// appended, counted and taken into the extremes; the settings chunks of
// records 0..439 become the current list's settings, with each parameter's
// graph bounds taken from the data (the largest and smallest of its 32-bit
// values, empty entries counting as 0). The time window encloses the loaded
// entries.
//
// A file not written by "Save buffer" (not a whole number of records, shorter
// than the settings chunks, more records than a buffer, or settings without
// the file's signature bytes) is refused before anything changes, as is a file
// that cannot be opened. Within a file that passes, an entry whose time is no
// date (NaN, not above 0, beyond the year 9999) counts as empty.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/error.h"
#include "parsers/buffer_time_window.h"
#include "parsers/hex_parser.h"
#include "parsers/hex_parser_settings_store.h"

namespace lorvex {

struct BufferLoadResult {
  uint32_t records = 0;          // records read
  std::size_t ignoredBytes = 0;  // the incomplete last record
  uint64_t ignoredRecords = 0;   // records beyond what a buffer file holds
  uint32_t entries = 0;          // non-empty entries loaded, all buffers
  TimeStamp earliest = 0.0;      // of the loaded entries; 0 without any
  TimeStamp latest = 0.0;
};

Error LoadBufferFile(const std::string& path, HexParser& engine, HexParserSettingsStore& store,
                     BufferTimeWindow& window, BufferLoadResult& result);

// "Data loaded from " + path + " file" (the input field's note).
std::string BufferLoadedText(const std::string& path);
// Event lines for what was not loaded; none for a whole file.
std::vector<std::string> BufferLoadNotes(const std::string& path, const BufferLoadResult& result);

}  // namespace lorvex
