#pragma once
// The five sending modes of the combo box CBModeSend ("Mode:") and what each
// one enables on the command panel. The number of a mode is what the global
// settings store.

#include <array>
#include <cstdint>
#include <string_view>

namespace lorvex {

enum class SendingMode : uint8_t {
  kManual = 1,
  kWhenChoosing = 2,
  kAfterAnswer = 3,
  kPeriodic = 4,
  kByteByByte = 5,
};

// The combo box items, in the order of the stored numbers 1..5.
inline constexpr std::array<std::string_view, 5> kSendingModeTexts = {
    "Manual", "When choosing", "After answering", "Periodic", "Byte by byte"};

// A stored number outside 1..5 reads as "Manual".
SendingMode SendingModeFromNumber(int stored);
inline uint8_t StoredSendingMode(SendingMode mode) { return static_cast<uint8_t>(mode); }
std::string_view SendingModeText(SendingMode mode);

// The controls the mode decides about; visibility of the command file
// controls follows the command file alone (shown while one is loaded).
struct SendingModeControls {
  bool commandListEnabled = true;  // OldCmdList
  bool cmdFromFileEnabled = true;  // SendStart "Cmd from file"
  bool cyclicEnabled = false;      // CiklSend "Cyclic sending"
  // PeriodTX in the window colour (true) or the main window's colour.
  bool periodFieldWindowColour = false;
  // Macro and list clicks send at once.
  bool sendsOnChoice = false;
};

SendingModeControls SendingModeControlsOf(SendingMode mode, bool commandFileLoaded);

}  // namespace lorvex
