#pragma once
// The window "Answer emulator" (TFormAnsSensor): the list bar ("Name list: ",
// "<<<", the name edit with its drop-down of the 20 names, ">>>"), the work
// mode "Auto" / "Manual", the list scope "Only this one " / "All", the start
// button, the "Incoming packet" fields, the counters with "R", the request
// and answer rows, "Delay, ms", the clearing and clipboard buttons, the
// template group and the ".ecfg" files.
//
// Matching and sending run in the terminal's 1 ms receive timer; the window
// only shows what the emulator did: its refresh timer redraws when the
// emulator's revision moved and keeps the incoming mode field lime while the
// emulator says so.

#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "terminal/main_terminal.h"

class DigitEdit;
class EmulatorAnswerRows;
class EmulatorRequestRows;
class EmulatorTemplatesPanel;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class StoredLineEdit;
class UpDownButtons;

namespace lorvex {
class SettingsSession;
}

class TFormAnsSensor : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kRefreshMs = 40;
  // Picks a configuration file to open or to save; empty: cancelled.
  using FileChooser =
      std::function<QString(const QString& title, const QString& folder, const QString& filter)>;

  TFormAnsSensor(lorvex::MainTerminal& terminal, QWidget* parent);

  // The global settings receive the modes when the window closes; the file
  // dialogs start in their command files folder. Null: neither.
  void SetSettingsSession(lorvex::SettingsSession* session) { session_ = session; }
  // Opens the window: the packet input goes on and the current list shows.
  void Open();

  // Replace the file dialogs (tests).
  void SetOpenFileChooser(FileChooser chooser) { openChooser_ = std::move(chooser); }
  void SetSaveFileChooser(FileChooser chooser) { saveChooser_ = std::move(chooser); }
  void SetAnswerFileChooser(std::function<QString()> chooser);

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* BuildListBar();
  QWidget* BuildRunBar();
  QWidget* BuildCounters();
  QWidget* BuildDelays();
  QWidget* BuildListButtons();
  QWidget* BuildFileBar();
  QPushButton* AddButton(QWidget* parent, const char* name, const char* caption);

  // Showing.
  void ShowListFromCore();
  void ShowSelectedRequest();
  void ShowListName();
  void ShowDelays();
  void ShowRunState();
  void ShowCounters();
  void ShowListButtons();
  void ShowIncoming();
  void RefreshTimerTimer();

  // Handlers.
  void ListStepClick(QPushButton* button, bool next);
  void ListNameStore(const QString& text);
  void ShowListNames();
  void PickListName();
  void StartStopClick();
  void ResetCountersClick();
  void DelayTyped(bool maximum, const QString& text);
  void DelayStep(bool maximum, bool up);
  void ZeroDelayClick();
  void ListActionClick(QPushButton* button, void (lorvex::EmulatorEditor::*action)());
  void LoadCfgClick();
  void SaveCfgClick();
  QString DialogFolder() const;

  lorvex::EmulatorEditor& editor() { return terminal_.emulatorEditor(); }
  lorvex::AnswerEmulator& emulator() { return terminal_.emulator(); }

  lorvex::MainTerminal& terminal_;
  lorvex::SettingsSession* session_ = nullptr;
  FileChooser openChooser_;
  FileChooser saveChooser_;
  QTimer refresh_;

  // List bar.
  QPushButton* prevList_ = nullptr;      // BtPrevList "<<<"
  QPushButton* nextList_ = nullptr;      // BtNextList ">>>"
  StoredLineEdit* listName_ = nullptr;   // EdListName
  QPushButton* namesButton_ = nullptr;   // BtListNames
  QListWidget* names_ = nullptr;         // LbListNames
  // Modes, run state, incoming packet and counters.
  QRadioButton* auto_ = nullptr;         // RbAuto
  QRadioButton* manual_ = nullptr;       // RbManual
  QRadioButton* onlyThisOne_ = nullptr;  // RbOnlyThisOne
  QRadioButton* allLists_ = nullptr;     // RbAll
  QPushButton* startStop_ = nullptr;     // BtStartStop
  QLineEdit* incoming_ = nullptr;        // EdIncoming
  QLineEdit* incomingMode_ = nullptr;    // EdIncomingMode
  QLabel* readCount_ = nullptr;          // LblRead
  QLabel* sendCounts_ = nullptr;         // LblSend
  QPushButton* resetCounters_ = nullptr; // BtResetCounters "R"
  // Rows and templates.
  EmulatorRequestRows* requests_ = nullptr;
  EmulatorAnswerRows* answers_ = nullptr;
  EmulatorTemplatesPanel* templates_ = nullptr;
  // "Delay, ms".
  DigitEdit* delayMin_ = nullptr;        // EdDelayMin
  DigitEdit* delayMax_ = nullptr;        // EdDelayMax
  QPushButton* zeroDelay_ = nullptr;     // BtZeroDelay "0"
  // Clearing and clipboards.
  QPushButton* cancelAction_ = nullptr;  // BtCancelAction
  QPushButton* insertList_ = nullptr;    // BtInsertList
  QPushButton* pasteAnswers_ = nullptr;  // BtPasteAns
  // Files.
  QPushButton* loadCfg_ = nullptr;       // BtLoadCfg
  QPushButton* saveCfg_ = nullptr;       // BtSaveCfg
  QLabel* cfgFile_ = nullptr;            // LblCfgFile

  // What is shown, so the refresh timer redraws only what moved.
  uint64_t shownRevision_ = 0;
  int shownList_ = 0;
  int shownRequest_ = 0;
  bool shownLime_ = false;
  std::string shownIncoming_;
};
