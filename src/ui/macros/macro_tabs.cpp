/*
 * A tab widget for the macro panel. The grid holds, for each macro, a button, an edit, a hot-key
 * field and a joystick field, and it lives on one page at a time, moving to whichever tab is
 * selected. Each user action goes to the core's MacroPanel or HotKeys and is followed by Repaint,
 * which copies the core's views back into the widgets. Repaint skips unchanged values and any
 * field with focus. Every cell widget carries its macro number as a dynamic property, so one event
 * filter serves all cells: it shows help on hover or focus and asks for the editor on a double
 * click. A timer drives the hot-key highlight while the core reports it running.
 */
#include "ui/macros/macro_tabs.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "macros/hot_keys.h"
#include "macros/macro_help.h"
#include "terminal/settings_session.h"
#include "ui/widgets/button_busy.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"

namespace {

// The property holds the macro number, counted from 1; MacroOf reads it back and gives 0 for any
// widget without it.
constexpr const char* kMacroProperty = "macro";
constexpr int kHotKeyWidth = 24;
constexpr int kJoystickWidth = 66;

// A button caption shows "&" as itself, not as a mnemonic.
QString ButtonCaption(const std::string& text) {
  QString caption = FromCp1251(text);
  // "A&B" becomes "A&&B", which the button shows as "A&B".
  caption.replace('&', "&&");
  return caption;
}

void SetBold(QWidget* w, bool bold) {
  QFont font = w->font();
  // setFont is skipped when the boldness already matches, which avoids a needless relayout.
  if (font.bold() == bold) return;
  font.setBold(bold);
  w->setFont(font);
}

void SetTextUnlessTyping(QLineEdit* edit, const QString& text) {
  // A focused field keeps the text and cursor the user is typing. The blocker keeps the
  // programmatic setText from emitting, and the cursor goes to 0 so a long text shows its start.
  if (edit->hasFocus() || edit->text() == text) return;
  const QSignalBlocker block(edit);
  edit->setText(text);
  edit->setCursorPosition(0);
}

}  // namespace

// An invalid colour on a field that was never custom-painted (autoFillBackground off) does
// nothing, and so does a valid colour equal to the field's current custom colour. Every other case
// calls PaintField.
void PaintFieldIfChanged(QWidget* w, const QColor& colour) {
  const bool custom = w->autoFillBackground();
  if (!colour.isValid() && !custom) return;
  if (colour.isValid() && custom && FieldColour(w) == colour) return;
  PaintField(w, colour);
}

// kNormal maps to an invalid QColor, kWindow to the palette's Base colour, and aqua is built
// inline as RGB 0, 255, 255. The final return covers values outside the listed cases.
QColor MacroColour(lorvex::MacroFieldColour colour) {
  using lorvex::MacroFieldColour;
  switch (colour) {
    case MacroFieldColour::kNormal:
      return {};
    case MacroFieldColour::kWindow:
      return QPalette().color(QPalette::Base);
    case MacroFieldColour::kWhite:
      return kWhite;
    case MacroFieldColour::kAqua:
      return {0, 255, 255};
    case MacroFieldColour::kLime:
      return kLime;
    case MacroFieldColour::kYellow:
      return kYellow;
    case MacroFieldColour::kRed:
      return kRed;
  }
  return {};
}

MacroTabs::MacroTabs(lorvex::MacroPanel& panel, lorvex::HotKeys& keys, lorvex::MacroHelp& help,
                     QWidget* parent)
    : QTabWidget(parent), panel_(panel), keys_(keys), help_(help) {
  setObjectName("TabEditCmd");
  setTabPosition(QTabWidget::East);
  setDocumentMode(true);
  // All four tabs stay in sight: the panel is as high as its tab bar.
  setUsesScrollButtons(false);
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    pages_[i] = page;
    // The caption is built from the view's explicit size, so it need not be null-terminated.
    addTab(page, QString::fromLatin1(lorvex::kMacroTabCaptions[i].data(),
                                     static_cast<int>(lorvex::kMacroTabCaptions[i].size())));
  }
  // The grid is built once and starts on the first page; TabEditCmdChange moves it later.
  BuildGrid();
  pages_[0]->layout()->addWidget(grid_);
  viewSwitch_ = BuildViewSwitch();

  highlight_ = new QTimer(this);
  highlight_->setObjectName("tmrHotKeys");
  highlight_->setInterval(lorvex::HotKeys::kHighlightMs);
  connect(highlight_, &QTimer::timeout, this, &MacroTabs::HighlightTimerTimer);
  connect(this, &QTabWidget::currentChanged, this, &MacroTabs::TabEditCmdChange);
  // Runs last, once the grid exists, so the cells' visibility matches the core's tab view before
  // the first show.
  ApplyTabView();
}

void MacroTabs::BuildGrid() {
  grid_ = new QWidget(this);
  grid_->setObjectName("MacroGrid");
  auto* grid = new QGridLayout(grid_);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(2);
  grid->setVerticalSpacing(2);
  // Macro m sits at row (m - 1) / kColumns and column (m - 1) % kColumns, so macro kColumns + 1
  // opens the second row.
  for (int m = 1; m <= lorvex::kMacroCount; ++m) {
    auto* cell = new QWidget(grid_);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    Cell& c = cells_[Index(m)];
    c.button = new QPushButton(cell);
    c.button->setObjectName(QString("Button%1").arg(m));
    c.button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    c.button->setMinimumWidth(24);
    // The button starts disabled; Repaint enables it as the core's button view says.
    c.button->setEnabled(false);
    c.edit = new QLineEdit(cell);
    c.edit->setObjectName(QString("Edit%1").arg(m));
    c.edit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    c.edit->setMinimumWidth(24);
    c.hotKey = new QLineEdit(cell);
    c.hotKey->setObjectName(QString("HotKey%1").arg(m));
    c.hotKey->setMaxLength(1);
    c.hotKey->setFixedWidth(kHotKeyWidth);
    c.hotKey->setAlignment(Qt::AlignCenter);
    c.joystick = new QLineEdit(cell);
    // Joystick fields are named from 49 + m, so macro 1's field is Edt50.
    c.joystick->setObjectName(QString("Edt%1").arg(49 + m));
    c.joystick->setReadOnly(true);
    c.joystick->setFixedWidth(kJoystickWidth);
    for (QWidget* w : {static_cast<QWidget*>(c.button), static_cast<QWidget*>(c.edit),
                       static_cast<QWidget*>(c.hotKey), static_cast<QWidget*>(c.joystick)}) {
      // All four widgets of the cell are tagged with m for MacroOf.
      w->setProperty(kMacroProperty, m);
      // The button and the edit share the spare width; the hot-key and joystick fields keep their
      // fixed widths.
      row->addWidget(w, w == c.button || w == c.edit ? 1 : 0);
    }
    // The filter goes only on the button and the edit, so hovering over the hot-key or joystick
    // field shows no help.
    c.button->installEventFilter(this);
    c.edit->installEventFilter(this);
    connect(c.button, &QPushButton::clicked, this, [this, m] { ButtonCmdClick(m); });
    connect(c.edit, &QLineEdit::textEdited, this,
            [this, m](const QString& text) { EditChange(m, text); });
    connect(c.hotKey, &QLineEdit::textEdited, this,
            [this, m](const QString& text) { HotKeyFieldChange(m, text); });
    grid->addWidget(cell, (m - 1) / kColumns, (m - 1) % kColumns);
  }
  for (int column = 0; column < kColumns; ++column) grid->setColumnStretch(column, 1);
}

QWidget* MacroTabs::BuildViewSwitch() {
  auto* box = new QWidget(this);
  box->setObjectName("MacroViewSwitch");
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  nameView_ = new QRadioButton("Name", box);
  nameView_->setObjectName("RBName");
  commandView_ = new QRadioButton("Command", box);
  commandView_->setObjectName("RbData");
  hotKeysOn_ = new QCheckBox("Hotkeys", box);
  hotKeysOn_->setObjectName("ChHK");
  editorNote_ = new QLabel(FromCp1251(lorvex::kMacroEditorNote), this);
  editorNote_->setObjectName("MacroEditorNote");
  editorNote_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  row->addWidget(nameView_);
  row->addWidget(commandView_);
  row->addWidget(hotKeysOn_);
  row->addStretch(1);
  connect(nameView_, &QRadioButton::clicked, this, &MacroTabs::RBNameClick);
  connect(commandView_, &QRadioButton::clicked, this, &MacroTabs::RbDataClick);
  connect(hotKeysOn_, &QCheckBox::clicked, this, &MacroTabs::ChHKClick);
  return box;
}

int MacroTabs::MacroOf(QObject* widget) const {
  const QVariant m = widget->property(kMacroProperty);
  return m.isValid() ? m.toInt() : 0;
}

// --- Showing the core's values -----------------------------------------------------

void MacroTabs::Repaint() {
  const bool nameView = panel_.NameView();
  {
    const QSignalBlocker a(nameView_);
    const QSignalBlocker b(commandView_);
    nameView_->setChecked(nameView);
    commandView_->setChecked(!nameView);
  }
  {
    const QSignalBlocker block(hotKeysOn_);
    hotKeysOn_->setChecked(panel_.session().Current().hotKeysOn);
  }
  // setMaxLength runs only when the core's limit differs, with signals blocked during the change.
  const int maxLength = static_cast<int>(panel_.EditMaxLength());
  for (int m = 1; m <= lorvex::kMacroCount; ++m) {
    const Cell& c = cells_[Index(m)];
    const lorvex::MacroButtonView& b = panel_.Button(m);
    const QString caption = ButtonCaption(b.caption);
    if (c.button->text() != caption) c.button->setText(caption);
    c.button->setToolTip(FromCp1251(b.hint));
    SetBold(c.button, b.bold);
    c.button->setEnabled(b.enabled);
    // The button is painted lime when the core flags it, otherwise given the default colour.
    PaintFieldIfChanged(c.button, b.lime ? kLime : QColor());

    const lorvex::MacroEditView& e = panel_.Edit(m);
    if (c.edit->maxLength() != maxLength) {
      const QSignalBlocker block(c.edit);
      c.edit->setMaxLength(maxLength);
    }
    SetTextUnlessTyping(c.edit, FromCp1251(e.text));
    c.edit->setToolTip(FromCp1251(e.hint));
    SetBold(c.edit, e.bold);

    const lorvex::JoystickFieldView& j = panel_.JoystickField(m);
    SetTextUnlessTyping(c.joystick, FromCp1251(j.text));
    PaintFieldIfChanged(c.joystick, j.lime ? kLime : QColor());
  }
  // The hot-key fields are painted by the same routine that the highlight timer uses.
  RepaintHotKeyFields();
}

void MacroTabs::RepaintHotKeyFields() {
  for (int m = 1; m <= lorvex::kMacroCount; ++m) {
    const lorvex::HotKeyFieldView& k = panel_.HotKeyField(m);
    QLineEdit* field = cells_[Index(m)].hotKey;
    SetTextUnlessTyping(field, FromCp1251(k.text));
    PaintFieldIfChanged(field, MacroColour(k.colour));
  }
}

void MacroTabs::ApplyTabView() {
  const lorvex::MacroTabView& v = panel_.TabView();
  for (const Cell& c : cells_) {
    // Each kind of field is shown or hidden for all cells together, as the core's tab view says.
    c.button->setVisible(v.buttons);
    c.edit->setVisible(v.edits);
    c.hotKey->setVisible(v.hotKeyFields);
    c.joystick->setVisible(v.joystickFields);
  }
  editorNote_->setVisible(v.editorNote);
}

// --- Handlers ----------------------------------------------------------------------

void MacroTabs::ButtonCmdClick(int m) {
  {
    // The busy guard spans only RunMacro; the repaint and the signal follow after it is released.
    const ButtonBusy busy(Button(m));
    panel_.RunMacro(m);
  }
  Repaint();
  emit MacroClicked();
}

void MacroTabs::EditChange(int m, const QString& text) {
  // The edit being typed in has focus, so the Repaint that follows leaves its text alone.
  panel_.SetMacroText(m, ToCp1251(text));
  Repaint();
}

void MacroTabs::HotKeyFieldChange(int m, const QString& text) {
  keys_.SetHotKeyText(m, ToCp1251(text));
  Repaint();
}

void MacroTabs::TabEditCmdChange(int index) {
  // An index of -1, or any index outside the pages, is ignored.
  if (index < 0 || index >= static_cast<int>(pages_.size())) return;
  const auto tab = static_cast<lorvex::MacroTab>(index);
  // The grid moves into the page shown.
  for (QWidget* page : pages_) page->layout()->removeWidget(grid_);
  pages_[static_cast<std::size_t>(index)]->layout()->addWidget(grid_);
  grid_->show();
  (void)panel_.SelectTab(tab);  // a failure to save was shown by the prompt
  ApplyTabView();
  Repaint();
  // The highlight timer runs only while the core says the highlight is running.
  if (keys_.HighlightRunning()) {
    highlight_->start();
  } else {
    highlight_->stop();
  }
  emit TabApplied();
}

void MacroTabs::RBNameClick() {
  panel_.SetNameView(true);
  Repaint();
}

void MacroTabs::RbDataClick() {
  panel_.SetNameView(false);
  Repaint();
}

void MacroTabs::ChHKClick(bool on) {
  // SetHotKeysOn reports whether focus should move to the send field. Focus stays put while
  // ListDec or ListInc has it, and also when no send field is set.
  const bool focusSend = keys_.SetHotKeysOn(on);
  Repaint();
  if (!focusSend) return;
  const QWidget* focused = QApplication::focusWidget();
  const QString focusedName = focused != nullptr ? focused->objectName() : QString();
  if (focusedName == "ListDec" || focusedName == "ListInc") return;
  if (send_ != nullptr) send_->setFocus();
}

void MacroTabs::HighlightTimerTimer() {
  // The timer stops itself once the highlight ends. Otherwise it advances one tick and repaints
  // only the hot-key fields.
  if (!keys_.HighlightRunning()) {
    highlight_->stop();
    return;
  }
  keys_.HighlightTick();
  RepaintHotKeyFields();
}

bool MacroTabs::eventFilter(QObject* watched, QEvent* event) {
  const int m = MacroOf(watched);
  // Widgets without a macro number pass every event through.
  if (m == 0) return false;
  switch (event->type()) {
    case QEvent::FocusIn:
      // A focus-in shows help only for the edit; a mouse Enter on either the button or the edit
      // shows it.
      if (watched != Edit(m)) break;
      [[fallthrough]];
    case QEvent::Enter:
      help_.ShowMacroHelp(m);
      emit HelpChanged();
      break;
    case QEvent::MouseButtonDblClick:
      // A double click on the edit requests the editor and is consumed; a double click on the
      // button passes on.
      if (watched == Edit(m)) {
        emit EditorRequested(m);
        return true;
      }
      break;
    default:
      break;
  }
  return false;
}
