/*
 * Ties the line edits to the core's key rules. The validator refuses any text that is too long or
 * contains a character the rule rejects. The hex byte edit also lets the core decide what text to
 * show when focus leaves it.
 */
#include "ui/widgets/rule_edits.h"

#include "receive/separation_inputs.h"

QValidator::State KeyRuleValidator::validate(QString& input, int& /*pos*/) const {
  // The validator answers Invalid and never Intermediate, so Qt rejects the change outright,
  // including a paste that contains one bad character.
  if (input.size() > maxLength_) return Invalid;
  for (const QChar c : input) {
    // Characters above 0x7F are refused before the narrowing cast, so the rule only ever sees
    // ASCII.
    if (c.unicode() > 0x7F || !rule_(static_cast<char>(c.unicode()))) return Invalid;
  }
  return Acceptable;
}

HexByteEdit::HexByteEdit(const char* name, QWidget* parent) : QLineEdit(parent) {
  setObjectName(name);
  setValidator(new KeyRuleValidator(&lorvex::HexByteEditAcceptsKey, 2, this));
  setMaxLength(2);
  setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("WWW")) + 6);
  setAlignment(Qt::AlignCenter);
}

void HexByteEdit::SetByte(uint8_t value) {
  // Always shows two upper-case digits. For example, value 10 becomes "0a", which is shown as
  // "0A".
  setText(QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper());
}

void HexByteEdit::focusInEvent(QFocusEvent* event) {
  textAtFocusIn_ = text();
  QLineEdit::focusInEvent(event);
}

void HexByteEdit::focusOutEvent(QFocusEvent* event) {
  const std::string shown = lorvex::HexByteTextOnFocusLost(text().toStdString(),
                                                           textAtFocusIn_.toStdString());
  // setText runs only when the core's text differs from the current one, which avoids an extra
  // textChanged.
  if (QString::fromStdString(shown) != text()) setText(QString::fromStdString(shown));
  QLineEdit::focusOutEvent(event);
}

DigitEdit::DigitEdit(const char* name, int maxDigits, QWidget* parent) : QLineEdit(parent) {
  setObjectName(name);
  setValidator(new KeyRuleValidator(&lorvex::DigitEditAcceptsKey, maxDigits, this));
  setMaxLength(maxDigits);
}

void DigitEdit::focusOutEvent(QFocusEvent* event) {
  // The base handler runs first, so the focus change is complete when FocusLost is emitted.
  QLineEdit::focusOutEvent(event);
  emit FocusLost();
}
