#pragma once
// The macro panel TabEditCmd of the main window without its widgets: the 48
// macros of the current terminal settings set as buttons, edit fields, hot-key
// fields and joystick fields, the four tabs, the macro view ("Name" or
// "Command"), the set name field, and the click of a macro button.
//
// The panel keeps what each control shows as plain values; the window paints
// them after every change (the setShown hook) and calls the handlers below
// from its controls' events. Every edit goes into the current set at once and
// marks the sets as changed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "core/error.h"
#include "macros/macro_access.h"
#include "send/send_mode.h"
#include "send/sending_mode.h"

namespace lorvex {

class SettingsSession;

// The colours the panel's fields are painted in; kNormal is the colour the
// field has by design (the main window's colour), kWindow the system's window
// colour.
enum class MacroFieldColour : uint8_t { kNormal, kWindow, kWhite, kAqua, kLime, kYellow, kRed };

// The tabs of TabEditCmd, in their order.
enum class MacroTab : uint8_t { kMacros = 0, kEdit = 1, kHotKeys = 2, kJoystick = 3 };
inline constexpr std::array<std::string_view, 4> kMacroTabCaptions = {"Macros ", "Edit ", "HKey",
                                                                      "Joyst"};
// StaticText1.
inline constexpr std::string_view kMacroEditorNote =
    "Double click on the command will open the full macro editing window";
// Appended to the hints of a macro that has a hot key.
inline constexpr std::string_view kHotKeyHintHead = "   [ Hot key:";

// Button1..Button48.
struct MacroButtonView {
  std::string caption;
  std::string hint;
  bool bold = false;     // "Name" view
  bool enabled = false;  // a command text, and not in binding mode
  bool lime = false;     // its macro is open in the macro editor
};

// Edit1..Edit48.
struct MacroEditView {
  std::string text;
  std::string hint;
  bool bold = false;
};

// The hot-key fields of the tab "HKey".
struct HotKeyFieldView {
  std::string text;  // the hot-key character, empty for none
  MacroFieldColour colour = MacroFieldColour::kWhite;
};

// Edt50..Edt97 of the tab "Joyst".
struct JoystickFieldView {
  std::string text;   // "1:3,7 2": joystick, first button, second button, variant
  bool lime = false;  // the binding is active
};

// What the current tab shows (true) and hides (false). A control the tab
// does not name keeps its state from the tab before.
struct MacroTabView {
  bool buttons = true;         // Button1..Button48
  bool edits = false;          // Edit1..Edit48
  bool hotKeyFields = false;
  bool joystickFields = false;
  bool nameEdit = false;       // ListNameEDT
  bool setActions = true;      // "Reset settings", "Copy settings", "Paste settings"
  bool editorNote = false;     // StaticText1
  bool logLabel = true;        // STLog
  bool cmdFileButton = true;   // "Cmd file..."
};

struct MacroPanelHooks {
  // The sending mode in force. Unset: the terminal's sending modes.
  std::function<SendingMode()> sendingMode;
  // The text of the suffix field AddStrCmd. Unset: the suffix the sending
  // modes hold for the command panel.
  std::function<std::string()> suffixField;
  // A macro click put its command into the command line MainStrCmd (the
  // current set and the sending modes' command panel texts hold it already).
  std::function<void(const std::string&)> putIntoCommandLine;
  // Focus moves, called in dialog mode only.
  std::function<void()> focusSendButton;  // "->"
  std::function<void()> focusCommandLine;
  // WriteListCmd: the window stores the fields it keeps itself (the suffix
  // field) into the current set.
  std::function<void()> storeWindowFields;
  // The views changed as a whole (a set was shown): the window repaints.
  std::function<void()> setShown;
};

// What a click of a macro button did.
enum class MacroClick : uint8_t {
  kDisabled,           // the button is disabled: nothing happened
  kSent,               // "When choosing": sent
  kQueued,             // "When choosing": sent once the packet before has gone out
  kDropped,            // "When choosing": too many clicks waiting, this one is lost
  kPutIntoCommandLine  // any other mode
};

// The joystick field's text of a binding word: joystick, ":", first button,
// ",", second button, " ", variant.
std::string JoystickFieldText(uint16_t binding);
bool JoystickBindingActive(uint16_t binding);

class MacroPanel {
 public:
  // The 48 edit fields take at most this many characters in each view.
  static constexpr std::size_t kNameViewLimit = 50;
  static constexpr std::size_t kCommandViewLimit = 250;
  // A set name of this length or more is refused (the field turns red).
  static constexpr std::size_t kSetNameLimit = 150;
  // Clicks that wait for the packet before them to go out.
  static constexpr std::size_t kQueuedClicksMax = 64;

  explicit MacroPanel(SettingsSession& session);
  MacroPanel(const MacroPanel&) = delete;
  MacroPanel& operator=(const MacroPanel&) = delete;

  void SetHooks(MacroPanelHooks hooks) { hooks_ = std::move(hooks); }
  SettingsSession& session() { return session_; }

  // Shows the current set: hot-key and joystick fields, buttons and edits in
  // the macro view, the set name ("[n]" stored for an empty name) in the name
  // label and the name edit. The set's record is not read into the live
  // settings of the terminal here (see SettingsSets::ReadListCmd).
  void ShowSet();
  // Shows the set name in the name label STListName again.
  void ShowNameLabel();
  // WriteListCmd: stores the name edit (when it was taken) and the window's
  // own fields into set n. The 48 edits need nothing more: they are stored
  // as they are typed.
  void WriteListCmd(int set);

  // --- Views, macro m = 1..48 ----------------------------------------------
  const MacroButtonView& Button(int m) const { return buttons_[Index(m)]; }
  const MacroEditView& Edit(int m) const { return edits_[Index(m)]; }
  const HotKeyFieldView& HotKeyField(int m) const { return hotKeyFields_[Index(m)]; }
  const JoystickFieldView& JoystickField(int m) const { return joystickFields_[Index(m)]; }
  // The maximal length of the 48 edit fields in the current view.
  std::size_t EditMaxLength() const { return NameView() ? kNameViewLimit : kCommandViewLimit; }
  const std::string& NameLabel() const { return nameLabel_; }  // STListName
  const std::string& NameEdit() const { return nameEdit_; }    // ListNameEDT
  MacroFieldColour NameEditColour() const { return nameEditColour_; }  // white or red
  // Whether the command line shows the set's command line: only in the
  // sending modes "Manual" and "When choosing".
  bool CommandLineFollowsSet() const;

  // --- Macro view ("Name" RBName, "Command" RbData) ----------------------------
  bool NameView() const;
  // true: the edits show the names ("Name"), false: the commands ("Command").
  void SetNameView(bool name);

  // --- Tabs ----------------------------------------------------------------------
  MacroTab Tab() const { return tab_; }
  const MacroTabView& TabView() const { return tabView_; }
  // Tabs "HKey" and "Joyst": the macro buttons are disabled.
  bool BindingMode() const { return tab_ == MacroTab::kHotKeys || tab_ == MacroTab::kJoystick; }
  // TabEditCmd change. The window also hides the history pop-up, the command
  // file list and the marker list. Returning to "Macros " saves the sets; a
  // failure is shown through the prompt and returned.
  Error SelectTab(MacroTab tab);

  // --- Edits -------------------------------------------------------------------
  // Edit1..Edit48 change: the name or the command of macro m by the view.
  void SetMacroText(int m, std::string_view text);
  // ListNameEDT change.
  void EditSetName(std::string_view text);

  // --- Clicks ------------------------------------------------------------------
  // RunMacro of macro m. Only an enabled button can be clicked.
  MacroClick RunMacro(int m);
  // RunAdditionalMacro: the same for a command of the additional macros.
  MacroClick RunAdditionalMacro(std::string_view command);
  // Sends the clicks that waited for the pipeline; the window calls it from
  // its send timer (the receive timer, 1 ms).
  void SendQueuedClicks();
  std::size_t QueuedClicks() const { return queued_.size(); }

  // --- Fields of other parts -----------------------------------------------------
  // The binding window stores a new binding word for macro m; the set is
  // shown again.
  void SetJoystickBinding(int m, uint16_t binding);
  // The macro editor: macro m's button is painted lime (0: none).
  void SetEditedMacro(int m);
  // Shows macro m's button and edit again after its texts changed elsewhere.
  void ShowMacro(int m);
  // The hot keys paint their fields and show what was typed.
  void SetHotKeyField(int m, std::string text, MacroFieldColour colour);

 private:
  struct QueuedClick {
    std::string command;
    std::string suffix;
    SendMode mode = SendMode::kAscii;
  };

  static std::size_t Index(int m) { return static_cast<std::size_t>(IsMacroNumber(m) ? m - 1 : 0); }
  void ApplyTab(MacroTab tab);
  MacroClick SendOrPutIntoCommandLine(std::string_view command);
  SendingMode CurrentSendingMode() const;
  bool DialogMode() const;

  SettingsSession& session_;
  MacroPanelHooks hooks_;
  std::array<MacroButtonView, kMacroCount> buttons_{};
  std::array<MacroEditView, kMacroCount> edits_{};
  std::array<HotKeyFieldView, kMacroCount> hotKeyFields_{};
  std::array<JoystickFieldView, kMacroCount> joystickFields_{};
  std::string nameLabel_;
  std::string nameEdit_;
  MacroFieldColour nameEditColour_ = MacroFieldColour::kWhite;
  MacroTab tab_ = MacroTab::kMacros;
  MacroTabView tabView_;
  int editedMacro_ = 0;
  std::deque<QueuedClick> queued_;
};

}  // namespace lorvex
