#pragma once
// The "Event log" page: "Write in file" (ChEventWriteInLog) mirrors the event
// log into "Events.txt", "Open log" (BtOpenLogEvents) shows that file. The
// event memo EventLog has a single-line border while the file is open.
//
// With a settings session the box goes through it (it keeps the flag and the
// stored path for the settings file); without one (tests) the page opens the
// events file itself, in the current folder.

#include <QGroupBox>
#include <string>

#include "terminal/main_terminal.h"

class QCheckBox;
class QFrame;
class QPushButton;

namespace lorvex {
class SettingsSession;
}

class EventLogPage final : public QGroupBox {
  Q_OBJECT

 public:
  // memo is the event memo whose border follows the file.
  EventLogPage(lorvex::MainTerminal& terminal, QFrame* memo, QWidget* parent = nullptr);

  void SetSettingsSession(lorvex::SettingsSession* session);
  void LoadFromCore();
  // Housekeeping tick: a file the core closed (a refused write) unticks the
  // box.
  void HousekeepingTick(bool eventsFileClosed);

 private:
  void ChEventWriteInLogClick(bool on);
  void BtOpenLogEventsClick();
  void ShowFileState();
  std::string& StoredPath();

  lorvex::MainTerminal& terminal_;
  lorvex::SettingsSession* session_ = nullptr;
  QFrame* memo_ = nullptr;
  QCheckBox* writeInFile_ = nullptr;  // ChEventWriteInLog
  QPushButton* openLog_ = nullptr;    // BtOpenLogEvents
  std::string ownStoredPath_;         // without a session
};
