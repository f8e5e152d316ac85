#pragma once
// The packet counter's substring lists and options as one record of
// "FiltrSubstrConfig": three lists of sixteen rows (the main port's, the one
// the A ports share, the one the hub ports share), each row a substring and an
// output flag, and the "RX", "TX" and label options. The reserved areas are
// kept as read, byte for byte.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/error.h"

namespace lorvex {

inline constexpr int kSubstrRows = 16;
inline constexpr std::size_t kSubstrCapacity = 255;  // of the record's string field

// The three lists, in their order in the record.
enum class SubstrListId : uint8_t { kMain = 0, kA = 1, kB = 2 };
inline constexpr std::size_t kSubstrListCount = 3;

struct SubstrList {
  std::array<std::string, kSubstrRows> substrings;  // in the code page; "" matches nothing
  std::array<bool, kSubstrRows> output{};           // matching packets go to file and log window

  bool operator==(const SubstrList&) const = default;
};

// What the user sets: the lists and the options the counter works with.
struct SubstrSettings {
  std::array<SubstrList, kSubstrListCount> lists;
  bool label = false;  // "Display filter number in the log [FXX PORT]"
  bool tx = false;     // "TX": count sent packets
  bool rx = true;      // "RX": count received packets

  SubstrList& List(SubstrListId id) { return lists[static_cast<std::size_t>(id)]; }
  const SubstrList& List(SubstrListId id) const { return lists[static_cast<std::size_t>(id)]; }
  // Row 0..15 of a list: a substring longer than the record holds is refused
  // (kBadInput) and the row keeps its text.
  [[nodiscard]] Error SetSubstring(SubstrListId id, int row, std::string_view text);

  bool operator==(const SubstrSettings&) const = default;
};

// Every row's output flag on, the lists empty, only "RX" on.
SubstrSettings DefaultSubstrSettings();

struct SubstrConfigRecord {
  static constexpr std::size_t kRecordSize = 26'432;

  // The defaults of record `number` (1..20): only the name depends on it.
  explicit SubstrConfigRecord(int number = 1);

  SubstrSettings settings;
  std::array<uint8_t, 48> reserved12336{};
  std::array<uint8_t, 12'288> reserved12384{};  // three groups of sixteen strings
  std::string name;                               // "Name 1".."Name 20"
  std::array<uint8_t, 256> reserved24928{};       // a string
  std::array<uint32_t, 6> reserved25184{};
  std::array<uint8_t, 3> reserved25209{};
  std::array<uint8_t, 2> reserved25214{};
  std::array<uint32_t, 16> reserved25216{};
  std::array<uint32_t, 18 * 16> reserved25280{};

  bool operator==(const SubstrConfigRecord&) const = default;
};

// Writes every field at its offset (the record is zeroed first). A text too
// long for its field is stored empty, never cut, and named in the error.
[[nodiscard]] Error WriteSubstrConfigRecord(
    const SubstrConfigRecord& record, std::span<uint8_t, SubstrConfigRecord::kRecordSize> rec);
SubstrConfigRecord ReadSubstrConfigRecord(
    std::span<const uint8_t, SubstrConfigRecord::kRecordSize> rec);

}  // namespace lorvex
