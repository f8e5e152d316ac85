#pragma once
// The tool menu "Add menu..." (BtAddFunctions) with the buttons it shows and
// hides, the display modes ("Monitor mode" / "Dialog mode", MonDialog), the
// main window's colour ("Forms Color", BTPalitra) and the windows opened
// from here: "Directories" (TSettings), "Sent commands" (TDataSendLog) and
// "Answer emulator" (TFormAnsSensor), "Utilites" (TFormUtilites) and
// "Custom Decoding Table View" (TfrmCustomTable).
//
// The menu's buttons of tool windows that other parts of the window build
// later exist here already, disabled, under their names, with a hint that the
// window is not there yet; the part that owns the window finds its button by
// name, enables it (which drops that hint) and connects its click.

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <functional>
#include <vector>

#include "terminal/main_terminal.h"

class QPushButton;
class TDataSendLog;
class TFormAnsSensor;
class TFormUtilites;
class TfrmCustomTable;
class TSettings;

namespace lorvex {
class SettingsSession;
}

class ToolMenu : public QFrame {
  Q_OBJECT

 public:
  using ColourChooser = std::function<QColor(const QColor& initial, const QString& title)>;

  // window: the main window, whose colour and panels the menu changes.
  ToolMenu(lorvex::MainTerminal& terminal, QWidget* window, QWidget* parent);

  // Collects, by name, the window's controls that the menu shows and hides
  // with its own buttons (BTFont, pnlSep) and that the display modes hide
  // (MainPanel, LogPanel). Called once the window is built; hides the menu.
  void AttachWindowControls();
  void SetSettingsSession(lorvex::SettingsSession* session);
  // Shows the stored window colour, display mode and "Show send mode".
  void LoadFromCore();
  // Exit: the window colour and "Show send mode" into the global settings.
  void StoreToGlobal();
  // Closes the menu's windows (exit).
  void CloseWindows();

  bool IsOpen() const { return open_; }
  // "Add menu..."; the window may place it apart from the menu's grid.
  QPushButton* MenuButton() const { return menuButton_; }
  // A click in a log: closes the menu when it is open.
  void CloseMenu();
  bool DialogMode() const { return dialogMode_; }

  // Replaces the colour dialog (tests).
  void SetColourChooser(ColourChooser chooser) { chooser_ = std::move(chooser); }
  TDataSendLog* SentCommandsWindow() const { return sentCommands_; }
  TSettings* DirectoriesWindow() const { return directories_; }
  TFormAnsSensor* AnswerEmulatorWindow() const { return emulator_; }
  TFormUtilites* UtilitiesWindow() const { return utilities_; }
  TfrmCustomTable* CustomTableWindow() const { return customTable_; }

 signals:
  void DialogModeChanged(bool dialogMode);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPushButton* AddMenuButton(const char* name, const char* caption, const char* hint);
  QWidget* FindInMainWindow(const char* name) const;
  void SetMenuVisible(bool open);
  void ApplyDialogMode(bool dialogMode);
  void ApplyWindowColour();

  void BtAddFunctionsClick();
  void MonDialogClick();
  void BTPalitraClick();
  void SettBtClick();
  void CSLbtClick();
  void BtAnsListClick();
  void BtUtilitesClick();
  void BtTableCustomClick();

  lorvex::MainTerminal& terminal_;
  QWidget* window_;
  lorvex::SettingsSession* session_ = nullptr;
  QPushButton* menuButton_ = nullptr;   // BtAddFunctions
  QPushButton* settButton_ = nullptr;   // SettBt
  QPushButton* sentButton_ = nullptr;   // CSLbt
  QPushButton* emulatorButton_ = nullptr;  // BtAnsList
  QPushButton* utilitiesButton_ = nullptr;  // BtUtilites
  QPushButton* customTableButton_ = nullptr;  // BtTableCustom
  QPushButton* colourButton_ = nullptr;  // BTPalitra
  QPushButton* modeButton_ = nullptr;   // MonDialog
  QFrame* grid_ = nullptr;              // the menu's own buttons
  // Everything the menu shows and hides, in menu order.
  std::vector<QPointer<QWidget>> menuControls_;
  std::vector<QPointer<QWidget>> dialogPanels_;  // MainPanel, LogPanel
  TDataSendLog* sentCommands_ = nullptr;
  TSettings* directories_ = nullptr;
  TFormAnsSensor* emulator_ = nullptr;
  TFormUtilites* utilities_ = nullptr;
  TfrmCustomTable* customTable_ = nullptr;
  ColourChooser chooser_;
  bool open_ = false;
  bool dialogMode_ = true;
  uint32_t windowColour_ = 0;  // 0: the button face
};
