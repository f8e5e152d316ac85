/*
 * Builds the "Log window settings" window and ties each control to a LogWindowSettingsEditor that
 * wraps the shared LogWindowSettings record. showEvent opens an edit session when none is open and
 * fills the controls from the live record. Each handler writes one value through the editor and,
 * except the quiet-time edit, emits SettingsChanged so the main window can apply it. Button3Click
 * saves and sets saving_ before close(), so closeEvent keeps the values; any other close while a
 * session is open calls Cancel and emits SettingsChanged again. The four colour buttons share
 * PickColour.
 */
#include "ui/receive/log_settings_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <tuple>

#include "receive/separation_inputs.h"
#include "ui/widgets/button_busy.h"
#include "ui/widgets/rule_edits.h"
#include "ui/widgets/ui_text.h"

namespace {

// A framed label that shows one colour; autoFillBackground is what makes the label paint its
// Window palette colour.
QLabel* MakeSwatch(QWidget* parent) {
  auto* swatch = new QLabel(parent);
  swatch->setFixedSize(28, 18);
  swatch->setFrameShape(QFrame::Box);
  swatch->setAutoFillBackground(true);
  return swatch;
}

void PaintSwatch(QLabel* swatch, lorvex::LogColour colour) {
  QPalette p = swatch->palette();
  p.setColor(QPalette::Window, FromBgr(colour));
  swatch->setPalette(p);
}

QPushButton* MakeDotsButton(QWidget* parent, const char* name) {
  auto* b = new QPushButton("...", parent);
  b->setObjectName(name);
  b->setFixedWidth(36);
  return b;
}

}  // namespace

TFormFont::TFormFont(lorvex::LogWindowSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window), editor_(settings) {
  setObjectName("FormFont");
  setWindowTitle("Log window settings");
  // The default chooser is the modal QColorDialog parented to this window; SetColourChooser can
  // replace it, and PickColour treats an invalid QColor as a cancel.
  chooseColour_ = [this](const QColor& current, const QString& title) {
    return QColorDialog::getColor(current, this, title);
  };
  BuildControls();
}

void TFormFont::BuildControls() {
  auto* layout = new QVBoxLayout(this);

  auto* fontGroup = new QGroupBox("Font size", this);
  fontGroup->setObjectName("grpFontSize");
  auto* fontRow = new QHBoxLayout(fontGroup);
  fontSize_ = new QSlider(Qt::Horizontal, fontGroup);
  fontSize_->setObjectName("TrackBar1");
  // The range comes from the settings bounds, so QSlider clamps any stored size outside them when
  // ShowValues sets it.
  fontSize_->setRange(lorvex::LogWindowSettings::kMinFontSize,
                      lorvex::LogWindowSettings::kMaxFontSize);
  fontSizeValue_ = new QLabel(fontGroup);
  fontSizeValue_->setObjectName("lblFontSize");
  fontSizeValue_->setMinimumWidth(24);
  bold_ = new QCheckBox("Bold", fontGroup);
  bold_->setObjectName("chk1");
  fontRow->addWidget(fontSize_, 1);
  fontRow->addWidget(fontSizeValue_);
  fontRow->addWidget(bold_);
  layout->addWidget(fontGroup);

  auto* colours = new QGridLayout();
  sentColour_ = MakeDotsButton(this, "Button1");
  receivedColour_ = MakeDotsButton(this, "Button2");
  backgroundColour_ = MakeDotsButton(this, "Button4");
  sentSwatch_ = MakeSwatch(this);
  receivedSwatch_ = MakeSwatch(this);
  backgroundSwatch_ = MakeSwatch(this);
  const std::tuple<const char*, QLabel*, QPushButton*> rows[] = {
      {"Font color SEND", sentSwatch_, sentColour_},
      {"Font color READ", receivedSwatch_, receivedColour_},
      {"Background color", backgroundSwatch_, backgroundColour_}};
  int row = 0;
  for (const auto& [caption, swatch, button] : rows) {
    colours->addWidget(new QLabel(caption, this), row, 0);
    colours->addWidget(swatch, row, 1);
    colours->addWidget(button, row, 2);
    ++row;
  }
  colours->setColumnStretch(0, 1);
  layout->addLayout(colours);

  auto* quietGroup = new QGroupBox(this);
  quietGroup->setObjectName("grpQuiet");
  auto* quietLayout = new QGridLayout(quietGroup);
  quietIndication_ = new QCheckBox("Indication NO DATA COMING TO THE PORT", quietGroup);
  quietIndication_->setObjectName("chk2");
  auto* quietEdit = new DigitEdit("edt1", 9, quietGroup);
  quietTime_ = quietEdit;
  quietTime_->setMaximumWidth(60);
  quietColour_ = MakeDotsButton(quietGroup, "Button5");
  quietSwatch_ = MakeSwatch(quietGroup);
  quietLayout->addWidget(quietIndication_, 0, 0, 1, 4);
  quietLayout->addWidget(new QLabel("Time no input data, s:", quietGroup), 1, 0);
  quietLayout->addWidget(quietTime_, 1, 1);
  quietLayout->addWidget(quietSwatch_, 1, 2);
  quietLayout->addWidget(quietColour_, 1, 3);
  layout->addWidget(quietGroup);

  saveAndExit_ = new QPushButton("Save && Exit", this);
  saveAndExit_->setObjectName("Button3");
  layout->addWidget(saveAndExit_);

  // The slider uses valueChanged and the check boxes use clicked; clicked is emitted only by the
  // user, so only the slider and the line edit need QSignalBlocker in ShowValues.
  connect(fontSize_, &QSlider::valueChanged, this, &TFormFont::TrackBar1Change);
  connect(bold_, &QCheckBox::clicked, this, &TFormFont::chk1Click);
  connect(sentColour_, &QPushButton::clicked, this, &TFormFont::Button1Click);
  connect(receivedColour_, &QPushButton::clicked, this, &TFormFont::Button2Click);
  connect(backgroundColour_, &QPushButton::clicked, this, &TFormFont::Button4Click);
  connect(quietIndication_, &QCheckBox::clicked, this, &TFormFont::chk2Click);
  connect(quietTime_, &QLineEdit::textChanged, this, &TFormFont::edt1Change);
  connect(quietColour_, &QPushButton::clicked, this, &TFormFont::Button5Click);
  connect(saveAndExit_, &QPushButton::clicked, this, &TFormFont::Button3Click);
}

// Fills every control from editor_.Live(). Without the blockers, TrackBar1Change and edt1Change
// would write the shown values back into the editor, and the slider would also emit
// SettingsChanged.
void TFormFont::ShowValues() {
  const lorvex::LogWindowSettings& s = editor_.Live();
  {
    const QSignalBlocker block(fontSize_);
    fontSize_->setValue(s.fontSize);
  }
  // Set by hand because the blocked slider signal never reaches TrackBar1Change.
  fontSizeValue_->setText(QString::number(s.fontSize));
  bold_->setChecked(s.bold);
  quietIndication_->setChecked(s.quietIndication);
  {
    const QSignalBlocker block(quietTime_);
    // The text comes from the editor rather than the record, so the edit shows the editor's own
    // text form of the time.
    quietTime_->setText(FromCp1251(editor_.QuietTimeText()));
  }
  PaintSwatch(sentSwatch_, s.sentColour);
  PaintSwatch(receivedSwatch_, s.receivedColour);
  PaintSwatch(backgroundSwatch_, s.backgroundColour);
  PaintSwatch(quietSwatch_, s.quietColour);
}

void TFormFont::showEvent(QShowEvent* event) {
  // A session is opened only when none is open, so a second show without a close keeps the values
  // tried so far; saving_ is cleared for the new session.
  if (!editor_.IsOpen()) {
    editor_.Open();
    saving_ = false;
  }
  ShowValues();
  QWidget::showEvent(event);
}

void TFormFont::closeEvent(QCloseEvent* event) {
  // A close without "Save && Exit" cancels the open session and signals, so the views drop the
  // values that were only being tried.
  if (!saving_ && editor_.IsOpen()) {
    editor_.Cancel();
    emit SettingsChanged();
  }
  saving_ = false;
  QWidget::closeEvent(event);
}

// Moving the track bar applies the size to the logs at once.
void TFormFont::TrackBar1Change(int size) {
  editor_.SetFontSize(size);
  // The label shows Live() after SetFontSize, not the slider's argument, so it reflects what the
  // editor kept.
  fontSizeValue_->setText(QString::number(editor_.Live().fontSize));
  emit SettingsChanged();
}

void TFormFont::chk1Click(bool on) {
  editor_.SetBold(on);
  emit SettingsChanged();
}

void TFormFont::PickColour(QPushButton* button, lorvex::LogColour current, const QString& title,
                           void (lorvex::LogWindowSettingsEditor::*set)(lorvex::LogColour)) {
  const ButtonBusy busy(button);
  const QColor chosen = chooseColour_(FromBgr(current), title);
  // Cancelled: nothing is written and no signal is emitted.
  if (!chosen.isValid()) return;
  (editor_.*set)(ToBgr(chosen));
  ShowValues();
  emit SettingsChanged();
}

void TFormFont::Button1Click() {
  PickColour(sentColour_, editor_.Live().sentColour, "Font color SEND",
             &lorvex::LogWindowSettingsEditor::SetSentColour);
}

void TFormFont::Button2Click() {
  PickColour(receivedColour_, editor_.Live().receivedColour, "Font color READ",
             &lorvex::LogWindowSettingsEditor::SetReceivedColour);
}

void TFormFont::Button4Click() {
  PickColour(backgroundColour_, editor_.Live().backgroundColour, "Background color",
             &lorvex::LogWindowSettingsEditor::SetBackgroundColour);
}

void TFormFont::Button5Click() {
  PickColour(quietColour_, editor_.Live().quietColour, "Time no input data",
             &lorvex::LogWindowSettingsEditor::SetQuietColour);
}

void TFormFont::chk2Click(bool on) {
  editor_.SetQuietIndication(on);
  emit SettingsChanged();
}

// Unlike the other handlers this emits no SettingsChanged; the editor receives the raw text,
// whether or not it reads as a time.
void TFormFont::edt1Change(const QString& text) { editor_.SetQuietTimeText(ToCp1251(text)); }

// "Save && Exit".
void TFormFont::Button3Click() {
  const ButtonBusy busy(saveAndExit_);
  // saving_ is set before close(), so closeEvent sees it and does not Cancel what was just saved.
  editor_.SaveAndExit();
  saving_ = true;
  emit SettingsChanged();
  close();
}
