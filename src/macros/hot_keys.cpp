/*
 * Handles the macros' hot keys: setting a macro's key from its field, painting the fields that
 * share the last key typed, and clicking the matching macros when a key arrives. All state lives
 * in the panel's settings session, and each change marks the sets as changed. lastHotKey_ links
 * SetHotKeyText to HighlightTick.
 */
#include "macros/hot_keys.h"

#include <string>

#include "terminal/settings_session.h"

namespace lorvex {

void HotKeys::SetHotKeyText(int m, std::string_view text) {
  SettingsSession& session = panel_.session();
  MacroEntry* e = FindMacro(session.config(), session.CurrentSet(), m);
  if (e == nullptr) return;
  // Only the first byte counts: "ab" stores 'a', and an empty field stores 0, which DispatchHotKey
  // ignores and HighlightTick never paints.
  const uint8_t key = text.empty() ? 0 : static_cast<uint8_t>(text.front());
  e->hotKey = key;
  lastHotKey_ = key;
  session.config().MarkSetsChanged();
  panel_.SetHotKeyField(m, std::string(text), panel_.HotKeyField(m).colour);
  panel_.ShowMacro(m);  // the hints carry the hot key
}

bool HotKeys::HighlightRunning() const {
  return panel_.Tab() == MacroTab::kHotKeys || panel_.Tab() == MacroTab::kJoystick;
}

void HotKeys::HighlightTick() {
  const TerminalSet& set = panel_.session().Current();
  for (int m = 1; m <= kMacroCount; ++m) {
    const uint8_t key = set.macros[static_cast<std::size_t>(m - 1)].hotKey;
    // An empty field holds no key: empty fields are not duplicates.
    const bool same = lastHotKey_ != 0 && key == lastHotKey_;
    panel_.SetHotKeyField(m, panel_.HotKeyField(m).text,
                          same ? MacroFieldColour::kAqua : MacroFieldColour::kWhite);
  }
}

int HotKeys::DispatchHotKey(uint8_t c) {
  if (c == 0) return 0;
  SettingsSession& session = panel_.session();
  if (!session.Current().hotKeysOn) return 0;
  int clicked = 0;
  for (int m = 1; m <= kMacroCount; ++m) {
    // Read again for each macro: a click may change the current set's values.
    if (session.Current().macros[static_cast<std::size_t>(m - 1)].hotKey != c) continue;
    // Disabled buttons are not counted: with macros 2 and 5 carrying 'x' and macro 5 disabled, the
    // result is 1.
    if (panel_.RunMacro(m) != MacroClick::kDisabled) ++clicked;
  }
  return clicked;
}

int HotKeys::HandleKey(uint8_t c) {
  if (c == kEscape) {
    panel_.ShowSet();
    return 0;
  }
  return DispatchHotKey(c);
}

bool HotKeys::SetHotKeysOn(bool on) {
  SettingsSession& session = panel_.session();
  session.Current().hotKeysOn = on;
  session.config().MarkSetsChanged();
  if (!on) panel_.ShowSet();
  return !session.MonitorMode();
}

}  // namespace lorvex
