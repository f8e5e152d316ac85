#pragma once
// A grid of the emulator window's command buttons, each bound to one action
// of the emulator's editor.

#include <QGridLayout>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <span>

#include "emulator/emulator_editor.h"

using EmulatorEditorAction = void (lorvex::EmulatorEditor::*)();

struct EmulatorCommandButton {
  const char* name;
  const char* caption;
  EmulatorEditorAction action;
};

// The buttons in rows of `columns`; a click calls onClick with the button and
// its action.
inline QWidget* EmulatorButtonGrid(
    QWidget* parent, std::span<const EmulatorCommandButton> buttons, int columns,
    const std::function<void(QPushButton*, EmulatorEditorAction)>& onClick) {
  auto* box = new QWidget(parent);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(2);
  int cell = 0;
  for (const EmulatorCommandButton& entry : buttons) {
    auto* b = new QPushButton(entry.caption, box);
    b->setObjectName(entry.name);
    grid->addWidget(b, cell / columns, cell % columns);
    ++cell;
    const EmulatorEditorAction action = entry.action;
    QObject::connect(b, &QPushButton::clicked, box, [onClick, b, action] { onClick(b, action); });
  }
  return box;
}
