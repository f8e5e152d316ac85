/*
 * Restores the main window to a remembered position after start-up and records the position on
 * exit, acting as the Qt side of lorvex::WindowPositionMemory. Load reads the memory and shows its
 * flag in the check box. When a restore is pending, Load starts three one-shot timers. tmr5 writes
 * the memory's notice lines to the log, tmr3 clears the logs and moves the window, and tmr4
 * maximizes it when the memory asks. Store passes the normal-state corner for a maximized window,
 * so the saved spot is where the window returns when un-maximized.
 */
#include "ui/config/window_position.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>

namespace {

// Single-shot and not started here: the timers run only when Load finds a pending restore.
QTimer* MakeOneShot(QObject* parent, const char* name, int ms) {
  auto* t = new QTimer(parent);
  t->setObjectName(name);
  t->setSingleShot(true);
  t->setInterval(ms);
  return t;
}

// The screen as the position rules see it: the main screen's height and the
// monitors' widths from left to right.
lorvex::ScreenLayout CurrentScreenLayout() {
  lorvex::ScreenLayout layout;
  // Without a primary screen the height keeps the layout's default.
  if (const QScreen* primary = QGuiApplication::primaryScreen()) {
    layout.height = primary->geometry().height();
  }
  QList<QScreen*> screens = QGuiApplication::screens();
  // Sorting by left edge orders the widths left to right whatever order the system lists the
  // screens in. For example, screens at x=1920 and x=0 give the x=0 width first.
  std::sort(screens.begin(), screens.end(), [](const QScreen* a, const QScreen* b) {
    return a->geometry().x() < b->geometry().x();
  });
  for (const QScreen* s : screens) layout.monitorWidths.push_back(s->geometry().width());
  return layout;
}

}  // namespace

WindowPositionTimers::WindowPositionTimers(lorvex::MainTerminal& terminal, QMainWindow* window,
                                           QWidget* optionsPage)
    : QObject(window), terminal_(terminal), window_(window) {
  remember_ = new QCheckBox("Remember the position of the form upon exit", optionsPage);
  remember_->setObjectName("chk7");
  // The check box is added to the page's layout only when one exists. Otherwise it is just a child
  // of the page.
  if (QLayout* layout = optionsPage->layout()) layout->addWidget(remember_);
  using Memory = lorvex::WindowPositionMemory;
  // The delays come from the memory's constants, so the order in which the three timers fire is
  // set there.
  tmr5_ = MakeOneShot(window, "tmr5", Memory::kNoticeMs);
  tmr3_ = MakeOneShot(window, "tmr3", Memory::kRestoreMs);
  tmr4_ = MakeOneShot(window, "tmr4", Memory::kMaximizeMs);
  connect(remember_, &QCheckBox::clicked, this, &WindowPositionTimers::chk7Click);
  connect(tmr5_, &QTimer::timeout, this, &WindowPositionTimers::tmr5Timer);
  connect(tmr3_, &QTimer::timeout, this, &WindowPositionTimers::tmr3Timer);
  connect(tmr4_, &QTimer::timeout, this, &WindowPositionTimers::tmr4Timer);
}

void WindowPositionTimers::Load(const lorvex::GlobalSettings& g) {
  memory_.Load(g);
  ShowFlag();
  if (memory_.RestorePending()) {
    tmr5_->start();
    tmr3_->start();
    tmr4_->start();
  }
}

void WindowPositionTimers::Store(lorvex::GlobalSettings& g) const {
  const bool maximized = window_->isMaximized();
  // While maximized, pos() would not be the restorable spot, so the corner is taken from the
  // normal-state geometry and the maximize is saved as a separate flag.
  const QPoint corner = maximized ? window_->normalGeometry().topLeft() : window_->pos();
  memory_.Store(g, corner.x(), corner.y(), maximized);
}

void WindowPositionTimers::chk7Click(bool on) { memory_.SetRemember(on); }

void WindowPositionTimers::ShowFlag() {
  // Signals are blocked so that showing the flag is never taken as a user change.
  const QSignalBlocker block(remember_);
  remember_->setChecked(memory_.Remember());
}

void WindowPositionTimers::tmr5Timer() {
  tmr5_->stop();
  const lorvex::TimeStamp now = terminal_.clock().Now();
  // Each notice line is logged as a sent, not received, entry with the same text in both text
  // fields and one shared time stamp.
  for (const std::string& line : memory_.NoticeDue()) {
    lorvex::MemoUpdCall call;
    call.text = line;
    call.ascii = line;
    call.time = now;
    call.received = false;
    terminal_.log().MemoUpd(call);
  }
  ShowFlag();
}

void WindowPositionTimers::tmr3Timer() {
  tmr3_->stop();
  terminal_.log().ClearLogs();
  const lorvex::WindowPosition saved = memory_.SavedPosition();
  const QRect frame = window_->frameGeometry();
  // The saved corner is combined with the window's current frame size and the present monitor
  // layout. The corner BringOntoScreen returns is the one the window moves to.
  const lorvex::WindowRect onScreen = lorvex::BringOntoScreen(
      {saved.left, saved.top, frame.width(), frame.height()}, CurrentScreenLayout());
  window_->move(onScreen.left, onScreen.top);
}

void WindowPositionTimers::tmr4Timer() {
  tmr4_->stop();
  // Maximizing happens only when the memory says it is due, and after the move, if the timers fire
  // in that order.
  if (memory_.MaximizeDue()) window_->showMaximized();
  ShowFlag();
}
