#pragma once
// The main window's controls of the log rules and log files, put in their
// places: the filter and recording row under the display switches, the
// "Autocleaning", "Event alert" and "Event log" pages, the packet statistics
// above the event memo, and the notice window TFormEvent. The main window
// creates one and calls it at load, on its housekeeping tick and when it gets
// its settings session.

#include <QObject>

#include "terminal/main_terminal.h"

class QBoxLayout;
class QFrame;
class QMainWindow;
class AutoCleanPage;
class EventAlertPage;
class EventLogPage;
class FilterPanel;
class LogFilePanel;
class SeparationPanel;
class StatisticsLabels;
class TFormEvent;

namespace lorvex {
class SettingsSession;
}

struct LogToolsPlaces {
  QMainWindow* mainWindow = nullptr;
  QBoxLayout* column = nullptr;  // the filter row goes under the panel outMode
  QWidget* outMode = nullptr;    // OutMode, the display switches
  SeparationPanel* pages = nullptr;
  QFrame* statsPanel = nullptr;  // PStats; its layout gets the statistics first
  QFrame* eventMemo = nullptr;   // EventLog
};

class LogTools final : public QObject {
  Q_OBJECT

 public:
  LogTools(lorvex::MainTerminal& terminal, const LogToolsPlaces& places);

  void SetSettingsSession(lorvex::SettingsSession* session);
  // Puts the core's settings into the controls.
  void LoadFromCore();
  // CustomFunctions: labels, the recording's and the events file's state.
  void HousekeepingTick(const lorvex::HousekeepingView& view);

  FilterPanel* Filter() const { return filter_; }
  LogFilePanel* LogFiles() const { return logFiles_; }
  StatisticsLabels* Statistics() const { return statistics_; }
  TFormEvent* Notice() const { return notice_; }

 signals:
  // "Event setup" wants the "Add menu..." panel open (it is closed).
  void ToolMenuWanted();

 protected:
  // The main window's close also closes the notice window.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OpenEventAlertSetup();

  QMainWindow* mainWindow_;
  SeparationPanel* pages_;
  FilterPanel* filter_ = nullptr;
  LogFilePanel* logFiles_ = nullptr;
  AutoCleanPage* autoClean_ = nullptr;
  EventAlertPage* eventAlert_ = nullptr;
  EventLogPage* eventLog_ = nullptr;
  StatisticsLabels* statistics_ = nullptr;
  TFormEvent* notice_ = nullptr;
};
