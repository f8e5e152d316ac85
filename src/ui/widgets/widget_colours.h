#pragma once
// The signal colours of the window's fields: lime for an active rule or an
// open port, yellow for attention, red for an invalid entry or a missing port.

#include <QColor>
#include <QPalette>
#include <QWidget>

inline const QColor kLime(0, 255, 0);
inline const QColor kYellow(255, 255, 0);
inline const QColor kRed(255, 0, 0);
inline const QColor kWhite(255, 255, 255);

// Paints the field's background (edits, combos, check boxes). An invalid
// colour gives the field back the window's normal look.
inline void PaintField(QWidget* w, const QColor& colour) {
  const QPalette normal;
  QPalette p = w->palette();
  const bool custom = colour.isValid();
  p.setColor(QPalette::Base, custom ? colour : normal.color(QPalette::Base));
  p.setColor(QPalette::Button, custom ? colour : normal.color(QPalette::Button));
  p.setColor(QPalette::Window, custom ? colour : normal.color(QPalette::Window));
  w->setAutoFillBackground(custom);
  w->setPalette(p);
}

inline QColor FieldColour(const QWidget* w) { return w->palette().color(QPalette::Base); }
