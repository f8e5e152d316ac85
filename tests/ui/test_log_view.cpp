// The log view: follows the end unless the user scrolled up, survives a
// clear and very long lines, copies the whole store, reports clicks.

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <string>

#include "receive/log_store.h"
#include "ui/receive/log_view.h"

// Each slot builds its own LogStore and LogView, so no scroll position or store contents carry
// over from one case to the next.
class LogViewTest : public QObject {
  Q_OBJECT

 private slots:
  void followsTheEndUntilTheUserScrollsUp();
  void clearAndHugeLinesPaintSafely();
  void copyAndClicks();
};

namespace {

// Appends count lines named "line N" for N from `from` up to from + count - 1, each with the same
// second argument; calls such as (0, 1000) then (1000, 50) keep the numbering continuous.
void AppendLines(lorvex::LogStore& store, int from, int count) {
  for (int i = from; i < from + count; ++i) store.Append("line " + std::to_string(i), 0x800000);
}

}  // namespace

void LogViewTest::followsTheEndUntilTheUserScrollsUp() {
  lorvex::LogStore store;
  AppendLines(store, 0, 1000);
  LogView view;
  view.resize(400, 200);
  view.show();
  view.SetStore(&store);
  // Read after show, resize and SetStore because the count depends on the 200-pixel height; while
  // following, the first visible line is 1000 - visible, so 20 visible lines give 980.
  const std::size_t visible = static_cast<std::size_t>(view.VisibleLineCount());
  QVERIFY(view.FollowsEnd());
  QCOMPARE(view.FirstVisibleLine(), 1000 - visible);

  AppendLines(store, 1000, 50);
  // No Refresh is called here, so QTRY waits for the view to catch up with the store by itself.
  QTRY_COMPARE(view.FirstVisibleLine(), 1050 - visible);  // picked up by the refresh timer

  view.verticalScrollBar()->setValue(10);  // the user scrolls up
  QVERIFY(!view.FollowsEnd());
  AppendLines(store, 1050, 50);
  view.Refresh();
  QCOMPARE(view.FirstVisibleLine(), std::size_t{10});

  // End resumes following, so the next Refresh shows the last lines again: 1150 - visible.
  QTest::keyClick(&view, Qt::Key_End);  // back to following
  AppendLines(store, 1100, 50);
  view.Refresh();
  QVERIFY(view.FollowsEnd());
  QCOMPARE(view.FirstVisibleLine(), 1150 - visible);
}

void LogViewTest::clearAndHugeLinesPaintSafely() {
  lorvex::LogStore store;
  // 4u << 20 is 4194304 characters, far wider than the 400-pixel view.
  store.Append(std::string(4u << 20, 'A'), 0x0000FF);  // a 4 MiB packet in one line
  AppendLines(store, 0, 10);
  LogView view;
  view.resize(400, 200);
  view.show();
  view.SetStore(&store);
  // The long line widens the horizontal range; painting with the bar at its far end must still
  // give an image.
  QVERIFY(view.horizontalScrollBar()->maximum() > 1000);
  view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
  QVERIFY(!view.grab().isNull());

  // After Clear and a Refresh, the top line and both scroll ranges drop to 0, and an empty store
  // must still paint.
  store.Clear();
  view.Refresh();
  QCOMPARE(view.FirstVisibleLine(), std::size_t{0});
  QCOMPARE(view.verticalScrollBar()->maximum(), 0);
  QCOMPARE(view.horizontalScrollBar()->maximum(), 0);
  QVERIFY(!view.grab().isNull());
}

void LogViewTest::copyAndClicks() {
  lorvex::LogStore store;
  store.Append("first", 0);
  store.Append("\xC0\xC1", 0);  // Windows-1251 letters
  LogView view;
  view.resize(300, 150);
  view.show();
  view.SetStore(&store);
  // Lines are joined with "\n" and each byte is decoded through that codepage, so 0xC0 and 0xC1
  // become U+0410 and U+0411.
  QCOMPARE(view.AllText(), QString::fromUtf8("first\n\u0410\u0411"));
  // Copy puts the whole store on the clipboard, not a selection, so it must equal AllText.
  QTest::keySequence(&view, QKeySequence::Copy);
  QCOMPARE(QApplication::clipboard()->text(), view.AllText());

  QSignalSpy clicks(&view, &LogView::Clicked);
  QSignalSpy doubleClicks(&view, &LogView::DoubleClicked);
  QTest::mouseClick(view.viewport(), Qt::LeftButton);
  QTest::mouseDClick(view.viewport(), Qt::LeftButton);
  // The double click's first press can emit Clicked too, so only "at least one" is required, but
  // exactly one DoubleClicked.
  QVERIFY(clicks.count() >= 1);
  QCOMPARE(doubleClicks.count(), 1);
}

QTEST_MAIN(LogViewTest)
#include "test_log_view.moc"
