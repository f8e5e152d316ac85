/*
 * Drives the help panel's twelve lines and the switch between it and the statistics panel. The
 * lines come from a fixed general text, from a macro's stored help, from text the macro editor
 * writes in, or from a control's fixed help after a hover countdown. MouseMoveOver starts that
 * countdown, and HousekeepingTick runs it down. The statistics choice lives in the global settings
 * of the shared session, while the editor-open flag only hides the statistics panel for the time
 * being.
 */
#include "macros/macro_help.h"

#include "macros/macro_access.h"
#include "send/command_line.h"
#include "terminal/settings_session.h"

namespace lorvex {

const HelpLines& GeneralHelpLines() {
  static const HelpLines lines = {
      "Quick reference for each command",
      " A description of the commands will be displayed here.",
      " Editable help is displayed when you hover the mouse",
      " pointer over the button with  the corresponding command",
      "",
      " To edit the help, you need to open the editor and ",
      " double-click on the corresponding command in the",
      " editing mode. ",
      " To display help on controls, hold the mouse pointer ",
      " in a stationary state over the corresponding control.",
      "",
      "",
  };
  return lines;
}

// The tables are built once, on first use, and returned by reference, so callers must not rely on
// getting a fresh copy.
const HelpLines& HelpLinesOf(HelpControl control) {
  static const HelpLines commandLine = {
      "Monsoon line",
      " ",
      " The set of sent data is formed from ",
      " the contents of the main and additional lines.",
      " additional lines.",
      " ",
      std::string(kHelpEnter),
      std::string(kHelpCtrlEnter),
      std::string(kHelpEsc),
      std::string(kHelpDown),
      std::string(kHelpUp),
      "",
  };
  static const HelpLines suffixField = {
      "Package tail",
      "   ",
      " Content is sent to all commands sent to ",
      " the port",
      " $XX - add a HEX number in ASCII mode,",
      " for example: $0D$0A - add \\r\\n.",
      " In binary mode, you can write without ",
      " the \"$\" symbol, but there must be a space",
      " between the numbers. You can also add a ",
      " template containing the checksum to the ",
      " tail of the message.",
      " for example: \"*[XOR_8(1..n)]$0D$0A\" ",
  };
  // Only the first line has text; the other eleven are empty.
  static const HelpLines connectButton = {"Create a connection"};
  static const HelpLines blank{};
  switch (control) {
    case HelpControl::kCommandLine:
      return commandLine;
    case HelpControl::kSuffixField:
      return suffixField;
    case HelpControl::kConnectButton:
      return connectButton;
    case HelpControl::kOther:
      break;
  }
  // kOther, and any value outside the cases, shows an empty panel.
  return blank;
}

// The command and suffix are joined without a separator, e.g. "AT" and "$0D$0A" give Sending
// "AT$0D$0A", in quotes.
std::string SendButtonHint(std::string_view commandLine, std::string_view suffix) {
  std::string hint = "Sending \"";
  hint += commandLine;
  hint += suffix;
  hint += '"';
  return hint;
}

void MacroHelp::ShowGeneralText() {
  lines_ = GeneralHelpLines();
  // A zero count cancels any control help that was pending.
  hoverTicks_ = 0;
}

void MacroHelp::ShowMacroHelp(int m) {
  const MacroEntry* e = FindMacro(session_.config(), session_.CurrentSet(), m);
  if (e == nullptr) return;
  // An invalid macro number leaves both the lines and the countdown as they were.
  for (std::size_t j = 0; j < kHelpPanelLines; ++j) lines_[j] = e->help[j];
  hoverTicks_ = 0;  // the pointer has left the control it rested on
}

void MacroHelp::MouseMoveOver(HelpControl control, PointerPosition pointer) {
  // The panel stays empty until the countdown ends; each further move restarts the count at 20
  // from the new position.
  lines_ = HelpLines{};
  hoverControl_ = control;
  hoverAt_ = pointer;
  hoverTicks_ = kHoverTicks;
}

bool MacroHelp::HousekeepingTick(PointerPosition pointer) {
  // With the count at 0, nothing is pending.
  if (hoverTicks_ == 0) return false;
  // The 20th tick after the last move reaches 0 and goes on to compare the positions.
  if (--hoverTicks_ > 0) return false;
  // If the pointer has moved off without a new MouseMoveOver, the count stays 0, so the help is
  // never shown for that hover.
  if (pointer != hoverAt_) return false;
  lines_ = HelpLinesOf(hoverControl_);
  return true;
}

bool MacroHelp::StatisticsChosen() const {
  // Any stored value other than 1 reads as not chosen.
  return session_.config().Global().statisticsPanelShown == 1;
}

void MacroHelp::ToggleStatisticsPanel() {
  // Writes straight into the global settings; a value such as 2 flips to 1.
  session_.config().Global().statisticsPanelShown = StatisticsChosen() ? 0 : 1;
}

}  // namespace lorvex
