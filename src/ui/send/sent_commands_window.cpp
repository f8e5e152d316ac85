/*
 * Builds the window that shows the send pipeline's SentCommandsLog and keeps it in step with that
 * log. Open copies the main log's font, bold and background into the memo, sets "Show send mode"
 * from the log, tells the log to open and starts a 100 ms refresh timer. Each tick, and each
 * Clear, puts the log's fill position into the bar and repaints the memo from the log's lines.
 * Closing stops the timer, closes the log and emits Closed.
 */
#include "ui/send/sent_commands_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "send/sent_commands_log.h"
#include "ui/widgets/button_busy.h"
#include "ui/receive/log_view.h"
#include "ui/widgets/ui_text.h"

TDataSendLog::TDataSendLog(lorvex::MainTerminal& terminal, QWidget* parent)
    : QWidget(parent, Qt::Window), terminal_(terminal) {
  setObjectName("DataSendLog");
  setWindowTitle(FromCp1251(lorvex::SentCommandsLog::kCaption));
  resize(420, 360);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  memo_ = new LogView(this);
  memo_->setObjectName("WindowLog");
  // The memo is given the address of the log's line store, so Refresh repaints whatever the log
  // holds at that moment.
  memo_->SetStore(&terminal_.send().sentLog().Lines());
  layout->addWidget(memo_, 1);
  auto* row = new QHBoxLayout();
  showMode_ = new QCheckBox("Show send mode", this);
  showMode_->setObjectName("ChMode");
  fill_ = new QProgressBar(this);
  fill_->setObjectName("pbFlow");
  fill_->setToolTip("Filling before automatic cleaning");
  // The bar's maximum is the log's line limit, so a full bar means FillPosition has reached
  // kMaxLines.
  fill_->setRange(0, static_cast<int>(lorvex::SentCommandsLog::kMaxLines));
  fill_->setTextVisible(false);
  clear_ = new QPushButton("Clear", this);
  clear_->setObjectName("ClrButton");
  row->addWidget(showMode_);
  row->addWidget(fill_, 1);
  row->addWidget(clear_);
  layout->addLayout(row);

  // The timer is only set up here; it first runs when Open starts it and stops in closeEvent.
  refresh_.setParent(this);
  refresh_.setInterval(kRefreshMs);
  connect(&refresh_, &QTimer::timeout, this, &TDataSendLog::Refresh);
  connect(showMode_, &QCheckBox::clicked, this, &TDataSendLog::ChModeClick);
  connect(clear_, &QPushButton::clicked, this, &TDataSendLog::ClrButtonClick);
}

void TDataSendLog::Open(const QColor& windowColour) {
  QPalette p = palette();
  // An invalid colour, such as a default QColor, falls back to the default palette's window
  // colour.
  p.setColor(QPalette::Window, windowColour.isValid() ? windowColour : QPalette().color(QPalette::Window));
  setPalette(p);
  setAutoFillBackground(true);
  const lorvex::LogWindowSettings& s = terminal_.windowSettings();
  memo_->SetFontSize(s.fontSize);
  memo_->SetBold(s.bold);
  memo_->SetBackground(FromBgr(s.backgroundColour));
  lorvex::SentCommandsLog& log = terminal_.send().sentLog();
  {
    // The box is set from the log with its signals blocked, so loading it does not call
    // SetShowSendMode.
    const QSignalBlocker block(showMode_);
    showMode_->setChecked(log.ShowSendMode());
  }
  // The log is opened before the first Refresh and before the timer starts, so the first paint
  // already shows the opened log.
  log.Open();
  Refresh();
  refresh_.start();
  show();
  raise();
  activateWindow();
}

void TDataSendLog::Refresh() {
  fill_->setValue(static_cast<int>(terminal_.send().sentLog().FillPosition()));
  memo_->Refresh();
}

void TDataSendLog::ChModeClick(bool on) { terminal_.send().sentLog().SetShowSendMode(on); }

void TDataSendLog::ClrButtonClick() {
  const ButtonBusy busy(clear_);
  terminal_.send().sentLog().Clear();
  Refresh();
}

void TDataSendLog::closeEvent(QCloseEvent* event) {
  // The timer stops before the log closes, so no tick reads a closed log. Closed is emitted before
  // the base close handling.
  refresh_.stop();
  terminal_.send().sentLog().Close();
  emit Closed();
  QWidget::closeEvent(event);
}
