/*
 * Turns stored mode numbers into modes and combo box texts, and works out which command panel
 * controls each mode changes from the defaults of SendingModeControls.
 */
#include "send/sending_mode.h"

namespace lorvex {

SendingMode SendingModeFromNumber(int stored) {
  if (stored < 1 || stored > 5) return SendingMode::kManual;
  return static_cast<SendingMode>(stored);
}

std::string_view SendingModeText(SendingMode mode) {
  // Texts are looked up by stored number minus one: kPeriodic, stored as 4, reads
  // kSendingModeTexts[3], "Periodic".
  return kSendingModeTexts[static_cast<std::size_t>(StoredSendingMode(mode) - 1)];
}

SendingModeControls SendingModeControlsOf(SendingMode mode, bool commandFileLoaded) {
  SendingModeControls c;
  switch (mode) {
    case SendingMode::kManual:
      break;
    case SendingMode::kWhenChoosing:
      c.cmdFromFileEnabled = false;
      c.sendsOnChoice = true;
      break;
    case SendingMode::kAfterAnswer:
    case SendingMode::kByteByByte:
      c.commandListEnabled = commandFileLoaded;
      c.cyclicEnabled = true;
      break;
    case SendingMode::kPeriodic:
      c.commandListEnabled = commandFileLoaded;
      c.cyclicEnabled = true;
      c.periodFieldWindowColour = true;
      break;
  }
  return c;
}

}  // namespace lorvex
