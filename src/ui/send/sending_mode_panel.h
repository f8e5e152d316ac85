#pragma once
// The automatic sending modes on the main window: the mode combo box
// CBModeSend ("Mode:"), the period field PeriodTX, "Cyclic sending"
// (CiklSend), "Cmd file..." (ButtonReadFile), "Cmd from file" (SendStart)
// and the command file list OldCmdList. Every rule lives in the terminal's
// SendingModes; the panel reads the picked file a chunk per timer tick and
// shows the progress of a long read.
//
// While a command file is loaded the macro panel TabEditCmd and the macro
// view switch make room for the list; they come back when the file is
// dropped.

#include <QFrame>
#include <string>

#include "terminal/main_terminal.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListView;
class QModelIndex;
class QPushButton;
class QTimer;
class CommandFileProgress;
class CommandListModel;

namespace lorvex {
class SettingsSession;
}

class SendingModePanel final : public QFrame {
  Q_OBJECT

 public:
  // window: the main window, where the progress and the file dialog show;
  // commandLine: MainStrCmd, whose width the list takes and which gets the
  // focus after a pick. The window connects CommandLineChanged to the command
  // panel and the display modes to SetDialogMode.
  SendingModePanel(lorvex::MainTerminal& terminal, QWidget* window, QWidget* commandLine);
  ~SendingModePanel() override;

  // The "Command files dir:" of the global settings is where the file dialog
  // opens. Null: the dialog's own folder.
  void SetSettingsSession(lorvex::SettingsSession* session);
  // Shows the mode, the period and "Cyclic sending" of the core.
  void LoadFromCore();
  // The housekeeping tick: the line the sending modes are at, the period a
  // pause line set, the controls the mode enables.
  void RefreshFromCore();

  bool LoadingFile() const;
  // Chunks read by the loading timer since the last file was picked.
  int LoadingSteps() const { return loadingSteps_; }
  CommandFileProgress* Progress() const { return progress_; }
  QListView* CommandList() const { return list_; }      // OldCmdList
  QPushButton* ReadFileButton() const { return readFile_; }  // ButtonReadFile

 public slots:
  // Focus moves of the program happen only in dialog mode.
  void SetDialogMode(bool on) { dialogMode_ = on; }

 signals:
  // "Cmd file..." was pressed: the settings-set selector panel hides.
  void ReadFileClicked();
  // A command file came in (true) or was dropped (false).
  void CommandFileChanged(bool loaded);
  // The sending modes put a command into the command line.
  void CommandLineChanged();
  // One chunk of the command file was read.
  void LoadingStep();
  // The macro panel and its view switch ("Name", "Command") make room for the
  // command file's list (false) or come back (true). The set name label
  // follows the core by itself (it shows the path).
  void MacroSideShown(bool shown);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildControls();
  void ConnectHandlers();

  // Handlers.
  void CBModeSendChange(int index);
  void PeriodTXChange(const QString& text);
  void PeriodTXExit();
  void CiklSendClick(bool ticked);
  void ButtonReadFileClick();
  void SendStartClick();
  void OldCmdListClick(const QModelIndex& index);
  void LoadTimerTimer();
  void ProgressCancelled();

  // "Cmd file...": asks for a file and starts reading it.
  void ReadCommandFile();
  QString AskForFile(const QString& folder);
  void StartLoading();
  void EndLoading();
  // Shows the command file controls (or the macros) as the core has them.
  void ShowCommandFile();
  void ShowControls();
  void ShowSelectedLine();
  void ShowPeriodText();
  void PaintPeriodField();
  void FitListWidth();

  lorvex::SendingModes& modes() { return terminal_.sendingModes(); }
  const lorvex::SendingModes& modes() const { return terminal_.sendingModes(); }

  lorvex::MainTerminal& terminal_;
  QWidget* window_;
  QWidget* commandLine_;  // MainStrCmd
  lorvex::SettingsSession* session_ = nullptr;
  bool dialogMode_ = true;
  bool loading_ = false;  // controls being filled from the core

  QComboBox* mode_ = nullptr;          // CBModeSend
  QLineEdit* period_ = nullptr;        // PeriodTX
  QCheckBox* cyclic_ = nullptr;        // CiklSend
  QPushButton* readFile_ = nullptr;    // ButtonReadFile
  QPushButton* sendStart_ = nullptr;   // SendStart
  QListView* list_ = nullptr;          // OldCmdList
  CommandListModel* model_ = nullptr;
  CommandFileProgress* progress_ = nullptr;
  QTimer* loadTimer_ = nullptr;        // reads the file a chunk per tick
  int loadingSteps_ = 0;
  bool listClickBusy_ = false;

  // What the panel shows of the core, so it repaints only on a change.
  int shownPeriodRevision_ = -1;  // -1: the field is to show the core's period
  bool periodRejected_ = false;
  bool shownLoaded_ = false;
  bool fileActionDone_ = false;  // a file was picked or dropped once
  std::size_t shownSelected_ = static_cast<std::size_t>(-1);
};
