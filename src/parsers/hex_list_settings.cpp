/*
 * Maps a parser list and its options to and from fixed-size byte records through two declarative
 * field tables, so offsets, widths and defaults are written once and shared. Read and Write walk
 * the same table in opposite directions, and the HexListOptions constructor applies the table's
 * defaults. Per-parameter change options are stored as three parallel arrays; ChangeOptionsOf and
 * SetChangeOptions gather or scatter one parameter's slice of them.
 */
#include "parsers/hex_list_settings.h"

#include "core/record_fields.h"

namespace lorvex {
namespace {

using namespace record;
using L = HexListSettings;
using O = HexListOptions;
using ParamRecord = SubRecord<HexParamSettings, HexParamSettings::kRecordSize, WriteHexParamRecord,
                              ReadHexParamRecord>;

// The reserved bytes begin at 65, right after the name, and the parameter records start at 72,
// each one HexParamSettings::kRecordSize bytes after the previous through Step.
constexpr auto kListFields = Table(
    Field(0, &L::name, Text{L::kNameCapacity}),
    Field(65, &L::reserved65, U8{}).Step(1),
    Field(72, &L::params, ParamRecord{}).Step(HexParamSettings::kRecordSize));

// Step gives the stride between array elements: 1 for bytes and flags, 4 for 32-bit colours. A
// fourth argument is the default applied by SetDefaults, so enabled starts true, logColour starts
// at kDefaultLogColour and the backgrounds start at kWhite.
constexpr auto kOptionsFields = Table(
    Field(0, &O::logMain, Flag{}),
    Field(1, &O::logSecondary, Flag{}),
    Field(2, &O::reserved2, U8{}).Step(1),
    Field(4, &O::logColour, U32{}, O::kDefaultLogColour),
    Field(8, &O::logParser, Flag{}),
    Field(9, &O::syncGraphsByTime, Flag{}),
    Field(10, &O::reserved10, U8{}).Step(1),
    Field(72, &O::reserved72, U32{}, O::kWhite).Step(4),
    Field(92, &O::parserLogBackground, U32{}, O::kWhite),
    Field(96, &O::multigraphBackground, U32{}, O::kWhite),
    Field(100, &O::reserved100, U8{}).Step(1),
    Field(740, &O::expandOnChange, Flag{}).Step(1),
    Field(756, &O::changeColourOn, Flag{}).Step(1),
    Field(772, &O::reserved772, U8{}).Step(1),
    Field(836, &O::enabled, Flag{}, true),
    Field(837, &O::reserved837, U8{}, 1).Step(1),
    Field(900, &O::reserved900, U8{}).Step(1),
    Field(1220, &O::changeColour, U32{}, O::kWhite).Step(4),
    Field(1284, &O::reserved1284, U32{}, O::kWhite).Step(4),
    Field(1540, &O::reserved1540, U8{}).Step(1));

}  // namespace

std::string DefaultHexListName(int number) { return "Parser \xB9 " + std::to_string(number); }

// Only the name differs from a value-initialised list; the parameters keep the HexParamSettings
// defaults.
HexListSettings DefaultHexList(int number) {
  HexListSettings list;
  list.name = DefaultHexListName(number);
  return list;
}

ParamChangeOptions ChangeOptionsOf(const HexListOptions& options, std::size_t param) {
  // An index past the arrays yields default change options instead of reading out of range.
  if (param >= HexListOptions::kParamCount) return {};
  return {options.expandOnChange[param], options.changeColourOn[param], options.changeColour[param]};
}

void SetChangeOptions(HexListOptions& options, std::size_t param, const ParamChangeOptions& change) {
  // An out-of-range index is ignored and nothing is stored.
  if (param >= HexListOptions::kParamCount) return;
  options.expandOnChange[param] = change.expandOnChange;
  options.changeColourOn[param] = change.changeColourOn;
  options.changeColour[param] = change.changeColour;
}

// Taking the defaults from kOptionsFields keeps each default next to its offset.
HexListOptions::HexListOptions() { SetDefaults(kOptionsFields, *this); }

void WriteHexListRecord(const HexListSettings& list,
                        std::span<uint8_t, HexListSettings::kRecordSize> rec) {
  Write(kListFields, list, rec);
}

HexListSettings ReadHexListRecord(std::span<const uint8_t, HexListSettings::kRecordSize> rec) {
  HexListSettings list;
  Read(kListFields, rec, list);
  return list;
}

void WriteHexListOptionsRecord(const HexListOptions& options,
                               std::span<uint8_t, HexListOptions::kRecordSize> rec) {
  Write(kOptionsFields, options, rec);
}

HexListOptions ReadHexListOptionsRecord(std::span<const uint8_t, HexListOptions::kRecordSize> rec) {
  HexListOptions options;
  Read(kOptionsFields, rec, options);
  return options;
}

}  // namespace lorvex
