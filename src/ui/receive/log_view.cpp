/*
 * Paints a LogStore's lines into a scroll area without copying them into widgets. A 40 ms timer
 * calls Refresh, which returns at once unless the store's revision changed; otherwise it measures
 * only the new lines, resets the scroll ranges and repaints. paintEvent draws from the first
 * visible line until the viewport is full, each line cut to the visible columns. followEnd_ pins
 * the view to the last line: UpdateScrollBars jumps to the end while it is set, and user scrolling
 * sets or clears it in scrollContentsBy.
 */
#include "ui/receive/log_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "ui/widgets/ui_text.h"

LogView::LogView(QWidget* parent) : QAbstractScrollArea(parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  viewport()->setAutoFillBackground(true);
  setFocusPolicy(Qt::StrongFocus);
  // A fixed-pitch font is needed: paintEvent's column cutting and the width in UpdateScrollBars
  // assume every character is charWidth_ wide.
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(10);
  ApplyFont(font);
  SetBackground(Qt::white);
  refreshTimer_.setInterval(kRefreshMillis);
  connect(&refreshTimer_, &QTimer::timeout, this, &LogView::Refresh);
  refreshTimer_.start();
}

void LogView::SetStore(const lorvex::LogStore* store) {
  store_ = store;
  // Reset so the Refresh below does not skip the new store as unchanged, and so every line of it
  // is measured from the start.
  shownRevision_ = UINT64_MAX;
  scannedLines_ = 0;
  longestLine_ = 0;
  followEnd_ = true;
  Refresh();
}

void LogView::SetFontSize(int pointSize) {
  QFont f = font();
  if (f.pointSize() == pointSize) return;
  f.setPointSize(pointSize);
  ApplyFont(f);
}

void LogView::SetBold(bool bold) {
  QFont f = font();
  if (f.bold() == bold) return;
  f.setBold(bold);
  ApplyFont(f);
}

void LogView::ApplyFont(QFont f) {
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  setFont(f);
  const QFontMetrics metrics(f);
  // Both metrics are kept at least 1 because they are divisors in VisibleLineCount and paintEvent.
  lineHeight_ = std::max(1, metrics.lineSpacing());
  charWidth_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('0')));
  UpdateScrollBars();
  viewport()->update();
}

void LogView::SetBackground(const QColor& colour) {
  // Skips only when both background_ and the viewport palette already match, so the constructor's
  // first call still sets the palette although background_ starts white.
  if (colour == background_ && viewport()->palette().color(QPalette::Base) == colour) return;
  background_ = colour;
  QPalette p = viewport()->palette();
  p.setColor(QPalette::Base, colour);
  p.setColor(QPalette::Window, colour);
  viewport()->setPalette(p);
  viewport()->update();
}

int LogView::VisibleLineCount() const {
  return std::max(1, viewport()->height() / lineHeight_);
}

std::size_t LogView::FirstVisibleLine() const {
  return static_cast<std::size_t>(std::max(0, verticalScrollBar()->value()));
}

void LogView::Refresh() {
  const uint64_t revision = store_ != nullptr ? store_->Revision() : 0;
  if (revision == shownRevision_) return;
  shownRevision_ = revision;
  ScanNewLineWidths();
  UpdateScrollBars();
  viewport()->update();
}

// Only lines added since the last refresh are measured, so a refresh costs
// what arrived, not what the log holds.
void LogView::ScanNewLineWidths() {
  const std::size_t count = store_ != nullptr ? store_->LineCount() : 0;
  // A store holding fewer lines than were scanned has been cleared, so the widest line is measured
  // again from zero.
  if (count < scannedLines_) {
    scannedLines_ = 0;
    longestLine_ = 0;
  }
  for (std::size_t i = scannedLines_; i < count; ++i) {
    longestLine_ = std::max(longestLine_, store_->Line(i).size());
  }
  scannedLines_ = count;
  // Paint and the scroll range use this count until the next refresh, even if the store grows in
  // the meantime.
  shownLineCount_ = count;
}

void LogView::UpdateScrollBars() {
  // Marks these programmatic moves so scrollContentsBy does not take them for the user leaving or
  // reaching the end.
  adjustingScroll_ = true;
  const int visible = VisibleLineCount();
  const std::size_t lines = shownLineCount_;
  // Largest first line is lines minus visible, 0 when everything fits, capped to int; e.g. 100
  // lines with 20 visible gives the range 0..80.
  const int maxFirst = static_cast<int>(
      std::min<std::size_t>(INT32_MAX, lines > static_cast<std::size_t>(visible) ? lines - static_cast<std::size_t>(visible) : 0));
  QScrollBar* v = verticalScrollBar();
  v->setRange(0, maxFirst);
  v->setPageStep(visible);
  v->setSingleStep(1);
  if (followEnd_) v->setValue(maxFirst);

  // One spare character keeps the last column off the edge; e.g. 50 characters at 8 px make 408
  // px, so a 300 px viewport gives hMax 108.
  const double textWidth = static_cast<double>(longestLine_) * charWidth_ + charWidth_;
  const int hMax = static_cast<int>(std::min<double>(INT32_MAX / 2, std::max(0.0, textWidth - viewport()->width())));
  QScrollBar* h = horizontalScrollBar();
  h->setRange(0, hMax);
  h->setPageStep(viewport()->width());
  h->setSingleStep(charWidth_ * 4);
  adjustingScroll_ = false;
}

void LogView::scrollContentsBy(int /*dx*/, int /*dy*/) {
  if (!adjustingScroll_) {
    const QScrollBar* v = verticalScrollBar();
    // Every user scroll decides afresh: at the bottom the view follows new lines, above it stays
    // where it is.
    followEnd_ = v->value() >= v->maximum();
  }
  viewport()->update();
}

void LogView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void LogView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), background_);
  if (store_ == nullptr) return;
  const std::size_t count = std::min(shownLineCount_, store_->LineCount());
  const std::size_t first = FirstVisibleLine();
  const int hOffset = horizontalScrollBar()->value();
  // The pixel offset splits into whole columns skipped and a sub-character shift; e.g. offset 20
  // with 8 px characters skips 2 columns and starts x at -4 + 2 = -2.
  const std::size_t firstColumn = static_cast<std::size_t>(hOffset / charWidth_);
  const int x = -(hOffset % charWidth_) + 2;
  // The two spare columns cover the partly shown characters at both edges.
  const std::size_t columns = static_cast<std::size_t>(viewport()->width() / charWidth_ + 2);
  const int ascent = QFontMetrics(font()).ascent();
  painter.setFont(font());
  int y = 0;
  for (std::size_t i = first; i < count && y < viewport()->height(); ++i, y += lineHeight_) {
    const std::string_view line = store_->Line(i);
    if (line.size() <= firstColumn) continue;
    // Only the visible columns of a long line are converted and drawn.
    const std::string_view part = line.substr(firstColumn, columns);
    painter.setPen(FromBgr(store_->Colour(i)));
    painter.drawText(x, y + ascent, FromCp1251(part));
  }
}

QString LogView::AllText() const {
  return store_ != nullptr ? FromCp1251(store_->AllText()) : QString();
}

void LogView::CopyAll() const { QApplication::clipboard()->setText(AllText()); }

void LogView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  emit Clicked();
  event->accept();
}

void LogView::mouseDoubleClickEvent(QMouseEvent* event) {
  emit DoubleClicked();
  event->accept();
}

void LogView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    CopyAll();
    return;
  }
  if (event->key() == Qt::Key_End) {
    followEnd_ = true;
    UpdateScrollBars();
    return;
  }
  if (event->key() == Qt::Key_Home) {
    // scrollContentsBy then clears followEnd_ unless the top is also the scroll maximum.
    verticalScrollBar()->setValue(0);
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void LogView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.addAction(tr("Copy all"), this, [this] { CopyAll(); });
  menu.exec(event->globalPos());
}
