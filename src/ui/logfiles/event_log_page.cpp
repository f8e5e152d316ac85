/*
 * Keeps the "Event log" group's "Write in file" box, the event memo's border and the "Open log"
 * button in step with the terminal's events file. With a settings session the flag and stored path
 * come from the session's settings; without one the page opens and closes the events file itself
 * and keeps the path in ownStoredPath_. Every change ends in ShowFileState, which draws the border
 * and enables the button.
 */
#include "ui/logfiles/event_log_page.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "terminal/settings_session.h"
#include "ui/widgets/button_busy.h"
#include "ui/widgets/log_viewer.h"

EventLogPage::EventLogPage(lorvex::MainTerminal& terminal, QFrame* memo, QWidget* parent)
    : QGroupBox("Event log", parent), terminal_(terminal), memo_(memo) {
  setObjectName("grpEventLogFile");
  auto* layout = new QVBoxLayout(this);
  writeInFile_ = new QCheckBox("Write in file", this);
  writeInFile_->setObjectName("ChEventWriteInLog");
  openLog_ = new QPushButton("Open log", this);
  openLog_->setObjectName("BtOpenLogEvents");
  layout->addWidget(writeInFile_);
  layout->addWidget(openLog_, 0, Qt::AlignLeft);
  connect(writeInFile_, &QCheckBox::clicked, this, &EventLogPage::ChEventWriteInLogClick);
  connect(openLog_, &QPushButton::clicked, this, &EventLogPage::BtOpenLogEventsClick);
  LoadFromCore();
}

// The box and button are reloaded because the flag and path now come from another place.
void EventLogPage::SetSettingsSession(lorvex::SettingsSession* session) {
  session_ = session;
  LoadFromCore();
}

std::string& EventLogPage::StoredPath() {
  // Returns a reference, either into the session's global settings or to ownStoredPath_, so both
  // cases are read the same way.
  return session_ != nullptr ? session_->config().Global().eventLogPath : ownStoredPath_;
}

void EventLogPage::LoadFromCore() {
  // With a session the box shows the stored flag, which need not match whether the file is open;
  // without one it shows the file's state.
  const bool on =
      session_ != nullptr ? session_->EventLogWriteInFile() : terminal_.eventsFile().IsOpen();
  const QSignalBlocker block(writeInFile_);
  writeInFile_->setChecked(on);
  ShowFileState();
}

void EventLogPage::ShowFileState() {
  const bool open = terminal_.eventsFile().IsOpen();
  const QFrame::Shape shape = open ? QFrame::Box : QFrame::NoFrame;
  // The frame is touched only when its shape changes.
  if (memo_ != nullptr && memo_->frameShape() != shape) {
    memo_->setFrameShape(shape);
    memo_->setFrameShadow(QFrame::Plain);
    memo_->setLineWidth(1);
  }
  // "Open log" is enabled only while a path is stored.
  openLog_->setEnabled(!StoredPath().empty());
}

void EventLogPage::ChEventWriteInLogClick(bool on) {
  bool open = false;
  if (session_ != nullptr) {
    open = session_->SetEventLogWriteInFile(on);
  } else if (on) {
    open = terminal_.eventsFile().Open(lorvex::EventsOpenCause::kUserTicked, {}, ownStoredPath_);
  } else {
    terminal_.eventsFile().Close();
  }
  // A file that could not be opened leaves the box unticked.
  const QSignalBlocker block(writeInFile_);
  writeInFile_->setChecked(open);
  ShowFileState();
}

void EventLogPage::HousekeepingTick(bool eventsFileClosed) {
  // Only a file the core reports closed, and which is still not open, unticks the box; with a
  // session the stored flag is turned off as well, so the settings follow.
  if (eventsFileClosed && !terminal_.eventsFile().IsOpen()) {
    if (session_ != nullptr && session_->EventLogWriteInFile()) {
      session_->SetEventLogWriteInFile(false);
    }
    const QSignalBlocker block(writeInFile_);
    writeInFile_->setChecked(false);
  }
  ShowFileState();
}

void EventLogPage::BtOpenLogEventsClick() {
  const ButtonBusy busy(openLog_);
  const std::string path = StoredPath();
  // With no stored path the click does nothing.
  if (!path.empty()) OpenInViewer(path, terminal_.prompt());
}
