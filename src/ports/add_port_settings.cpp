/*
 * Lays out the A ports' records byte by byte: constexpr field tables tie each member of
 * AddPortSet, its SeparationSettings and events, and AddPortHeader to an offset in the record, and
 * the generic Write and Read walk a table over a span. A port record is the 2288-byte header
 * followed by 100 sets of 5184 bytes each. The writers zero the span first, so bytes that no field
 * covers come out as 0.
 */
#include "ports/add_port_settings.h"

#include "core/record_fields.h"

namespace lorvex {
namespace {

using namespace record;
using S = AddPortSet;
using E = AddPortEvent;
using H = AddPortHeader;
using Sep = SeparationSettings;

// The eight "cut after" rules: their switches at 151..158, their bytes at
// 172..191 (4, 3, 2, 1 bytes for rules A, then the same for rules B), in the
// order of SeparationSettings::AfterRule.
struct AfterRules {
  // 21: the bytes start that far after the switches, so with at = 151 they begin at 172.
  static constexpr std::size_t kBytesAt = 172 - 151;
  // Each rule's bytes follow the previous rule's, as many as its own length; with lengths 4, 3, 2,
  // 1, 4, 3, 2, 1, rule 0 fills 172..175, rule 1 fills 176..178 and rule 7 ends at 191.
  static void Put(Bytes r, std::size_t at, const std::array<SeparatorSequence, 8>& rules) {
    std::size_t byteAt = at + kBytesAt;
    for (std::size_t i = 0; i < rules.size(); ++i) {
      PutFlag(r, at + i, rules[i].on);
      for (std::size_t b = 0; b < rules[i].length; ++b) PutU8(r, byteAt + b, rules[i].bytes[b]);
      byteAt += rules[i].length;
    }
  }
  // The lengths are not in the record: each rule reads as many bytes as its length already says,
  // so the rules must carry their lengths before this runs.
  static void Get(ConstBytes r, std::size_t at, std::array<SeparatorSequence, 8>& rules) {
    std::size_t byteAt = at + kBytesAt;
    for (std::size_t i = 0; i < rules.size(); ++i) {
      rules[i].on = GetFlag(r, at + i);
      for (std::size_t b = 0; b < rules[i].length; ++b) rules[i].bytes[b] = GetU8(r, byteAt + b);
      byteAt += rules[i].length;
    }
  }
};

// The two events' fields interleave: their flags share 4993..5002, and event 2's close switch sits
// at 5002, after both expand switches.
constexpr auto kEvent1Fields = Table(
    Field(195, &E::text, Text{E::kTextCapacity}),
    Field(4832, &E::baudRate, U32{}),
    Field(4993, &E::setBaudRate, Flag{}),
    Field(4995, &E::closePort, Flag{}),
    Field(4996, &E::highlight, Flag{}),
    Field(5000, &E::expandWindow, Flag{}),
    Field(5152, &E::colour, U32{}));

constexpr auto kEvent2Fields = Table(
    Field(324, &E::text, Text{E::kTextCapacity}),
    Field(4836, &E::baudRate, U32{}),
    Field(4994, &E::setBaudRate, Flag{}),
    Field(5002, &E::closePort, Flag{}),
    Field(4997, &E::highlight, Flag{}),
    Field(5001, &E::expandWindow, Flag{}),
    Field(5156, &E::colour, U32{}));

constexpr auto kSeparationFields = Table(
    Field(145, &Sep::lineEnd0A, Flag{}),
    Field(146, &Sep::lineEnd0D, Flag{}),
    Field(147, &Sep::lineEnd00, Flag{}),
    Field(148, &Sep::lineEnd0D0A, Flag{}),
    Field(149, &Sep::pauseOn, Flag{}),
    Field(150, &Sep::byteCountOn, Flag{}),
    Field(151, &Sep::after, AfterRules{}),
    // Rule 1 is the one the controls show first (chkChCBBefByte2, edtEdtBefSym2).
    Field(159, &Sep::beforeByte1On, Flag{}),
    Field(160, &Sep::beforeByte2On, Flag{}),
    Field(164, &Sep::pauseMs, I32{}),
    Field(168, &Sep::byteCount, I32{}),
    Field(192, &Sep::beforeByte1, U8{}),
    Field(193, &Sep::beforeByte2, U8{}));

// The reserved arrays hold the areas with no known meaning as they were read, so writing the set
// back keeps those bytes.
constexpr auto kSetFields = Table(
    Field(0, &S::portPrefix, Flag{}),
    Field(1, &S::timePrefix, Flag{}),
    Field(2, &S::countPrefix, Flag{}),
    Field(3, &S::dirPrefix, Flag{}),
    Field(4, &S::toMainLog, Flag{}),
    Field(5, &S::toParsers, Flag{}),
    Field(6, &S::toOtherPort, Flag{}),
    Field(7, &S::clearOnClose, Flag{}),
    Field(8, &S::reserved8, U8{}).Step(1),
    Field(11, &S::displayMode, U8{}),
    Field(12, &S::colour, U32{}),
    Field(16, &S::name, Text{S::kNameCapacity}),
    Part(&S::separation, kSeparationFields),
    Field(161, &S::reserved161, U8{}).Step(1),
    Field(194, &S::fastRead, Flag{}),
    Part(&S::event1, kEvent1Fields),
    Part(&S::event2, kEvent2Fields),
    Field(453, &S::reserved453, U8{}).Step(1),
    Field(4840, &S::reserved4840, U8{}).Step(1),
    Field(4992, &S::toSecondLog, Flag{}),
    Field(4998, &S::reserved4998, U8{}).Step(1),
    Field(5003, &S::reserved5003, U8{}).Step(1),
    Field(5160, &S::reserved5160, U8{}).Step(1),
    Field(5168, &S::reserved5168, U32{}).Step(4));

// The fields run without a gap from 0 to 2287, so a header that is read and written again keeps
// every byte.
constexpr auto kHeaderFields = Table(
    Field(0, &H::reserved0, U8{}).Step(1),
    Field(2244, &H::logBackground, U32{}),
    Field(2248, &H::reserved2248, U8{}).Step(1),
    Field(2276, &H::baudRate, U32{}),
    Field(2280, &H::dataBits, U8{}),
    Field(2281, &H::parity, U8{}),
    Field(2282, &H::stopBits, U8{}),
    Field(2283, &H::handshake, U8{}),
    Field(2284, &H::currentSet, U8{}),
    Field(2285, &H::reserved2285, U8{}).Step(1));

}  // namespace

// Starts from SeparationSettings' own defaults and changes only the byte count and the first byte
// of single-byte rule 1.
SeparationSettings AddPortSet::DefaultSeparation() {
  SeparationSettings s;
  s.byteCount = 0;
  s.after[SeparationSettings::kSingleByte1].bytes[0] = 0;  // the main port's is 0D
  return s;
}

std::array<uint8_t, 149> AddPortSet::DefaultReserved5003() {
  std::array<uint8_t, 149> bytes{};
  for (std::size_t k = 1; k <= 11; ++k) {
    // at = 8k - 7 within this array, which starts at offset 5003: k = 1 gives index 1 (offset
    // 5004), and k = 11 gives 81..84 (5084..5087), well inside 149.
    const std::size_t at = 4996 + 8 * k - 5003;
    for (std::size_t b = 0; b < 4; ++b) bytes[at + b] = 1;
  }
  return bytes;
}

void AddPortRecord::Reset() {
  header = AddPortHeader{};
  for (AddPortSet& set : sets) set = AddPortSet{};
}

std::size_t AddPortRecord::SetSlot(int number) {
  // Numbers 1..100 map to slots 0..99; 0, negatives, and 101 and above all map to slot 0, so a bad
  // number addresses set 1 instead of running past the array.
  return number >= 1 && number <= kSetCount ? static_cast<std::size_t>(number - 1) : 0;
}

int AddPortRecord::CurrentSetNumber() const {
  const int n = header.currentSet;
  // A stored 0 or a value above 100 reads as set 1; the stored byte itself is left unchanged.
  return n >= 1 && n <= kSetCount ? n : 1;
}

void WriteAddPortSetRecord(const AddPortSet& set,
                           std::span<uint8_t, AddPortSet::kRecordSize> rec) {
  std::fill(rec.begin(), rec.end(), uint8_t{0});
  Write(kSetFields, set, rec);
}

AddPortSet ReadAddPortSetRecord(std::span<const uint8_t, AddPortSet::kRecordSize> rec) {
  // A default-constructed set supplies everything the table does not read, such as the cutting
  // rules' sequence lengths.
  AddPortSet set;
  Read(kSetFields, rec, set);
  return set;
}

void WriteAddPortRecord(const AddPortRecord& record,
                        std::span<uint8_t, AddPortRecord::kRecordSize> rec) {
  std::fill(rec.begin(), rec.end(), uint8_t{0});
  Write(kHeaderFields, record.header, rec);
  // Set s starts at 2288 + s * 5184; set 99 ends at 2288 + 100 * 5184 = 520,688, the record size.
  for (std::size_t s = 0; s < record.sets.size(); ++s) {
    WriteAddPortSetRecord(record.sets[s], rec.subspan(AddPortHeader::kRecordSize +
                                                      s * AddPortSet::kRecordSize)
                                              .first<AddPortSet::kRecordSize>());
  }
}

void ReadAddPortRecord(std::span<const uint8_t, AddPortRecord::kRecordSize> rec,
                       AddPortRecord& record) {
  // Reads over the caller's record in place; each set is rebuilt from its defaults before it is
  // read.
  Read(kHeaderFields, rec, record.header);
  for (std::size_t s = 0; s < record.sets.size(); ++s) {
    record.sets[s] = ReadAddPortSetRecord(
        rec.subspan(AddPortHeader::kRecordSize + s * AddPortSet::kRecordSize)
            .first<AddPortSet::kRecordSize>());
  }
}

}  // namespace lorvex
