#pragma once
// The hot keys of the macros: each macro of a terminal settings set may carry
// one character; with the set's "Hotkeys" option (ChHK) on, typing that
// character in the main log window, on the "->" button or in the main window
// clicks every macro that carries it, in macro order. The tab "HKey" edits
// the characters and paints every field that holds the last one typed, so
// that duplicates stand out.

#include <cstdint>
#include <string_view>

#include "macros/macro_panel.h"

namespace lorvex {

class HotKeys {
 public:
  // The highlight timer of the tab "HKey".
  static constexpr int kHighlightMs = 50;
  static constexpr uint8_t kEscape = 27;

  explicit HotKeys(MacroPanel& panel) : panel_(panel) {}

  // The text of macro m's hot-key field: its first character (none for an
  // empty field) becomes the macro's hot key.
  void SetHotKeyText(int m, std::string_view text);
  uint8_t LastHotKey() const { return lastHotKey_; }

  // The highlight runs while the tab "HKey" or "Joyst" is shown.
  bool HighlightRunning() const;
  // Every 50 ms: all hot-key fields white, those holding the last hot key
  // typed aqua.
  void HighlightTick();

  // Clicks every enabled macro button whose hot key is c, macro 1 first, when
  // the current set's "Hotkeys" option is on. Returns how many were clicked.
  int DispatchHotKey(uint8_t c);
  // A key press in the main log window, on "->" or in the main window: Esc
  // shows the current set again, any other character goes to DispatchHotKey.
  int HandleKey(uint8_t c);

  // ChHK: stores the option in the current set; unticking shows the set
  // again. Returns whether the focus goes to "->" (dialog mode), so that the
  // typed keys reach the dispatch; the window leaves it on "<<<" and ">>>".
  bool SetHotKeysOn(bool on);

 private:
  MacroPanel& panel_;
  uint8_t lastHotKey_ = 0;
};

}  // namespace lorvex
