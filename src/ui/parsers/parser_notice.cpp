/*
 * Connects a NoticeWindow's rules to the shared notice controls. The time-out, "OK", closing and
 * reject all end in Finish, which hides the dialog and reports the outcome through Answered.
 */
#include "ui/parsers/parser_notice.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/widgets/notice_controls.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"

TFormParserEvent::TFormParserEvent(const lorvex::Clock& clock, QWidget* parent)
    : QDialog(parent), notice_(clock) {
  setObjectName("FormParserEvent");
  const NoticeControls c = BuildNoticeControls(this, nullptr);
  message_ = c.message;
  doNotNotify_ = c.doNotNotify;
  okButton_ = c.ok;
  tmr1_ = c.timer;
  connect(tmr1_, &QTimer::timeout, this, [this] {
    notice_.TimeOut();
    Finish();
  });
  connect(doNotNotify_, &QCheckBox::clicked, this, [this](bool checked) {
    notice_.SetDoNotNotify(checked);
    // SetDoNotNotify may end the notice's time-out; when NoticeWindow reports that its timer no
    // longer runs, the Qt timer is stopped to match.
    if (!notice_.TimerRunning()) tmr1_->stop();
  });
  connect(okButton_, &QPushButton::clicked, this, [this] {
    notice_.Acknowledge();
    Finish();
  });
}

void TFormParserEvent::ShowAlert(int list, int param, const std::string& text) {
  if (notice_.IsOpen()) return;
  list_ = list;
  // The notice counts parameters from 1 and Finish takes 1 off again, so param 3 shows as 4 and
  // comes back in Answered as 3.
  notice_.Show(param + 1, text);
  message_->setPlainText(FromCp1251(notice_.Message()));
  {
    const QSignalBlocker block(doNotNotify_);
    doNotNotify_->setChecked(false);
  }
  show();
  raise();
  okButton_->setFocus();
  tmr1_->start();
}

void TFormParserEvent::Finish() {
  // Stopped first so the time-out cannot fire after the notice has ended.
  tmr1_->stop();
  hide();
  emit Answered(list_, notice_.Source() - 1, notice_.DoNotNotify());
}

void TFormParserEvent::closeEvent(QCloseEvent* event) {
  if (notice_.IsOpen()) {
    notice_.Acknowledge();
    Finish();
  }
  event->accept();
}

void TFormParserEvent::reject() {
  if (notice_.IsOpen()) {
    notice_.Acknowledge();
    Finish();
  } else {
    // A reject with no open notice only hides the window and emits nothing.
    hide();
  }
}
