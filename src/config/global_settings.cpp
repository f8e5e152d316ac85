#include "config/global_settings.h"

#include <algorithm>

#include "config/legacy_settings.h"
#include "core/record_fields.h"
#include "core/code_page.h"
#include "ports/main_port_connection.h"

namespace lorvex {
namespace {

using namespace record;
using G = GlobalSettings;

static_assert(G::kFullPortNameCapacity == MainPortConnection::kMaxPortNameLength);

// The port name, whole or not at all, in two fields: the short field at the
// row's offset (string[10], read by older versions) and the full one in the
// reserved area. Reads the whole name when it was stored and the short field
// does not contradict it (a program that kept the reserved bytes but changed
// the port); older records in the code page are converted.
struct PortName {
  std::string_view name = "port name";
  bool Put(Bytes r, std::size_t at, const std::string& v) const {
    PutWholeString(r, at, G::kPortNameCapacity, v);
    return PutWholeString(r, G::kFullPortNameOffset, G::kFullPortNameCapacity, v);
  }
  void Get(ConstBytes r, std::size_t at, std::string& v) const {
    const std::string shortName = GetString(r, at, G::kPortNameCapacity);
    const std::string fullName = GetString(r, G::kFullPortNameOffset, G::kFullPortNameCapacity);
    const bool full = !fullName.empty() && (shortName.empty() || shortName == fullName);
    v = PathFromStoredField(full ? fullName : shortName);
  }
};

// A folder or file path: stored whole or not at all, read back as the file
// system's bytes (older records in the code page are converted).
struct StoredPath {
  std::string_view name;  // reported when a path is too long to be stored
  bool Put(Bytes r, std::size_t at, const std::string& v) const {
    return PutWholeString(r, at, G::kPathCapacity, v);
  }
  void Get(ConstBytes r, std::size_t at, std::string& v) const {
    v = PathFromStoredField(GetString(r, at, G::kPathCapacity));
  }
};

// The legacy copies of a set's values have no defaults here: a fresh record
// carries those of a default set (SeedLegacyCopies).
constexpr auto kGlobalFields = Table(
    Field(0, &G::portName, PortName{}),
    Field(11, &G::baudIndex, U8{}),
    Field(12, &G::dataBitsIndex, U8{}, 3),
    Field(13, &G::stopBitsIndex, U8{}),
    Field(14, &G::autoConnect, Flag{}),
    Field(16, &G::legacyPauseMs, I32{}),
    Field(20, &G::legacyFilterText, Text{G::kFilterTextCapacity}),
    Field(272, &G::commandBackgroundColour, U32{}, kWindowColour),
    Field(276, &G::commandFontColour, U32{}, kWindowTextColour),
    Field(280, &G::legacyTimePrefix, Flag{}),
    Field(282, &G::sendingMode, U8{}, 1),
    Field(284, &G::periodMs, I32{}, 1000),
    Field(288, &G::sendOnConnect, Flag{}),
    Field(289, &G::legacyCommandLine, Text{G::kCommandLineCapacity}),
    Field(791, &G::macroViewName, Flag{}),
    Field(792, &G::currentSet, I32{}, 1),
    Field(796, &G::legacyCountPrefix, Flag{}),
    Field(797, &G::legacyFilterCapture, Flag{}),
    Field(798, &G::baudText, Text{G::kBaudTextCapacity}),
    Field(1056, &G::statisticsPanelShown, I32{}),
    Field(1060, &G::sentListShowMode, I32{}),
    Field(1064, &G::activityHoldSeconds, I32{}, 2),
    Field(1068, &G::monitorMode, I32{}),
    Field(1072, &G::logDir, StoredPath{"Log files dir"}),
    Field(1323, &G::commandDir, StoredPath{"Command files dir"}),
    Field(1574, &G::dataDir, StoredPath{"Data files dir"}),
    Field(2076, &G::legacyAlertSubstring, Text{G::kPathCapacity}),
    Field(2327, &G::legacyAutoCleanHex, Text{G::kPathCapacity}),
    Field(2578, &G::legacyAutoCleanAscii, Text{G::kPathCapacity}),
    Field(2829, &G::eventLogPath, StoredPath{"events file path"}),
    Field(5088, &G::filterMode, I32{}, 3),
    Field(5092, &G::emulatorWorkMode, I32{}),
    Field(5096, &G::emulatorUseList, I32{}),
    Field(5100, &G::emulatorListNumber, I32{}, 1),
    Field(5104, &G::legacyFilterIsAlert, I32{}),
    Field(5112, &G::secondLogFlags, U32{}),
    Field(5116, &G::displayFlags, U32{}),
    Field(5120, &G::legacyClearBeforeSend, I32{}),
    Field(5124, &G::legacyAutoCleanLimit, I32{}),
    Field(5128, &G::legacyPacketLength, I32{}),
    Field(5132, &G::legacySeparatorByte1, I32{}),
    Field(5136, &G::parityIndex, I32{}),
    Field(5140, &G::legacyNoDataMs, I32{}),
    Field(5144, &G::legacyByteCountThreshold, I32{}),
    Field(5148, &G::legacySeparatorByte2, I32{}),
    Field(5156, &G::sentColour, U32{}, 0x0000FF),      // red
    Field(5160, &G::receivedColour, U32{}, 0xFF0000),  // blue
    Field(5164, &G::idleColour, U32{}, 0x00FFFF),      // yellow
    Field(5168, &G::windowColour, U32{}),
    Field(5180, &G::handshakeIndex, I32{}),
    Field(5208, &G::windowPosition, I32{}),
    Field(5212, &G::logFontBold, Flag{}),
    Field(5213, &G::activityColouring, Flag{}),
    Field(5214, &G::addDate, Flag{}),
    Field(5215, &G::hideNonPrinting, Flag{}),
    Field(5216, &G::windowMaximized, Flag{}),
    Field(5220, &G::logFontSize, I32{}, 8));

}  // namespace

GlobalSettings::GlobalSettings() {
  SetDefaults(kGlobalFields, *this);
  SeedLegacyCopies(*this);
}

std::vector<std::string> WriteGlobalSettingsRecord(
    const GlobalSettings& g, std::span<uint8_t, GlobalSettings::kRecordSize> rec) {
  std::fill(rec.begin(), rec.end(), uint8_t{0});  // reserved bytes stay zero
  Refused refused;
  Write(kGlobalFields, g, rec, {}, &refused);
  return {refused.begin(), refused.end()};
}

GlobalSettings ReadGlobalSettingsRecord(std::span<const uint8_t, GlobalSettings::kRecordSize> rec) {
  GlobalSettings g;
  Read(kGlobalFields, rec, g);
  return g;
}

int CurrentSetFromStored(int32_t stored) { return stored >= 1 && stored <= 100 ? stored : 1; }

int ParityIndexFromStored(int32_t stored) { return stored >= 0 && stored <= 4 ? stored : 0; }

int EmulatorListFromStored(int32_t stored) { return stored >= 1 && stored <= 20 ? stored : 1; }

uint32_t WindowColourFromStored(uint32_t stored) {
  return stored == 0 ? kButtonFaceColour : stored;
}

int SendingModeFromStored(uint8_t stored) { return stored >= 1 && stored <= 5 ? stored : 1; }

int32_t PackWindowPosition(int left, int top) {
  const auto edge = [](int v) { return static_cast<uint32_t>(v < 0 ? 1 : v) & 0xFFFFu; };
  return static_cast<int32_t>((edge(left) << 16) | edge(top));
}

WindowPosition UnpackWindowPosition(int32_t stored) {
  const auto bits = static_cast<uint32_t>(stored);
  return {static_cast<int>(bits >> 16), static_cast<int>(bits & 0xFFFFu)};
}

}  // namespace lorvex
