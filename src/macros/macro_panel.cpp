/*
 * Turns the current set's 48 macros into plain view records for buttons, edits, hot-key and
 * joystick fields, and rebuilds them from the session's current set on ShowSet or ShowMacro.
 * Handlers write edits straight into the set and repaint. A macro click either puts the command
 * into the command line or, in "When choosing" mode, sends it through the pipeline. While a send
 * is in progress, clicks wait in a bounded queue that SendQueuedClicks drains from the window's
 * timer. Hooks let the window supply its own sending mode, suffix, focus moves and repaint.
 */
#include "macros/macro_panel.h"

#include <utility>

#include "send/command_line.h"
#include "terminal/settings_session.h"

namespace lorvex {

std::string JoystickFieldText(uint16_t binding) {
  // Layout of the binding word: bit 15 chooses joystick 2, bits 9-14 the first button, bits 3-8
  // the second, bit 2 variant 2, and bit 1 marks it active. For example, 0x863E gives "2:3,7 2"
  // and is active.
  const unsigned joystick = (binding & 0x8000u) != 0 ? 2u : 1u;
  const unsigned first = (binding >> 9) & 0x3Fu;
  const unsigned second = (binding >> 3) & 0x3Fu;
  const unsigned variant = (binding & 0x4u) != 0 ? 2u : 1u;
  return std::to_string(joystick) + ":" + std::to_string(first) + "," + std::to_string(second) +
         " " + std::to_string(variant);
}

bool JoystickBindingActive(uint16_t binding) { return (binding & 0x2u) != 0; }

MacroPanel::MacroPanel(SettingsSession& session) : session_(session) {}

bool MacroPanel::NameView() const { return session_.config().Global().macroViewName; }

bool MacroPanel::DialogMode() const { return !session_.MonitorMode(); }

SendingMode MacroPanel::CurrentSendingMode() const {
  // The hook, when set, overrides the terminal's own sending modes.
  if (hooks_.sendingMode) return hooks_.sendingMode();
  return session_.terminal().sendingModes().Mode();
}

bool MacroPanel::CommandLineFollowsSet() const {
  const SendingMode mode = CurrentSendingMode();
  return mode == SendingMode::kManual || mode == SendingMode::kWhenChoosing;
}

void MacroPanel::ShowSet() {
  TerminalSet& set = session_.Current();
  // An empty name is replaced in the set itself, so set 7 gets "[7]" stored, without marking the
  // sets changed.
  if (set.name.empty()) set.name = "[" + std::to_string(session_.CurrentSet()) + "]";
  for (int m = 1; m <= kMacroCount; ++m) {
    const MacroEntry& e = set.macros[Index(m)];
    HotKeyFieldView& key = hotKeyFields_[Index(m)];
    // A hot key of 0 means none; any other value is shown as a single character.
    key.text = e.hotKey != 0 ? std::string(1, static_cast<char>(e.hotKey)) : std::string();
    key.colour = MacroFieldColour::kWhite;
    JoystickFieldView& joystick = joystickFields_[Index(m)];
    joystick.text = JoystickFieldText(e.joystick);
    joystick.lime = JoystickBindingActive(e.joystick);
    ShowMacro(m);
  }
  nameLabel_ = set.name;
  nameEdit_ = set.name;
  nameEditColour_ = MacroFieldColour::kWhite;
  if (hooks_.setShown) hooks_.setShown();
}

void MacroPanel::ShowNameLabel() { nameLabel_ = session_.Current().name; }

void MacroPanel::ShowMacro(int m) {
  if (!IsMacroNumber(m)) return;
  const MacroEntry& e = session_.Current().macros[Index(m)];
  const bool nameView = NameView();
  // The hint shows the text the caption does not. For name "Reset", command "AT" and hot key 'R'
  // in the Name view, the hint is "AT    [ Hot key: R ]".
  std::string hint = nameView ? e.command : e.name;
  if (e.hotKey != 0) {
    hint += ' ';
    hint += kHotKeyHintHead;
    hint += ' ';
    hint += static_cast<char>(e.hotKey);
    hint += " ]";
  }
  MacroButtonView& button = buttons_[Index(m)];
  button.caption = nameView ? e.name : e.command;
  button.hint = hint;
  button.bold = nameView;
  // Must match the check in RunMacro, so that a click is accepted exactly when the button looks
  // enabled.
  button.enabled = !e.command.empty() && !BindingMode();
  button.lime = m == editedMacro_;
  MacroEditView& edit = edits_[Index(m)];
  edit.text = button.caption;
  edit.hint = std::move(hint);
  edit.bold = nameView;
}

void MacroPanel::WriteListCmd(int set) {
  // A name of kSetNameLimit characters or more, which EditSetName painted red, is not stored.
  if (nameEdit_.size() < kSetNameLimit) session_.config().Sets().At(set).name = nameEdit_;
  if (hooks_.storeWindowFields) hooks_.storeWindowFields();
}

void MacroPanel::SetNameView(bool name) {
  session_.config().Global().macroViewName = name;
  ShowSet();
}

// Each case sets only the flags it names; for example, kMacros leaves setActions as the previous
// tab had it.
void MacroPanel::ApplyTab(MacroTab tab) {
  tab_ = tab;
  MacroTabView& v = tabView_;
  switch (tab) {
    case MacroTab::kMacros:
      v.buttons = v.cmdFileButton = v.logLabel = true;
      v.nameEdit = v.edits = v.hotKeyFields = v.joystickFields = v.editorNote = false;
      break;
    case MacroTab::kEdit:
      v.nameEdit = v.setActions = v.editorNote = v.edits = true;
      v.buttons = v.hotKeyFields = v.joystickFields = v.cmdFileButton = v.logLabel = false;
      break;
    case MacroTab::kHotKeys:
      v.nameEdit = v.setActions = v.logLabel = v.buttons = v.hotKeyFields = true;
      v.edits = v.joystickFields = v.cmdFileButton = false;
      break;
    case MacroTab::kJoystick:
      v.nameEdit = v.setActions = v.editorNote = v.logLabel = v.buttons = v.joystickFields = true;
      v.edits = v.hotKeyFields = v.cmdFileButton = false;
      break;
  }
}

// Only a return to "Macros " stores and saves, which makes it the point where edits reach the
// file.
Error MacroPanel::SelectTab(MacroTab tab) {
  ApplyTab(tab);
  if (tab != MacroTab::kMacros) {
    ShowSet();
    return Error::None();
  }
  WriteListCmd(session_.CurrentSet());
  ShowSet();
  Error e = session_.config().SaveSets();
  if (e.failed()) session_.terminal().prompt().ShowMessage(e.message);
  return e;
}

// The view decides which text is replaced, and each is cut to its own capacity.
void MacroPanel::SetMacroText(int m, std::string_view text) {
  MacroEntry* e = FindMacro(session_.config(), session_.CurrentSet(), m);
  if (e == nullptr) return;
  if (NameView()) {
    e->name.assign(text.substr(0, MacroEntry::kNameCapacity));
  } else {
    e->command.assign(text.substr(0, MacroEntry::kCommandCapacity));
  }
  session_.config().MarkSetsChanged();
  ShowMacro(m);
}

void MacroPanel::EditSetName(std::string_view text) {
  session_.config().MarkSetsChanged();
  nameEdit_.assign(text);
  // A 149-character name is taken into the set; one of 150 stays only in the edit, painted red.
  if (text.size() < kSetNameLimit) {
    session_.Current().name = nameEdit_;
    nameEditColour_ = MacroFieldColour::kWhite;
  } else {
    nameEditColour_ = MacroFieldColour::kRed;
  }
}

// Reads the current set at click time rather than the painted button, so a stale view cannot send
// an empty command.
MacroClick MacroPanel::RunMacro(int m) {
  // Enabled exactly as the button shows it, decided from the set as it is now.
  if (!IsMacroNumber(m) || BindingMode()) return MacroClick::kDisabled;
  const MacroEntry& e = session_.Current().macros[Index(m)];
  if (e.command.empty()) return MacroClick::kDisabled;
  return SendOrPutIntoCommandLine(e.command);
}

MacroClick MacroPanel::RunAdditionalMacro(std::string_view command) {
  return SendOrPutIntoCommandLine(command);
}

MacroClick MacroPanel::SendOrPutIntoCommandLine(std::string_view command) {
  // A copy: sending may show a modal message while the set changes.
  std::string text(command);
  CommandPanelTexts& texts = session_.terminal().sendingModes().panel();
  if (CurrentSendingMode() != SendingMode::kWhenChoosing) {
    // The set keeps the text only when CommandLineStoredInSet accepts it, while the panel texts
    // and the hook always get it.
    if (CommandLineStoredInSet(text)) session_.Current().commandLine = text;
    texts.commandLine = text;
    if (hooks_.putIntoCommandLine) hooks_.putIntoCommandLine(text);
    if (DialogMode() && hooks_.focusCommandLine) hooks_.focusCommandLine();
    return MacroClick::kPutIntoCommandLine;
  }
  SendPipeline& pipeline = session_.terminal().send();
  std::string suffix = hooks_.suffixField ? hooks_.suffixField() : texts.suffix;
  const SendMode mode = texts.sendMode;
  MacroClick result = MacroClick::kSent;
  // While a packet is still going out the pipeline refuses the next one;
  // clicks in a row (one hot key, several macros) wait their turn instead.
  if (queued_.empty() && !pipeline.IsSending()) {
    pipeline.SendPortData(text, suffix, mode, true);
  } else if (queued_.size() < kQueuedClicksMax) {
    queued_.push_back({std::move(text), std::move(suffix), mode});
    result = MacroClick::kQueued;
  } else {
    // The 65th waiting click is lost, and focus does not move.
    return MacroClick::kDropped;
  }
  if (DialogMode() && hooks_.focusSendButton) hooks_.focusSendButton();
  return result;
}

void MacroPanel::SendQueuedClicks() {
  SendPipeline& pipeline = session_.terminal().send();
  // Stops as soon as the pipeline is busy again; the rest wait for a later timer call.
  while (!queued_.empty() && !pipeline.IsSending()) {
    const QueuedClick click = std::move(queued_.front());
    queued_.pop_front();
    pipeline.SendPortData(click.command, click.suffix, click.mode, true);
  }
}

void MacroPanel::SetJoystickBinding(int m, uint16_t binding) {
  MacroEntry* e = FindMacro(session_.config(), session_.CurrentSet(), m);
  if (e == nullptr) return;
  e->joystick = binding;
  session_.config().MarkSetsChanged();
  // Repaints the whole set, so the joystick field's text and colour are updated too.
  ShowSet();
}

void MacroPanel::SetEditedMacro(int m) {
  const int before = editedMacro_;
  editedMacro_ = IsMacroNumber(m) ? m : 0;
  // Repaints the macro that lost the lime colour first; ShowMacro returns at once for 0.
  ShowMacro(before);
  ShowMacro(editedMacro_);
}

void MacroPanel::SetHotKeyField(int m, std::string text, MacroFieldColour colour) {
  // An invalid macro number is ignored rather than mapped to slot 0.
  if (!IsMacroNumber(m)) return;
  hotKeyFields_[Index(m)] = {std::move(text), colour};
}

}  // namespace lorvex
