#pragma once
// Edit fields whose key and focus rules come from the core: the two-digit
// hexadecimal byte edits and the digits-only numeric edits.

#include <QLineEdit>
#include <QValidator>

// Lets through only the characters a key rule accepts, up to a length.
class KeyRuleValidator : public QValidator {
 public:
  using KeyRule = bool (*)(char);
  KeyRuleValidator(KeyRule rule, int maxLength, QObject* parent)
      : QValidator(parent), rule_(rule), maxLength_(maxLength) {}
  State validate(QString& input, int& pos) const override;

 private:
  KeyRule rule_;
  int maxLength_;
};

// A byte edit: two hexadecimal digits; on leaving, a single digit gets a "0"
// in front and an empty text gets back the text it had on entering.
class HexByteEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit HexByteEdit(const char* name, QWidget* parent = nullptr);
  void SetByte(uint8_t value);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QString textAtFocusIn_;
};

// A numeric edit: digits only, at most maxDigits of them.
class DigitEdit : public QLineEdit {
  Q_OBJECT

 public:
  DigitEdit(const char* name, int maxDigits, QWidget* parent = nullptr);

 signals:
  void FocusLost();

 protected:
  void focusOutEvent(QFocusEvent* event) override;
};
