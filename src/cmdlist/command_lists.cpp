/*
 * Turns the 999 command lists and their options into the bytes of the file and back, using field
 * tables that place each value at a fixed offset. Encoding zeroes the whole file, then writes each
 * list's record with its marker, then the options block behind the last list. Decoding walks the
 * whole records in order and stops at the first one without its marker. It takes the options only
 * from a file of the newer size and then judges whether the file is whole.
 */
#include "cmdlist/command_lists.h"

#include <algorithm>

#include "core/binary_record.h"
#include "core/record_fields.h"

namespace lorvex {
namespace {

using namespace record;
using Row = CommandListRow;
using List = CommandList;
using Options = CommandListOptions;

// The name field fills bytes 0..255 and the 32 rows of 844 bytes follow, so the marker lands at
// 256 + 32 × 844 = 27,264; the static_assert checks this.
constexpr std::size_t kRowsOffset = 256;
constexpr std::size_t kMarkerOffset = 27'264;
static_assert(kRowsOffset + List::kRowCount * List::kRowSize == kMarkerOffset);

// A row's fields, each At{offset within the row, distance between rows}.
// Reserved fields (316 + 256, 828, 832..843) are written as zeros.
// clang-format off
constexpr auto kRowFields = Table(
    Field(At{kRowsOffset + 0, List::kRowSize}, &Row::active, Flag{}),
    Field(At{kRowsOffset + 1, List::kRowSize}, &Row::command, Text{List::kCommandCapacity}),
    Field(At{kRowsOffset + 257, List::kRowSize}, &Row::tail, Text{List::kTailCapacity}),
    Field(At{kRowsOffset + 308, List::kRowSize}, &Row::pauseMs, I32{}),
    Field(At{kRowsOffset + 316, List::kRowSize}, &Row::help, Text{List::kHelpCapacity}));

// The marker is not in this table: WriteCommandListRecord puts it and ReadCommandListRecord checks
// it, apart from the other fields.
constexpr auto kListFields = Table(
    Field(0, &List::name, Text{List::kNameCapacity}),
    Each(&List::rows, kRowFields),
    Field(27'524, &List::shownLast, Flag{}),
    Field(27'528, &List::dataMode, I32{}));

// Only the first bytes of the 288-byte block hold options; the rest stays zero because
// WriteCommandListOptions clears the block first.
constexpr auto kOptionFields = Table(
    Field(0, &Options::manual, Flag{}),
    Field(1, &Options::automatic, Flag{}),
    Field(2, &Options::cyclic, Flag{}),
    Field(3, &Options::allLists, Flag{}),
    Field(4, &Options::firstList, I32{}),
    Field(8, &Options::lastList, I32{}),
    Field(12, &Options::reserved, U8{}).Step(1));
// clang-format on

constexpr std::size_t kOptionsOffset = CommandLists::kListCount * List::kRecordSize;

std::string Numbered(std::string_view prefix, int number) {
  return std::string(prefix) + std::to_string(number);
}

}  // namespace

CommandLists::CommandLists() {
  lists.reserve(kListCount);
  // List k goes to index k - 1, which At relies on.
  for (int k = 1; k <= kListCount; ++k) lists.push_back(DefaultCommandList(k));
}

CommandList& CommandLists::At(int number) {
  // Out-of-range numbers fall back to index 0, so At(0) and At(1000) both give list 1 instead of
  // failing.
  return lists[number >= 1 && number <= kListCount ? static_cast<std::size_t>(number - 1) : 0];
}

const CommandList& CommandLists::At(int number) const {
  return lists[number >= 1 && number <= kListCount ? static_cast<std::size_t>(number - 1) : 0];
}

CommandList DefaultCommandList(int number) {
  CommandList list;
  list.name = Numbered("List_", number);
  for (int r = 1; r <= CommandList::kRowCount; ++r) {
    CommandListRow& row = list.rows[static_cast<std::size_t>(r - 1)];
    // List 3, row 5 gets "Cmd_3_5"; each row keeps the row defaults of inactive and a 1000 ms
    // pause.
    row.command = Numbered("Cmd_", number) + "_" + std::to_string(r);
    row.tail = "$0D";
    row.help = "Double click will open the command editing window";
  }
  return list;
}

CommandList DefaultCommandListAfterOldFile(int number) {
  CommandList list = DefaultCommandList(number);
  list.name = Numbered("List ", number);
  for (CommandListRow& row : list.rows) row.help.clear();
  return list;
}

CommandList ClearedCommandList(int number) {
  CommandList list;
  list.name = Numbered("Cleared ", number);
  return list;  // rows: inactive, empty, pause 1000
}

void WriteCommandListRecord(const CommandList& list,
                            std::span<uint8_t, CommandList::kRecordSize> bytes) {
  // Zeroing first leaves reserved fields and unused text bytes as zeros; the marker goes in last,
  // at its own offset.
  std::fill(bytes.begin(), bytes.end(), uint8_t{0});
  Write(kListFields, list, bytes);
  PutI32(bytes, kMarkerOffset, CommandList::kMarker);
}

bool ReadCommandListRecord(std::span<const uint8_t, CommandList::kRecordSize> bytes,
                           CommandList& list) {
  // The marker is tested before any field is read, so a rejected record leaves the list untouched.
  if (GetI32(bytes, kMarkerOffset) != CommandList::kMarker) return false;
  Read(kListFields, bytes, list);
  return true;
}

void WriteCommandListOptions(const CommandListOptions& options,
                             std::span<uint8_t, CommandListOptions::kRecordSize> bytes) {
  std::fill(bytes.begin(), bytes.end(), uint8_t{0});
  Write(kOptionFields, options, bytes);
}

CommandListOptions ReadCommandListOptions(
    std::span<const uint8_t, CommandListOptions::kRecordSize> bytes) {
  CommandListOptions options;
  Read(kOptionFields, bytes, options);
  return options;
}

std::vector<uint8_t> EncodeCommandListsFile(const CommandLists& lists) {
  std::vector<uint8_t> bytes(kCommandListsFileSize, 0);
  const std::span<uint8_t> all(bytes);
  // The loop is bounded by both counts, so a lists vector longer than 999 is never written past
  // the buffer.
  for (std::size_t k = 0; k < lists.lists.size() && k < CommandLists::kListCount; ++k) {
    WriteCommandListRecord(lists.lists[k],
                           all.subspan(k * List::kRecordSize).first<List::kRecordSize>());
  }
  // The options start right after list 999, at 999 × 27,536 = 27,508,464.
  WriteCommandListOptions(lists.options, all.subspan(kOptionsOffset).first<Options::kRecordSize>());
  return bytes;
}

CommandListsDecodeResult DecodeCommandListsFile(std::span<const uint8_t> bytes,
                                                CommandLists& lists) {
  CommandListsDecodeResult result;
  result.oldLayout = bytes.size() == kOldCommandListsFileSize;
  const int maxLists = result.oldLayout ? CommandLists::kOldListCount : CommandLists::kListCount;
  // Only whole records count: 100,000 bytes give 3 (3 × 27,536 = 82,608), the newer file gives 999
  // and the older one 100.
  const auto whole = static_cast<int>(
      std::min<std::size_t>(bytes.size() / List::kRecordSize, static_cast<std::size_t>(maxLists)));
  bool markersWhole = true;
  for (int k = 0; k < whole; ++k) {
    const auto record =
        bytes.subspan(static_cast<std::size_t>(k) * List::kRecordSize).first<List::kRecordSize>();
    // The first record without its marker ends the reading; records after it are not looked at,
    // while the lists already read stay replaced.
    if (!ReadCommandListRecord(record, lists.lists[static_cast<std::size_t>(k)])) {
      markersWhole = false;
      break;
    }
    ++result.listsRead;
  }
  // The older file's block of options is not taken: the options start anew.
  if (!result.oldLayout && bytes.size() >= kCommandListsFileSize) {
    lists.options =
        ReadCommandListOptions(bytes.subspan(kOptionsOffset).first<Options::kRecordSize>());
    result.optionsRead = true;
  }
  // A newer file is whole only at its exact size with no marker missing. One byte short still
  // reads 999 lists, but it is not valid and leaves the options as they were.
  result.valid = markersWhole && (result.oldLayout ? result.listsRead == CommandLists::kOldListCount
                                                   : bytes.size() == kCommandListsFileSize);
  return result;
}

}  // namespace lorvex
