#include "ui/parsers/parser_notice.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"

TFormParserEvent::TFormParserEvent(const lorvex::Clock& clock, QWidget* parent)
    : QDialog(parent), notice_(clock) {
  setObjectName("FormParserEvent");
  setWindowTitle(FromCp1251(lorvex::kNoticeCaption));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  message_ = new QPlainTextEdit(this);
  message_->setObjectName("ctxtreq1");
  message_->setReadOnly(true);
  message_->setFocusPolicy(Qt::NoFocus);
  PaintField(message_, kYellow);
  message_->setMinimumSize(320, 90);
  doNotNotify_ = new QCheckBox(FromCp1251(lorvex::kNoticeDoNotNotifyCaption), this);
  doNotNotify_->setObjectName("chk1");
  okButton_ = new QPushButton(FromCp1251(lorvex::kNoticeOkCaption), this);
  okButton_->setObjectName("Bt2");
  okButton_->setDefault(true);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(okButton_);
  layout->addWidget(message_, 1);
  layout->addWidget(doNotNotify_);
  layout->addLayout(buttons);

  tmr1_ = new QTimer(this);
  tmr1_->setObjectName("tmr1");
  tmr1_->setSingleShot(true);
  tmr1_->setInterval(static_cast<int>(lorvex::NoticeWindow::kTimeoutMs));
  connect(tmr1_, &QTimer::timeout, this, [this] {
    notice_.TimeOut();
    Finish();
  });
  connect(doNotNotify_, &QCheckBox::clicked, this, [this](bool checked) {
    notice_.SetDoNotNotify(checked);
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
    hide();
  }
}
