#pragma once
// The terminal settings set selector above the macro panel: "<<<" (ListDec),
// the name label STListName, ">>>" (ListInc), "Terminals" (Bt22) and the
// set name field ListNameEDT, and below them the panel SelTerm with the set
// list CBLists and the guarded group "Allow these actions:" (rb1) with
// "Reset settings" (DelList), "Copy settings" (BtCopyList) and "Paste
// settings" (BtPasteList). The rules are the core's SettingsSets.

#include <QWidget>

#include "macros/settings_sets.h"
#include "terminal/main_terminal.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class SetSelector : public QWidget {
  Q_OBJECT

 public:
  SetSelector(lorvex::SettingsSets& sets, lorvex::MacroPanel& panel,
              lorvex::MainTerminal& terminal, QWidget* parent);

  // Places another control at the end of the selector's row.
  void AddToRow(QWidget* w, int stretch = 0);
  // Shows the core's values: the name, the list, the buttons' states.
  void Repaint();
  // The name field and the three set actions follow the macro tab's view.
  void ApplyTabView();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ListDecClick();
  void ListIncClick();
  void Bt22Click();
  void CBListsChange(int index);
  void ListNameEDTChange(const QString& text);
  void rb1Click(bool ticked);
  void DelListClick();
  void BtCopyListClick();
  void BtPasteListClick();
  void RepaintList();

  lorvex::SettingsSets& sets_;
  lorvex::MacroPanel& panel_;
  lorvex::MainTerminal& terminal_;
  QHBoxLayout* row_ = nullptr;
  QPushButton* listDec_ = nullptr;   // "<<<"
  QLabel* nameLabel_ = nullptr;      // STListName
  QPushButton* listInc_ = nullptr;   // ">>>"
  QPushButton* terminals_ = nullptr; // Bt22
  QLineEdit* nameEdit_ = nullptr;    // ListNameEDT
  QFrame* selTerm_ = nullptr;        // SelTerm
  QComboBox* lists_ = nullptr;       // CBLists
  QFrame* actions_ = nullptr;        // the group of rb1 and the three buttons
  QCheckBox* allow_ = nullptr;       // rb1
  QPushButton* reset_ = nullptr;     // DelList
  QPushButton* copy_ = nullptr;      // BtCopyList
  QPushButton* paste_ = nullptr;     // BtPasteList
};
