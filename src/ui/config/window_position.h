#pragma once
// The window side of the position memory: the check box chk7 "Remember the
// position of the form upon exit" and the three one-shot timers that restore
// a saved position after start-up (tmr5 the notice, tmr3 the move, tmr4 the
// maximize). The flag and the rules live in lorvex::WindowPositionMemory.

#include <QObject>
#include <QTimer>

#include "config/window_position_rules.h"
#include "terminal/main_terminal.h"

class QCheckBox;
class QMainWindow;

class WindowPositionTimers : public QObject {
  Q_OBJECT

 public:
  // The check box is placed into optionsPage.
  WindowPositionTimers(lorvex::MainTerminal& terminal, QMainWindow* window, QWidget* optionsPage);

  // Start-up: chk7 shows the flag; with a saved position the timers start.
  void Load(const lorvex::GlobalSettings& g);
  // Exit: the position is saved only while the flag is on.
  void Store(lorvex::GlobalSettings& g) const;

  const lorvex::WindowPositionMemory& Memory() const { return memory_; }

 private:
  void chk7Click(bool on);
  void tmr5Timer();
  void tmr3Timer();
  void tmr4Timer();
  void ShowFlag();

  lorvex::MainTerminal& terminal_;
  QMainWindow* window_;
  lorvex::WindowPositionMemory memory_;
  QCheckBox* remember_ = nullptr;  // chk7
  QTimer* tmr5_ = nullptr;
  QTimer* tmr3_ = nullptr;
  QTimer* tmr4_ = nullptr;
};
