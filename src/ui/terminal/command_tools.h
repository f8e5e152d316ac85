#pragma once
// The main window's sending side and display settings, put in their places:
// the command panel MainPanel under the logs, the tool menu "Add menu..." at
// the top of the right column with its windows, the check box "Remember the
// position of the form upon exit" on the page "Add. settings" with its
// timers, and the "Open port" dialog. The main window creates one and calls
// it at load, on its housekeeping tick, when it gets its settings session
// and at exit.

#include <QObject>

#include "terminal/main_terminal.h"

class QBoxLayout;
class QMainWindow;
class CommandPanel;
class FileSendPanel;
class SeparationPanel;
class TFormFont;
class TOpenPortError;
class ToolMenu;
class WindowPositionTimers;

namespace lorvex {
class SettingsSession;
}

struct CommandToolsPlaces {
  QMainWindow* mainWindow = nullptr;
  QBoxLayout* column = nullptr;  // the command panel goes at its end
  SeparationPanel* pages = nullptr;
  QWidget* statsPanel = nullptr;  // PStats, where the marker list shows
  TFormFont* fontWindow = nullptr;  // the command fields follow its settings
  // Controls of the main window the tool menu shows and hides.
  QWidget* fontButton = nullptr;  // BTFont
};

class CommandTools final : public QObject {
  Q_OBJECT

 public:
  CommandTools(lorvex::MainTerminal& terminal, const CommandToolsPlaces& places);

  // Binds the panels to the settings files; the window fields of the current
  // set are stored whenever the sets are written.
  void SetSettingsSession(lorvex::SettingsSession* session);
  void LoadFromCore();
  void HousekeepingTick();
  // Exit, before the settings are saved: the window's own global settings
  // (position, colour, display mode, "Show send mode") into the record.
  void StoreAtExit();
  // The main window closes: so do the menu's windows.
  void CloseWindows();

  CommandPanel* Commands() const { return commands_; }
  FileSendPanel* FileSending() const { return fileSend_; }
  ToolMenu* Menu() const { return menu_; }
  WindowPositionTimers* Position() const { return position_; }
  TOpenPortError* OpenPortDialog() const { return openPort_; }

 private:
  void PaintCommandLook();

  lorvex::MainTerminal& terminal_;
  QMainWindow* mainWindow_;
  lorvex::SettingsSession* session_ = nullptr;
  CommandPanel* commands_ = nullptr;
  FileSendPanel* fileSend_ = nullptr;  // below PStats
  ToolMenu* menu_ = nullptr;
  WindowPositionTimers* position_ = nullptr;
  TOpenPortError* openPort_ = nullptr;
};
