/*
 * Builds the group of five-row template check boxes and edits, the replacement rows of one shown
 * template and a grid of list buttons, and keeps them in step with the emulator's current template
 * list. Every edit or click goes straight to the terminal's EmulatorEditor, and what is drawn is
 * read back from the emulator's CurrentTemplates. shownTemplate_ picks whose replacements are
 * listed; it changes when a template edit gets focus or a mouse press (through the event filter)
 * or when a template's box is clicked. Text the editor refuses is painted red, and replacement
 * fields take the colour of their signal.
 */
#include "ui/emulator/emulator_templates_panel.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ui/widgets/button_busy.h"
#include "ui/emulator/emulator_button_grid.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"
#include "ui/widgets/widget_helpers.h"

namespace {

// Makes object names such as "ChTemplate" plus a row number, as Latin-1 bytes for setObjectName
// and MakeCheck.
QByteArray Numbered(const char* name, int n) { return QString("%1%2").arg(name).arg(n).toLatin1(); }

// The edit is rewritten only when its text differs, so a field that already shows the stored text
// keeps its cursor; the blocker holds back the edit's signals while the text is set.
void ShowText(QLineEdit* edit, const QString& text) {
  if (edit->text() == text) return;
  const QSignalBlocker block(edit);
  edit->setText(text);
}

// kNone breaks out of the switch and gets an invalid QColor, the same default colour ShowFromCore
// passes to clear a field.
QColor SignalColour(lorvex::ReplacementSignal signal) {
  switch (signal) {
    case lorvex::ReplacementSignal::kLime:
      return kLime;
    case lorvex::ReplacementSignal::kYellow:
      return kYellow;
    case lorvex::ReplacementSignal::kNone:
      break;
  }
  return {};
}

}  // namespace

// The three parts are stacked top to bottom; the final stretch keeps them at the top when the
// group is taller.
EmulatorTemplatesPanel::EmulatorTemplatesPanel(lorvex::MainTerminal& terminal, QWidget* parent)
    : QGroupBox("Replacing templates in responses", parent), terminal_(terminal) {
  setObjectName("grpTemplates");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  layout->addWidget(BuildTemplates());
  layout->addWidget(BuildReplacements());
  layout->addWidget(BuildButtons());
  layout->addStretch(1);
}

QWidget* EmulatorTemplatesPanel::BuildTemplates() {
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(1);
  grid->addWidget(new QLabel("Templates", box), 0, 0, 1, 2);
  // Templates are numbered from 1; row 0 of the grid holds the caption, so template t sits in grid
  // row t and in array slot t - 1.
  for (int t = 1; t <= lorvex::kTemplatesPerList; ++t) {
    QCheckBox* on = MakeCheck(box, Numbered("ChTemplate", t).constData(), QString());
    auto* text = new QLineEdit(box);
    text->setObjectName(Numbered("EdTemplate", t));
    // The panel filters this edit's events so that entering or clicking it shows its replacements.
    text->installEventFilter(this);
    templateOn_[static_cast<std::size_t>(t - 1)] = on;
    templateText_[static_cast<std::size_t>(t - 1)] = text;
    grid->addWidget(on, t, 0);
    grid->addWidget(text, t, 1);
    // Each lambda captures its own t by value, so every row reports its own number to the handler.
    connect(on, &QCheckBox::clicked, this, [this, t](bool ticked) { TemplateOnClick(t, ticked); });
    connect(text, &QLineEdit::textEdited, this,
            [this, t](const QString& typed) { TemplateChange(t, typed); });
  }
  return box;
}

QWidget* EmulatorTemplatesPanel::BuildReplacements() {
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(1);
  auto* caption = new QHBoxLayout();
  caption->addWidget(new QLabel("Auto Replace Template", box));
  shownLabel_ = new QLabel(box);
  shownLabel_->setObjectName("LblShownTemplate");
  caption->addWidget(shownLabel_, 1);
  grid->addLayout(caption, 0, 0, 1, 2);
  // The replacement rows are built once; which template they belong to is decided at each edit by
  // shownTemplate_, not here.
  for (int k = 1; k <= lorvex::kReplacementsPerTemplate; ++k) {
    QCheckBox* on = MakeCheck(box, Numbered("ChReplace", k).constData(), QString());
    auto* text = new QLineEdit(box);
    text->setObjectName(Numbered("EdReplace", k));
    replaceOn_[static_cast<std::size_t>(k - 1)] = on;
    replaceText_[static_cast<std::size_t>(k - 1)] = text;
    grid->addWidget(on, k, 0);
    grid->addWidget(text, k, 1);
    connect(on, &QCheckBox::clicked, this,
            [this, k](bool ticked) { ReplacementOnClick(k, ticked); });
    connect(text, &QLineEdit::textEdited, this,
            [this, k](const QString& typed) { ReplacementChange(k, typed); });
  }
  return box;
}

QWidget* EmulatorTemplatesPanel::BuildButtons() {
  // Each entry gives a button's object name, caption and the EmulatorEditor member it runs; every
  // click goes through BlockClick with that member.
  static constexpr EmulatorCommandButton kButtons[] = {
      {"BtClrFlags", "CLR Flags", &lorvex::EmulatorEditor::SwitchTemplatesOff},
      {"BtSetFlags", "SET Flags", &lorvex::EmulatorEditor::SwitchTemplatesOnWhereText},
      {"BtClearTemplates", "Clear List", &lorvex::EmulatorEditor::ClearTemplates},
      {"BtCopyTemplates", "Copy List", &lorvex::EmulatorEditor::CopyTemplates},
      {"BtPasteTemplates", "Paste List", &lorvex::EmulatorEditor::PasteTemplates},
  };
  QWidget* box = EmulatorButtonGrid(this, kButtons, 3, [this](QPushButton* b, auto action) {
    BlockClick(b, action);
  });
  return box;
}

// --- Showing ---------------------------------------------------------------------

void EmulatorTemplatesPanel::ShowFromCore() {
  // Text and boxes come from the core, so any red left by a refused edit is cleared here.
  const lorvex::ListTemplates& block = terminal_.emulator().CurrentTemplates();
  for (int t = 1; t <= lorvex::kTemplatesPerList; ++t) {
    const std::size_t at = static_cast<std::size_t>(t - 1);
    SetChecked(templateOn_[at], block.Template(t).on);
    ShowText(templateText_[at], FromCp1251(block.Template(t).text));
    PaintField(templateText_[at], QColor());
  }
  ShowReplacements();
}

void EmulatorTemplatesPanel::ShowTemplate(int t) {
  // A number outside 1..kTemplatesPerList is ignored, which keeps shownTemplate_ a valid argument
  // for Shown().
  if (t < 1 || t > lorvex::kTemplatesPerList) return;
  shownTemplate_ = t;
  ShowReplacements();
}

void EmulatorTemplatesPanel::ShowReplacements() {
  // Template 3 is captioned " (3)" beside "Auto Replace Template".
  shownLabel_->setText(QString(" (%1)").arg(shownTemplate_));
  for (int k = 1; k <= lorvex::kReplacementsPerTemplate; ++k) {
    const std::size_t at = static_cast<std::size_t>(k - 1);
    // Shown() is looked up again for every row, so the rows always follow the current list and
    // shownTemplate_.
    SetChecked(replaceOn_[at], Shown().Replacement(k).on);
    ShowText(replaceText_[at], FromCp1251(Shown().Replacement(k).text));
    PaintReplacement(k);
  }
}

void EmulatorTemplatesPanel::PaintReplacement(int k) {
  PaintField(replaceText_[static_cast<std::size_t>(k - 1)],
             SignalColour(lorvex::ReplacementFieldSignal(Shown().Replacement(k))));
}

// --- Handlers --------------------------------------------------------------------

void EmulatorTemplatesPanel::TemplateChange(int t, const QString& text) {
  // The typed text is stored as CP1251; any outcome other than kStored paints the field red, and
  // the typed text stays in the edit until a later redraw from the core.
  const bool taken = editor().SetTemplateText(t, ToCp1251(text)) == lorvex::EditOutcome::kStored;
  PaintField(templateText_[static_cast<std::size_t>(t - 1)], taken ? QColor() : kRed);
}

// Ticking or unticking a template's box also makes that template the shown one and redraws its
// replacements.
void EmulatorTemplatesPanel::TemplateOnClick(int t, bool on) {
  editor().SetTemplateOn(t, on);
  ShowTemplate(t);
}

// The replacement is stored under shownTemplate_; a refused text stays red, otherwise the field
// takes the colour of the stored replacement's signal.
void EmulatorTemplatesPanel::ReplacementChange(int k, const QString& text) {
  const lorvex::EditOutcome outcome =
      editor().SetReplacementText(shownTemplate_, k, ToCp1251(text));
  if (outcome == lorvex::EditOutcome::kRefused) {
    PaintField(replaceText_[static_cast<std::size_t>(k - 1)], kRed);
    return;
  }
  PaintReplacement(k);
}

void EmulatorTemplatesPanel::ReplacementOnClick(int k, bool on) {
  editor().SetReplacementOn(shownTemplate_, k, on);
  PaintReplacement(k);
}

// The button stays busy while the member runs; then the whole panel is redrawn, since these list
// actions can change every template and replacement.
void EmulatorTemplatesPanel::BlockClick(QPushButton* button,
                                        void (lorvex::EmulatorEditor::*action)()) {
  const ButtonBusy busy(button);
  (editor().*action)();
  ShowFromCore();
}

// Entering or clicking a template's edit shows its replacements.
bool EmulatorTemplatesPanel::eventFilter(QObject* watched, QEvent* event) {
  // Focus and a mouse press are both taken, so a click into an edit that already has focus still
  // shows its template; the event is always passed on to the base filter so the edit gets it as
  // usual.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) {
    for (int t = 1; t <= lorvex::kTemplatesPerList; ++t) {
      if (watched == templateText_[static_cast<std::size_t>(t - 1)]) ShowTemplate(t);
    }
  }
  return QGroupBox::eventFilter(watched, event);
}
