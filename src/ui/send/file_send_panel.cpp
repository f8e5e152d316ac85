/*
 * Sends a file from the panel. The button click starts or stops sending, a precise timer ticks the
 * core's TimedFileSender, and RefreshFromCore copies the core's view back onto the controls after
 * every action. The timer runs only while the sender reports TimerWanted. Each tick stops the
 * timer first, and RefreshFromCore restarts it, so ticks never overlap. The file path comes from
 * AskForFile, which uses the test chooser when one is set and a modal dialog otherwise.
 */
#include "ui/send/file_send_panel.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "send/command_file.h"
#include "send/file_sending.h"
#include "ui/widgets/button_busy.h"
#include "ui/widgets/ui_path.h"
#include "ui/widgets/ui_text.h"

// Builds the button row and the label. The pause button starts hidden until the core's view asks
// for it, and the timer is created here but not started.
FileSendPanel::FileSendPanel(lorvex::MainTerminal& terminal, QWidget* parent)
    : QFrame(parent), terminal_(terminal) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto* row = new QHBoxLayout();
  sendFile_ = new QPushButton(FromCp1251(lorvex::kSendFileButtonCaption), this);
  sendFile_->setObjectName("Button49");
  sendFile_->setToolTip(FromCp1251(lorvex::kSendFileButtonHint));
  pause_ = new QPushButton(FromCp1251(lorvex::kPauseFileSendCaption), this);
  pause_->setObjectName("SendFilePause");
  pause_->hide();
  row->addWidget(sendFile_);
  row->addWidget(pause_);
  layout->addLayout(row);
  label_ = new QLabel(this);
  label_->setObjectName("SendFileLavel");
  layout->addWidget(label_);
  timer_ = new QTimer(this);
  timer_->setObjectName("TimerSendFile");
  timer_->setInterval(lorvex::TimedFileSender::kTimerMs);
  timer_->setTimerType(Qt::PreciseTimer);
  connect(sendFile_, &QPushButton::clicked, this, &FileSendPanel::Button49Click);
  connect(pause_, &QPushButton::clicked, this, &FileSendPanel::SendFilePauseClick);
  connect(timer_, &QTimer::timeout, this, &FileSendPanel::TimerSendFileTimer);
}

// One button serves three cases, checked in order. Any running send (timed or immediate) is
// stopped; a closed port asks the user to open it; otherwise a file is picked and handed to the
// sender. An empty pick starts nothing.
void FileSendPanel::Button49Click() {
  const ButtonBusy busy(sendFile_);
  lorvex::TimedFileSender& sender = terminal_.fileSender();
  if (sender.Running() || terminal_.fileSendNow().Active()) {
    lorvex::StopFileSending(sender, terminal_.fileSendNow());
  } else if (!terminal_.connection().IsPortOpen()) {
    terminal_.send().AskToOpenPort();
  } else {
    const std::string folder =
        lorvex::CommandFileDialogFolder(dataFolder_ ? dataFolder_() : std::string());
    const QString picked = AskForFile(FromPath(folder));
    if (!picked.isEmpty()) (void)sender.Start(ToPath(picked));  // refusals are said by the core
  }
  // Refreshing in every branch keeps the caption and the timer in step with the new state.
  RefreshFromCore();
}

void FileSendPanel::SendFilePauseClick() {
  terminal_.fileSender().TogglePause();
  RefreshFromCore();
}

void FileSendPanel::TimerSendFileTimer() {
  // The tick may show a message: the timer rests meanwhile.
  timer_->stop();
  terminal_.fileSender().Tick();
  // This restarts the timer if the sender still wants ticks; otherwise the timer stays stopped.
  RefreshFromCore();
}

void FileSendPanel::RefreshFromCore() {
  const lorvex::TimedFileSendView v =
      lorvex::FileSendingView(terminal_.fileSender(), terminal_.fileSendNow());
  sendFile_->setText(
      FromCp1251(v.running ? lorvex::kStopSendCaption : lorvex::kSendFileButtonCaption));
  QFont font = sendFile_->font();
  font.setBold(v.running);
  font.setUnderline(v.running);
  sendFile_->setFont(font);
  pause_->setVisible(v.pauseVisible);
  pause_->setText(
      FromCp1251(v.paused ? lorvex::kContinueFileSendCaption : lorvex::kPauseFileSendCaption));
  label_->setText(FromCp1251(v.label));
  const bool wanted = terminal_.fileSender().TimerWanted();
  // The timer is started only when it is idle, because start on an active QTimer would restart its
  // interval.
  if (wanted && !timer_->isActive()) timer_->start();
  if (!wanted) timer_->stop();
}

QString FileSendPanel::AskForFile(const QString& folder) {
  // A test chooser, when set, replaces the dialog entirely.
  if (chooser_) return chooser_(folder);
  QFileDialog dialog(window(), FromCp1251(lorvex::kSendFileButtonCaption), folder);
  dialog.setObjectName("SendFileDialog");
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (dialog.exec() != QDialog::Accepted) return {};
  // value(0) yields an empty string when nothing was selected, which callers treat as a cancel.
  return dialog.selectedFiles().value(0);
}
