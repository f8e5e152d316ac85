/*
 * Maps a GeneratorConfig to and from its fixed record of kRecordSize bytes through the offset
 * table kFields, using the table's Write and Read. The fields lie back to back: the allowed-value
 * flags run from 72 to 8264, and the last reserved pair ends at 24660. Writing zero-fills the
 * record first and collects refused values into one error. Reading fills a default-constructed
 * config field by field.
 */
#include "packettools/generator_config.h"

#include <algorithm>

#include "core/record_fields.h"

namespace lorvex {
namespace {

using namespace record;
using C = GeneratorConfig;

// The 32 positions' value flags, 256 bytes per position, one byte per value;
// any non-zero byte reads as allowed.
struct AllowedSets {
  // Position p, value v sits at at + p*256 + v. For example, position 2 (p = 1) with value 65 is
  // at 72 + 256 + 65 = 393.
  static void Put(Bytes r, std::size_t at,
                  const std::array<AllowedValues, kGeneratorPositions>& v) {
    for (std::size_t p = 0; p < v.size(); ++p) {
      for (std::size_t value = 0; value < 256; ++value)
        PutFlag(r, at + p * 256 + value, v[p][value]);
    }
  }
  static void Get(ConstBytes r, std::size_t at, std::array<AllowedValues, kGeneratorPositions>& v) {
    for (std::size_t p = 0; p < v.size(); ++p) {
      for (std::size_t value = 0; value < 256; ++value)
        v[p][value] = GetFlag(r, at + p * 256 + value);
    }
  }
};

// clang-format off
constexpr auto kFields = Table(
    Field(0, &C::name, WholeText{C::kNameCapacity, "configuration name"}),
    Field(65, &C::sendMode, U8{}),
    Field(66, &C::busting, U8{}),
    Field(67, &C::reserved67, U8{}),
    Field(68, &C::minPeriodMs, I32{}),
    Field(72, &C::allowed, AllowedSets{}),
    Field(8264, &C::reserved8264, U8{}).Step(1),
    Field(16456, &C::reserved16456, I32{}),
    Field(16460, &C::maxPeriodMs, I32{}),
    Field(16464, &C::reserved16464, U8{}).Step(1),
    Field(24656, &C::minLength, U8{}),
    Field(24657, &C::maxLength, U8{}),
    Field(24658, &C::reserved24658, U8{}).Step(1));
// clang-format on

}  // namespace

// Only the name follows the number: configuration 7 gets "Cfg_7".
GeneratorConfig::GeneratorConfig(int number) : name("Cfg_" + std::to_string(number)) {}

Error GeneratorConfig::SetName(std::string_view text) {
  // The length is counted in bytes, so exactly 64 is accepted and 65 is refused.
  if (text.size() > kNameCapacity) {
    return Error::Make(ErrorCode::kBadInput, "The configuration name is longer than " +
                                                 std::to_string(kNameCapacity) +
                                                 " characters and was not stored");
  }
  name.assign(text);
  return Error::None();
}

Error WriteGeneratorConfig(const GeneratorConfig& config,
                           std::span<uint8_t, GeneratorConfig::kRecordSize> rec) {
  // Bytes that no field writes, such as the rest of a short name field, stay zero.
  std::fill(rec.begin(), rec.end(), uint8_t{0});
  Refused refused;
  Write(kFields, config, rec, {}, &refused);
  // The refused values, such as a name too long for its field, become a single error. Every other
  // field has already been written by then.
  return RefusedValuesError(refused);
}

GeneratorConfig ReadGeneratorConfig(std::span<const uint8_t, GeneratorConfig::kRecordSize> rec) {
  GeneratorConfig config;
  Read(kFields, rec, config);
  return config;
}

}  // namespace lorvex
