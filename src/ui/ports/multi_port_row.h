#pragma once
// One row of the window "Add ports [1..16]": hub port n's device list,
// "Connect", line settings, receivers, activity light and the ">" that
// selects it for the panel. Built by index; every control's object name ends
// in the row number (cbbPort3, BtConnect3, ChMainLog3, ...). Every change is
// written into the port's record and applied to the running port.

#include <QWidget>
#include <cstdint>

#include "ports/hub_port.h"
#include "ports/hub_port_settings.h"
#include "terminal/main_terminal.h"
#include "ui/ports/add_port_group.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

class MultiPortRow : public QWidget {
  Q_OBJECT

 public:
  // The activity light stays on for this many ticks after bytes came in.
  static constexpr int kActivityTicks = 50;

  MultiPortRow(int index, lorvex::MainTerminal& terminal, lorvex::HubPortRecord& record,
               AddPortDialogs& dialogs, QWidget* parent = nullptr);

  int Index() const { return index_; }
  QRadioButton* Selector() const { return select_; }
  // The receiver boxes: 0 "MainLog", 1 "SecondLog", 2 "Parsers".
  QCheckBox* Receiver(int which) const;
  // Shows the record's line settings and receivers.
  void LoadFromRecord();
  // "Scan ports": the device list of a closed port, the last used name first.
  void Scan();
  void ConnectClick();
  // Closes the port (rescanning its list), as "Disconnect" does.
  void Disconnect();
  // The timer's refresh: activity light, a port closed by the core, the
  // files' state.
  void Refresh();
  // The window closes: the files close, their flags stay in the record so
  // recording resumes at the next start.
  void CloseFiles();
  // "Rewr.ALL": the file being recorded is emptied; a failure paints the
  // row's box red. Nothing happens while that recording is off.
  void EmptyTextFile();
  void EmptyBinFile();
  QPushButton* LogButton() const { return log_; }
  // The text of the row's port list.
  QString PortText() const;

 signals:
  void selected(int index);
  // "Log": the port's log window is wanted.
  void logRequested(int index);

 private:
  void StoreLine();
  void StoreReceivers();
  void ShowLineState();
  void Report(const std::string& message);
  void TextFileClick(bool on);
  void BinFileClick(bool on);
  // Reopens the files the record says were recording (start).
  void ResumeFiles();
  QString Folder() const;

  const int index_;
  lorvex::MainTerminal& terminal_;
  lorvex::HubPort& port_;
  lorvex::HubPortRecord& record_;
  AddPortDialogs& dialogs_;
  uint32_t shownErrors_ = 0;
  bool loading_ = false;
  bool shownOpen_ = false;
  uint32_t lastTotal_ = 0;
  int activity_ = 0;

  QComboBox* portName_ = nullptr;
  QPushButton* connect_ = nullptr;
  QComboBox* baud_ = nullptr;
  QComboBox* bits_ = nullptr;
  QComboBox* parity_ = nullptr;
  QComboBox* stopBits_ = nullptr;
  QComboBox* handshake_ = nullptr;
  QCheckBox* mainLog_ = nullptr;
  QCheckBox* secondLog_ = nullptr;
  QCheckBox* parsers_ = nullptr;
  QCheckBox* textFile_ = nullptr;
  QCheckBox* binFile_ = nullptr;
  QLabel* textErrors_ = nullptr;
  QFrame* light_ = nullptr;
  QRadioButton* select_ = nullptr;
  QPushButton* log_ = nullptr;
};
