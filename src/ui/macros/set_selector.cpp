/*
 * Shows and drives the choice of settings set. A row holds the previous and next buttons, the name
 * label, the Terminals button and the name field. Under it sits a hidden frame with the set list
 * and a guarded group of reset, copy and paste actions. Each handler calls one action of the
 * core's SettingsSets or MacroPanel and then Repaint, which reads every shown value back from the
 * core, so the widgets keep no state of their own. The owner appends controls to the row with
 * AddToRow and calls ApplyTabView when the macro tab's view changes.
 */
#include "ui/macros/set_selector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ui/widgets/button_busy.h"
#include "ui/macros/macro_tabs.h"
#include "ui/widgets/ui_path.h"
#include "ui/widgets/ui_text.h"

namespace {

// Captions and hints are 8-bit code page strings, and an empty hint leaves the tooltip unset.
QPushButton* MakeButton(QWidget* parent, const char* name, std::string_view caption,
                        std::string_view hint = {}) {
  auto* b = new QPushButton(FromCp1251(caption), parent);
  b->setObjectName(name);
  if (!hint.empty()) b->setToolTip(FromCp1251(hint));
  return b;
}

}  // namespace

SetSelector::SetSelector(lorvex::SettingsSets& sets, lorvex::MacroPanel& panel,
                         lorvex::MainTerminal& terminal, QWidget* parent)
    : QWidget(parent), sets_(sets), panel_(panel), terminal_(terminal) {
  setObjectName("SetSelector");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  row_ = new QHBoxLayout();
  row_->setSpacing(3);
  listDec_ = MakeButton(this, "ListDec", "<<<");
  listInc_ = MakeButton(this, "ListInc", ">>>");
  // Both arrow buttons share a fixed width of 40 pixels, so the label and the name field take the
  // stretch.
  for (QPushButton* b : {listDec_, listInc_}) b->setFixedWidth(40);
  nameLabel_ = new QLabel(this);
  nameLabel_->setObjectName("STListName");
  nameLabel_->setFrameShape(QFrame::Panel);
  nameLabel_->setFrameShadow(QFrame::Sunken);
  nameLabel_->setTextFormat(Qt::PlainText);
  // The Ignored horizontal policy lets a long set name or file path be cut off instead of widening
  // the row, with 120 pixels as its floor.
  nameLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  nameLabel_->setMinimumWidth(120);
  nameLabel_->installEventFilter(this);
  terminals_ = MakeButton(this, "Bt22", lorvex::kTerminalsCaption);
  nameEdit_ = new QLineEdit(this);
  nameEdit_->setObjectName("ListNameEDT");
  nameEdit_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  nameEdit_->setMinimumWidth(120);
  row_->addWidget(listDec_);
  row_->addWidget(nameLabel_, 2);
  row_->addWidget(listInc_);
  row_->addWidget(terminals_);
  row_->addWidget(nameEdit_, 2);
  layout->addLayout(row_);

  selTerm_ = new QFrame(this);
  selTerm_->setObjectName("SelTerm");
  selTerm_->setFrameShape(QFrame::StyledPanel);
  auto* selRow = new QHBoxLayout(selTerm_);
  selRow->setContentsMargins(3, 2, 3, 2);
  lists_ = new QComboBox(selTerm_);
  lists_->setObjectName("CBLists");
  lists_->setMinimumWidth(220);
  lists_->setMaxVisibleItems(20);
  // The list is filtered for double clicks; see eventFilter.
  lists_->installEventFilter(this);
  actions_ = new QFrame(selTerm_);
  actions_->setObjectName("SetActions");
  actions_->setFrameShape(QFrame::StyledPanel);
  auto* actionRow = new QHBoxLayout(actions_);
  actionRow->setContentsMargins(4, 1, 4, 1);
  allow_ = new QCheckBox(FromCp1251(lorvex::kAllowActionsCaption), actions_);
  allow_->setObjectName("rb1");
  reset_ = MakeButton(actions_, "DelList", lorvex::kResetSetCaption, lorvex::kResetSetHint);
  copy_ = MakeButton(actions_, "BtCopyList", lorvex::kCopySetCaption, lorvex::kCopySetHint);
  paste_ = MakeButton(actions_, "BtPasteList", lorvex::kPasteSetCaption, lorvex::kPasteSetHint);
  actionRow->addWidget(allow_);
  actionRow->addWidget(reset_);
  actionRow->addWidget(copy_);
  actionRow->addWidget(paste_);
  selRow->addWidget(lists_, 1);
  selRow->addWidget(actions_);
  // The set list frame starts hidden, and Repaint shows it when the core says the selector is
  // shown.
  selTerm_->hide();
  layout->addWidget(selTerm_);

  connect(listDec_, &QPushButton::clicked, this, &SetSelector::ListDecClick);
  connect(listInc_, &QPushButton::clicked, this, &SetSelector::ListIncClick);
  connect(terminals_, &QPushButton::clicked, this, &SetSelector::Bt22Click);
  connect(lists_, &QComboBox::currentIndexChanged, this, &SetSelector::CBListsChange);
  connect(nameEdit_, &QLineEdit::textEdited, this, &SetSelector::ListNameEDTChange);
  connect(allow_, &QCheckBox::clicked, this, &SetSelector::rb1Click);
  connect(reset_, &QPushButton::clicked, this, &SetSelector::DelListClick);
  connect(copy_, &QPushButton::clicked, this, &SetSelector::BtCopyListClick);
  connect(paste_, &QPushButton::clicked, this, &SetSelector::BtPasteListClick);
}

void SetSelector::AddToRow(QWidget* w, int stretch) { row_->addWidget(w, stretch); }

// --- Showing the core's values -------------------------------------------------------

void SetSelector::Repaint() {
  listDec_->setEnabled(sets_.PreviousSetEnabled());
  listInc_->setEnabled(sets_.NextSetEnabled());
  // While a command file is loaded the label shows its path.
  const lorvex::SendingModes& modes = terminal_.sendingModes();
  // While a command file is loaded, the label shows that file's path instead of the set name.
  const QString label = modes.CommandFileLoaded() ? FromPath(modes.CommandFilePath())
                                                  : FromCp1251(panel_.NameLabel());
  if (nameLabel_->text() != label) nameLabel_->setText(label);
  // A field that has the focus is being typed in, so its text is left alone. Otherwise it gets the
  // core's name without firing textEdited back into EditSetName.
  if (!nameEdit_->hasFocus()) {
    const QString name = FromCp1251(panel_.NameEdit());
    if (nameEdit_->text() != name) {
      const QSignalBlocker block(nameEdit_);
      nameEdit_->setText(name);
    }
  }
  PaintFieldIfChanged(nameEdit_, MacroColour(panel_.NameEditColour()));
  RepaintList();
  // SelTerm's visibility comes only from the core's flag, so every toggle and choice opens or
  // closes it through the core.
  selTerm_->setVisible(sets_.SelectorShown());
  {
    const QSignalBlocker block(allow_);
    allow_->setChecked(sets_.AllowActions());
  }
  PaintFieldIfChanged(actions_, MacroColour(sets_.ActionsGroupColour()));
  reset_->setEnabled(sets_.ResetSetEnabled());
  copy_->setEnabled(sets_.CopySetEnabled());
  paste_->setEnabled(sets_.PasteSetEnabled());
  // The paste hint is read from the core on every repaint, like the enabled states above it.
  paste_->setToolTip(FromCp1251(sets_.PasteHint()));
}

void SetSelector::RepaintList() {
  const std::vector<std::string> items = sets_.SetNames();
  // Clearing, adding and setting the index all emit currentIndexChanged. Blocking them keeps
  // CBListsChange from choosing a set while the list is rebuilt.
  const QSignalBlocker block(lists_);
  // The list is rebuilt only when the count differs. With the same count, only changed texts are
  // replaced, so after a rename just that entry is rewritten.
  if (lists_->count() != static_cast<int>(items.size())) {
    lists_->clear();
    for (const std::string& item : items) lists_->addItem(FromCp1251(item));
  } else {
    for (int i = 0; i < lists_->count(); ++i) {
      const QString text = FromCp1251(items[static_cast<std::size_t>(i)]);
      if (lists_->itemText(i) != text) lists_->setItemText(i, text);
    }
  }
  // The selection always follows the core's current set, whatever the user clicked.
  lists_->setCurrentIndex(sets_.CurrentSetIndex());
}

void SetSelector::ApplyTabView() {
  const lorvex::MacroTabView& v = panel_.TabView();
  nameEdit_->setVisible(v.nameEdit);
  // The allow box and the group frame stay visible, and only the three action buttons follow the
  // view.
  for (QPushButton* b : {reset_, copy_, paste_}) b->setVisible(v.setActions);
}

// --- Handlers ----------------------------------------------------------------------

// Switching reloads the whole window through the sets' hooks.
void SetSelector::ListDecClick() {
  {
    // The busy guard's scope ends before Repaint, so the guard covers only the core call.
    const ButtonBusy busy(listDec_);
    sets_.PreviousSet();
  }
  Repaint();
}

void SetSelector::ListIncClick() {
  {
    const ButtonBusy busy(listInc_);
    sets_.NextSet();
  }
  Repaint();
}

void SetSelector::Bt22Click() {
  {
    const ButtonBusy busy(terminals_);
    sets_.ToggleSelector();
  }
  Repaint();
}

void SetSelector::CBListsChange(int index) {
  // A combo box with no selection reports -1, which is ignored.
  if (index < 0) return;
  sets_.ChooseSet(index);
  Repaint();
}

void SetSelector::ListNameEDTChange(const QString& text) {
  panel_.EditSetName(ToCp1251(text));
  // While the user types, only the field's colour is repainted, not the whole selector, so the
  // text is not rewritten under the cursor.
  PaintFieldIfChanged(nameEdit_, MacroColour(panel_.NameEditColour()));
}

void SetSelector::rb1Click(bool ticked) {
  sets_.SetAllowActions(ticked);
  // The box is then ticked from the core's value, not from the click itself.
  Repaint();
}

void SetSelector::DelListClick() {
  {
    const ButtonBusy busy(reset_);
    sets_.ResetSet();
  }
  Repaint();
}

void SetSelector::BtCopyListClick() {
  {
    const ButtonBusy busy(copy_);
    sets_.CopySet();
  }
  Repaint();
}

void SetSelector::BtPasteListClick() {
  {
    const ButtonBusy busy(paste_);
    sets_.PasteSet();
  }
  Repaint();
}

bool SetSelector::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == nameLabel_) {
      sets_.ToggleSelector();
      Repaint();
      // A double click on the label is consumed after it toggles the selector.
      return true;
    }
    if (watched == lists_) {
      sets_.ShowCurrentSetName();
      // A double click on the list is not consumed, so the combo box still handles it.
      Repaint();
    }
  }
  return false;
}
