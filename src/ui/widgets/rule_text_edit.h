#pragma once
// The text fields of the log rules (filter, auto-clean texts, alert
// substring): a plain line edit that also reports clicks and the loss of focus,
// where the field's colour and the value in force are shown again.

#include <QLineEdit>
#include <QMouseEvent>

class RuleTextEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit RuleTextEdit(const char* name, QWidget* parent = nullptr) : QLineEdit(parent) {
    setObjectName(name);
  }

 signals:
  void Clicked();
  void FocusLost();

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    QLineEdit::mousePressEvent(event);
    emit Clicked();
  }
  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    emit FocusLost();
  }
};
