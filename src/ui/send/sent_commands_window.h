#pragma once
// The window "List of sent commands " (TDataSendLog): the memo WindowLog of
// the commands sent while the window is open, "Show send mode" (ChMode), the
// fill bar pbFlow and "Clear". The lines live in the send pipeline's
// SentCommandsLog; the window only shows them.

#include <QTimer>
#include <QWidget>

#include "terminal/main_terminal.h"

class QCheckBox;
class QProgressBar;
class QPushButton;
class LogView;

class TDataSendLog : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kRefreshMs = 100;

  TDataSendLog(lorvex::MainTerminal& terminal, QWidget* parent);

  // Opens the window: it takes the main window's colour, the memo the colour
  // and font of the main log; recording starts.
  void Open(const QColor& windowColour);
  // The fill bar and the memo follow the log now instead of at the next tick.
  void Refresh();

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ChModeClick(bool on);
  void ClrButtonClick();

  lorvex::MainTerminal& terminal_;
  LogView* memo_ = nullptr;         // WindowLog
  QCheckBox* showMode_ = nullptr;   // ChMode
  QProgressBar* fill_ = nullptr;    // pbFlow
  QPushButton* clear_ = nullptr;    // ClrButton
  QTimer refresh_;
};
