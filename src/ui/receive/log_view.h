#pragma once
// A log window that paints only its visible lines straight from a LogStore.
// Appending a line costs the store a few bytes and the view nothing until its
// next refresh, so a flood of short packets never stalls the event loop and
// memory follows the log's character count.

#include <QAbstractScrollArea>
#include <QColor>
#include <QTimer>
#include <cstddef>
#include <cstdint>

#include "receive/log_store.h"

class LogView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // How often the view looks at the store's revision.
  static constexpr int kRefreshMillis = 40;

  explicit LogView(QWidget* parent = nullptr);

  // The store painted; it must outlive the view (or be replaced first).
  void SetStore(const lorvex::LogStore* store);
  const lorvex::LogStore* Store() const { return store_; }

  void SetFontSize(int pointSize);
  void SetBold(bool bold);
  void SetBackground(const QColor& colour);
  QColor Background() const { return background_; }

  // Re-reads the store now instead of at the next refresh tick.
  void Refresh();
  // True while the view keeps the last line in sight.
  bool FollowsEnd() const { return followEnd_; }
  std::size_t FirstVisibleLine() const;
  int VisibleLineCount() const;

  // The whole log as UTF-8 text (what "Copy" puts on the clipboard).
  QString AllText() const;

 signals:
  void Clicked();
  void DoubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void ApplyFont(QFont font);
  void UpdateScrollBars();
  void ScanNewLineWidths();
  void CopyAll() const;

  const lorvex::LogStore* store_ = nullptr;
  QTimer refreshTimer_;
  uint64_t shownRevision_ = UINT64_MAX;
  std::size_t shownLineCount_ = 0;
  std::size_t scannedLines_ = 0;  // lines whose width is in longestLine_
  std::size_t longestLine_ = 0;   // characters of the longest line seen
  int lineHeight_ = 1;
  int charWidth_ = 1;
  bool followEnd_ = true;
  bool adjustingScroll_ = false;
  QColor background_ = Qt::white;
};
