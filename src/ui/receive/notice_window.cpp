#include "ui/receive/notice_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/widgets/button_busy.h"
#include "ui/widgets/notice_controls.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"

TFormEvent::TFormEvent(lorvex::EventAlerts& alerts, QWidget* mainWindow)
    : QDialog(mainWindow), alerts_(alerts), mainWindow_(mainWindow) {
  setObjectName("FormEvent");
  eventSetupButton_ = new QPushButton(FromCp1251(lorvex::kNoticeEventSetupCaption), this);
  eventSetupButton_->setObjectName("Bt1");
  eventSetupButton_->setAutoDefault(false);
  const NoticeControls c = BuildNoticeControls(this, eventSetupButton_);
  message_ = c.message;
  doNotNotify_ = c.doNotNotify;
  okButton_ = c.ok;
  tmr1_ = c.timer;
  connect(tmr1_, &QTimer::timeout, this, &TFormEvent::tmr1Timer);
  connect(doNotNotify_, &QCheckBox::clicked, this, &TFormEvent::chk1Click);
  connect(eventSetupButton_, &QPushButton::clicked, this, &TFormEvent::Bt1Click);
  connect(okButton_, &QPushButton::clicked, this, &TFormEvent::Bt2Click);
  alerts_.SetPresenter(this);
}

TFormEvent::~TFormEvent() { alerts_.SetPresenter(nullptr); }

// Only a minimised window comes back; a window the user keeps open behind
// another program is neither raised nor given the focus (the notice, when
// it is on, draws the attention).
void TFormEvent::RestoreMainWindow() {
  if (mainWindow_ == nullptr || !mainWindow_->isMinimized()) return;
  mainWindow_->setWindowState((mainWindow_->windowState() & ~Qt::WindowMinimized) |
                              Qt::WindowActive);
  mainWindow_->showNormal();
  mainWindow_->raise();
  mainWindow_->activateWindow();
}

void TFormEvent::ShowNotice(const lorvex::NoticeWindow& notice) {
  message_->setPlainText(FromCp1251(notice.Message()));
  {
    const QSignalBlocker block(doNotNotify_);
    doNotNotify_->setChecked(notice.CheckBoxChecked());
  }
  adjustSize();
  if (mainWindow_ != nullptr) {
    const QRect frame = mainWindow_->frameGeometry();
    move(frame.center() - rect().center());
  }
  show();
  raise();
  activateWindow();
  okButton_->setFocus();
  tmr1_->start();
}

void TFormEvent::CloseNotice() {
  tmr1_->stop();
  closingByCore_ = true;
  hide();
  closingByCore_ = false;
}

void TFormEvent::OpenEventAlertSetup() {
  if (eventSetup_) eventSetup_();
}

void TFormEvent::tmr1Timer() {
  alerts_.NoticeTimerTick();
  // The clock may still be a hair short of the time-out; the housekeeping
  // tick then ends the notice within 100 ms.
}

void TFormEvent::chk1Click(bool checked) {
  alerts_.SetNoticeDoNotNotify(checked);
  if (!alerts_.Notice().TimerRunning()) tmr1_->stop();
}

void TFormEvent::Bt1Click() {
  const ButtonBusy busy(eventSetupButton_);
  alerts_.ChooseNoticeEventSetup();
}

void TFormEvent::Bt2Click() {
  const ButtonBusy busy(okButton_);
  alerts_.AcknowledgeNotice();
}

void TFormEvent::closeEvent(QCloseEvent* event) {
  if (closingByCore_ || !alerts_.Notice().IsOpen()) {
    event->accept();
    return;
  }
  alerts_.AcknowledgeNotice();
  // The core may have shown the next waiting notice at once: keep it open.
  if (alerts_.Notice().IsOpen()) {
    event->ignore();
  } else {
    event->accept();
  }
}

void TFormEvent::reject() {
  if (alerts_.Notice().IsOpen()) {
    alerts_.AcknowledgeNotice();
  } else {
    hide();
  }
}
