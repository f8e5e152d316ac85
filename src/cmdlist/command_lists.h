#pragma once
// The 999 command lists of the "Command List" window and its options, as
// values, and their record layout in the file "AddCmd": 999 lists of 27,536
// bytes (a name, 32 rows of 844 bytes, a marker, the shown-last flag and the
// data mode) followed by a 288-byte block of window options. An older file of
// 100 lists and the same block is still read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lorvex {

struct CommandListRow {
  bool active = false;
  std::string command;     // in the notation of the list's data mode
  std::string tail;        // suffix text, may hold checksum markers
  int32_t pauseMs = 1000;  // waited after this row in "Auto"
  std::string help;        // the hint of the command field

  bool operator==(const CommandListRow&) const = default;
};

struct CommandList {
  static constexpr int kRowCount = 32;
  static constexpr std::size_t kRowSize = 844;
  static constexpr std::size_t kRecordSize = 27'536;
  static constexpr std::size_t kNameCapacity = 255;
  static constexpr std::size_t kCommandCapacity = 255;
  static constexpr std::size_t kTailCapacity = 50;
  static constexpr std::size_t kHelpCapacity = 255;
  static constexpr int32_t kMarker = 27'061'985;  // 0x019CEEE1

  std::string name;
  std::array<CommandListRow, kRowCount> rows{};
  bool shownLast = false;  // the list shown when the lists were last saved
  int32_t dataMode = 0;    // 0 "ASCII", 1 "HEX", 2 "DEC"

  bool operator==(const CommandList&) const = default;
};

struct CommandListOptions {
  static constexpr std::size_t kRecordSize = 288;

  bool manual = true;      // "Manual" chosen
  bool automatic = false;  // "Auto" chosen
  bool cyclic = false;     // "Cyclic"
  bool allLists = false;   // "All Lists:"
  int32_t firstList = 1;   // LStart
  int32_t lastList = 999;  // LEnd
  std::array<uint8_t, 3> reserved{1, 1, 1};

  bool operator==(const CommandListOptions&) const = default;
};

struct CommandLists {
  static constexpr int kListCount = 999;
  static constexpr int kOldListCount = 100;

  CommandLists();  // the lists and options of a new file

  // List 1..999; any other number gives list 1.
  CommandList& At(int number);
  const CommandList& At(int number) const;

  std::vector<CommandList> lists;  // list 1 first
  CommandListOptions options;

  bool operator==(const CommandLists&) const = default;
};

inline constexpr std::string_view kCommandListsFileName = "AddCmd";
inline constexpr std::size_t kCommandListsFileSize =
    CommandLists::kListCount * CommandList::kRecordSize + CommandListOptions::kRecordSize;
inline constexpr std::size_t kOldCommandListsFileSize =
    CommandLists::kOldListCount * CommandList::kRecordSize + CommandListOptions::kRecordSize;
static_assert(kCommandListsFileSize == 27'508'752);
static_assert(kOldCommandListsFileSize == 2'753'888);

// List k (1..999) of a new file: "List_k", rows "Cmd_k_r", tail "$0D".
CommandList DefaultCommandList(int number);
// List k (101..999) after reading the older file: "List k", no help texts.
CommandList DefaultCommandListAfterOldFile(int number);
// What "Clear list" leaves of list k: "Cleared k", every row empty and inactive.
CommandList ClearedCommandList(int number);

void WriteCommandListRecord(const CommandList& list,
                            std::span<uint8_t, CommandList::kRecordSize> bytes);
// False when the record lacks the marker; the list is then left as it was.
bool ReadCommandListRecord(std::span<const uint8_t, CommandList::kRecordSize> bytes,
                           CommandList& list);
void WriteCommandListOptions(const CommandListOptions& options,
                             std::span<uint8_t, CommandListOptions::kRecordSize> bytes);
CommandListOptions ReadCommandListOptions(
    std::span<const uint8_t, CommandListOptions::kRecordSize> bytes);

// The whole file.
std::vector<uint8_t> EncodeCommandListsFile(const CommandLists& lists);

struct CommandListsDecodeResult {
  int listsRead = 0;  // lists 1..listsRead came from the bytes
  bool optionsRead = false;
  bool oldLayout = false;  // exactly the older file's size
  bool valid = false;      // the file is whole: its size, every marker
};

// Decodes bytes of any size: the complete lists up to the first without its
// marker replace lists 1, 2, ...; the options when the block is there whole.
// Everything else of `lists` is left as it was.
CommandListsDecodeResult DecodeCommandListsFile(std::span<const uint8_t> bytes,
                                                CommandLists& lists);

}  // namespace lorvex
