#pragma once
// The terminal settings sets as the main window offers them: loading a set
// into the window (ReadListCmd), switching with "<<<", ">>>" and the list
// CBLists, and the selector panel SelTerm with the guarded "Reset settings",
// "Copy settings" and "Paste settings".
//
// Loading a set puts its values into the live settings of the terminal
// through the settings session; leaving a set first stores the live settings
// into it, so nothing set in the window is lost by switching.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/terminal_set.h"
#include "macros/macro_panel.h"

namespace lorvex {

class SettingsSession;

inline constexpr std::string_view kTerminalsCaption = "Terminals";           // Bt22
inline constexpr std::string_view kAllowActionsCaption = "Allow these actions:";  // rb1
inline constexpr std::string_view kResetSetCaption = "Reset settings";      // DelList
inline constexpr std::string_view kCopySetCaption = "Copy settings";        // BtCopyList
inline constexpr std::string_view kPasteSetCaption = "Paste settings";      // BtPasteList
inline constexpr std::string_view kResetSetHint =
    "Reset this set of terminal settings and clear the macro list";
inline constexpr std::string_view kCopySetHint = "Copy this set of terminal settings and macro list";
inline constexpr std::string_view kPasteSetHint =
    "Paste this set of terminal settings and macro list";

// The question asked before a set is reset, with the set's name.
std::string ResetSetQuestion(std::string_view setName);
// The paste button's hint once a set was copied: Paste list "<name>" from clipboard.
std::string PasteSetHint(std::string_view setName);

struct SettingsSetsHooks {
  // A command file is loaded: the selector panel cannot be opened or closed.
  std::function<bool()> commandFileLoaded;
  // A set was loaded into the live settings and the macro panel: the window
  // shows its panels again from the core and tells the additional macros.
  std::function<void(int set)> setLoaded;
  // The current set changed: the HEX and TEXT parsers are told.
  std::function<void(int set)> setSwitched;
};

class SettingsSets {
 public:
  SettingsSets(SettingsSession& session, MacroPanel& panel);
  SettingsSets(const SettingsSets&) = delete;
  SettingsSets& operator=(const SettingsSets&) = delete;

  void SetHooks(SettingsSetsHooks hooks) { hooks_ = std::move(hooks); }

  int CurrentSet() const;
  // ReadListCmd: set n (1..100) becomes current and is loaded into the window.
  // A switch stores the live settings into the set left first; loading the
  // current set again takes its record's values as they are now.
  void ReadListCmd(int n);
  // WriteListCmd (see MacroPanel::WriteListCmd).
  void WriteListCmd(int n);
  // ClrListCmd: set n gets the defaults and the name "Terminal n".
  void ClrListCmd(int n);

  // --- Switching -----------------------------------------------------------
  void NextSet();      // ">>>"
  void PreviousSet();  // "<<<"
  bool NextSetEnabled() const;
  bool PreviousSetEnabled() const;
  // CBLists: the 100 set names and the item of the current set.
  std::vector<std::string> SetNames() const;
  int CurrentSetIndex() const { return CurrentSet() - 1; }
  // A name chosen in the list (item 0 = set 1).
  void ChooseSet(int index);
  // Double click on the list: the name label shows the current set's name.
  void ShowCurrentSetName();

  // --- The selector panel SelTerm -----------------------------------------------
  bool SelectorShown() const { return selectorShown_; }
  // "Terminals" (Bt22) and a double click on the name label STListName.
  void ToggleSelector();
  // "Cmd file..." hides the panel.
  void HideSelector();
  // "Allow these actions:" (rb1).
  bool AllowActions() const { return allowActions_; }
  void SetAllowActions(bool ticked);
  // The group of the three buttons: the window colour, yellow while allowed.
  MacroFieldColour ActionsGroupColour() const {
    return allowActions_ ? MacroFieldColour::kYellow : MacroFieldColour::kWindow;
  }
  bool ResetSetEnabled() const { return allowActions_; }
  bool CopySetEnabled() const { return allowActions_; }
  bool PasteSetEnabled() const { return allowActions_ && copyBuffer_.has_value(); }
  const std::string& PasteHint() const { return pasteHint_; }
  bool CopyBufferHoldsSet() const { return copyBuffer_.has_value(); }

  // "Reset settings": asks through the prompt first (default: no).
  // Returns whether the set was reset.
  bool ResetSet();
  // "Copy settings": the current set, with the live settings, into the buffer.
  void CopySet();
  // "Paste settings": the buffer over the current set, name included.
  void PasteSet();

 private:
  void SwitchTo(int n);
  void CloseActions();

  SettingsSession& session_;
  MacroPanel& panel_;
  SettingsSetsHooks hooks_;
  bool selectorShown_ = false;
  bool allowActions_ = false;
  std::optional<TerminalSet> copyBuffer_;  // lives for one run
  std::string pasteHint_;
};

}  // namespace lorvex
