/*
 * Shows one text log in a separate window: a read-only, unwrapped plain text memo backed by a
 * lorvex::WindowTextLog that keeps the background colour, the line count and an optional file.
 * QueueLine passes each line to the log and queues it, and a zero-interval timer runs Flush to
 * draw the whole queue in one edit block. Nothing is taken before OpenLog opens the log, and
 * closing the window clears it, closes the log and emits closed with its background. The buttons
 * clear, copy, choose the background, start or stop the file and open a file in the desktop
 * viewer.
 */
#include "ui/logfiles/text_log_window.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>

#include "ui/widgets/button_busy.h"
#include "ui/widgets/log_viewer.h"
#include "ui/widgets/ui_path.h"
#include "ui/widgets/ui_text.h"

namespace {

// Dialog titles for starting a log file, viewing one and choosing the background.
constexpr const char* kStartLogTitle = "Start LOG";
constexpr const char* kViewLogTitle = "View log";
constexpr const char* kColourTitle = "Background color";

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

// Core captions are read as UTF-8, unlike the log lines, which are converted from CP1251.
QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// viewName becomes the memo's object name.
TextLogWindow::TextLogWindow(lorvex::Prompt& prompt, const char* viewName, QWidget* parent)
    : QWidget(parent, Qt::Window), prompt_(prompt) {
  resize(640, 420);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName(viewName);
  memo_->setReadOnly(true);
  memo_->setUndoRedoEnabled(false);  // a log: no undo history to grow with it
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(memo_, 1);

  auto* row = new QHBoxLayout;
  buttonRow_ = row;
  clear_ = MakeButton(this, "btnClear", "Clear");
  copy_ = MakeButton(this, "btnCopy", "Copy to clipboard");
  colour_ = MakeButton(this, "btnColor", "Background color");
  startLog_ = MakeButton(this, "btnStartLog", FromView(lorvex::kWindowLogStartCaption));
  viewLog_ = MakeButton(this, "btnViewLog", "View log");
  for (QPushButton* b : {clear_, copy_, colour_}) row->addWidget(b);
  row->addStretch(1);
  row->addWidget(startLog_);
  row->addWidget(viewLog_);
  layout->addLayout(row);

  // A zero-interval single-shot timer fires on the next pass of the event loop, so many QueueLine
  // calls in one pass are drawn by one Flush.
  flushTimer_.setParent(this);
  flushTimer_.setSingleShot(true);
  flushTimer_.setInterval(0);
  connect(&flushTimer_, &QTimer::timeout, this, &TextLogWindow::Flush);
  connect(clear_, &QPushButton::clicked, this, &TextLogWindow::ClearClick);
  connect(copy_, &QPushButton::clicked, this, &TextLogWindow::CopyClick);
  connect(colour_, &QPushButton::clicked, this, &TextLogWindow::ColourClick);
  connect(startLog_, &QPushButton::clicked, this, &TextLogWindow::StartLogClick);
  connect(viewLog_, &QPushButton::clicked, this, &TextLogWindow::ViewLogClick);
  ApplyBackground();
}

// The background is handed to the log only when it opens; a second call keeps the log's own colour
// but still applies the font and the background again.
void TextLogWindow::OpenLog(uint32_t backgroundColour) {
  if (!log_.IsOpen()) log_.Open(backgroundColour);
  ApplyFont();
  ApplyBackground();
  ShowFileState();
}

void TextLogWindow::QueueLine(std::string_view line, uint32_t colour) {
  // Lines before OpenLog or after the window closed are dropped.
  if (!log_.IsOpen()) return;
  lorvex::WindowTextLog::Added added = log_.AddLine(line);
  if (added.clearFirst) {
    // Lines still queued belong to the text that is cleared.
    pending_.clear();
    // The memo is cleared at the next Flush, before the new line is drawn, so the new line starts
    // the empty text.
    clearPending_ = true;
  }
  pending_.push_back({FromCp1251(line), colour});
  // A file error redraws the file button at once; the message is shown later, after this call
  // returns.
  if (added.fileError.failed()) {
    ShowFileState();
    ReportLater(added.fileError);
  }
  // The timer is started only when idle, so lines queued in the same pass wait for one Flush.
  if (!flushTimer_.isActive()) flushTimer_.start();
}

void TextLogWindow::Flush() {
  // Flush is also called directly by CopyClick, so a pending timer is stopped to avoid a second,
  // empty run.
  flushTimer_.stop();
  if (clearPending_) {
    memo_->clear();
    clearPending_ = false;
  }
  if (pending_.empty()) return;
  QScrollBar* bar = memo_->verticalScrollBar();
  // The view follows the end only if it was at the bottom; a user who scrolled up keeps the place.
  const bool followEnd = bar->value() == bar->maximum();
  QTextCursor cursor(memo_->document());
  cursor.movePosition(QTextCursor::End);
  cursor.beginEditBlock();  // one layout for the whole batch
  // A new block is inserted before every line but the first of an empty memo, so the text never
  // ends in an empty line.
  bool first = memo_->document()->isEmpty();
  QTextCharFormat format;
  for (const PendingLine& p : pending_) {
    if (!first) cursor.insertBlock();
    first = false;
    // Each line gets its own text colour, converted from its BGR value.
    format.setForeground(FromBgr(p.colour));
    cursor.insertText(p.text, format);
  }
  cursor.endEditBlock();
  pending_.clear();
  if (followEnd) bar->setValue(bar->maximum());
}

// --- Buttons ----------------------------------------------------------------------

void TextLogWindow::ClearClick() {
  const ButtonBusy busy(clear_);
  // Queued lines and a pending clear are dropped too, so nothing from before the click is drawn
  // later.
  log_.Clear();
  pending_.clear();
  clearPending_ = false;
  memo_->clear();
}

void TextLogWindow::CopyClick() {
  const ButtonBusy busy(copy_);
  // Queued lines are drawn first so that the copy holds every line added.
  Flush();
  memo_->selectAll();
  memo_->copy();
}

void TextLogWindow::ColourClick() {
  const ButtonBusy busy(colour_);
  const QColor initial = FromBgr(log_.Background());
  // colourChooser_, when set, is used in place of the colour dialog; an invalid colour, as from
  // cancelling, changes nothing.
  const QColor chosen = colourChooser_ ? colourChooser_(initial, kColourTitle)
                                       : QColorDialog::getColor(initial, this, kColourTitle);
  if (!chosen.isValid()) return;
  log_.SetBackground(ToBgr(chosen));
  ApplyBackground();
}

void TextLogWindow::StartLogClick() {
  const ButtonBusy busy(startLog_);
  // The one button toggles: with a file open it stops writing it, and a failure is shown after the
  // caption is redrawn.
  if (log_.FileOpen()) {
    const lorvex::Error e = log_.StopFile();
    ShowFileState();
    if (e.failed()) prompt_.ShowMessage(e.message);
    return;
  }
  // startChooser_, when set, is used in place of the save dialog; an empty path means cancelled.
  const QString path = startChooser_
                           ? startChooser_(kStartLogTitle, Folder())
                           : QFileDialog::getSaveFileName(this, kStartLogTitle, Folder());
  if (path.isEmpty()) return;
  const lorvex::Error e = log_.StartFile(ToPath(path));
  ShowFileState();
  if (e.failed()) prompt_.ShowMessage(e.message);
}

void TextLogWindow::ViewLogClick() {
  const ButtonBusy busy(viewLog_);
  // viewChooser_, when set, is used in place of the open dialog.
  const QString path = viewChooser_ ? viewChooser_(kViewLogTitle, Folder())
                                    : QFileDialog::getOpenFileName(this, kViewLogTitle, Folder());
  if (path.isEmpty()) return;
  (void)OpenInViewer(ToPath(path), prompt_);  // a failure has been shown
}

// --- Showing ----------------------------------------------------------------------

// The main log's font: the system's fixed-pitch font at the log's size and
// boldness.
void TextLogWindow::ApplyFont() {
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setStyleHint(QFont::TypeWriter);
  const lorvex::LogWindowSettings defaults;
  // Without fontSettings_ a default LogWindowSettings is used; the size is always clamped by
  // ClampFontSize.
  const lorvex::LogWindowSettings& s = fontSettings_ != nullptr ? *fontSettings_ : defaults;
  f.setPointSize(lorvex::ClampFontSize(s.fontSize));
  f.setBold(s.bold);
  memo_->setFont(f);
}

void TextLogWindow::ApplyBackground() {
  QPalette p = memo_->palette();
  // The Base role colours the memo's text area, which is where the background shows.
  p.setColor(QPalette::Base, FromBgr(log_.Background()));
  memo_->setPalette(p);
}

void TextLogWindow::ShowFileState() {
  startLog_->setText(FromView(log_.FileButtonCaption()));
  // The tooltip gives the file's path only while a file is open.
  startLog_->setToolTip(log_.FileOpen() ? FromPath(log_.FilePath()) : QString());
}

QString TextLogWindow::Folder() const {
  // Without a logFolder_ callback the folder is empty and the dialog chooses its own start.
  return logFolder_ ? FromPath(logFolder_()) : QString();
}

void TextLogWindow::ReportLater(const lorvex::Error& error) {
  // The message is copied into the lambda and shown on the next pass of the event loop, after the
  // current call has returned.
  QTimer::singleShot(0, this, [this, message = error.message] { prompt_.ShowMessage(message); });
}

void TextLogWindow::closeEvent(QCloseEvent* event) {
  // Program exit closes every window: one never opened leaves its owner alone.
  const bool wasOpen = log_.IsOpen();
  flushTimer_.stop();
  pending_.clear();
  clearPending_ = false;
  memo_->clear();
  const lorvex::Error e = log_.Close();
  ShowFileState();
  if (e.failed()) ReportLater(e);
  // closed carries the log's background so the owner can keep the chosen colour.
  if (wasOpen) emit closed(log_.Background());
  QWidget::closeEvent(event);
}
