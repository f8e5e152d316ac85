#pragma once
// The global settings: the one record of the file "CnfgLVX" (5224 bytes). A
// plain value with one named field per field of the layout; texts are byte
// strings in the 8-bit code page. Fields marked legacy repeat values that now
// live in the terminal settings sets: they are still written at exit and seed
// all sets when "ListConfig" has to be created (see legacy_settings.h). The
// initial values are those in force when "CnfgLVX" is missing; its legacy
// numbers equal the defaults of a terminal settings set, so a first start
// gives 100 default sets.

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

  std::string portName;           // ComPort text, whole (a device path's bytes)
  uint8_t baudIndex = 0;          // BaudRate item index
  uint8_t dataBitsIndex = 3;      // ComBits item index ("8")
  uint8_t stopBitsIndex = 0;      // ComStopBits item index
  bool autoConnect = false;       // AutoConnect
  int32_t legacyPauseMs = 100;
  std::string legacyFilterText;   // FiltrLog
  uint32_t commandBackgroundColour = kWindowColour;  // command line, suffix, lists, logs
  uint32_t commandFontColour = kWindowTextColour;    // command line, suffix, lists
  bool legacyTimePrefix = false;  // "TIME+ "
  uint8_t sendingMode = 1;        // 1 Manual, 2 When choosing, 3 After answering, 4 Periodic, 5 Byte by byte
  int32_t periodMs = 1000;        // PeriodTX
  bool sendOnConnect = false;     // SendAsReconn
  std::string legacyCommandLine;
  bool macroViewName = false;     // RBName ("Command" view when off)
  int32_t currentSet = 1;         // 1..100
  bool legacyCountPrefix = false;  // "CNT+ "
  bool legacyFilterCapture = false;  // log filter "Capture"
  std::string baudText;           // BaudRate text, also values not in the list
  int32_t statisticsPanelShown = 0;  // 1 statistics panel, 0 help panel
  int32_t sentListShowMode = 0;   // "Show send mode" of "List of sent commands "
  int32_t activityHoldSeconds = 2;  // 1..60; other values mean 2
  int32_t monitorMode = 0;        // 1 monitor mode, 0 dialog mode
  std::string logDir;             // "Log files dir:"
  std::string commandDir;         // "Command files dir:"
  std::string dataDir;            // "Data files dir:"
  std::string legacyAlertSubstring;
  std::string legacyAutoCleanHex;
  std::string legacyAutoCleanAscii;
  std::string eventLogPath;       // full path of "Events.txt"
  int32_t filterMode = 3;         // cbbFilterLOg item + 1; 0 = none stored; 3 "No filter"
  int32_t emulatorWorkMode = 0;   // 1 "Auto", 0 "Manual"
  int32_t emulatorUseList = 0;    // 1 "Only this one ", 0 "All"
  int32_t emulatorListNumber = 1;  // 1..20; other values mean 1
  int32_t legacyFilterIsAlert = 0;  // bit 0: the filter text was also the alert substring
  uint32_t secondLogFlags = 0;    // see legacy_settings.h; 0 = none stored
  uint32_t displayFlags = 0;      // see legacy_settings.h; 0 = none stored
  int32_t legacyClearBeforeSend = 0;  // bit 0
  int32_t legacyAutoCleanLimit = 100000;  // 0 or less means 1500000
  int32_t legacyPacketLength = 10;
  int32_t legacySeparatorByte1 = 13;
  int32_t parityIndex = 0;        // ParityBox 0..4; other values mean 0
  int32_t legacyNoDataMs = 10000;
  int32_t legacyByteCountThreshold = 100;
  int32_t legacySeparatorByte2 = 0;
  uint32_t sentColour = 0x0000FF;      // transmitted lines (red)
  uint32_t receivedColour = 0xFF0000;  // received lines (blue)
  uint32_t idleColour = 0x00FFFF;      // idle colour of the log (yellow)
  uint32_t windowColour = 0;           // main window; 0 = button face
  int32_t handshakeIndex = 0;          // cbbHandsHaking
  int32_t windowPosition = 0;          // left bits 31-16, top bits 15-0; 0 = none saved
  bool logFontBold = false;
  bool activityColouring = false;
  bool addDate = false;                // chkAddDate
  bool hideNonPrinting = false;        // chkOutNonPrintASCII
  bool windowMaximized = false;        // only with a saved position
  int32_t logFontSize = 8;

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
