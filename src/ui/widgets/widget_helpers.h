#pragma once
// Small helpers the windows share for building and setting their controls.

#include <QCheckBox>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QString>
#include <QTimer>

// A check box with its object name and, when given, its hint.
inline QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption,
                            const char* hint = nullptr) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  if (hint != nullptr) box->setToolTip(hint);
  return box;
}

// Sets a check box from the core without running its change handler.
inline void SetChecked(QCheckBox* box, bool on) {
  const QSignalBlocker block(box);
  box->setChecked(on);
}

// The scroll area a control sits in (the main window's right column), or null.
inline QScrollArea* EnclosingScrollArea(QWidget* w) {
  for (; w != nullptr; w = w->parentWidget()) {
    if (auto* scroll = qobject_cast<QScrollArea*>(w)) return scroll;
  }
  return nullptr;
}

// Brings a control just shown into view in its scroll area, once the area
// has laid it out.
inline void ScrollIntoViewLater(QWidget* w) {
  QTimer::singleShot(0, w, [w] {
    if (QScrollArea* scroll = EnclosingScrollArea(w); scroll != nullptr && w->isVisible()) {
      scroll->ensureWidgetVisible(w, 0, 0);
    }
  });
}
