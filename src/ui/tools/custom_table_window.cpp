/*
 * Edits a 256-entry custom decoding table backed by the CustomTableEditor passed in, which holds
 * the texts, templates, copy buffer and selection. Each byte gets a label and a field, and every
 * text change goes through FieldChanged, where the editor decides whether the field is painted
 * yellow. Template, preset and Read clicks first clear the selection and pressed looks, press the
 * clicked button, then load the editor's texts into all fields through SetFields. Errors returned
 * by the editor's save calls go to the prompt. Closing saves templates only when modified, while
 * SaveAtExit always saves.
 */
#include "ui/tools/custom_table_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"

namespace {

constexpr int kFieldWidth = 64;
// Template buttons are placed 16 per row.
constexpr int kTemplateColumns = 16;

// A pressed button is shown bold and underlined rather than checked; ResetSelection clears this
// look on every button in pressable_.
void SetPressedLook(QPushButton* button, bool pressed) {
  QFont f = button->font();
  f.setBold(pressed);
  f.setUnderline(pressed);
  button->setFont(f);
}

// Two upper-case hex digits, so 10 becomes "0A".
QString HexCaption(int b) { return QString("%1").arg(b, 2, 16, QChar('0')).toUpper(); }

// A field's limit follows its text: a stored 10-character text is shown whole
// (a plain limit of 9 would cut it, and the cut text would be stored back),
// while typing stays within 9 characters.
void FitLimit(QLineEdit* field) {
  field->setMaxLength(lorvex::CustomFieldLengthLimit(static_cast<std::size_t>(field->text().size())));
}

// The limit is set before setText because QLineEdit truncates a new text to the current maximum
// length.
void ShowWhole(QLineEdit* field, const QString& text) {
  field->setMaxLength(lorvex::CustomFieldLengthLimit(static_cast<std::size_t>(text.size())));
  field->setText(text);
}

}  // namespace

TfrmCustomTable::TfrmCustomTable(lorvex::CustomTableEditor& editor, lorvex::Prompt& prompt,
                                 QWidget* parent)
    : QWidget(parent, Qt::Window), editor_(editor), prompt_(prompt) {
  setObjectName("frmCustomTable");
  setWindowTitle("Custom Decoding Table View");
  auto* layout = new QVBoxLayout(this);

  auto* table = new QGridLayout;
  table->setHorizontalSpacing(2);
  table->setVerticalSpacing(2);
  for (int b = 0; b < 256; ++b) {
    auto* label = new QLabel(HexCaption(b), this);
    // Object names count from 1: byte 0 gets edt1 and ctxt1.
    label->setObjectName(QString("ctxt%1").arg(b + 1));
    label->setToolTip(QString::number(b));
    auto* field = new QLineEdit(this);
    field->setObjectName(QString("edt%1").arg(b + 1));
    field->setProperty("tag", b);
    field->setMaxLength(lorvex::kCustomFieldMaxLength);
    field->setFixedWidth(kFieldWidth);
    fields_[static_cast<std::size_t>(b)] = field;
    // Each byte takes a label column and a field column, 16 bytes per row; byte 42 lands in row 2,
    // columns 20 and 21.
    table->addWidget(label, b / 16, (b % 16) * 2);
    table->addWidget(field, b / 16, (b % 16) * 2 + 1);
    // This also fires for texts set by SetFields, so the limit is refitted and the field rechecked
    // after every change.
    connect(field, &QLineEdit::textChanged, this, [this, field, b] {
      FitLimit(field);
      FieldChanged(b);
    });
  }
  layout->addLayout(table);

  auto* templates = new QGridLayout;
  templates->setSpacing(2);
  for (int t = 1; t <= lorvex::kCustomTemplateCount; ++t) {
    // Template buttons are named from Button6 onward: template 1 is Button6.
    const std::string name = "Button" + std::to_string(t + 5);
    QPushButton* button = AddButton(name.c_str(), QString::number(t), nullptr);
    button->setProperty("tag", t);
    templates_[static_cast<std::size_t>(t - 1)] = button;
    templates->addWidget(button, (t - 1) / kTemplateColumns, (t - 1) % kTemplateColumns);
    connect(button, &QPushButton::clicked, this, [this, t] { TemplateClick(t); });
  }
  layout->addLayout(templates);

  auto* actions = new QHBoxLayout;
  struct Preset {
    const char* name;
    const char* caption;
    lorvex::CustomPreset preset;
  };
  constexpr Preset kPresets[] = {{"Button1", "ASCII", lorvex::CustomPreset::kAscii},
                                 {"Button2", "HEX", lorvex::CustomPreset::kHex},
                                 {"Button3", "DEC", lorvex::CustomPreset::kDec},
                                 {"Button38", "BIN", lorvex::CustomPreset::kBin},
                                 {"Bt5", "CHR", lorvex::CustomPreset::kChr}};
  for (const Preset& p : kPresets) {
    QPushButton* button = AddButton(p.name, p.caption, nullptr);
    actions->addWidget(button);
    // Copied to a local so the lambda captures the preset by value.
    const lorvex::CustomPreset preset = p.preset;
    connect(button, &QPushButton::clicked, this, [this, button, preset] {
      PresetClick(button, preset);
    });
  }
  QPushButton* clear = AddButton("Button39", "Clear", nullptr);
  QPushButton* copy = AddButton("Bt1", "Copy", nullptr);
  paste_ = AddButton("Bt2", "Paste", nullptr);
  // Paste is enabled only while the editor holds a copy; it is refreshed after Copy and in
  // ShowFromCore.
  paste_->setEnabled(editor_.PasteAvailable());
  QPushButton* read = AddButton("Bt3", "Read CUSTOM", "Display current user decode table");
  QPushButton* save = AddButton("Bt4", "Save as CUSTOM", "Save current decoding table as custom");
  for (QPushButton* b : {clear, copy, paste_, read, save}) actions->addWidget(b);
  name_ = new QLineEdit(this);
  name_->setObjectName("Edt257");
  name_->setMaxLength(lorvex::kCustomFieldMaxLength);
  // Stays disabled until TemplateClick selects a template.
  name_->setEnabled(false);
  actions->addWidget(name_);
  layout->addLayout(actions);

  // Clear loads a default-constructed CustomTexts, so every field is reset and rechecked through
  // SetFields.
  connect(clear, &QPushButton::clicked, this, [this] { SetFields(lorvex::CustomTexts{}); });
  connect(copy, &QPushButton::clicked, this, [this] {
    editor_.Copy(FieldTexts());
    paste_->setEnabled(editor_.PasteAvailable());
  });
  connect(paste_, &QPushButton::clicked, this, [this] {
    // The editor is asked again rather than relying on the button's enabled state.
    if (editor_.PasteAvailable()) SetFields(editor_.CopyBuffer());
  });
  connect(read, &QPushButton::clicked, this, [this, read] {
    ResetSelection();
    Press(read);
    SetFields(editor_.LiveTexts());
  });
  connect(save, &QPushButton::clicked, this, &TfrmCustomTable::SaveAsCustomClick);
  connect(name_, &QLineEdit::textChanged, this, [this] {
    FitLimit(name_);
    NameChanged();
  });

  // Runs last because it uses templates_ and paste_, which are created above.
  ShowFromCore();
}

QPushButton* TfrmCustomTable::AddButton(const char* name, const QString& caption,
                                        const char* hint) {
  auto* button = new QPushButton(caption, this);
  button->setObjectName(name);
  if (hint != nullptr) button->setToolTip(hint);
  // Every button made here enters pressable_, action buttons included, so a reset clears all
  // pressed looks.
  pressable_.push_back(button);
  return button;
}

void TfrmCustomTable::Open(const QColor& windowColour) {
  QPalette p = palette();
  p.setColor(QPalette::Window,
             windowColour.isValid() ? windowColour : QPalette().color(QPalette::Window));
  setPalette(p);
  // Reloads from the editor only when hidden, so an open window keeps its current field texts.
  if (!isVisible()) ShowFromCore();
  showNormal();
  raise();
  activateWindow();
}

void TfrmCustomTable::ShowFromCore() {
  for (int t = 1; t <= lorvex::kCustomTemplateCount; ++t) {
    templates_[static_cast<std::size_t>(t - 1)]->setToolTip(
        FromCp1251(editor_.Template(t).name));
  }
  lorvex::CustomTexts working;
  for (int b = 0; b < 256; ++b) working[b] = editor_.Working(static_cast<uint8_t>(b));
  SetFields(working);
  paste_->setEnabled(editor_.PasteAvailable());
}

void TfrmCustomTable::SaveAtExit() { ShowError(editor_.SaveTemplates()); }

void TfrmCustomTable::closeEvent(QCloseEvent* event) {
  // Closed is emitted after the conditional save and before the base close handling.
  ShowError(editor_.SaveTemplatesIfModified());
  emit Closed();
  QWidget::closeEvent(event);
}

void TfrmCustomTable::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Each time the window becomes active again, the pressed button and template name are cleared.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) ResetSelection();
}

// --- Selection ---------------------------------------------------------------------

void TfrmCustomTable::ResetSelection() {
  editor_.ResetSelection();
  for (QPushButton* b : pressable_) SetPressedLook(b, false);
  // Clearing fires textChanged and so NameChanged, after the editor's selection has already been
  // reset.
  name_->clear();
  name_->setEnabled(false);
  PaintField(name_, QColor());
}

void TfrmCustomTable::Press(QPushButton* button) { SetPressedLook(button, true); }

void TfrmCustomTable::TemplateClick(int number) {
  ResetSelection();
  Press(templates_[static_cast<std::size_t>(number - 1)]);
  SetFields(editor_.SelectTemplate(number));
  name_->setEnabled(true);
  PaintField(name_, QColor());
  // ShowWhole fires NameChanged, which passes the template's own name back to the editor.
  ShowWhole(name_, FromCp1251(editor_.Template(number).name));
}

void TfrmCustomTable::NameChanged() {
  // The selection is read before renaming; it is a 1-based template number, so its button is at
  // index selected-1.
  const int selected = editor_.Selected();
  if (!editor_.RenameSelected(ToCp1251(name_->text()))) return;
  // The tooltip changes only when the editor accepts the rename.
  templates_[static_cast<std::size_t>(selected - 1)]->setToolTip(name_->text());
}

// --- Fields ------------------------------------------------------------------------

void TfrmCustomTable::SetFields(const lorvex::CustomTexts& texts) {
  for (int b = 0; b < 256; ++b) {
    QLineEdit* field = fields_[static_cast<std::size_t>(b)];
    const QString text = FromCp1251(texts[b]);
    // Qt emits textChanged only on a real change, so unchanged fields are rechecked here by hand;
    // changed ones reach FieldChanged through the signal.
    if (field->text() == text) {
      FieldChanged(b);  // the same text still passes the rule
    } else {
      ShowWhole(field, text);
    }
  }
}

lorvex::CustomTexts TfrmCustomTable::FieldTexts() const {
  lorvex::CustomTexts texts;
  for (int b = 0; b < 256; ++b) texts[b] = ToCp1251(fields_[static_cast<std::size_t>(b)]->text());
  return texts;
}

void TfrmCustomTable::FieldChanged(int b) {
  QLineEdit* field = fields_[static_cast<std::size_t>(b)];
  const bool yellow =
      editor_.FieldChanged(static_cast<uint8_t>(b), ToCp1251(field->text()));
  PaintField(field, yellow ? kYellow : QColor());
}

void TfrmCustomTable::PresetClick(QPushButton* button, lorvex::CustomPreset preset) {
  ResetSelection();
  Press(button);
  SetFields(editor_.PresetTexts(preset));
}

void TfrmCustomTable::SaveAsCustomClick() {
  ResetSelection();
  const lorvex::Error e = editor_.SaveAsCustom();
  // After saving, every field loses its yellow mark, whether or not the save failed.
  for (QLineEdit* field : fields_) PaintField(field, QColor());
  ShowError(e);
}

void TfrmCustomTable::ShowError(const lorvex::Error& e) {
  // An error that did not fail shows nothing.
  if (e.failed()) prompt_.ShowMessage(e.message);
}
