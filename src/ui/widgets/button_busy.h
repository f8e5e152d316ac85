#pragma once
// Every button handler disables its button while it runs, so a nested message
// loop (a message box, a wait) cannot start the same action twice.

#include <QAbstractButton>
#include <QPointer>

class ButtonBusy {
 public:
  explicit ButtonBusy(QAbstractButton* button) : button_(button) {
    if (button_) button_->setEnabled(false);
  }
  ~ButtonBusy() {
    if (button_) button_->setEnabled(true);
  }
  ButtonBusy(const ButtonBusy&) = delete;
  ButtonBusy& operator=(const ButtonBusy&) = delete;

 private:
  QPointer<QAbstractButton> button_;
};
