/*
 * Keeps the terminal settings sets and the selector panel's actions in step with the settings
 * session and the macro panel. ReadListCmd is the common loading path: it moves the session to the
 * set, has the panel show it, then fires setLoaded. SwitchTo adds setSwitched, but only when the
 * set really changes. Reset, Copy and Paste each need the "allow" tick, and each one that
 * completes clears the tick again, so it must be ticked anew before every action.
 */
#include "macros/settings_sets.h"

#include "terminal/settings_session.h"

namespace lorvex {

std::string ResetSetQuestion(std::string_view setName) {
  std::string text = "Reset the terminal settings set \"";
  text += setName;
  text += "\" and clear its macro list?";
  return text;
}

std::string PasteSetHint(std::string_view setName) {
  // Only the first 163 characters of the name go into the hint; a shorter name is taken whole.
  static constexpr std::size_t kNameShown = 163;
  std::string hint = "Paste list \"";
  hint += setName.substr(0, kNameShown);
  hint += "\" from clipboard";
  return hint;
}

SettingsSets::SettingsSets(SettingsSession& session, MacroPanel& panel)
    : session_(session), panel_(panel), pasteHint_(kPasteSetHint) {}

int SettingsSets::CurrentSet() const { return session_.CurrentSet(); }

void SettingsSets::ReadListCmd(int n) {
  const int set = CurrentSetFromStored(n);
  // A different set goes through SwitchToSet; the set already in force is reloaded from its record
  // through LoadCurrentSet.
  if (set != CurrentSet()) {
    session_.SwitchToSet(set);
  } else {
    session_.LoadCurrentSet();
  }
  panel_.ShowSet();
  if (hooks_.setLoaded) hooks_.setLoaded(set);
}

void SettingsSets::WriteListCmd(int n) { panel_.WriteListCmd(n); }

void SettingsSets::ClrListCmd(int n) {
  // Numbers outside 1..kCount are ignored. Only the stored record is cleared here and the live
  // settings are left as they are, which is why ResetSet follows with ReadListCmd.
  if (n < 1 || n > TerminalSets::kCount) return;
  lorvex::ClrListCmd(session_.config().Sets().At(n), n);
  session_.config().MarkSetsChanged();
}

void SettingsSets::SwitchTo(int n) {
  if (n == CurrentSet()) {
    // Choosing the set in force again: nothing to load, and the live
    // settings not yet stored in it must not be replaced by its record.
    panel_.ShowSet();
    return;
  }
  // setSwitched fires after setLoaded, because ReadListCmd runs first.
  ReadListCmd(n);
  if (hooks_.setSwitched) hooks_.setSwitched(n);
}

void SettingsSets::NextSet() {
  // At the last set this does nothing, and so does PreviousSet at set 1.
  if (NextSetEnabled()) SwitchTo(CurrentSet() + 1);
}

void SettingsSets::PreviousSet() {
  if (PreviousSetEnabled()) SwitchTo(CurrentSet() - 1);
}

bool SettingsSets::NextSetEnabled() const { return CurrentSet() < TerminalSets::kCount; }

bool SettingsSets::PreviousSetEnabled() const { return CurrentSet() > 1; }

std::vector<std::string> SettingsSets::SetNames() const {
  std::vector<std::string> items;
  items.reserve(TerminalSets::kCount);
  for (int n = 1; n <= TerminalSets::kCount; ++n) items.push_back(session_.config().Sets().At(n).name);
  return items;
}

void SettingsSets::ChooseSet(int index) {
  // List item 0 is set 1; an index of -1 or kCount falls outside and is ignored.
  const int n = index + 1;
  if (n < 1 || n > TerminalSets::kCount) return;
  SwitchTo(n);
}

void SettingsSets::ShowCurrentSetName() { panel_.ShowNameLabel(); }

void SettingsSets::ToggleSelector() {
  // An unset hook counts as no command file. Toggling either way also clears the "allow" tick.
  if (hooks_.commandFileLoaded && hooks_.commandFileLoaded()) return;
  selectorShown_ = !selectorShown_;
  CloseActions();
}

void SettingsSets::HideSelector() {
  selectorShown_ = false;
  CloseActions();
}

void SettingsSets::SetAllowActions(bool ticked) { allowActions_ = ticked; }

void SettingsSets::CloseActions() { allowActions_ = false; }

bool SettingsSets::ResetSet() {
  if (!ResetSetEnabled()) return false;
  const int n = CurrentSet();
  // The answer defaults to no. A declined question returns before CloseActions, so the tick stays
  // on.
  if (!session_.terminal().prompt().AskYesNo(ResetSetQuestion(session_.Current().name), false)) {
    return false;
  }
  // The record is cleared first and then reloaded, so the live settings take the defaults too.
  ClrListCmd(n);
  ReadListCmd(n);
  CloseActions();
  return true;
}

void SettingsSets::CopySet() {
  if (!CopySetEnabled()) return;
  // The record is brought up to date first: the live settings and the
  // window's own fields are part of what is copied.
  session_.StoreLiveSettings();
  panel_.WriteListCmd(CurrentSet());
  // The buffer is a copy of the stored record, taken after it was brought up to date. Later
  // changes to the set do not reach it.
  copyBuffer_ = session_.Current();
  pasteHint_ = PasteSetHint(copyBuffer_->name);
  CloseActions();
}

void SettingsSets::PasteSet() {
  if (!PasteSetEnabled()) return;
  // The whole record is overwritten, its name included, and marked changed. It is then loaded as
  // the current set through the reload branch of ReadListCmd.
  session_.Current() = *copyBuffer_;
  session_.config().MarkSetsChanged();
  ReadListCmd(CurrentSet());
  CloseActions();
}

}  // namespace lorvex
