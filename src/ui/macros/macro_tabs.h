#pragma once
// The macro panel TabEditCmd (tabs on the right): the 48 macro buttons
// Button1..Button48, the edit fields Edit1..Edit48, the hot-key fields
// HotKey1..HotKey48 and the joystick fields Edt50..Edt97, laid out in one
// grid that moves into the page of the tab shown and stretches with the
// window. Beside it the macro view "Name" (RBName) / "Command" (RbData),
// "Hotkeys" (ChHK) and the editor note. Everything shown comes from the
// core's MacroPanel; every change goes back to it.

#include <QColor>
#include <QPointer>
#include <QTabWidget>
#include <array>

#include "macros/macro_panel.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace lorvex {
class HotKeys;
class MacroHelp;
}  // namespace lorvex

// The colour a field of the macro panel is painted in (invalid: the field's
// normal look).
QColor MacroColour(lorvex::MacroFieldColour colour);
// PaintField, only when the field's colour differs.
void PaintFieldIfChanged(QWidget* w, const QColor& colour);

class MacroTabs : public QTabWidget {
  Q_OBJECT

 public:
  static constexpr int kColumns = 8;

  MacroTabs(lorvex::MacroPanel& panel, lorvex::HotKeys& keys, lorvex::MacroHelp& help,
            QWidget* parent);

  // RBName, RbData and ChHK, and the editor note, for the window to place.
  QWidget* ViewSwitch() const { return viewSwitch_; }
  QLabel* EditorNote() const { return editorNote_; }
  // The view switch's two buttons, which make room for a loaded command file.
  QRadioButton* NameViewButton() const { return nameView_; }
  QRadioButton* CommandViewButton() const { return commandView_; }
  // The command panel's "->", which takes the focus when the hot keys are switched on.
  void SetSendButton(QWidget* send) { send_ = send; }

  // Shows the panel's values: captions, hints, texts, colours, the view, the
  // "Hotkeys" option of the current set. A field being typed in keeps its text.
  void Repaint();
  // Shows and hides the fields as the current tab's view asks.
  void ApplyTabView();

  QPushButton* Button(int m) const { return cells_[Index(m)].button; }
  QLineEdit* Edit(int m) const { return cells_[Index(m)].edit; }
  QLineEdit* HotKeyField(int m) const { return cells_[Index(m)].hotKey; }
  QLineEdit* JoystickField(int m) const { return cells_[Index(m)].joystick; }
  QTimer* HighlightTimer() const { return highlight_; }

 signals:
  // The help panel's lines changed (the pointer is over a macro).
  void HelpChanged();
  // A double click on macro m's edit field.
  void EditorRequested(int m);
  // A tab change was applied: the window hides its pop-ups and shows or
  // hides its own controls by the tab's view.
  void TabApplied();
  // A macro click went through.
  void MacroClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Cell {
    QPushButton* button = nullptr;
    QLineEdit* edit = nullptr;
    QLineEdit* hotKey = nullptr;
    QLineEdit* joystick = nullptr;
  };

  static std::size_t Index(int m) {
    return static_cast<std::size_t>(m >= 1 && m <= lorvex::kMacroCount ? m - 1 : 0);
  }
  void BuildGrid();
  QWidget* BuildViewSwitch();
  int MacroOf(QObject* widget) const;

  void ButtonCmdClick(int m);
  void EditChange(int m, const QString& text);
  void HotKeyFieldChange(int m, const QString& text);
  void TabEditCmdChange(int index);
  void RBNameClick();
  void RbDataClick();
  void ChHKClick(bool on);
  void HighlightTimerTimer();
  void RepaintHotKeyFields();

  lorvex::MacroPanel& panel_;
  lorvex::HotKeys& keys_;
  lorvex::MacroHelp& help_;
  QWidget* grid_ = nullptr;
  std::array<QWidget*, 4> pages_{};
  std::array<Cell, lorvex::kMacroCount> cells_{};
  QWidget* viewSwitch_ = nullptr;
  QRadioButton* nameView_ = nullptr;     // RBName
  QRadioButton* commandView_ = nullptr;  // RbData
  QPointer<QWidget> send_;               // BtSend, of the command panel
  QCheckBox* hotKeysOn_ = nullptr;       // ChHK
  QLabel* editorNote_ = nullptr;
  QTimer* highlight_ = nullptr;
};
