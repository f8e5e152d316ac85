#pragma once
// Small helpers the windows share for building and setting their controls.

#include <QCheckBox>
#include <QSignalBlocker>
#include <QString>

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
