#pragma once
// The help panel of the command panel: twelve lines STH1..STH12 that take the
// place of the statistics panel PStats, and the button BtHSBt that switches
// between the two ("S" while the help is shown, "H" while the statistics
// are). The lines and the choice are the core's MacroHelp.

#include <QFrame>
#include <QPointer>
#include <array>

#include "macros/macro_help.h"

class QLabel;
class QPushButton;
class CommandPanel;

class HelpPanel : public QFrame {
  Q_OBJECT

 public:
  // statisticsPanel: PStats, shown instead of this panel when chosen;
  // commands: the command panel, whose marker list may hold PStats' place.
  HelpPanel(lorvex::MacroHelp& help, CommandPanel* commands, QWidget* statisticsPanel,
            QWidget* parent);

  // BtHSBt, for the window to place.
  QPushButton* SwitchButton() const { return switch_; }
  QLabel* Line(std::size_t i) const { return lines_[i]; }

  // Shows the core's lines and the button's caption.
  void Repaint();
  // Shows either this panel or the statistics panel.
  void ApplyVisibility();

 private:
  void BtHSBtClick();

  lorvex::MacroHelp& help_;
  CommandPanel* commands_;
  QPointer<QWidget> statistics_;
  std::array<QLabel*, lorvex::kHelpPanelLines> lines_{};  // STH1..STH12
  QPushButton* switch_ = nullptr;                          // BtHSBt
};
