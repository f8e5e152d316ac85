/*
 * Runs the main port's recording controls: starting goes through the log name dialog and then the
 * terminal's LogRecording, stopping may hand the finished file to the desktop viewer, and the two
 * open buttons pick a text or binary log with a file dialog. The caption of "Start Log" and the
 * status line are always redrawn from the recording. The log folder is read through LogDir, from
 * the settings session when one is set and otherwise from the panel's own string. A single-shot
 * timer takes back the yellow flash of the hint line.
 */
#include "ui/logfiles/log_file_panel.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include "logfiles/log_name.h"
#include "terminal/settings_session.h"
#include "ui/widgets/button_busy.h"
#include "ui/logfiles/log_name_dialog.h"
#include "ui/widgets/log_viewer.h"
#include "ui/widgets/ui_path.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"

namespace {

// How long, in milliseconds, the hint line stays yellow after a recording starts.
constexpr int kFlashMs = 1000;

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption,
                        const char* hint) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setToolTip(hint);
  return b;
}

// "Log text|*.txt|All files|*.*" as a file dialog's filter list.
QString DialogFilter(std::string_view filter) {
  const QStringList parts = FromCp1251(filter).split('|');
  QStringList entries;
  // Parts are taken in pairs of caption and pattern; "Log text|*.txt|All files|*.*" becomes "Log
  // text (*.txt);;All files (*.*)", and an odd last part without a pattern is dropped by the i + 1
  // bound.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    entries << QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1]);
  }
  return entries.join(QStringLiteral(";;"));
}

}  // namespace

LogFilePanel::LogFilePanel(lorvex::MainTerminal& terminal, QWidget* parent)
    : QFrame(parent), terminal_(terminal) {
  setObjectName("LogFilePanel");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  startLog_ = MakeButton(this, "StartLog", "Start Log", "Ctrl write log in file");
  openText_ = MakeButton(this, "OpenLogBT", "Open text log", "Open a text log file for viewing");
  openBin_ = MakeButton(this, "OpenBinBT", "Open bin log", "Open the binary log file for viewing");
  hintLine_ = new QFrame(this);
  hintLine_->setObjectName("StaticText1");
  hintLine_->setFrameShape(QFrame::Panel);
  hintLine_->setFrameShadow(QFrame::Sunken);
  auto* hintRow = new QHBoxLayout(hintLine_);
  hintRow->setContentsMargins(4, 1, 4, 1);
  status_ = new QLabel(hintLine_);
  status_->setObjectName("STLog");
  status_->setMinimumWidth(120);
  status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  hintRow->addWidget(status_);
  row->addWidget(startLog_);
  row->addWidget(hintLine_, 1);
  row->addWidget(openText_);
  row->addWidget(openBin_);

  // Single-shot, so each start paints the hint line once and the timer clears it once.
  clrColorTimer_ = new QTimer(this);
  clrColorTimer_->setObjectName("ClrColorTimer");
  clrColorTimer_->setSingleShot(true);
  clrColorTimer_->setInterval(kFlashMs);
  nameDialog_ = new TFormLogName(this);

  connect(startLog_, &QPushButton::clicked, this, &LogFilePanel::StartLogClick);
  connect(openText_, &QPushButton::clicked, this, &LogFilePanel::OpenLogBTClick);
  connect(openBin_, &QPushButton::clicked, this, &LogFilePanel::OpenBinBTClick);
  connect(clrColorTimer_, &QTimer::timeout, this, &LogFilePanel::ClrColorTimerTimer);
  ShowRecordingState();
}

std::string& LogFilePanel::LogDir() {
  // A reference either into the session's global settings or to ownLogDir_, so both cases read and
  // write the same way.
  return session_ != nullptr ? session_->config().Global().logDir : ownLogDir_;
}

void LogFilePanel::ShowRecordingState() {
  const lorvex::LogRecording& r = terminal_.recording();
  startLog_->setText(FromCp1251(r.StartLogCaption()));
  const QString status = FromCp1251(r.StatusText());
  status_->setText(status);
  status_->setToolTip(status);
}

void LogFilePanel::StartLogClick() {
  const ButtonBusy busy(startLog_);
  lorvex::LogRecording& recording = terminal_.recording();
  // The one button both stops and starts: while recording it stops, otherwise it asks for a name
  // first.
  if (recording.Recording()) {
    // StopLog gives back the path to show; an empty path opens nothing.
    const std::string toShow = recording.StopLog();
    ShowRecordingState();
    if (!toShow.empty()) OpenInViewer(toShow, terminal_.prompt());
    return;
  }
  nameDialog_->Prepare(terminal_.clock().Now());
  // Cancelling the name dialog starts nothing and leaves the panel as it was.
  if (nameDialog_->exec() != QDialog::Accepted) return;
  // A folder that no longer exists is replaced in the settings by the
  // program's own.
  // Every file that could not be created was shown and written as an event.
  (void)recording.StartLog(nameDialog_->Choice(), LogDir());
  ShowRecordingState();
  // The result of StartLog is not used; whether recording actually began is read again here and
  // decides the yellow flash.
  if (recording.Recording()) {
    PaintField(hintLine_, kYellow);
    clrColorTimer_->start();
  }
}

void LogFilePanel::ClrColorTimerTimer() {
  // Stopping a single-shot timer that has already fired does nothing; the hint line gets the
  // default colour back.
  clrColorTimer_->stop();
  PaintField(hintLine_, QColor());
}

void LogFilePanel::OpenLogBTClick() {
  OpenChosenFile(openText_, terminal_.recording().TextFileName(), lorvex::kTextLogFilter);
}

void LogFilePanel::OpenBinBTClick() {
  OpenChosenFile(openBin_, terminal_.recording().BinaryFileName(), lorvex::kBinLogFilter);
}

// The file dialog starts in the log folder, with the current file chosen
// when there is one.
void LogFilePanel::OpenChosenFile(QPushButton* button, const std::string& current,
                                  std::string_view filter) {
  const ButtonBusy busy(button);
  std::string start = current;
  // The dialog starts at the current file; with none it starts in the log folder, or the program's
  // folder when the log folder is empty.
  if (start.empty()) {
    start = LogDir().empty() ? terminal_.recording().ProgramDir() : LogDir();
  }
  const QString chosen = QFileDialog::getOpenFileName(window(), button->text(), FromPath(start),
                                                      DialogFilter(filter));
  // Cancelling the dialog gives an empty name and opens nothing.
  if (!chosen.isEmpty()) OpenInViewer(ToPath(chosen), terminal_.prompt());
}
