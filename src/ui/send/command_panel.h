#pragma once
// The command panel MainPanel: the command line MainStrCmd with its history
// pop-up lstFastOldCmd, the "->" button, the suffix field AddStrCmd with the
// checksum marker list LBTail, the send mode cbbSendMode and the panel
// pnlSendInAdd of send-to-port buttons. Sending goes through the core's send
// pipeline. The line, the suffix and the mode are the core's command panel
// texts (which the sending modes send) and belong to the current terminal
// settings set.

#include <QFrame>
#include <QPointer>
#include <array>

#include "send/send_mode.h"
#include "terminal/main_terminal.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lorvex {
class SettingsSession;
}

class CommandPanel : public QFrame {
  Q_OBJECT

 public:
  // host: the main window; the two pop-up lists float over its area.
  CommandPanel(lorvex::MainTerminal& terminal, QWidget* host);

  // Null: the panel keeps its texts and mode to itself.
  void SetSettingsSession(lorvex::SettingsSession* session);
  // Shows the command panel's texts of the core (the sending modes send them;
  // loading a settings set fills them).
  void LoadFromCore();
  // WriteListCmd: the fields not yet in the current set go there (before the
  // sets are written).
  void StoreToSet();
  // The log window settings' look: background and text colour of the command
  // line, the suffix field and the two lists (0x00BBGGRR; a system colour code
  // keeps the normal look), bold for the command line and the suffix field.
  void SetFieldLook(uint32_t background, uint32_t font, bool bold);
  // Housekeeping: the line follows a command the core put into it; the
  // send-to-port buttons follow the pipeline's button states.
  void RefreshFromCore();

  // Focus moves of the program happen only in dialog mode.
  void SetDialogMode(bool on) { dialogMode_ = on; }
  // The marker list takes the place of this panel while it is shown.
  void SetStatisticsPanel(QWidget* panel) { statisticsPanel_ = panel; }
  // "Send File..." steps aside while the marker list is shown.
  void SetSendFileButton(QWidget* button) { sendFileButton_ = button; }

  lorvex::SendMode CurrentSendMode() const;
  // The controls other panels of the window watch, focus or hide.
  QLineEdit* CommandLine() const { return commandLine_; }
  QLineEdit* SuffixField() const { return suffix_; }
  QPushButton* SendButton() const { return sendButton_; }
  QListWidget* MarkerList() const { return markers_; }
  QWidget* SendToPortPanel() const { return sendToPort_; }
  // Hides the history pop-up and the marker list (a click on the panel).
  void HidePopups();

 signals:
  // A command went to the pipeline from this panel.
  void CommandSent();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void BuildControls();
  QWidget* BuildSendToPortPanel();
  void ConnectHandlers();

  // Command line.
  void MainStrCmdEnter();
  void MainStrCmdCtrlEnter();
  void BtSendClick();
  void MainStrCmdChange();
  void ShowCommandLine(const std::string& line);
  // History pop-up.
  void Button50Click();
  void ShowHistoryPopup();
  void PickHistoryItem();
  void CloseHistoryPopup(bool focusBack);
  // Suffix field and marker list.
  void AddStrCmdChange();
  void AddStrCmdExit();
  void Button51Click();
  void ShowMarkerList();
  void PickMarker();
  void CloseMarkerList(bool focusBack);
  // Send mode and the additional ports.
  void cbbSendModeChange(int index);
  void AddPortButtonClick(int port);
  void Bt3Click();

  std::string CommandText() const;
  std::string SuffixText() const;
  QRect PopupRectAbove(QWidget* anchor, int width, int rows) const;

  lorvex::MainTerminal& terminal_;
  QWidget* host_;
  lorvex::SettingsSession* session_ = nullptr;
  bool dialogMode_ = true;
  bool loading_ = false;

  QLineEdit* commandLine_ = nullptr;  // MainStrCmd
  QPushButton* historyButton_ = nullptr;  // Button50
  QPushButton* sendButton_ = nullptr;     // BtSend "->"
  QLineEdit* suffix_ = nullptr;           // AddStrCmd
  QPushButton* markerButton_ = nullptr;   // Button51
  QComboBox* sendMode_ = nullptr;         // cbbSendMode
  QListWidget* history_ = nullptr;        // lstFastOldCmd
  QListWidget* markers_ = nullptr;        // LBTail
  QWidget* sendToPort_ = nullptr;         // pnlSendInAdd
  QPushButton* sendToAll_ = nullptr;      // Bt3
  std::array<QPushButton*, 18> portButtons_{};  // Bt4..Bt21
  QPointer<QWidget> statisticsPanel_;     // PStats
  bool statisticsWasShown_ = false;
  QPointer<QWidget> sendFileButton_;      // Button49
  bool sendFileWasShown_ = false;
  // The core's texts last shown or written (8-bit code page), so the line is
  // replaced only when the core changed it.
  std::string shownLine_;
  std::string shownSuffix_ = "$0D";
};
