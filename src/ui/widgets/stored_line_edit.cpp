/*
 * Implements the edit that stores on completion. textEdited fires only on user input and marks the
 * text pending and bold. ShowStored clears that state, and keyPressEvent and focusOutEvent turn
 * the user's actions into requests for the window.
 */
#include "ui/widgets/stored_line_edit.h"

#include <QKeyEvent>
#include <QSignalBlocker>

#include "ui/widgets/widget_colours.h"

StoredLineEdit::StoredLineEdit(const QString& name, QWidget* parent) : QLineEdit(parent) {
  setObjectName(name);
  connect(this, &QLineEdit::textEdited, this, &StoredLineEdit::Typed);
}

void StoredLineEdit::ShowStored(const QString& text) {
  pending_ = false;
  if (text != this->text()) {
    // Signals are blocked while the stored text goes in, so listeners hear nothing. The cursor is
    // moved to 0 so the start of the text is visible.
    const QSignalBlocker block(this);
    setText(text);
    setCursorPosition(0);
  }
  SetBold(false);
  // An invalid colour returns the field to its normal colour, which also clears any red left by
  // ShowRefused.
  PaintField(this, QColor());
}

void StoredLineEdit::ShowRefused() { PaintField(this, kRed); }

void StoredLineEdit::Typed() {
  pending_ = true;
  SetBold(true);
}

void StoredLineEdit::SetBold(bool bold) {
  // The font is left alone when its weight already matches, so unchanged text costs no font
  // update.
  if (font().bold() == bold) return;
  QFont f = font();
  f.setBold(bold);
  setFont(f);
}

// Return, Enter, Escape and Down are consumed and never reach QLineEdit. Enter asks to store even
// when nothing was typed.
void StoredLineEdit::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      emit StoreRequested(text());
      return;
    case Qt::Key_Escape:
      emit Abandoned();
      return;
    case Qt::Key_Down:
      emit DownPressed();
      return;
    default:
      QLineEdit::keyPressEvent(event);
  }
}

void StoredLineEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Leaving stores only what was typed: a field merely passed through keeps
  // its stored text untouched.
  if (pending_) emit StoreRequested(text());
}

void StoredLineEdit::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  emit Clicked();
}

void StoredLineEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  QLineEdit::mouseDoubleClickEvent(event);
  emit DoubleClicked();
}
