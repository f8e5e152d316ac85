/*
 * Builds the modal "Open port" dialog and reports whether its one button was pressed. Ask clears
 * the flag, runs the dialog's own loop with exec, and returns the flag that the button's handler
 * sets just before it accepts.
 */
#include "ui/ports/open_port_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "send/send_pipeline.h"
#include "ui/widgets/button_busy.h"
#include "ui/widgets/ui_text.h"

TOpenPortError::TOpenPortError(QWidget* parent) : QDialog(parent) {
  setObjectName("OpenPortError");
  setWindowTitle(FromCp1251(lorvex::kOpenPortText));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* message = new QLabel(FromCp1251(std::string(lorvex::kPortClosedText) + "\n" +
                                        std::string(lorvex::kOpenPortAdvice)),
                             this);
  message->setObjectName("LbPortClosed");
  message->setWordWrap(true);
  layout->addWidget(message);
  openButton_ = new QPushButton(FromCp1251(lorvex::kOpenPortText), this);
  openButton_->setObjectName("BtOpenPort");
  openButton_->setDefault(true);
  openButton_->setMinimumSize(160, 40);
  layout->addWidget(openButton_, 0, Qt::AlignHCenter);
  connect(openButton_, &QPushButton::clicked, this, &TOpenPortError::BtOpenPortClick);
}

bool TOpenPortError::Ask() {
  // Cleared on every call, so a press from an earlier showing is not reported when the dialog is
  // later closed some other way.
  pressed_ = false;
  openButton_->setFocus();
  exec();
  return pressed_;
}

void TOpenPortError::BtOpenPortClick() {
  const ButtonBusy busy(openButton_);
  // Set before accept(), because accept() ends the exec() in Ask, which then reads the flag.
  pressed_ = true;
  accept();
}
