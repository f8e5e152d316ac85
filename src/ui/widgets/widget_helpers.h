#pragma once
// Small helpers the windows share for building and setting their controls.

#include <QCheckBox>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "platform/line_settings.h"

// A check box with its object name and, when given, its hint.
inline QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption,
                            const char* hint = nullptr) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  if (hint != nullptr) box->setToolTip(hint);
  return box;
}

// The items of a baud-rate list.
inline QStringList BaudRateListItems() {
  QStringList items;
  for (const std::string_view rate : lorvex::kBaudRateItems) {
    items.append(QString::fromLatin1(rate.data(), static_cast<qsizetype>(rate.size())));
  }
  return items;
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
