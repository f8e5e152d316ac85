#pragma once
// The main window's terminal settings sets and macros, put in their places:
// the set selector, the macro view switch and the macro panel TabEditCmd at
// the end of the command panel, the help panel in the place of the
// statistics panel, and the macro editor window. It owns the core's objects
// of the current set's macros and binds them to the window: the main window
// creates one once it has its settings session, hands it the controls it
// watches, and calls it from its timers and whenever it reloads its panels.

#include <QObject>

#include "macros/hot_keys.h"
#include "macros/macro_editor.h"
#include "macros/macro_help.h"
#include "macros/macro_panel.h"
#include "macros/settings_sets.h"

class CommandPanel;
class HelpPanel;
class MacroTabs;
class SendingModePanel;
class SetSelector;
class TFormEditHelpCmd;

namespace lorvex {
class SettingsSession;
}

struct MacroToolsPlaces {
  QWidget* mainWindow = nullptr;     // the keys no control took are the macros' hot keys
  CommandPanel* commands = nullptr;  // the macro area goes at its end
  QWidget* statsPanel = nullptr;     // PStats: the help panel takes turns with it
  QWidget* connectButton = nullptr;  // BTConnect: its help shows under the pointer
  // The command file's list and button, which the tab views show and hide;
  // the macro panel makes room for the list.
  SendingModePanel* sendingModes = nullptr;
  QWidget* logLabel = nullptr;  // STLog, shown as the tab view asks
};

class MacroTools final : public QObject {
  Q_OBJECT

 public:
  MacroTools(lorvex::SettingsSession& session, const MacroToolsPlaces& places);
  ~MacroTools() override;

  // Start-up: the current set is loaded into the window and the help panel
  // shows its general text.
  void Start();
  // Shows the core's values again (the window reloads its panels).
  void LoadFromCore();
  // The receive timer (1 ms): macro clicks that waited for the pipeline.
  void RxTick();
  // The housekeeping timer (100 ms): the help of a control the pointer
  // rests on, and the command file's hold on the macro panel.
  void HousekeepingTick();

  lorvex::MacroPanel& Panel() { return panel_; }
  lorvex::SettingsSets& Sets() { return sets_; }
  lorvex::HotKeys& Keys() { return keys_; }
  lorvex::MacroHelp& Help() { return help_; }
  lorvex::MacroEditor& Editor() { return editor_; }
  MacroTabs* Tabs() const { return tabs_; }
  SetSelector* Selector() const { return selector_; }
  HelpPanel* HelpLines() const { return helpPanel_; }
  TFormEditHelpCmd* EditorWindow() const { return editorWindow_; }

 signals:
  // A settings set was loaded: the window shows its values.
  void SetLoaded();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BindCore();
  void WatchWindowControls(QWidget* connectButton);
  void ShowMacroSide(bool shown);
  void Repaint();
  void TabApplied();
  void OpenEditor(int m);
  void ShowCommandFileState();
  bool DialogMode() const;

  lorvex::SettingsSession& session_;
  QWidget* mainWindow_;
  CommandPanel* commands_;
  SendingModePanel* sendingModes_;
  QWidget* logLabel_;
  lorvex::MacroPanel panel_;
  lorvex::SettingsSets sets_;
  lorvex::HotKeys keys_;
  lorvex::MacroHelp help_;
  lorvex::MacroEditor editor_;

  QWidget* area_ = nullptr;  // MacroArea
  SetSelector* selector_ = nullptr;
  MacroTabs* tabs_ = nullptr;
  HelpPanel* helpPanel_ = nullptr;
  TFormEditHelpCmd* editorWindow_ = nullptr;
  QWidget* commandLine_ = nullptr;  // MainStrCmd
  QWidget* suffix_ = nullptr;       // AddStrCmd
  QWidget* connect_ = nullptr;      // BTConnect
  QWidget* send_ = nullptr;         // BtSend "->"
  bool commandFileShown_ = false;
};
