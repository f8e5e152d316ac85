#pragma once
// The tool menu "Add menu..." (BtAddFunctions) with the buttons it shows and
// hides, the display modes ("Monitor mode" / "Dialog mode", MonDialog), the
// main window's colour ("Forms Color", BTPalitra) and the windows opened
// from here: "Directories" (TSettings), "Sent commands" (TDataSendLog) and
// "Answer emulator" (TFormAnsSensor), "Utilites" (TFormUtilites) and
// "Custom Decoding Table View" (TfrmCustomTable), "Command List" (TForm7) and
// "Parser HEX" (TFormParser, the HEX parser's switch) and "ASCII Table"
// (TFormAsciiTable).
//
// The menu's buttons of tool windows that other parts of the window build
// later exist here already, disabled, under their names, with a hint that the
// window is not there yet; the part that owns the window asks for its button
// (MenuEntry), enables it (which drops that hint) and connects its click.

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <array>
#include <functional>
#include <vector>

#include "terminal/main_terminal.h"

class ParserLogWindow;
class QPushButton;
class TDataSendLog;
class TForm7;
class TFormAddPorts;
class TFormMultiPort;
class TBruteForce;
class TFormPacketsCNT;
class TFormAnsSensor;
class PortLogWindow;
class TFormParser;
class TFormGraph;
class TFormMultiGraph;
class TFormSettParser;
class TFormUtilites;
class TfrmCustomTable;
class TSettings;
class TFormAsciiTable;

namespace lorvex {
class SettingsSession;
}

class ToolMenu : public QFrame {
  Q_OBJECT

 public:
  using ColourChooser = std::function<QColor(const QColor& initial, const QString& title)>;

  // window: the main window, whose colour and panels the menu changes.
  ToolMenu(lorvex::MainTerminal& terminal, QWidget* window, QWidget* parent);

  // The window's controls that the menu shows and hides with its own
  // buttons, and the panel the display modes hide.
  struct WindowControls {
    QWidget* fontButton = nullptr;       // BTFont
    QWidget* separationPanel = nullptr;  // pnlSep
    QWidget* commandPanel = nullptr;     // MainPanel
  };
  // Called once the window is built; hides the menu.
  void AttachWindowControls(const WindowControls& controls);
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
  // "Monitor mode" / "Dialog mode".
  QPushButton* DisplayModeButton() const { return modeButton_; }
  // The menu's button of that name (its own or a placeholder); null when the
  // menu has none.
  QPushButton* MenuEntry(const char* name) const;

  // Replaces the colour dialog (tests).
  void SetColourChooser(ColourChooser chooser) { chooser_ = std::move(chooser); }
  TDataSendLog* SentCommandsWindow() const { return sentCommands_; }
  TSettings* DirectoriesWindow() const { return directories_; }
  TFormAnsSensor* AnswerEmulatorWindow() const { return emulator_; }
  TFormUtilites* UtilitiesWindow() const { return utilities_; }
  TfrmCustomTable* CustomTableWindow() const { return customTable_; }
  TForm7* CommandListWindow() const { return cmdList_; }
  // "ASCII Table": a reference from the menu, the character picker of others.
  TFormAsciiTable* AsciiTableWindow() const { return asciiTable_; }
  TFormSettParser* ParserSettingsWindow() const;
  TFormParser* ParserWindow() const { return parser_; }
  // The terminal settings set was loaded: the parser follows it while on.
  void TerminalSetChanged();
  // "ParserHEX Log": created here, opened and fed by the parser window.
  ParserLogWindow* ParserLog() const { return parserLog_; }
  TFormGraph* GraphWindow() const { return graph_; }
  TFormMultiGraph* MultiGraphWindow() const { return multiGraph_; }
  // "Add ports [1..2]": made once the settings are there, ticking from then on.
  TFormAddPorts* AddPortsWindow() const { return addPorts_; }
  // "Add ports [1..16]": made once the settings are there, ticking the hub from then on.
  TFormMultiPort* MultiPortWindow() const { return multiPort_; }
  // "Packet generator": made once the settings are there.
  TBruteForce* PacketGeneratorWindow() const { return generator_; }
  // "Packet filtering": made once the settings are there; the counting goes
  // on without it.
  TFormPacketsCNT* PacketCounterWindow() const { return packetCounter_; }
  // "Port 1 log" (0) and "Port 2 log" (1).
  PortLogWindow* PortLog(int port) const { return portLogs_[port == 1 ? 1 : 0]; }

 signals:
  void DialogModeChanged(bool dialogMode);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPushButton* AddMenuButton(const char* name, const char* caption, const char* hint);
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
  void BtListCmdClick();
  void BtParserClick();
  void BtAddPortsClick();
  void MakeAddPortsWindow();
  void BtMultiPortClick();
  void MakeMultiPortWindow();
  void BrutForceBTClick();
  void MakePacketGeneratorWindow();
  void BtnPacketStatsClick();
  void BtBTASCIITABLEClick();
  void MakePacketCounterWindow();
  // The log folder of the settings, else the program's folder.
  std::string LogFolder() const;
  void ConnectParserLog();

  lorvex::MainTerminal& terminal_;
  QWidget* window_;
  lorvex::SettingsSession* session_ = nullptr;
  QPushButton* menuButton_ = nullptr;   // BtAddFunctions
  QPushButton* settButton_ = nullptr;   // SettBt
  QPushButton* sentButton_ = nullptr;   // CSLbt
  QPushButton* emulatorButton_ = nullptr;  // BtAnsList
  QPushButton* utilitiesButton_ = nullptr;  // BtUtilites
  QPushButton* customTableButton_ = nullptr;  // BtTableCustom
  QPushButton* cmdListButton_ = nullptr;  // BtListCmd
  QPushButton* parserButton_ = nullptr;  // BtParser
  QPushButton* colourButton_ = nullptr;  // BTPalitra
  QPushButton* modeButton_ = nullptr;   // MonDialog
  QFrame* grid_ = nullptr;              // the menu's own buttons
  // Everything the menu shows and hides, in menu order.
  std::vector<QPointer<QWidget>> menuControls_;
  QPointer<QWidget> commandPanel_;  // MainPanel, hidden in monitor mode
  TDataSendLog* sentCommands_ = nullptr;
  TSettings* directories_ = nullptr;
  TFormAnsSensor* emulator_ = nullptr;
  TFormUtilites* utilities_ = nullptr;
  TfrmCustomTable* customTable_ = nullptr;
  TForm7* cmdList_ = nullptr;
  TFormParser* parser_ = nullptr;
  TFormGraph* graph_ = nullptr;
  TFormMultiGraph* multiGraph_ = nullptr;
  ParserLogWindow* parserLog_ = nullptr;
  QPushButton* addPortsButton_ = nullptr;  // BtAddPorts
  TFormAddPorts* addPorts_ = nullptr;
  QPushButton* multiPortButton_ = nullptr;  // BtMultiPort
  TFormMultiPort* multiPort_ = nullptr;
  QPushButton* generatorButton_ = nullptr;  // BrutForceBT
  TBruteForce* generator_ = nullptr;
  QPushButton* packetStatsButton_ = nullptr;  // btnPacketStats
  TFormPacketsCNT* packetCounter_ = nullptr;
  QPushButton* asciiTableButton_ = nullptr;  // BtBTASCIITABLE
  TFormAsciiTable* asciiTable_ = nullptr;
  std::array<PortLogWindow*, 2> portLogs_{};
  ColourChooser chooser_;
  bool open_ = false;
  bool dialogMode_ = true;
  uint32_t windowColour_ = 0;  // 0: the button face
};
