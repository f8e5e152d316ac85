/*
 * Holds the rules that fit a restored main window onto the screen and the state behind remembering
 * its position. Load takes the saved state from the global settings. NoticeDue and MaximizeDue
 * then switch the flag off and back on, and Store writes the result at exit, so which of these
 * calls ran decides whether a position is saved.
 */
#include "config/window_position_rules.h"

#include <numeric>

#include "core/code_page.h"

namespace lorvex {

WindowRect BringOntoScreen(WindowRect window, const ScreenLayout& screen) {
  if (window.top + window.height > screen.height) window.top = screen.height - window.height;
  if (window.top < 0) window.top = 0;
  const std::vector<int>& widths = screen.monitorWidths;
  if (!widths.empty()) {
    const int desktopWidth = std::accumulate(widths.begin(), widths.end(), 0);
    // Example: widths {1920, 1280}, left 3000, width 500. Since 3500 > 3200, left becomes 1920.
    // With {1920} alone, left becomes 1420.
    if (window.left + window.width > desktopWidth) {
      window.left = widths.size() == 1
                        ? widths.front() - window.width
                        : std::accumulate(widths.begin(), widths.end() - 1, 0);
    }
  }
  if (window.left < 0) window.left = 0;
  return window;
}

void WindowPositionMemory::Load(const GlobalSettings& g) {
  // A stored value of 0 means no position was saved.
  remember_ = g.windowPosition != 0;
  restorePending_ = remember_;
  saved_ = UnpackWindowPosition(g.windowPosition);
  savedMaximized_ = remember_ && g.windowMaximized;
}

std::vector<std::string> WindowPositionMemory::NoticeDue() {
  remember_ = false;
  return {"", "", kNotice, "",
          Utf8ToCp1251("Закройте окно программы, чтобы при следующем запуске отменить "
                       "автоматическое изменение его положения")};
}

bool WindowPositionMemory::MaximizeDue() {
  remember_ = true;
  restorePending_ = false;
  return savedMaximized_;
}

void WindowPositionMemory::Store(GlobalSettings& g, int left, int top, bool maximized) const {
  g.windowPosition = remember_ ? PackWindowPosition(left, top) : 0;
  g.windowMaximized = remember_ && maximized;
}

}  // namespace lorvex
