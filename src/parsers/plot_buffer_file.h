#pragma once
// The HEX parser's buffer files: "Save buffer" writes the 16 plot buffers of
// the buffered list either as a binary ".lvx" file (all buffers with the
// current list's settings) or as a text table of chosen parameters.
//
// The ".lvx" file is a sequence of 264-byte records; record i holds position
// i of all 16 buffers and one 8-byte settings chunk:
//
//   offset 16*j      float64  time of buffer j's entry i (0 = empty), j = 0..15
//   offset 16*j + 8  int64    value of buffer j's entry i
//   offset 256       8 bytes  settings chunk i (zero from chunk 440 on)
//
// The settings chunks are described in buffer_settings_chunks.h. Everything
// is little-endian and written field by field.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/error.h"
#include "parsers/buffer_settings_chunks.h"
#include "parsers/hex_list_settings.h"
#include "parsers/plot_buffer.h"

namespace lorvex {

inline constexpr std::size_t kBufferRecordSize = 264;
inline constexpr std::size_t kBufferFileBuffers = 16;
// A file never holds more positions than a buffer can take back.
inline constexpr std::size_t kMaxBufferRecords = PlotBuffer::kPoints - 1;  // 524,287
// A binary file needs more points than this.
inline constexpr uint32_t kMinBufferFilePoints = 500;
inline constexpr std::string_view kBufferFileExtension = ".lvx";

using BufferRecord = std::array<uint8_t, kBufferRecordSize>;
// The 16 buffers of a list, in parameter order.
using PlotBufferSet = std::array<const PlotBuffer*, kBufferFileBuffers>;

// Record i of the buffers with the given settings chunk.
void WriteBufferRecord(const PlotBufferSet& buffers, std::size_t i, const SettingsChunk& chunk,
                       std::span<uint8_t, kBufferRecordSize> out);

// Entry j (0..15) of a record.
PlotPoint ReadRecordPoint(std::span<const uint8_t, kBufferRecordSize> rec, std::size_t j);

// M: the largest write index of the buffers.
uint32_t LargestWriteIndex(const PlotBufferSet& buffers);

// Refuses M <= 500: "Must accumulate more than >500 points! ( Cur: M )".
Error CheckEnoughPoints(uint32_t largestWriteIndex);

// The chosen name with ".lvx" appended unless it contains ".lvx" already.
std::string BufferFileName(std::string chosen);

// Writes records 0..M (at most 524,287) of the buffers with the list's
// settings into path, a new file renamed over the old one. `records`
// receives the number written.
Error SaveBufferFile(const std::string& path, const PlotBufferSet& buffers,
                     const HexListSettings& list, uint32_t& records);

// The options of the text table ("Save buf data as..."), kept while the
// program runs.
struct BufferTextOptions {
  bool numbering = true;                              // "Numbering"
  bool date = true;                                   // "Date"
  std::array<bool, kBufferFileBuffers> selected{};    // one check box per parameter
};

// The rules of the dialog "Save buf data as...": it opens in binary mode;
// "Numbering", "Date" and the parameter boxes are enabled only in text mode,
// a parameter's box only for an enabled parameter; a box shows its stored
// selection only for an enabled parameter.
inline bool SaveOptionsEnabled(bool textMode) { return textMode; }
inline bool SaveParamBoxEnabled(bool textMode, bool paramEnabled) {
  return textMode && paramEnabled;
}
inline bool SaveParamBoxChecked(bool selected, bool paramEnabled) {
  return selected && paramEnabled;
}

// A parameter goes into the table when it is selected and enabled.
bool ExportsParam(const BufferTextOptions& options, const HexListSettings& list, std::size_t j);

// Refuses a list without "Sync. of graphs by time":
// "The parameters are not synchronized in time!".
Error CheckTimeSynchronised(bool syncGraphsByTime);

// The first line of the table, without its line end.
std::string BufferTextHeader(const BufferTextOptions& options, const HexListSettings& list);
// Line n of the table, without its line end; "- Not selected data -" when
// nothing would be on it.
std::string BufferTextLine(const PlotBufferSet& buffers, const BufferTextOptions& options,
                           const HexListSettings& list, uint32_t n);

// Writes the header and lines 0..M-1 to path (a new file renamed over the
// old one); a file that cannot be created gives "ErrFile". `lines` receives
// M.
Error SaveBufferText(const std::string& path, const PlotBufferSet& buffers,
                     const BufferTextOptions& options, const HexListSettings& list,
                     uint32_t& lines);

// "Saved M records".
std::string SavedRecordsText(uint32_t lines);

}  // namespace lorvex
