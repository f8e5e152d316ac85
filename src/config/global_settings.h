#pragma once
// The global settings: the one record of the file "CnfgLVX" (5224 bytes). A
// plain value with one named field per field of the layout; texts are byte
// strings in the 8-bit code page. Fields marked legacy repeat values that now
// live in the terminal settings sets: they are still written at exit and seed
// all sets when "ListConfig" has to be created (see legacy_settings.h).
// Offsets and initial values are given once, by the field table in
// global_settings.cpp (a member without one there starts at zero, off or
// empty); the legacy copies start with the values of a default terminal
// settings set, so a first start gives 100 default sets.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lorvex {

// Colours in the platform's encoding: 0x00BBGGRR, or 0xFF0000nn for a system colour.
inline constexpr uint32_t kWindowColour = 0xFF000005;
inline constexpr uint32_t kWindowTextColour = 0xFF000008;
inline constexpr uint32_t kButtonFaceColour = 0xFF00000F;

struct GlobalSettings {
  static constexpr std::size_t kRecordSize = 5224;
  static constexpr std::size_t kPortNameCapacity = 10;
  // The whole port name lives in a reserved area that older versions write
  // as zeros (offset 3080, string[250]); the field at offset 0 keeps the name
  // only when it fits whole, so an older version never reads a cut name.
  static constexpr std::size_t kFullPortNameOffset = 3080;
  static constexpr std::size_t kFullPortNameCapacity = 250;
  static constexpr std::size_t kFilterTextCapacity = 250;
  static constexpr std::size_t kCommandLineCapacity = 251;
  static constexpr std::size_t kBaudTextCapacity = 255;
  // The folders and the event log path. Paths are kept in the file system's
  // bytes and stored whole or not at all, never cut.
  static constexpr std::size_t kPathCapacity = 250;

  GlobalSettings();  // the values in force when "CnfgLVX" is missing

  std::string portName;                // ComPort text, whole (a device path's bytes)
  uint8_t baudIndex{};                 // BaudRate item index
  uint8_t dataBitsIndex{};             // ComBits item index
  uint8_t stopBitsIndex{};             // ComStopBits item index
  bool autoConnect{};                  // AutoConnect
  int32_t legacyPauseMs{};
  std::string legacyFilterText;        // FiltrLog
  uint32_t commandBackgroundColour{};  // command line, suffix, lists, logs
  uint32_t commandFontColour{};        // command line, suffix, lists
  bool legacyTimePrefix{};             // "TIME+ "
  // 1 Manual, 2 When choosing, 3 After answering, 4 Periodic, 5 Byte by byte
  uint8_t sendingMode{};
  int32_t periodMs{};                  // PeriodTX
  bool sendOnConnect{};                // SendAsReconn
  std::string legacyCommandLine;
  bool macroViewName{};                // RBName ("Command" view when off)
  int32_t currentSet{};                // 1..100
  bool legacyCountPrefix{};            // "CNT+ "
  bool legacyFilterCapture{};          // log filter "Capture"
  std::string baudText;                // BaudRate text, also values not in the list
  int32_t statisticsPanelShown{};      // 1 statistics panel, 0 help panel
  int32_t sentListShowMode{};          // "Show send mode" of "List of sent commands "
  int32_t activityHoldSeconds{};       // 1..60; other values mean 2
  int32_t monitorMode{};               // 1 monitor mode, 0 dialog mode
  std::string logDir;                  // "Log files dir:"
  std::string commandDir;              // "Command files dir:"
  std::string dataDir;                 // "Data files dir:"
  std::string legacyAlertSubstring;
  std::string legacyAutoCleanHex;
  std::string legacyAutoCleanAscii;
  std::string eventLogPath;            // full path of "Events.txt"
  int32_t filterMode{};                // cbbFilterLOg item + 1; 0 = none stored; 3 "No filter"
  int32_t emulatorWorkMode{};          // 1 "Auto", 0 "Manual"
  int32_t emulatorUseList{};           // 1 "Only this one ", 0 "All"
  int32_t emulatorListNumber{};        // 1..20; other values mean 1
  int32_t legacyFilterIsAlert{};       // bit 0: the filter text was also the alert substring
  uint32_t secondLogFlags{};           // see legacy_settings.h; 0 = none stored
  uint32_t displayFlags{};             // see legacy_settings.h; 0 = none stored
  int32_t legacyClearBeforeSend{};     // bit 0
  int32_t legacyAutoCleanLimit{};      // 0 or less means 1500000
  int32_t legacyPacketLength{};
  int32_t legacySeparatorByte1{};
  int32_t parityIndex{};               // ParityBox 0..4; other values mean 0
  int32_t legacyNoDataMs{};
  int32_t legacyByteCountThreshold{};
  int32_t legacySeparatorByte2{};
  uint32_t sentColour{};               // transmitted lines
  uint32_t receivedColour{};           // received lines
  uint32_t idleColour{};               // idle colour of the log
  uint32_t windowColour{};             // main window; 0 = button face
  int32_t handshakeIndex{};            // cbbHandsHaking
  int32_t windowPosition{};            // left bits 31-16, top bits 15-0; 0 = none saved
  bool logFontBold{};
  bool activityColouring{};
  bool addDate{};                      // chkAddDate
  bool hideNonPrinting{};              // chkOutNonPrintASCII
  bool windowMaximized{};              // only with a saved position
  int32_t logFontSize{};

  bool operator==(const GlobalSettings&) const = default;
};

// Writes the record (reserved bytes zero). Returns the names of the fields
// that were too long to be kept whole and were stored empty (the port name
// and the paths; other texts are cut to their capacity).
std::vector<std::string> WriteGlobalSettingsRecord(
    const GlobalSettings& g, std::span<uint8_t, GlobalSettings::kRecordSize> rec);
GlobalSettings ReadGlobalSettingsRecord(std::span<const uint8_t, GlobalSettings::kRecordSize> rec);

// Rules for stored values that are out of range.
int CurrentSetFromStored(int32_t stored);        // outside 1..100: 1
int ParityIndexFromStored(int32_t stored);       // outside 0..4: 0
int EmulatorListFromStored(int32_t stored);      // outside 1..20: 1
uint32_t WindowColourFromStored(uint32_t stored);  // 0: button face
int SendingModeFromStored(uint8_t stored);       // outside 1..5: 1 "Manual"

// The saved window position. Negative edges are stored as 1; edges are cut to
// 16 bits. A stored 0 means that no position was saved.
int32_t PackWindowPosition(int left, int top);
struct WindowPosition {
  int left = 0;
  int top = 0;
};
WindowPosition UnpackWindowPosition(int32_t stored);

}  // namespace lorvex
