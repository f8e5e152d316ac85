/*
 * Builds the settings window of one hex parameter and routes every control through the
 * HexParamEditor held in editor_, which Open replaces. Each handler returns early when no editor
 * is held or when filling_ is set. Because of this, copying the editor's state into the controls
 * (FillControls, ShowActiveBytes) never writes back into it. The editor answers each edit with a
 * FieldState, which PaintState turns into an enabled state and a background colour. After a
 * change, the affected Show methods read the editor again. "Save and exit" calls SaveAndExit and
 * closes the window, and closing emits Closed once an editor was opened.
 */
#include "ui/parsers/parser_settings_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/widgets/rule_edits.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"

using lorvex::FieldState;
using lorvex::HexParamEdit;
using lorvex::ZoneBound;

namespace {

// Index i is the type code passed to SetType and read back from settings.type, so the order must
// match the editor's codes.
constexpr const char* kTypeNames[] = {"uint8",  "int8",  "uint16", "int16",
                                      "uint32", "int32", "float",  "uint24"};
// The sample colours of zones 0..3: red, yellow, lime, aqua.
const QColor kZoneColours[] = {QColor(255, 0, 0), QColor(255, 255, 0), QColor(0, 255, 0),
                               QColor(0, 255, 255)};

// Each edit kind gets its own function, so the validator can take a plain function pointer with
// the kind fixed at compile time.
template <HexParamEdit kEdit>
bool KeyRule(char key) {
  return lorvex::AcceptsKey(kEdit, key);
}

template <HexParamEdit kEdit>
QLineEdit* RuleEdit(const QString& name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  // The same limit goes to the edit's maxLength and to the validator.
  const int max = static_cast<int>(lorvex::MaxLength(kEdit));
  edit->setMaxLength(max);
  edit->setValidator(new KeyRuleValidator(&KeyRule<kEdit>, max, edit));
  return edit;
}

// The window colour for disabled edits, white for accepted, yellow for refused.
void PaintState(QLineEdit* edit, FieldState state) {
  // Only kInactive disables the edit. Any state other than yellow or accepted is painted in the
  // window colour but left enabled.
  edit->setEnabled(state != FieldState::kInactive);
  if (state == FieldState::kYellow) {
    PaintField(edit, kYellow);
  } else if (state == FieldState::kAccepted) {
    PaintField(edit, kWhite);
  } else {
    PaintField(edit, edit->window()->palette().color(QPalette::Window));
  }
}

// 0 and the system colour codes give the window's normal colour.
QColor StoredColour(uint32_t stored) {
  // An invalid QColor means "no colour of its own": 0x80000005 and 0 both give one, while
  // 0x000000FF goes through FromBgr.
  if (stored == 0 || (stored & 0xFF000000u) != 0) return {};
  return FromBgr(stored);
}

void SetTextQuietly(QLineEdit* edit, const std::string& text) {
  // Setting only when the shown text differs keeps the cursor of an edit the user is typing in.
  // setText still emits textChanged, which reaches the position and multiplier handlers unless
  // filling_ is set, but it never emits textEdited.
  const QString shown = FromCp1251(text);
  if (edit->text() != shown) edit->setText(shown);
}

}  // namespace

TFormSettParser::TFormSettParser(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("FormSettParser");
  setWindowTitle("Parser HEX setting");
  // Qt::Window makes this widget a top-level window, and application modality blocks the other
  // windows while a parameter is edited.
  setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("Name:", this));
  name_ = new QLineEdit(this);
  name_->setObjectName("EdtName");
  name_->setMaxLength(static_cast<int>(lorvex::MaxLength(HexParamEdit::kName)));
  top->addWidget(name_, 1);
  use_ = new QCheckBox("Use this parser", this);
  use_->setObjectName("CBUse");
  top->addWidget(use_);
  colour_ = new QPushButton("\u0421olor...", this);
  colour_->setObjectName("BtColor");
  top->addWidget(colour_);
  sample_ = new QLabel("TEST", this);
  sample_->setObjectName("LbTest");
  sample_->setAutoFillBackground(true);
  top->addWidget(sample_);
  layout->addLayout(top);

  layout->addWidget(BuildValueGroup());
  layout->addWidget(BuildMaskGroup());
  layout->addWidget(BuildLengthGroup());
  layout->addWidget(BuildZonesGroup());
  layout->addWidget(BuildButtons());

  // textEdited fires only for the user's typing, so filling the name never calls SetName.
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (editor_ && !filling_) editor_->SetName(ToCp1251(text));
  });
  connect(use_, &QCheckBox::clicked, this, [this](bool on) {
    if (!editor_ || filling_) return;
    // Switching the parameter on or off changes which controls are enabled, so all of them are
    // refreshed.
    editor_->SetEnabled(on);
    ApplyEnabled();
  });
  connect(colour_, &QPushButton::clicked, this, &TFormSettParser::ColourClick);
}

QWidget* TFormSettParser::BuildValueGroup() {
  auto* box = new QGroupBox("Value", this);
  auto* grid = new QGridLayout(box);
  grid->addWidget(new QLabel("Type of the resulting variable", box), 0, 0, 1, 2);
  type_ = new QComboBox(box);
  type_->setObjectName("CBType");
  for (const char* t : kTypeNames) type_->addItem(t);
  grid->addWidget(type_, 0, 2, 1, 2);
  xLabel_ = new QLabel("X", box);
  xLabel_->setObjectName("LbX");
  grid->addWidget(xLabel_, 0, 4);
  multiplier_ = RuleEdit<HexParamEdit::kMultiplier>("EdtMult", box);
  grid->addWidget(multiplier_, 0, 5);
  // "Byte 3" on the left to "Byte 0" on the right.
  for (int k = 3; k >= 0; --k) {
    const int column = 3 - k;
    grid->addWidget(new QLabel(QString("Byte %1").arg(k), box), 1, column);
    QLineEdit* edit = RuleEdit<HexParamEdit::kPosition>(QString("EdtPos%1").arg(k), box);
    positions_[static_cast<std::size_t>(k)] = edit;
    grid->addWidget(edit, 2, column);
    // This is textChanged rather than textEdited, so the setText in ShowActiveBytes also reaches
    // here and is kept out only by filling_.
    connect(edit, &QLineEdit::textChanged, this, [this, k, edit](const QString& text) {
      if (!editor_ || filling_) return;
      PaintState(edit, editor_->EditPosition(k, text.toStdString()));
    });
  }
  // activated is emitted only when the user picks an item, not by setCurrentIndex in FillControls.
  connect(type_, &QComboBox::activated, this, &TFormSettParser::TypeChange);
  connect(multiplier_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (editor_ && !filling_) PaintState(multiplier_, editor_->EditMultiplier(text.toStdString()));
  });
  // When editing ends, the edit shows the editor's own text for the multiplier.
  connect(multiplier_, &QLineEdit::editingFinished, this, [this] {
    if (editor_) SetTextQuietly(multiplier_, editor_->MultiplierText());
  });
  return box;
}

QWidget* TFormSettParser::BuildMaskGroup() {
  auto* box = new QGroupBox("Packet comparison mask on the first 16 bytes", this);
  auto* row = new QHBoxLayout(box);
  // Sixteen mask bytes, each with a label, a use box, and decimal and hex edits of the same value.
  for (int i = 0; i < 16; ++i) {
    auto* group = new QGroupBox(QString::number(i), box);
    group->setObjectName(QString("GBByte%1").arg(i));
    auto* grid = new QGridLayout(group);
    MaskByte& m = mask_[static_cast<std::size_t>(i)];
    m.label = new QLabel("--", group);
    m.label->setObjectName(QString("LbByte%1").arg(i));
    grid->addWidget(m.label, 0, 0, 1, 2);
    m.use = new QCheckBox(group);
    m.use->setObjectName(QString("CBUseByte%1").arg(i));
    grid->addWidget(m.use, 1, 0, 1, 2);
    grid->addWidget(new QLabel("#", group), 2, 0);
    m.decimal = RuleEdit<HexParamEdit::kMaskDecimal>(QString("EdtByteDec%1").arg(i), group);
    grid->addWidget(m.decimal, 2, 1);
    grid->addWidget(new QLabel("$", group), 3, 0);
    m.hex = RuleEdit<HexParamEdit::kMaskHex>(QString("EdtByteHex%1").arg(i), group);
    grid->addWidget(m.hex, 3, 1);
    row->addWidget(group);
    connect(m.use, &QCheckBox::clicked, this, [this, i] { CheckBoxUseByte(i); });
    // These use textEdited, not textChanged, because each handler rewrites the other edit with
    // SetTextQuietly, and that must not set off the other handler in turn.
    connect(m.decimal, &QLineEdit::textEdited, this, [this, i] { EdtByteDecChange(i); });
    connect(m.hex, &QLineEdit::textEdited, this, [this, i] { EdtByteHexChange(i); });
  }
  return box;
}

QWidget* TFormSettParser::BuildLengthGroup() {
  auto* box = new QGroupBox("Packet length", this);
  auto* row = new QHBoxLayout(box);
  anyLength_ = new QRadioButton("Any", box);
  anyLength_->setObjectName("RBAny");
  fixedLength_ = new QRadioButton("Fixed:", box);
  fixedLength_->setObjectName("RBFixed");
  length_ = RuleEdit<HexParamEdit::kFixedLength>("EdtLength", box);
  row->addWidget(anyLength_);
  row->addWidget(fixedLength_);
  row->addWidget(length_);
  row->addStretch(1);
  auto* source = new QLabel("Data source:", box);
  row->addWidget(source);
  source_ = new QComboBox(box);
  source_->setObjectName("CBSource");
  // The combo's index is the port number, since FillControls selects index sourcePort.
  for (const std::string& item : lorvex::HexParamEditor::SourcePortItems())
    source_->addItem(FromCp1251(item));
  row->addWidget(source_);
  // Shared by both radio buttons. The length text is refreshed from the editor; for "Fixed:" it is
  // checked again so its colour shows whether it is accepted, while "Any" disables it.
  auto setFixed = [this](bool fixed) {
    if (!editor_ || filling_) return;
    editor_->SetFixedLength(fixed);
    SetTextQuietly(length_, editor_->FixedLengthText());
    PaintState(length_, fixed ? editor_->EditFixedLength(length_->text().toStdString())
                              : FieldState::kInactive);
  };
  connect(anyLength_, &QRadioButton::clicked, this, [setFixed] { setFixed(false); });
  connect(fixedLength_, &QRadioButton::clicked, this, [setFixed] { setFixed(true); });
  connect(length_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (editor_ && !filling_) PaintState(length_, editor_->EditFixedLength(text.toStdString()));
  });
  connect(source_, &QComboBox::activated, this, &TFormSettParser::SourceChange);
  return box;
}

QWidget* TFormSettParser::BuildZonesGroup() {
  auto* box = new QGroupBox("Colors", this);
  auto* outer = new QVBoxLayout(box);
  auto* row = new QHBoxLayout;
  outer->addLayout(row);
  for (int z = 0; z < 4; ++z) {
    auto* group = new QGroupBox(box);
    group->setObjectName(QString("GBZone%1").arg(z));
    // Without auto-fill, the group would not paint the zone colour set in its palette.
    group->setAutoFillBackground(true);
    QPalette p = group->palette();
    p.setColor(QPalette::Window, kZoneColours[z]);
    group->setPalette(p);
    auto* grid = new QGridLayout(group);
    Zone& zone = zones_[static_cast<std::size_t>(z)];
    zone.useMax = new QCheckBox("Val <=", group);
    zone.useMax->setObjectName(QString("UseMaxCB%1").arg(z));
    zone.max = RuleEdit<HexParamEdit::kZoneBound>(QString("EdtMax%1").arg(z), group);
    zone.useMin = new QCheckBox("Val >=", group);
    zone.useMin->setObjectName(QString("UseMinCB%1").arg(z));
    zone.min = RuleEdit<HexParamEdit::kZoneBound>(QString("EdtMin%1").arg(z), group);
    zone.expand = new QCheckBox("Expand parser window", group);
    zone.expand->setObjectName(QString("AutoMaxCB%1").arg(z));
    grid->addWidget(zone.useMax, 0, 0);
    grid->addWidget(zone.max, 0, 1);
    grid->addWidget(zone.useMin, 1, 0);
    grid->addWidget(zone.min, 1, 1);
    grid->addWidget(zone.expand, 2, 0, 1, 2);
    row->addWidget(group);
    connect(zone.useMax, &QCheckBox::clicked, this, [this, z] { UseMaxCBClick(z); });
    connect(zone.useMin, &QCheckBox::clicked, this, [this, z] { UseMinCBClick(z); });
    connect(zone.max, &QLineEdit::textEdited, this, [this, z] { EdtMaxChange(z); });
    connect(zone.min, &QLineEdit::textEdited, this, [this, z] { EdtMinChange(z); });
    connect(zone.expand, &QCheckBox::clicked, this, [this, z] { AutoMaxCBClick(z); });
  }
  auto* change = new QHBoxLayout;
  outer->addLayout(change);
  changeColourOn_ = new QCheckBox("Change color when parameter value changes", box);
  changeColourOn_->setObjectName("CBChangeColor");
  changeColour_ = new QPushButton("Parameter color when changed", box);
  changeColour_->setObjectName("BtChangeColor");
  expandOnChange_ = new QCheckBox("Expand parser window on any parameter change", box);
  expandOnChange_->setObjectName("CBExpandChange");
  change->addWidget(changeColourOn_);
  change->addWidget(changeColour_);
  change->addWidget(expandOnChange_);
  // The change-colour box decides whether the colour button is enabled, so ShowColours runs again.
  connect(changeColourOn_, &QCheckBox::clicked, this, [this](bool on) {
    if (!editor_ || filling_) return;
    editor_->SetChangeColourOn(on);
    ShowColours();
  });
  connect(changeColour_, &QPushButton::clicked, this, &TFormSettParser::ChangeColourClick);
  connect(expandOnChange_, &QCheckBox::clicked, this, [this](bool on) {
    if (editor_ && !filling_) editor_->SetExpandOnChange(on);
  });
  return box;
}

QWidget* TFormSettParser::BuildButtons() {
  auto* panel = new QWidget(this);
  auto* row = new QHBoxLayout(panel);
  copy_ = new QPushButton("Copy", panel);
  copy_->setObjectName("BtCopy");
  paste_ = new QPushButton("Paste", panel);
  paste_->setObjectName("BtPaste");
  clear_ = new QPushButton("Clear", panel);
  clear_->setObjectName("BtClear");
  save_ = new QPushButton("Save and exit", panel);
  save_->setObjectName("BtSave");
  row->addWidget(copy_);
  row->addWidget(paste_);
  row->addWidget(clear_);
  row->addStretch(1);
  row->addWidget(save_);
  connect(copy_, &QPushButton::clicked, this, &TFormSettParser::CopyClick);
  connect(paste_, &QPushButton::clicked, this, &TFormSettParser::PasteClick);
  connect(clear_, &QPushButton::clicked, this, &TFormSettParser::ClearClick);
  connect(save_, &QPushButton::clicked, this, &TFormSettParser::SaveClick);
  return panel;
}

// --- Opening and filling ------------------------------------------------------------

void TFormSettParser::Open(lorvex::HexParamEditor editor, const QColor& windowColour) {
  // emplace destroys any editor held from an earlier Open before the new one is moved in.
  editor_.emplace(std::move(editor));
  windowColour_ = windowColour;
  QPalette p = palette();
  // An invalid windowColour falls back to the default palette's window colour.
  p.setColor(QPalette::Window,
             windowColour.isValid() ? windowColour : QPalette().color(QPalette::Window));
  setPalette(p);
  // The controls are filled before show, so the window never appears with the previous parameter's
  // values.
  FillControls();
  show();
  raise();
  activateWindow();
}

void TFormSettParser::FillControls() {
  if (!editor_) return;
  // filling_ keeps every signal from the setText and setChecked calls below from reaching the
  // editor. BeginFill and EndFill bracket the same span on the editor's side.
  filling_ = true;
  editor_->BeginFill();
  const lorvex::HexParameter& edited = editor_->Edited();
  const lorvex::HexParamSettings& s = edited.settings;
  name_->setText(FromCp1251(s.name));
  use_->setChecked(s.enabled);
  // A stored type outside 0..7 shows as the first type, so 9 selects index 0.
  type_->setCurrentIndex(s.type < 8 ? s.type : 0);
  multiplier_->setText(FromCp1251(editor_->MultiplierText()));
  for (int i = 0; i < 16; ++i) ShowMaskByte(i);
  anyLength_->setChecked(!s.fixedLength);
  fixedLength_->setChecked(s.fixedLength);
  length_->setText(FromCp1251(editor_->FixedLengthText()));
  for (int z = 0; z < 4; ++z) ShowZone(z);
  changeColourOn_->setChecked(edited.change.changeColourOn);
  expandOnChange_->setChecked(edited.change.expandOnChange);
  source_->setCurrentIndex(static_cast<int>(s.sourcePort));
  paste_->setToolTip(FromCp1251(editor_->PasteHint()));
  editor_->EndFill();
  filling_ = false;
  // Enabled states are applied after filling_ is cleared; ShowActiveBytes, called inside, guards
  // itself.
  ApplyEnabled();
}

void TFormSettParser::ApplyEnabled() {
  // Called only while an editor is held, because both callers check editor_ first.
  const bool on = editor_->ControlsEnabled();
  for (QWidget* w :
       std::initializer_list<QWidget*>{name_, colour_, type_, multiplier_, anyLength_, fixedLength_,
                                       changeColourOn_, expandOnChange_, source_}) {
    w->setEnabled(on);
  }
  // Mask and zone edits are left out here, because ShowMaskByte and ShowZone enable them only when
  // their box is checked and the controls are on.
  for (MaskByte& m : mask_) m.use->setEnabled(on);
  for (Zone& z : zones_) {
    z.useMax->setEnabled(on);
    z.useMin->setEnabled(on);
    z.expand->setEnabled(on);
  }
  ShowActiveBytes();
  for (int i = 0; i < 16; ++i) ShowMaskByte(i);
  for (int z = 0; z < 4; ++z) ShowZone(z);
  const bool fixed = editor_->Edited().settings.fixedLength;
  // The length edit is live only when the controls are on and "Fixed:" is chosen.
  PaintState(length_, on && fixed ? editor_->EditFixedLength(length_->text().toStdString())
                                  : FieldState::kInactive);
  ShowColours();
}

void TFormSettParser::ShowActiveBytes() {
  const bool on = editor_->ControlsEnabled();
  const auto active = editor_->ActiveBytes();
  // The caller's filling_ is saved and restored, so this works both inside FillControls and from
  // TypeChange.
  const bool filling = filling_;
  filling_ = true;  // emptied edits never store
  for (int k = 0; k < 4; ++k) {
    QLineEdit* edit = positions_[static_cast<std::size_t>(k)];
    const bool used = active[static_cast<std::size_t>(k)];
    // Every byte edit gets the editor's text, whether used or not. The setText here reaches the
    // textChanged handler, which filling_ turns away.
    edit->setText(FromCp1251(editor_->PositionText(k)));
    PaintState(edit, used && on ? FieldState::kAccepted : FieldState::kInactive);
  }
  // The multiplier and its "X" label are shown only when the editor says so, and its text is
  // refreshed either way.
  const bool shown = editor_->MultiplierShown();
  xLabel_->setVisible(shown);
  multiplier_->setVisible(shown);
  SetTextQuietly(multiplier_, editor_->MultiplierText());
  filling_ = filling;
}

void TFormSettParser::ShowMaskByte(int i) {
  MaskByte& m = mask_[static_cast<std::size_t>(i)];
  const bool used = editor_->MaskUsed(i);
  const bool on = editor_->ControlsEnabled();
  // setChecked emits no clicked, so CheckBoxUseByte is not called back.
  m.use->setChecked(used);
  m.label->setText(FromCp1251(editor_->MaskLabel(i)));
  SetTextQuietly(m.decimal, editor_->MaskDecimalText(i));
  SetTextQuietly(m.hex, editor_->MaskHexText(i));
  // Both edits are live only when the byte is used and the controls are on.
  const FieldState state = used && on ? FieldState::kAccepted : FieldState::kInactive;
  PaintState(m.decimal, state);
  PaintState(m.hex, state);
}

void TFormSettParser::ShowZone(int z) {
  Zone& zone = zones_[static_cast<std::size_t>(z)];
  const bool on = editor_->ControlsEnabled();
  const bool useMax = editor_->ZoneBoundUsed(z, ZoneBound::kUpper);
  const bool useMin = editor_->ZoneBoundUsed(z, ZoneBound::kLower);
  zone.useMax->setChecked(useMax);
  zone.useMin->setChecked(useMin);
  zone.expand->setChecked(editor_->ZoneExpand(z));
  SetTextQuietly(zone.max, editor_->ZoneBoundText(z, ZoneBound::kUpper));
  SetTextQuietly(zone.min, editor_->ZoneBoundText(z, ZoneBound::kLower));
  // Each bound edit is live only while its own "Val" box is checked.
  PaintState(zone.max, useMax && on ? FieldState::kAccepted : FieldState::kInactive);
  PaintState(zone.min, useMin && on ? FieldState::kAccepted : FieldState::kInactive);
}

void TFormSettParser::ShowColours() {
  const lorvex::HexParameter& edited = editor_->Edited();
  QPalette p = sample_->palette();
  const QColor row = StoredColour(edited.settings.rowColour);
  // A row colour of 0 or a system code shows the sample on the palette's Base colour.
  p.setColor(QPalette::Window, row.isValid() ? row : QPalette().color(QPalette::Base));
  sample_->setPalette(p);
  // The change-colour button needs both the controls on and the editor's own permission.
  changeColour_->setEnabled(editor_->ControlsEnabled() && editor_->ChangeColourButtonEnabled());
  PaintField(changeColour_, StoredColour(edited.change.changeColour));
}

QColor TFormSettParser::ChooseColour(const QColor& initial, const QString& title) {
  // chooser_, when set, replaces the modal dialog. getColor returns an invalid colour on cancel,
  // and both callers treat that as no change.
  return chooser_ ? chooser_(initial, title) : QColorDialog::getColor(initial, this, title);
}

// --- Handlers ---------------------------------------------------------------------

void TFormSettParser::CheckBoxUseByte(int i) {
  if (!editor_ || filling_) return;
  // After a click, isChecked already holds the new state.
  editor_->SetMaskUsed(i, mask_[static_cast<std::size_t>(i)].use->isChecked());
  ShowMaskByte(i);
}

void TFormSettParser::EdtByteDecChange(int i) {
  if (!editor_ || filling_) return;
  MaskByte& m = mask_[static_cast<std::size_t>(i)];
  // An unaccepted value repaints only the decimal edit, while the label and the hex edit keep the
  // last accepted value.
  const FieldState state = editor_->EditMaskDecimal(i, m.decimal->text().toStdString());
  PaintState(m.decimal, state);
  if (state != FieldState::kAccepted) return;
  m.label->setText(FromCp1251(editor_->MaskLabel(i)));
  SetTextQuietly(m.hex, editor_->MaskHexText(i));
  PaintState(m.hex, FieldState::kAccepted);
}

void TFormSettParser::EdtByteHexChange(int i) {
  if (!editor_ || filling_) return;
  MaskByte& m = mask_[static_cast<std::size_t>(i)];
  // Mirrors EdtByteDecChange: an accepted hex value rewrites the label and the decimal text.
  const FieldState state = editor_->EditMaskHex(i, m.hex->text().toStdString());
  PaintState(m.hex, state);
  if (state != FieldState::kAccepted) return;
  m.label->setText(FromCp1251(editor_->MaskLabel(i)));
  SetTextQuietly(m.decimal, editor_->MaskDecimalText(i));
  PaintState(m.decimal, FieldState::kAccepted);
}

void TFormSettParser::UseMaxCBClick(int z) {
  if (!editor_ || filling_) return;
  // ShowZone then enables or disables the bound edit to match the box.
  editor_->SetZoneBoundUsed(z, ZoneBound::kUpper,
                            zones_[static_cast<std::size_t>(z)].useMax->isChecked());
  ShowZone(z);
}

void TFormSettParser::UseMinCBClick(int z) {
  if (!editor_ || filling_) return;
  editor_->SetZoneBoundUsed(z, ZoneBound::kLower,
                            zones_[static_cast<std::size_t>(z)].useMin->isChecked());
  ShowZone(z);
}

void TFormSettParser::EdtMaxChange(int z) {
  if (!editor_ || filling_) return;
  QLineEdit* edit = zones_[static_cast<std::size_t>(z)].max;
  const lorvex::ZoneBoundEdit result =
      editor_->EditZoneBound(z, ZoneBound::kUpper, edit->text().toStdString());
  // The editor may ask for other text in the edit. setText emits only textChanged, so this
  // handler, which runs on textEdited, does not run again.
  if (result.replaceText) edit->setText(FromCp1251(*result.replaceText));
  PaintState(edit, result.state);
}

void TFormSettParser::EdtMinChange(int z) {
  if (!editor_ || filling_) return;
  QLineEdit* edit = zones_[static_cast<std::size_t>(z)].min;
  const lorvex::ZoneBoundEdit result =
      editor_->EditZoneBound(z, ZoneBound::kLower, edit->text().toStdString());
  if (result.replaceText) edit->setText(FromCp1251(*result.replaceText));
  PaintState(edit, result.state);
}

void TFormSettParser::AutoMaxCBClick(int z) {
  if (!editor_ || filling_) return;
  // Only stored; no other control depends on this value.
  editor_->SetZoneExpand(z, zones_[static_cast<std::size_t>(z)].expand->isChecked());
}

void TFormSettParser::TypeChange() {
  if (!editor_ || filling_) return;
  // The index 0..7 is the type code, because the items follow kTypeNames. ShowActiveBytes then
  // updates the byte edits and the multiplier for the new type.
  editor_->SetType(static_cast<uint8_t>(type_->currentIndex()));
  ShowActiveBytes();
}

void TFormSettParser::SourceChange() {
  if (!editor_ || filling_) return;
  // ParserFeedRequested goes out only when SetSourcePort returns a port.
  if (const auto port = editor_->SetSourcePort(source_->currentIndex())) {
    emit ParserFeedRequested(static_cast<int>(*port));
  }
}

void TFormSettParser::ColourClick() {
  // Unlike the edit handlers, there is no filling_ check, because FillControls never clicks this
  // button.
  if (!editor_) return;
  const QColor chosen = ChooseColour(StoredColour(editor_->Edited().settings.rowColour), "Color");
  if (!chosen.isValid()) return;
  // The chosen colour is stored in the editor's BGR form, and the sample is repainted.
  editor_->SetRowColour(ToBgr(chosen));
  ShowColours();
}

void TFormSettParser::ChangeColourClick() {
  if (!editor_) return;
  const QColor chosen = ChooseColour(StoredColour(editor_->Edited().change.changeColour),
                                     "Parameter color when changed");
  if (!chosen.isValid()) return;
  editor_->SetChangeColour(ToBgr(chosen));
  ShowColours();
}

void TFormSettParser::CopyClick() {
  if (!editor_) return;
  editor_->Copy();
  // The Paste tooltip is refreshed from the editor's PasteHint after the copy.
  paste_->setToolTip(FromCp1251(editor_->PasteHint()));
}

void TFormSettParser::PasteClick() {
  if (!editor_) return;
  editor_->Paste();
  // Paste can change any field, so every control is filled again.
  FillControls();
}

void TFormSettParser::ClearClick() {
  if (!editor_) return;
  // Like Paste, Clear is followed by a full refill of the controls.
  editor_->Clear();
  FillControls();
}

void TFormSettParser::SaveClick() {
  if (!editor_) return;
  editor_->SaveAndExit();
  // close() goes through closeEvent, so saving also emits Closed.
  close();
}

void TFormSettParser::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // editor_ is set by Open and not cleared, so Closed follows every close after the first Open but
  // none before it.
  if (editor_) emit Closed();
}
