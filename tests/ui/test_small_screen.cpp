// The main window on a 1366 x 768 screen (the offscreen platform is given one
// of that size): it fits in every state the user can put it in, opening and
// closing the tool menu keeps its size and gives the log its space back, and
// the menu's captions are not cut.

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "support/pty_pair.h"
#include "ui/receive/log_view.h"
#include "ui/receive/separation_panel.h"
#include "window_rig.h"

namespace {

constexpr QSize kScreen(1366, 768);
// Room a real desktop takes from the screen: the title bar, the frame and a
// task bar. The window's smallest size must leave it.
constexpr QSize kDesktopRoom(16, 64);

// The controls a user must always reach while the window is in dialog mode.
constexpr const char* kAlwaysReachable[] = {"MainStrCmd", "AddStrCmd", "TabEditCmd",
                                            "CBModeSend", "BtAddFunctions", "BTConnect"};

using lorvex::uitest::StartedProgram;

void Settle() {
  for (int i = 0; i < 5; ++i) {
    QApplication::processEvents();
    QTest::qWait(10);
  }
}

void Click(StartedProgram& p, const char* name) {
  auto* b = p.Find<QPushButton>(name);
  QVERIFY2(b != nullptr, name);
  QTest::mouseClick(b, Qt::LeftButton);
  Settle();
}

QString SizeText(QSize s) { return QString("%1 x %2").arg(s.width()).arg(s.height()); }

// Empty when the window fits the screen as it is and as small as it can be,
// and the controls of kAlwaysReachable lie inside it; else what is wrong.
QString Misfit(StartedProgram& p) {
  TForm1& w = *p.window;
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QSize smallest = w.minimumSizeHint().expandedTo(w.minimumSize());
  const QSize allowed = screen.size() - kDesktopRoom;
  if (smallest.width() > allowed.width() || smallest.height() > allowed.height()) {
    return "smallest size " + SizeText(smallest);
  }
  if (!screen.contains(w.frameGeometry())) return "window " + SizeText(w.frameGeometry().size());
  for (const char* name : kAlwaysReachable) {
    QWidget* c = p.Find(name);
    if (c == nullptr || !c->isVisible()) return QString(name) + " is not shown";
    const QRect inWindow(c->mapTo(&w, QPoint(0, 0)), c->size());
    if (!w.rect().contains(inWindow)) return QString(name) + " lies outside the window";
  }
  return {};
}

#define CHECK_FITS(p, state)                                             \
  do {                                                                   \
    const QString misfit = Misfit(p);                                    \
    QVERIFY2(misfit.isEmpty(), qPrintable(QString(state) + ": " + misfit)); \
  } while (false)

int LogHeight(StartedProgram& p) { return p.Find<LogView>("CMainWindow")->height(); }

// Whether a button's caption fits its contents area in the given font.
bool CaptionFits(const QPushButton& b, const QFont& font) {
  QStyleOptionButton option;
  option.initFrom(&b);
  option.text = b.text();
  option.rect = b.rect();
  const QRect contents = b.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &b);
  return QFontMetrics(font).horizontalAdvance(b.text()) <= contents.width();
}

}  // namespace

class SmallScreenTest : public QObject {
  Q_OBJECT

 private slots:
  void screenIsTheSmallOne();
  void windowFitsInEveryState();
  void closingTheMenuGivesTheSpaceBack();
  void menuCaptionsAreNotCutAndMissingWindowsSaySo();
};

void SmallScreenTest::screenIsTheSmallOne() {
  QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), kScreen);
}

void SmallScreenTest::windowFitsInEveryState() {
  lorvex::test::TempDir dir;
  StartedProgram p(dir.File("cfg"));
  Settle();
  CHECK_FITS(p, "start");

  Click(p, "BtAddFunctions");
  CHECK_FITS(p, "menu open");
  auto* pages = p.window->SeparationPages();
  for (int i = 0; i < SeparationPanel::kPageCount; ++i) {
    if (pages->ShownPage() != i) pages->PageButtonClick(i);
    Settle();
    CHECK_FITS(p, QString("page %1").arg(i));
  }

  // Every panel that opens inside the window, all at once.
  Click(p, "BtOptConn");
  CHECK_FITS(p, "port panel");
  Click(p, "Bt22");
  CHECK_FITS(p, "set selector");
  auto* tabs = p.Find<QTabWidget>("TabEditCmd");
  for (int tab = 1; tab < tabs->count(); ++tab) {
    tabs->setCurrentIndex(tab);
    Settle();
    CHECK_FITS(p, QString("macro tab %1").arg(tab));
  }
  Click(p, "BtHSBt");
  CHECK_FITS(p, "statistics panel");
  Click(p, "sendAnsBTStartStop");
  CHECK_FITS(p, "log paused");
}

void SmallScreenTest::closingTheMenuGivesTheSpaceBack() {
  lorvex::test::TempDir dir;
  StartedProgram p(dir.File("cfg"));
  Settle();
  const QSize windowBefore = p.window->size();
  const int logBefore = LogHeight(p);

  Click(p, "BtAddFunctions");
  p.window->SeparationPages()->PageButtonClick(SeparationPanel::kLineSep);
  Settle();
  QCOMPARE(p.window->size(), windowBefore);
  Click(p, "BtAddFunctions");
  QCOMPARE(p.window->size(), windowBefore);
  QCOMPARE(LogHeight(p), logBefore);
  CHECK_FITS(p, "menu closed again");
}

void SmallScreenTest::menuCaptionsAreNotCutAndMissingWindowsSaySo() {
  lorvex::test::TempDir dir;
  StartedProgram p(dir.File("cfg"));
  Click(p, "BtAddFunctions");
  const QList<QPushButton*> buttons =
      p.Find("pnlAddMenuButtons")->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
  QVERIFY(buttons.size() >= 20);
  int notThere = 0;
  for (QPushButton* b : buttons) {
    QVERIFY2(b->isVisible(), qPrintable(b->objectName()));
    // An open window shows its button bold and underlined: that must fit too.
    QFont open = b->font();
    open.setBold(true);
    open.setUnderline(true);
    QVERIFY2(CaptionFits(*b, b->font()) && CaptionFits(*b, open),
             qPrintable(b->objectName() + " cuts \"" + b->text() + "\""));
    const bool saysNotThere = b->toolTip() == "This window is not available yet";
    // A disabled button with a caption has no window yet; the spares have none.
    QCOMPARE(saysNotThere, !b->isEnabled() && !b->text().isEmpty());
    if (saysNotThere) ++notThere;
  }
  QVERIFY(notThere > 0);
  QVERIFY(p.Find<QPushButton>("BTFont")->parentWidget() == p.Find("pnlAddMenuButtons"));

  // The part that builds a window later enables its button: the hint goes.
  auto* later = p.Find<QPushButton>("BtAddMacros");
  QVERIFY(!later->isEnabled());
  later->setEnabled(true);
  QVERIFY(later->toolTip().isEmpty());
}

int main(int argc, char** argv) {
  // The offscreen platform reads its screens from a file named in its options.
  QTemporaryDir dir;
  const QString config = dir.filePath("screen.json");
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(config));
  file.write(QString(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true,
    "screens": [{"name": "Small", "x": 0, "y": 0, "width": %1, "height": %2,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                 .arg(kScreen.width())
                 .arg(kScreen.height())
                 .toUtf8());
  file.close();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
  QApplication app(argc, argv);
  SmallScreenTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_small_screen.moc"
