/*
 * Creates the main window's log-rule and log-file controls in the places the main window hands
 * over, and passes its load, tick and session calls on to them. The constructor puts the filter
 * and log-file panels side by side in one row, placed after the display switches. It fills three
 * option pages, puts the statistics at the top of PStats and creates the notice window.
 * LoadFromCore pushes the core's settings into every control. HousekeepingTick refreshes the
 * labels on each tick, but repaints the recording state only when the view reports that recording
 * stopped. An event filter on the main window hides the notice when the main window closes.
 */
#include "ui/terminal/log_tools.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMainWindow>

#include "ui/receive/auto_clean_page.h"
#include "ui/receive/event_alert_page.h"
#include "ui/logfiles/event_log_page.h"
#include "ui/receive/filter_panel.h"
#include "ui/logfiles/log_file_panel.h"
#include "ui/receive/notice_window.h"
#include "ui/receive/separation_panel.h"
#include "ui/receive/statistics_labels.h"

namespace {

// The page's own group gives way to the content's: one title, one frame.
void AddToPage(QWidget* page, QWidget* content) {
  // A page that is a QGroupBox loses its title and frame, so only the content's own group is
  // drawn.
  if (auto* group = qobject_cast<QGroupBox*>(page)) {
    group->setTitle(QString());
    group->setFlat(true);
  }
  // A page without a layout gets a vertical one. The margins are zeroed so the content fills the
  // page.
  if (page->layout() == nullptr) new QVBoxLayout(page);
  page->layout()->setContentsMargins(0, 0, 0, 0);
  page->layout()->addWidget(content);
}

}  // namespace

LogTools::LogTools(lorvex::MainTerminal& terminal, const LogToolsPlaces& places)
    : QObject(places.mainWindow), mainWindow_(places.mainWindow), pages_(places.pages) {
  QWidget* owner = places.mainWindow->centralWidget();
  auto* row = new QFrame(owner);
  row->setObjectName("LogFilterRow");
  row->setFrameShape(QFrame::StyledPanel);
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(4, 2, 4, 2);
  filter_ = new FilterPanel(terminal, row);
  logFiles_ = new LogFilePanel(terminal, row);
  rowLayout->addWidget(filter_, 1);
  rowLayout->addSpacing(8);
  rowLayout->addWidget(logFiles_, 1);
  // By default the row goes at the end of the column. When outMode is in the column (indexOf is
  // not -1) the row goes right after it.
  int at = places.column->count();
  if (const int index = places.column->indexOf(places.outMode); index >= 0) at = index + 1;
  places.column->insertWidget(at, row);

  using Page = SeparationPanel::PageIndex;
  autoClean_ = new AutoCleanPage(terminal, pages_->Page(Page::kAutoClear));
  AddToPage(pages_->Page(Page::kAutoClear), autoClean_);
  eventAlert_ = new EventAlertPage(terminal, pages_->Page(Page::kEventAlert));
  AddToPage(pages_->Page(Page::kEventAlert), eventAlert_);
  eventLog_ = new EventLogPage(terminal, places.eventMemo, pages_->Page(Page::kEventLog));
  AddToPage(pages_->Page(Page::kEventLog), eventLog_);

  statistics_ = new StatisticsLabels(terminal, places.statsPanel);
  if (auto* stats = qobject_cast<QBoxLayout*>(places.statsPanel->layout())) {
    stats->insertWidget(0, statistics_);
  }
  // Clearing the statistics refreshes the filter's match label straight away, passing true,
  // instead of waiting for the next tick.
  connect(statistics_, &StatisticsLabels::StatisticsCleared, filter_,
          [this] { filter_->RefreshMatchLabel(true); });

  notice_ = new TFormEvent(terminal.rules().alerts(), places.mainWindow);
  notice_->SetEventSetupAction([this] { OpenEventAlertSetup(); });
  // Filtering the main window's events lets eventFilter see its Close event.
  places.mainWindow->installEventFilter(this);
}

void LogTools::SetSettingsSession(lorvex::SettingsSession* session) {
  logFiles_->SetSettingsSession(session);
  eventLog_->SetSettingsSession(session);
}

void LogTools::LoadFromCore() {
  filter_->LoadFromCore();
  autoClean_->LoadFromCore();
  eventAlert_->LoadFromCore();
  eventLog_->LoadFromCore();
  logFiles_->ShowRecordingState();
  statistics_->Refresh();
}

void LogTools::HousekeepingTick(const lorvex::HousekeepingView& view) {
  filter_->RefreshMatchLabel();
  statistics_->Refresh();
  // The recording state is repainted only on a tick whose view reports that recording stopped.
  if (view.recordingStopped) logFiles_->ShowRecordingState();
  eventLog_->HousekeepingTick(view.eventsFileClosed);
}

// "Event setup": the "Add menu..." panel (when the window has one and it is
// closed) and the "Event alert" page.
void LogTools::OpenEventAlertSetup() {
  // When the page panel is hidden in the main window, ToolMenuWanted is emitted; the main window
  // connects it to a click on the tool menu's button.
  if (!pages_->isVisibleTo(mainWindow_)) emit ToolMenuWanted();
  // The page button is pressed only when another page is showing.
  if (pages_->ShownPage() != SeparationPanel::kEventAlert) {
    pages_->PageButtonClick(SeparationPanel::kEventAlert);
  }
}

bool LogTools::eventFilter(QObject* watched, QEvent* event) {
  // The notice is only hidden here. The event passes on unchanged, so the main window still
  // closes.
  if (watched == mainWindow_ && event->type() == QEvent::Close && notice_->isVisible()) {
    notice_->hide();
  }
  return QObject::eventFilter(watched, event);
}
