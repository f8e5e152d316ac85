/*
 * A window-modal dialog shows a command file's name, how much of it has been read as a bar from 0
 * to 100, and a Cancel button. The loader calls ShowPercent again and again, and the first call
 * shows the dialog. Cancel, Escape and closing the frame all go through reject. reject emits
 * Cancelled only when the dialog was visible, so hiding a dialog that is already hidden reports
 * nothing.
 */
#include "ui/send/command_file_progress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/widgets/button_busy.h"

CommandFileProgress::CommandFileProgress(QWidget* parent) : QDialog(parent) {
  setObjectName("FormCmdFileProgress");
  setWindowTitle("Cmd file...");
  // Window-modal: the main window repaints and its timers run, but nothing
  // else can be started there until the file is in or loading is cancelled.
  setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(this);
  fileName_ = new QLabel(this);
  fileName_->setObjectName("lblCmdFileName");
  fileName_->setTextInteractionFlags(Qt::NoTextInteraction);
  fileName_->setMinimumWidth(360);
  bar_ = new QProgressBar(this);
  bar_->setObjectName("pbCmdFile");
  bar_->setRange(0, 100);
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("BtCmdFileCancel");
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  row->addWidget(cancel_);
  layout->addWidget(fileName_);
  layout->addWidget(bar_);
  layout->addLayout(row);
  connect(cancel_, &QPushButton::clicked, this, [this] {
    const ButtonBusy busy(cancel_);
    reject();
  });
}

void CommandFileProgress::ShowPercent(const QString& fileName, int percent) {
  if (fileName_->text() != fileName) fileName_->setText(fileName);
  // Values out of range are clamped: 130 shows as 100 and -5 shows as 0.
  bar_->setValue(std::clamp(percent, 0, 100));
  if (isHidden()) show();
}

int CommandFileProgress::Percent() const { return bar_->value(); }

void CommandFileProgress::reject() {
  // Visibility must be read before QDialog::reject hides the window, because afterwards it would
  // always be false.
  const bool shown = isVisible();
  QDialog::reject();  // hides the window
  if (shown) emit Cancelled();
}
