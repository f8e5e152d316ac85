/*
 * Loads a saved buffer file into the engine's plot buffers and the current list's settings.
 * CheckSavedBufferFile examines the size and the signature bytes before anything changes, and only
 * after that does BeginBufferLoad run. Records are then read in blocks. Each record gives one
 * point per buffer, and these points feed the per-buffer largest and smallest low-32-bit values
 * and, when non-empty, AddLoadedPoint and the time range. The first kSettingsChunks records also
 * pass their 8 bytes at offset 256 to a SettingsChunkDecoder that writes into a copy of the
 * current list. That copy, with graph bounds taken from the data, replaces the current list even
 * when a read failed partway.
 */
#include "parsers/buffer_file_load.h"

#include <algorithm>
#include <array>
#include <limits>

#include "core/code_page.h"
#include "core/safe_file.h"
#include "parsers/buffer_settings_chunks.h"
#include "parsers/plot_buffer_file.h"

namespace lorvex {
namespace {

constexpr std::size_t kRecordsPerRead = 1024;
constexpr std::size_t kBuffers = kBufferFileBuffers;

// Stamps up to the end of the year 9999: a time outside (NaN, negative, far
// beyond) is no date, and the entry counts as empty.
constexpr TimeStamp kLastDay = 2'958'466.0;
// A NaN time fails both comparisons, so it counts as empty.
bool IsEntry(TimeStamp t) { return t > 0.0 && t < kLastDay; }

// The value as the graph bounds track it: its low 32 bits, signed.
int32_t Low32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v & 0xFFFFFFFF)); }

// What only a file written by "Save buffer" has: a whole number of records,
// all the settings chunks and at most one record per buffer position, and in
// every parameter's chunks the signature bytes (0x4D after part 4's fields,
// 0B 16 21 2C after part 26's centre).
Error CheckSavedBufferFile(const std::string& path, uint64_t size) {
  auto refuse = [&](const std::string& why) {
    return Error::Make(ErrorCode::kBadInput,
                       "\"" + PathText(path) + "\" is not a plotter data file: " + why);
  };
  if (size % kBufferRecordSize != 0) return refuse("its size is not a whole number of records");
  const uint64_t records = size / kBufferRecordSize;
  // The check uses <=, so a file of exactly 440 settings records and no more is refused; at least
  // 441 are needed.
  if (records <= kSettingsChunks) return refuse("it is shorter than a saved buffer");
  if (records > PlotBuffer::kPoints) return refuse("it holds more records than a buffer");
  RecordFileReader reader;
  if (Error e = reader.Open(path); e.failed()) return e;
  // One read call takes all the settings records at once, so the signature check sees them
  // together.
  std::vector<uint8_t> head(kSettingsChunks * kBufferRecordSize);
  bool complete = false;
  if (Error e = reader.ReadRecord(head, complete); e.failed()) return e;
  if (!complete) return refuse("it ended before its size");
  // Chunk i's 8 bytes sit at offset 256 inside record i.
  auto chunk = [&](std::size_t i) { return head.data() + i * kBufferRecordSize + 256; };
  for (std::size_t p = 0; p < kBuffers; ++p) {
    // Part c of parameter p is chunk kListNameChunks + p*kChunksPerParam + c, e.g. p = 1, c = 4
    // gives chunk 8 + 27 + 4 = 39.
    const uint8_t* part4 = chunk(kListNameChunks + p * kChunksPerParam + 4);
    const uint8_t* part26 = chunk(kListNameChunks + p * kChunksPerParam + 26);
    if (part4[7] != 0x4D || part26[4] != 0x0B || part26[5] != 0x16 || part26[6] != 0x21 ||
        part26[7] != 0x2C) {
      return refuse("the settings of parameter " + std::to_string(p + 1) +
                    " do not carry the file's marks");
    }
  }
  return Error::None();
}

}  // namespace

Error LoadBufferFile(const std::string& path, HexParser& engine, HexParserSettingsStore& store,
                     BufferTimeWindow& window, BufferLoadResult& result) {
  result = BufferLoadResult{};
  RecordFileReader reader;
  if (Error e = reader.Open(path); e.failed()) return e;
  // A negative size is treated as 0, which gives zero records.
  const auto size = static_cast<uint64_t>(std::max<int64_t>(reader.Size(), 0));
  const uint64_t whole = size / kBufferRecordSize;
  const uint64_t toRead = std::min<uint64_t>(whole, kMaxBufferRecords);
  // These counts are filled before the check, so they are already in result when the file is
  // refused.
  result.ignoredBytes = static_cast<std::size_t>(size % kBufferRecordSize);
  result.ignoredRecords = whole - toRead;
  // Checked before anything changes: a foreign file leaves the buffers and the
  // list as they are.
  if (Error e = CheckSavedBufferFile(path, size); e.failed()) return e;

  // Called only after the check passed, so a refused file leaves the buffers untouched.
  engine.BeginBufferLoad();
  // This is a working copy. The decoder's constructor empties its list name and parameter 0's
  // name, and the store sees the copy only at ReplaceCurrentList.
  HexListSettings list = store.List(store.CurrentList());
  SettingsChunkDecoder decoder(list);
  std::array<int32_t, kBuffers> largest{};
  std::array<int32_t, kBuffers> smallest{};
  std::vector<uint8_t> block(kRecordsPerRead * kBufferRecordSize);
  Error failure = Error::None();
  uint64_t i = 0;
  while (i < toRead) {
    // Reads at most 1024 records per pass. For example, 2500 records are read as 1024, 1024 and
    // 452.
    const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(kRecordsPerRead, toRead - i));
    bool complete = false;
    std::span<uint8_t> bytes(block.data(), n * kBufferRecordSize);
    if (Error e = reader.ReadRecord(bytes, complete); e.failed()) {
      failure = std::move(e);
      break;
    }
    // The loop breaks, and what was loaded so far stays: the bounds, the partly decoded list and
    // the window are still applied below.
    if (!complete) {  // the file shrank while it was read
      failure = Error::Make(ErrorCode::kIo, "Cannot read \"" + PathText(path) +
                                                "\": the file ended before its size");
      break;
    }
    for (std::size_t r = 0; r < n; ++r, ++i) {
      const std::span<const uint8_t, kBufferRecordSize> rec(block.data() + r * kBufferRecordSize,
                                                            kBufferRecordSize);
      for (std::size_t j = 0; j < kBuffers; ++j) {
        const PlotPoint p = ReadRecordPoint(rec, j);
        // Empty entries count as 0, so a buffer with any empty entry has bounds that include 0.
        const int32_t v = Low32(IsEntry(p.time) ? p.value : 0);
        // The first record seeds both extremes, so the zero-initialised arrays never take part in
        // a comparison.
        if (i == 0) {
          largest[j] = v;
          smallest[j] = v;
        } else {
          largest[j] = std::max(largest[j], v);
          smallest[j] = std::min(smallest[j], v);
        }
      }
      if (i < kSettingsChunks) decoder.Take(static_cast<std::size_t>(i), rec.subspan<256, 8>());
      for (std::size_t j = 0; j < kBuffers; ++j) {
        const PlotPoint p = ReadRecordPoint(rec, j);
        if (!IsEntry(p.time)) continue;
        // The first loaded entry seeds both earliest and latest.
        if (result.entries == 0 || p.time < result.earliest) result.earliest = p.time;
        if (result.entries == 0 || p.time > result.latest) result.latest = p.time;
        ++result.entries;
        engine.AddLoadedPoint(static_cast<int>(j), p.time, p.value);
      }
    }
  }
  result.records = static_cast<uint32_t>(i);
  // Without any record the arrays still hold zeros, so the list's graph bounds are left unchanged.
  if (i > 0) {
    for (std::size_t j = 0; j < kBuffers; ++j) {
      list.params[j].graphUpper = largest[j];
      list.params[j].graphLower = smallest[j];
    }
  }
  store.ReplaceCurrentList(list);
  // With no entries, the window keeps its current start and stop.
  if (result.entries > 0) window.Enclose(result.earliest, result.latest);
  return failure;
}

std::string BufferLoadedText(const std::string& path) {
  return "Data loaded from " + PathText(path) + " file";
}

std::vector<std::string> BufferLoadNotes(const std::string& path, const BufferLoadResult& result) {
  std::vector<std::string> notes;
  if (result.ignoredBytes > 0) {
    notes.push_back("Buffer file \"" + PathText(path) + "\": the last " +
                    std::to_string(result.ignoredBytes) +
                    " bytes are not a whole record and were not loaded");
  }
  if (result.ignoredRecords > 0) {
    notes.push_back("Buffer file \"" + PathText(path) + "\": " +
                    std::to_string(result.ignoredRecords) + " records beyond the " +
                    std::to_string(kMaxBufferRecords) + " a buffer holds were not loaded");
  }
  return notes;
}

}  // namespace lorvex
