#pragma once
// "Send File..." Button49 with the pause button SendFilePause, the progress
// label SendFileLavel and the timer TimerSendFile (1 ms) that reads the file
// and sends its slices. The file dialog SendFileDialog opens in the folder
// "Data files dir:". While a "[sendfile:]" file goes out, the button shows
// "Stop send" as well and cancels it.

#include <QFrame>
#include <functional>

#include "terminal/main_terminal.h"

class QLabel;
class QPushButton;
class QTimer;

class FileSendPanel final : public QFrame {
  Q_OBJECT

 public:
  FileSendPanel(lorvex::MainTerminal& terminal, QWidget* parent);

  // The folder of the file dialog ("Data files dir:"); empty for the
  // dialog's own choice.
  void SetDataFolder(std::function<std::string()> folder) { dataFolder_ = std::move(folder); }
  // Tests answer the dialog: returns the chosen path or an empty text.
  void SetFileChooser(std::function<QString(const QString& folder)> chooser) {
    chooser_ = std::move(chooser);
  }
  // Housekeeping: a "[sendfile:]" file started elsewhere shows here.
  void RefreshFromCore();

  QPushButton* SendFileButton() const { return sendFile_; }

 private:
  void Button49Click();
  void SendFilePauseClick();
  void TimerSendFileTimer();
  QString AskForFile(const QString& folder);

  lorvex::MainTerminal& terminal_;
  std::function<std::string()> dataFolder_;
  std::function<QString(const QString&)> chooser_;
  QPushButton* sendFile_ = nullptr;  // Button49
  QPushButton* pause_ = nullptr;     // SendFilePause
  QLabel* label_ = nullptr;          // SendFileLavel
  QTimer* timer_ = nullptr;          // TimerSendFile
};
