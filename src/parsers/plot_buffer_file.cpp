/*
 * Turns the 16 plot buffers of a list into either a binary file of 264-byte records or a CRLF text
 * table. Both savers take a SafeFileWriter through Open, one or more Write calls and Commit, and
 * return at the first step that fails. They set their count output only after Commit succeeds, so
 * a failed save reports 0. The binary saver refills one reused block of 1024 records per Write,
 * while the text saver gathers lines into one string and writes it about every MiB. Every pointer
 * in a PlotBufferSet is dereferenced, so none may be null.
 */
#include "parsers/plot_buffer_file.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <vector>

#include "core/binary_record.h"
#include "core/safe_file.h"
#include "core/time_stamp.h"
#include "parsers/buffer_settings_chunks.h"

namespace lorvex {
namespace {

// One block holds 1024 × 264 = 270,336 bytes. It is allocated once per save and refilled for each
// group of records.
constexpr std::size_t kRecordsPerWrite = 1024;
constexpr char kNumeroSign = '\xB9';  // the numero sign of the code page

// snprintf returns the length without the terminator. An int64 takes at most 20 characters, so the
// 24-byte buffer holds it and exactly those bytes are appended.
void AppendInt(std::string& out, int64_t v) {
  char buf[24];
  const int n = std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
  out.append(buf, static_cast<std::size_t>(n));
}

// "yyyy/mm/dd hh:nn:ss:zzz"
void AppendDateTime(std::string& out, TimeStamp t) {
  // Years below 1000 are zero-padded to four digits, e.g. 987 gives "0987".
  const DateTimeParts d = DecodeTimeStamp(t);
  char buf[32];
  const int n = std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d:%03d", d.year,
                              d.month, d.day, d.hour, d.minute, d.second, d.millisecond);
  out.append(buf, static_cast<std::size_t>(n));
}

}  // namespace

// Record slot j takes entry i of buffer j: its time's bit pattern at 16*j and its value at 16*j +
// 8. Buffer 15 therefore ends at byte 255, and the chunk fills bytes 256..263. bit_cast keeps the
// double's exact bits, including 0 for an empty entry.
void WriteBufferRecord(const PlotBufferSet& buffers, std::size_t i, const SettingsChunk& chunk,
                       std::span<uint8_t, kBufferRecordSize> out) {
  for (std::size_t j = 0; j < kBufferFileBuffers; ++j) {
    const PlotPoint& p = (*buffers[j])[i];
    record::PutI64(out, 16 * j, std::bit_cast<int64_t>(p.time));
    record::PutI64(out, 16 * j + 8, p.value);
  }
  std::copy(chunk.begin(), chunk.end(), out.begin() + 256);
}

// Mirrors the offsets of WriteBufferRecord. j must stay below 16, since j = 16 would read the
// settings chunk as a time.
PlotPoint ReadRecordPoint(std::span<const uint8_t, kBufferRecordSize> rec, std::size_t j) {
  return PlotPoint{std::bit_cast<TimeStamp>(record::GetI64(rec, 16 * j)),
                   record::GetI64(rec, 16 * j + 8)};
}

// Starts at 0, so a set of empty buffers gives 0.
uint32_t LargestWriteIndex(const PlotBufferSet& buffers) {
  uint32_t m = 0;
  for (const PlotBuffer* b : buffers) m = std::max(m, b->WriteIndex());
  return m;
}

// The test is strict: M = 500 is refused and M = 501 passes.
Error CheckEnoughPoints(uint32_t largestWriteIndex) {
  if (largestWriteIndex > kMinBufferFilePoints) return Error::None();
  return Error::Make(ErrorCode::kBadInput, "Must accumulate more than >500 points! ( Cur: " +
                                               std::to_string(largestWriteIndex) + " )");
}

// The extension is searched for anywhere in the name, so "run.lvx.old" stays as it is while "run"
// becomes "run.lvx".
std::string BufferFileName(std::string chosen) {
  if (chosen.find(kBufferFileExtension) == std::string::npos) chosen += kBufferFileExtension;
  return chosen;
}

Error SaveBufferFile(const std::string& path, const PlotBufferSet& buffers,
                     const HexListSettings& list, uint32_t& records) {
  // Reset first so that every early return leaves 0.
  records = 0;
  // Positions 0..M inclusive give M + 1 records, capped at kMaxBufferRecords. M = 1000 gives 1001
  // records, and M = 0 still gives one.
  const std::size_t count =
      std::min<std::size_t>(std::size_t{LargestWriteIndex(buffers)} + 1, kMaxBufferRecords);
  // Positions beyond the encoded chunks get a zero-filled chunk through the choice below.
  const std::vector<SettingsChunk> chunks = EncodeSettingsChunks(list);
  std::vector<uint8_t> block(kRecordsPerWrite * kBufferRecordSize);
  SafeFileWriter writer(path);
  if (Error e = writer.Open(); e.failed()) return e;
  // Groups of at most 1024 records: count = 2500 gives writes of 1024, 1024 and 452 records.
  for (std::size_t first = 0; first < count; first += kRecordsPerWrite) {
    const std::size_t n = std::min(kRecordsPerWrite, count - first);
    for (std::size_t r = 0; r < n; ++r) {
      const std::size_t i = first + r;
      const SettingsChunk chunk = i < chunks.size() ? chunks[i] : SettingsChunk{};
      WriteBufferRecord(buffers, i, chunk,
                        std::span<uint8_t, kBufferRecordSize>(block.data() + r * kBufferRecordSize,
                                                              kBufferRecordSize));
    }
    // Only the n filled records are written, so the tail of the block left over from the previous
    // group never reaches the file.
    if (Error e = writer.Write(std::span<const uint8_t>(block.data(), n * kBufferRecordSize));
        e.failed()) {
      return e;
    }
  }
  if (Error e = writer.Commit(); e.failed()) return e;
  records = static_cast<uint32_t>(count);
  return Error::None();
}

// The range test comes first, so selected[j] and params[j] are read only for j below 16.
bool ExportsParam(const BufferTextOptions& options, const HexListSettings& list, std::size_t j) {
  return j < kBufferFileBuffers && options.selected[j] && list.params[j].enabled;
}

Error CheckTimeSynchronised(bool syncGraphsByTime) {
  if (syncGraphsByTime) return Error::None();
  return Error::Make(ErrorCode::kBadInput, "The parameters are not synchronized in time!");
}

// The column order matches BufferTextLine: numbering, date, then each exported parameter in index
// order, each name framed with quote marks and spaces.
std::string BufferTextHeader(const BufferTextOptions& options, const HexListSettings& list) {
  std::string s;
  if (options.numbering) {
    s.push_back(kNumeroSign);
    s.push_back(' ');
  }
  if (options.date) s += "Date_time ";
  for (std::size_t j = 0; j < kBufferFileBuffers; ++j) {
    if (!ExportsParam(options, list, j)) continue;
    s += " \" ";
    s += list.params[j].name;
    s += " \"  ";
  }
  return s;
}

// The number printed is n itself, so lines count from 0.
std::string BufferTextLine(const PlotBufferSet& buffers, const BufferTextOptions& options,
                           const HexListSettings& list, uint32_t n) {
  std::string s;
  if (options.numbering) {
    AppendInt(s, n);
    s.push_back(' ');
  }
  if (options.date) {
    // The date comes from the first buffer whose entry n has a non-zero time. When every buffer is
    // empty at n, that line has no date column and its values shift left.
    for (const PlotBuffer* b : buffers) {
      const TimeStamp t = (*b)[n].time;
      if (t == 0.0) continue;
      AppendDateTime(s, t);
      s.push_back(' ');
      break;
    }
  }
  for (std::size_t j = 0; j < kBufferFileBuffers; ++j) {
    if (!ExportsParam(options, list, j)) continue;
    AppendInt(s, (*buffers[j])[n].value);
    s.push_back(' ');
  }
  // Reached only with numbering off and with no date and no exported value on the line.
  if (s.empty()) s = "- Not selected data -";
  return s;
}

Error SaveBufferText(const std::string& path, const PlotBufferSet& buffers,
                     const BufferTextOptions& options, const HexListSettings& list,
                     uint32_t& lines) {
  // Text lines cover 0..M-1, one fewer than the M + 1 binary records for the same buffers.
  lines = 0;
  const uint32_t m = LargestWriteIndex(buffers);
  SafeFileWriter writer(path);
  // An open failure is replaced by a fixed kOpenFailed error; write and commit errors pass through
  // unchanged.
  if (writer.Open().failed()) return Error::Make(ErrorCode::kOpenFailed, "ErrFile");
  std::string text = BufferTextHeader(options, list) + "\r\n";
  for (uint32_t n = 0; n < m; ++n) {
    text += BufferTextLine(buffers, options, list, n);
    text += "\r\n";
    // Lines pile up until the text reaches 1,048,576 bytes. The last line always triggers a write,
    // so text is left over after the loop only when M = 0.
    if (text.size() < (std::size_t{1} << 20) && n + 1 < m) continue;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    if (Error e = writer.Write(std::span<const uint8_t>(bytes, text.size())); e.failed()) return e;
    text.clear();
  }
  // With M = 0 the loop does not run, and the header is written here on its own.
  if (!text.empty()) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    if (Error e = writer.Write(std::span<const uint8_t>(bytes, text.size())); e.failed()) return e;
  }
  if (Error e = writer.Commit(); e.failed()) return e;
  lines = m;
  return Error::None();
}

std::string SavedRecordsText(uint32_t lines) { return "Saved " + std::to_string(lines) + " records"; }

}  // namespace lorvex
