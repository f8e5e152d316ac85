#include "config/global_settings.h"

#include <algorithm>

#include "core/binary_record.h"
#include "core/code_page.h"
#include "ports/main_port_connection.h"

namespace lorvex {
namespace {

using namespace record;
using G = GlobalSettings;

struct StringField {
  std::size_t offset;
  std::size_t capacity;
  std::string G::*field;
};

static_assert(G::kFullPortNameCapacity == MainPortConnection::kMaxPortNameLength);

// Texts in the code page, cut to their capacity when longer.
constexpr StringField kStringFields[] = {
    {20, G::kFilterTextCapacity, &G::legacyFilterText},
    {289, G::kCommandLineCapacity, &G::legacyCommandLine},
    {798, G::kBaudTextCapacity, &G::baudText},
    {2076, G::kPathCapacity, &G::legacyAlertSubstring},
    {2327, G::kPathCapacity, &G::legacyAutoCleanHex},
    {2578, G::kPathCapacity, &G::legacyAutoCleanAscii},
};

struct PathField {
  std::size_t offset;
  std::string G::*field;
  const char* name;  // for the report of a path too long to be stored
};

constexpr PathField kPathFields[] = {
    {1072, &G::logDir, "Log files dir"},
    {1323, &G::commandDir, "Command files dir"},
    {1574, &G::dataDir, "Data files dir"},
    {2829, &G::eventLogPath, "events file path"},
};

// The whole name when it was stored and the short field does not contradict
// it (a program that kept the reserved bytes but changed the port).
std::string PortNameFromRecord(std::span<const uint8_t> rec) {
  const std::string shortName = GetString(rec, 0, G::kPortNameCapacity);
  const std::string fullName = GetString(rec, G::kFullPortNameOffset, G::kFullPortNameCapacity);
  if (!fullName.empty() && (shortName.empty() || shortName == fullName)) return fullName;
  return shortName;
}

struct ByteField {
  std::size_t offset;
  uint8_t G::*field;
};

constexpr ByteField kByteFields[] = {
    {11, &G::baudIndex},
    {12, &G::dataBitsIndex},
    {13, &G::stopBitsIndex},
    {282, &G::sendingMode},
};

struct FlagField {
  std::size_t offset;
  bool G::*field;
};

constexpr FlagField kFlagFields[] = {
    {14, &G::autoConnect},         {280, &G::legacyTimePrefix},   {288, &G::sendOnConnect},
    {791, &G::macroViewName},      {796, &G::legacyCountPrefix},  {797, &G::legacyFilterCapture},
    {5212, &G::logFontBold},       {5213, &G::activityColouring}, {5214, &G::addDate},
    {5215, &G::hideNonPrinting},   {5216, &G::windowMaximized},
};

struct IntField {
  std::size_t offset;
  int32_t G::*field;
};

constexpr IntField kIntFields[] = {
    {16, &G::legacyPauseMs},
    {284, &G::periodMs},
    {792, &G::currentSet},
    {1056, &G::statisticsPanelShown},
    {1060, &G::sentListShowMode},
    {1064, &G::activityHoldSeconds},
    {1068, &G::monitorMode},
    {5088, &G::filterMode},
    {5092, &G::emulatorWorkMode},
    {5096, &G::emulatorUseList},
    {5100, &G::emulatorListNumber},
    {5104, &G::legacyFilterIsAlert},
    {5120, &G::legacyClearBeforeSend},
    {5124, &G::legacyAutoCleanLimit},
    {5128, &G::legacyPacketLength},
    {5132, &G::legacySeparatorByte1},
    {5136, &G::parityIndex},
    {5140, &G::legacyNoDataMs},
    {5144, &G::legacyByteCountThreshold},
    {5148, &G::legacySeparatorByte2},
    {5180, &G::handshakeIndex},
    {5208, &G::windowPosition},
    {5220, &G::logFontSize},
};

struct WordField {
  std::size_t offset;
  uint32_t G::*field;
};

constexpr WordField kWordFields[] = {
    {272, &G::commandBackgroundColour},
    {276, &G::commandFontColour},
    {5112, &G::secondLogFlags},
    {5116, &G::displayFlags},
    {5156, &G::sentColour},
    {5160, &G::receivedColour},
    {5164, &G::idleColour},
    {5168, &G::windowColour},
};

}  // namespace

std::vector<std::string> WriteGlobalSettingsRecord(
    const GlobalSettings& g, std::span<uint8_t, GlobalSettings::kRecordSize> rec) {
  std::fill(rec.begin(), rec.end(), uint8_t{0});  // reserved bytes stay zero
  std::vector<std::string> notStored;
  PutWholeString(rec, 0, G::kPortNameCapacity, g.portName);
  if (!PutWholeString(rec, G::kFullPortNameOffset, G::kFullPortNameCapacity, g.portName)) {
    notStored.emplace_back("port name");
  }
  for (const PathField& f : kPathFields) {
    if (!PutWholeString(rec, f.offset, G::kPathCapacity, g.*f.field)) notStored.emplace_back(f.name);
  }
  for (const StringField& f : kStringFields) PutString(rec, f.offset, f.capacity, g.*f.field);
  for (const ByteField& f : kByteFields) PutU8(rec, f.offset, g.*f.field);
  for (const FlagField& f : kFlagFields) PutFlag(rec, f.offset, g.*f.field);
  for (const IntField& f : kIntFields) PutI32(rec, f.offset, g.*f.field);
  for (const WordField& f : kWordFields) PutU32(rec, f.offset, g.*f.field);
  return notStored;
}

GlobalSettings ReadGlobalSettingsRecord(std::span<const uint8_t, GlobalSettings::kRecordSize> rec) {
  GlobalSettings g;
  g.portName = PathFromStoredField(PortNameFromRecord(rec));
  for (const PathField& f : kPathFields) {
    g.*f.field = PathFromStoredField(GetString(rec, f.offset, G::kPathCapacity));
  }
  for (const StringField& f : kStringFields) g.*f.field = GetString(rec, f.offset, f.capacity);
  for (const ByteField& f : kByteFields) g.*f.field = GetU8(rec, f.offset);
  for (const FlagField& f : kFlagFields) g.*f.field = GetFlag(rec, f.offset);
  for (const IntField& f : kIntFields) g.*f.field = GetI32(rec, f.offset);
  for (const WordField& f : kWordFields) g.*f.field = GetU32(rec, f.offset);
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
