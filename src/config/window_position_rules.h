#pragma once
// The memory of the main window's position: the check box "Remember the
// position of the form upon exit", the position saved in the global settings,
// its restoring in three steps after start-up and the rules that bring a
// restored window back onto the screen.

#include <string>
#include <vector>

#include "config/global_settings.h"

namespace lorvex {

// A window's outer rectangle in screen pixels.
struct WindowRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  bool operator==(const WindowRect&) const = default;
};

// The screen as the position rules see it: the height of the screen and the
// widths of the monitors from left to right, the first being the main one.
struct ScreenLayout {
  int height = 0;
  std::vector<int> monitorWidths;
};

// Brings a restored window back onto the screen, in this order: a bottom
// below the screen moves it up to end at the screen's bottom; a negative top
// becomes 0; a right edge beyond the monitors moves it left (with one monitor
// to end at its right edge, with more to start at the left edge of the last
// monitor); a negative left edge becomes 0.
WindowRect BringOntoScreen(WindowRect window, const ScreenLayout& screen);

// The remember-position flag and the place saved at the previous exit. With a
// saved position, three one-shot timers follow start-up: the notice, the move
// and the maximize. Between the notice and the maximize the flag is off, so a
// window closed then saves no position.
class WindowPositionMemory {
 public:
  static constexpr int kNoticeMs = 1000;    // tmr5
  static constexpr int kRestoreMs = 5000;   // tmr3
  static constexpr int kMaximizeMs = 6000;  // tmr4
  static constexpr const char* kNotice =
      "Close the program window to cancel automatic position changes the next time you start it";

  // Start-up: the flag is on exactly when a position was saved.
  void Load(const GlobalSettings& g);

  // chk7.
  bool Remember() const { return remember_; }
  void SetRemember(bool on) { remember_ = on; }

  // Whether the three timers are to be started.
  bool RestorePending() const { return restorePending_; }
  WindowPosition SavedPosition() const { return saved_; }
  bool SavedMaximized() const { return savedMaximized_; }

  // tmr5: switches the flag off; returns the lines for the main log (two
  // empty lines, the notice, an empty line and the notice in Russian), in the
  // 8-bit code page.
  std::vector<std::string> NoticeDue();
  // tmr4: switches the flag on again; true when the window is to be maximized.
  bool MaximizeDue();

  // Exit: the position (and whether the window is maximized) is kept only
  // while the flag is on; otherwise "no position" is stored.
  void Store(GlobalSettings& g, int left, int top, bool maximized) const;

 private:
  bool remember_ = false;
  bool restorePending_ = false;
  WindowPosition saved_;
  bool savedMaximized_ = false;
};

}  // namespace lorvex
