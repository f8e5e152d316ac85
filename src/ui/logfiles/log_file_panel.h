#pragma once
// The recording controls of the main port: "Start Log" (StartLog) with the
// log name dialog, the "Open LOG file?" question on stopping, "Open text log"
// (OpenLogBT) and "Open bin log" (OpenBinBT), and the hint line StaticText1
// holding STLog, the name of the files written. StaticText1 flashes yellow
// for a second when a recording starts (ClrColorTimer).
//
// The log folder is "Log files dir:" of the settings session; without one
// (tests) the panel keeps its own, empty at first (the program's folder).

#include <QFrame>
#include <string>

#include "terminal/main_terminal.h"

class QLabel;
class QPushButton;
class QTimer;
class TFormLogName;

namespace lorvex {
class SettingsSession;
}

class LogFilePanel final : public QFrame {
  Q_OBJECT

 public:
  explicit LogFilePanel(lorvex::MainTerminal& terminal, QWidget* parent = nullptr);

  void SetSettingsSession(lorvex::SettingsSession* session) { session_ = session; }
  // The log folder in use; without a session it can be set here.
  std::string& LogDir();

  TFormLogName* NameDialog() const { return nameDialog_; }
  // STLog, which the macro panel's tab views show and hide.
  QLabel* StatusLabel() const { return status_; }

  // Shows the recording's caption and STLog (also after the core stopped a
  // recording by itself, on the housekeeping tick).
  void ShowRecordingState();

 private:
  void StartLogClick();
  void OpenLogBTClick();
  void OpenBinBTClick();
  void OpenChosenFile(QPushButton* button, const std::string& current, std::string_view filter);
  void ClrColorTimerTimer();

  lorvex::MainTerminal& terminal_;
  lorvex::SettingsSession* session_ = nullptr;
  std::string ownLogDir_;
  QPushButton* startLog_ = nullptr;  // StartLog
  QPushButton* openText_ = nullptr;  // OpenLogBT
  QPushButton* openBin_ = nullptr;   // OpenBinBT
  QFrame* hintLine_ = nullptr;       // StaticText1
  QLabel* status_ = nullptr;         // STLog
  QTimer* clrColorTimer_ = nullptr;  // ClrColorTimer
  TFormLogName* nameDialog_ = nullptr;
};
