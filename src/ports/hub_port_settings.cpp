/*
 * Converts a HubPortRecord to and from its fixed 636-byte layout by walking declarative field
 * tables: kPortFields covers bytes 0..551, and kCopyFields covers 552..635 with the cutting rules
 * nested through Part. Writing fills the span with zeros, then writes both tables and collects
 * every refused value into one error. Reading starts from a default record, so anything the tables
 * do not touch keeps its default. Copy and paste go through a scratch buffer the size of a whole
 * record, so the copy table keeps its absolute offsets. The copied part is the 84 bytes at 552.
 */
#include "ports/hub_port_settings.h"

#include <algorithm>
#include <utility>

#include "core/code_page.h"
#include "core/record_fields.h"

namespace lorvex {
namespace {

using namespace record;
using R = HubPortRecord;
using Sep = SeparationSettings;

// A path or port name: stored whole or not at all, read back as the file
// system's bytes (older records in the code page are converted).
struct StoredPath {
  std::size_t capacity;
  std::string_view name;  // reported when a value is refused
  // The result is whatever PutWholeString reports for this field's capacity; the table machinery
  // handles a refusal by reporting `name`.
  bool Put(Bytes r, std::size_t at, std::string_view v) const {
    return PutWholeString(r, at, capacity, v);
  }
  void Get(ConstBytes r, std::size_t at, std::string& v) const {
    // The raw field goes through PathFromStoredField, so the string read back is not always the
    // stored bytes.
    v = PathFromStoredField(GetString(r, at, capacity));
  }
};

// The eight "cut after" rules: their switches one after the other, A before
// B for 4, 3, 2 and 1 bytes, then their bytes in the same order.
struct AfterRules {
  struct Place {
    std::size_t rule;     // SeparationSettings::AfterRule
    std::size_t bytesAt;  // from the first switch
  };
  // Switch k sits at at + k, so the switches fill 584..591. Each rule's bytes start bytesAt past
  // 584; the first rule's start at 592. The gaps between entries leave room for 4, 4, 3, 3, 2, 2,
  // 1 and 1 bytes, and the last byte, at 584 + 27 = 611, ends just before beforeByte1On at 612.
  static constexpr std::array<Place, Sep::kAfterRuleCount> kPlaces = {{
      {Sep::kSequence1, 8},
      {Sep::kSequence4, 12},
      {Sep::kSequence2, 16},
      {Sep::kSequence5, 19},
      {Sep::kSequence3, 22},
      {Sep::kSequence6, 24},
      {Sep::kSingleByte1, 26},
      {Sep::kSingleByte2, 27},
  }};
  static void Put(Bytes r, std::size_t at, const std::array<SeparatorSequence, 8>& rules) {
    for (std::size_t k = 0; k < kPlaces.size(); ++k) {
      const SeparatorSequence& rule = rules[kPlaces[k].rule];
      PutFlag(r, at + k, rule.on);
      // Only rule.length bytes are written, so the slot's size is not checked here; the rule's own
      // length decides.
      for (std::size_t b = 0; b < rule.length; ++b)
        PutU8(r, at + kPlaces[k].bytesAt + b, rule.bytes[b]);
    }
  }
  static void Get(ConstBytes r, std::size_t at, std::array<SeparatorSequence, 8>& rules) {
    for (std::size_t k = 0; k < kPlaces.size(); ++k) {
      SeparatorSequence& rule = rules[kPlaces[k].rule];
      rule.on = GetFlag(r, at + k);
      // The length is not stored, so it comes from the SeparationSettings already in `rules`.
      // Reading into a default record gives the default lengths.
      for (std::size_t b = 0; b < rule.length; ++b)
        rule.bytes[b] = GetU8(r, at + kPlaces[k].bytesAt + b);
    }
  }
};

// Offsets are absolute within the record, not relative to the part. The gaps at 569..571 and
// 577..579 belong to the reserved fields in kCopyFields.
constexpr auto kSeparationFields = Table(
    Field(564, &Sep::lineEnd0D, Flag{}),
    Field(565, &Sep::lineEnd0A, Flag{}),
    Field(566, &Sep::lineEnd00, Flag{}),
    Field(567, &Sep::lineEnd0D0A, Flag{}),
    Field(568, &Sep::pauseOn, Flag{}),
    Field(572, &Sep::pauseMs, I32{}),
    Field(576, &Sep::byteCountOn, Flag{}),
    Field(580, &Sep::byteCount, I32{}),
    Field(584, &Sep::after, AfterRules{}),
    // Rule 1 is the one the panel shows first (ChChCBBefByte2, EdtEdtBefSym21).
    Field(612, &Sep::beforeByte1On, Flag{}),
    Field(613, &Sep::beforeByte2On, Flag{}),
    Field(614, &Sep::beforeByte1, U8{}),
    Field(615, &Sep::beforeByte2, U8{}));

// Bytes 0..551: what stays with the port when settings are copied.
constexpr auto kPortFields = Table(
    Field(0, &R::textFile, StoredPath{R::kFileNameCapacity, "text file name"}),
    Field(256, &R::binaryFile, StoredPath{R::kFileNameCapacity, "binary file name"}),
    Field(512, &R::portName, StoredPath{R::kPortNameCapacity, "port name"}),
    Field(523, &R::reserved523, U8{}),
    Field(524, &R::baudRate, U32{}),
    Field(528, &R::dataBitsIndex, I32{}),
    Field(532, &R::parityIndex, I32{}),
    Field(536, &R::stopBitsIndex, I32{}),
    Field(540, &R::handshakeIndex, I32{}),
    Field(544, &R::toMainLog, Flag{}),
    Field(545, &R::toSecondLog, Flag{}),
    Field(546, &R::toParsers, Flag{}),
    Field(547, &R::textFileOn, Flag{}),
    Field(548, &R::binaryFileOn, Flag{}),
    Field(549, &R::reserved549, U8{}).Step(1));

// Bytes 552..635: the part "Copy settings" takes.
constexpr auto kCopyFields = Table(
    Field(552, &R::portPrefix, Flag{}),
    Field(553, &R::timePrefix, Flag{}),
    Field(554, &R::countPrefix, Flag{}),
    Field(555, &R::dirPrefix, Flag{}),
    Field(556, &R::displayMode, U8{}),
    Field(557, &R::reserved557, U8{}).Step(1),
    Field(560, &R::colour, U32{}),
    Part(&R::separation, kSeparationFields),
    Field(569, &R::reserved569, U8{}).Step(1),
    Field(577, &R::reserved577, U8{}).Step(1),
    Field(616, &R::clearOnClose, Flag{}),
    Field(617, &R::reserved617, U8{}).Step(1),
    Field(620, &R::background, U32{}),
    Field(624, &R::alias, WholeText{R::kAliasCapacity, "alias"}),
    Field(635, &R::reserved635, U8{}));

// Builds the kBadInput error that Store returns for an over-long value.
Error TooLong(std::string_view what, std::size_t capacity) {
  return Error::Make(ErrorCode::kBadInput, "The " + std::string(what) + " is longer than " +
                                               std::to_string(capacity) +
                                               " characters and was not stored");
}

// A value of exactly `capacity` bytes is accepted. One byte more is refused and leaves `field`
// unchanged; for example, an 11-character alias fails against a capacity of 10.
Error Store(std::string& field, std::string_view value, std::string_view what,
            std::size_t capacity) {
  if (value.size() > capacity) return TooLong(what, capacity);
  field.assign(value);
  return Error::None();
}

using RecordBytes = std::array<uint8_t, HubPortRecord::kRecordSize>;

}  // namespace

// Only the alias is set here, so port 16 gets "Port16" (6 characters, within kAliasCapacity).
// Every other member takes its in-class default.
HubPortRecord::HubPortRecord(int port) : alias("Port" + std::to_string(port)) {}

// Starts from SeparationSettings' own defaults and switches off the 0A, 00 and 0D0A line ends.
// lineEnd0D and pauseOn keep whatever SeparationSettings gives them.
SeparationSettings HubPortRecord::DefaultSeparation() {
  SeparationSettings s;
  s.pauseMs = 500;
  s.byteCount = 0;
  s.lineEnd0A = s.lineEnd00 = s.lineEnd0D0A = false;
  s.after[SeparationSettings::kSingleByte1].bytes[0] = 0;  // the main port's is 0D
  return s;
}

Error HubPortRecord::SetTextFile(std::string_view path) {
  return Store(textFile, path, "text file name", kFileNameCapacity);
}

Error HubPortRecord::SetBinaryFile(std::string_view path) {
  return Store(binaryFile, path, "binary file name", kFileNameCapacity);
}

Error HubPortRecord::SetPortName(std::string_view name) {
  return Store(portName, name, "port name", kPortNameCapacity);
}

Error HubPortRecord::SetAlias(std::string_view text) {
  return Store(alias, text, "port alias", kAliasCapacity);
}

// dataBitsIndex 0..3 maps to 5..8 bits: index 2 gives 7, and index 7 or -1 gives 8. Parity, stop
// bits and handshake are decoded by their own *FromIndex helpers.
LineSettings HubLineSettings(const HubPortRecord& record) {
  LineSettings line;
  line.baudRate = record.baudRate;
  const int32_t bits = record.dataBitsIndex;
  line.dataBits = static_cast<uint8_t>(bits >= 0 && bits <= 3 ? 5 + bits : 8);
  line.parity = ParityFromIndex(record.parityIndex);
  line.stopBits = StopBitsFromIndex(record.stopBitsIndex);
  line.handshake = HandshakeFromIndex(record.handshakeIndex);
  return line;
}

// The inverse of HubLineSettings: data bits outside 5..8 are stored as index 3. The enums are
// stored as their integer values, which HubLineSettings hands back to the *FromIndex helpers.
void SetHubLineSettings(HubPortRecord& record, const LineSettings& line) {
  record.baudRate = line.baudRate;
  record.dataBitsIndex = line.dataBits >= 5 && line.dataBits <= 8 ? line.dataBits - 5 : 3;
  record.parityIndex = static_cast<int32_t>(line.parity);
  record.stopBitsIndex = static_cast<int32_t>(line.stopBits);
  record.handshakeIndex = static_cast<int32_t>(line.handshake);
}

Error WriteHubPortRecord(const HubPortRecord& record,
                         std::span<uint8_t, HubPortRecord::kRecordSize> rec) {
  // Zeroing first means any byte that no field covers is written as 0.
  std::fill(rec.begin(), rec.end(), uint8_t{0});
  Refused refused;
  // Both tables write into the same span even after a refusal, so every other field still reaches
  // the bytes.
  Write(kPortFields, record, rec, {}, &refused);
  Write(kCopyFields, record, rec, {}, &refused);
  // Stored empty rather than cut: a cut path or port name names another one.
  return RefusedValuesError(refused);
}

HubPortRecord ReadHubPortRecord(std::span<const uint8_t, HubPortRecord::kRecordSize> rec) {
  // A default record (port 1's) is the base, which supplies the separation lengths that
  // AfterRules::Get relies on.
  HubPortRecord record;
  Read(kPortFields, rec, record);
  Read(kCopyFields, rec, record);
  return record;
}

// No refusal sink is passed, so a refused value gives no error here.
HubCopyBuffer CopyHubSettings(const HubPortRecord& record) {
  RecordBytes rec{};
  // A too long alias (the setter refuses one) is copied empty.
  Write(kCopyFields, record, rec);
  HubCopyBuffer bytes{};
  // kHubCopyPart.offset is 552, so bytes[0] is the record's portPrefix byte.
  std::copy_n(rec.begin() + kHubCopyPart.offset, bytes.size(), bytes.begin());
  return bytes;
}

void PasteHubSettings(const HubCopyBuffer& bytes, HubPortRecord& record) {
  RecordBytes rec{};
  // The rest of the scratch record stays zero, but only kCopyFields is read, so the record's
  // files, port name, line settings and receivers are untouched.
  std::copy(bytes.begin(), bytes.end(), rec.begin() + kHubCopyPart.offset);
  Read(kCopyFields, std::span<const uint8_t>(rec), record);
}

// Everything in bytes 552..635 is overwritten for each record: prefixes, display mode, cutting
// rules and clearOnClose. The alias, colour and background are saved before the paste and put back
// after it.
void SetHubSettingsForAll(const HubCopyBuffer& bytes, std::span<HubPortRecord> records) {
  for (HubPortRecord& record : records) {
    std::string alias = std::move(record.alias);
    const uint32_t colour = record.colour;
    const uint32_t background = record.background;
    PasteHubSettings(bytes, record);
    record.alias = std::move(alias);
    record.colour = colour;
    record.background = background;
  }
}

}  // namespace lorvex
