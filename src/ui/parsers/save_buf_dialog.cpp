/*
 * Builds the modal "Save buf data as..." dialog. Two radio buttons choose between saving every
 * parameter to a .lvx file and saving the chosen parameters as text. A group of check boxes picks
 * Numbering, Date and each parameter, and OK or Cancel closes the dialog through accept or reject.
 * Fill must run before the dialog is shown: it copies the stored options and each parameter's
 * enabled flag, and names the boxes. Toggling a radio button calls ShowMode to enable or disable
 * boxes by the lorvex rules, toggling a check box repaints its background, and Options reads the
 * boxes back over the stored copy.
 */
#include "ui/parsers/save_buf_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"

namespace {

// The box fills its own background so that the Window colour PaintChecked sets on its palette is
// actually drawn.
QCheckBox* Box(const QString& caption, const QString& name, QWidget* parent) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(name);
  c->setAutoFillBackground(true);
  return c;
}

}  // namespace

TFormSaveBufData::TFormSaveBufData(QWidget* parent) : QDialog(parent) {
  setObjectName("FormSaveBufData");
  setWindowTitle("Save buf data as...");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  binary_ = new QRadioButton("Save all parameters to a file *.lvx", this);
  binary_->setObjectName("RBSaveBinary");
  text_ = new QRadioButton("Save selected parameters to a text file", this);
  text_->setObjectName("RBSaveText");
  layout->addWidget(binary_);
  layout->addWidget(text_);

  saved_ = new QGroupBox("Saved parameters", this);
  saved_->setObjectName("GBSavedParams");
  auto* grid = new QGridLayout(saved_);
  numbering_ = Box("Numbering", "CBNumbering", saved_);
  date_ = Box("Date", "CBDate", saved_);
  grid->addWidget(numbering_, 0, 0);
  grid->addWidget(date_, 0, 1);
  // Parameters sit below the Numbering/Date row in columns of eight: j = 10 lands at row 1 + 10 %
  // 8 = 3, column 10 / 8 = 1. Captions count from 0 but object names from 1, so box 0 is
  // CBSaveParam1; Fill replaces the caption with the parameter's name.
  for (int j = 0; j < kParams; ++j) {
    QCheckBox* b = Box("Param " + QString::number(j), "CBSaveParam" + QString::number(j + 1),
                       saved_);
    params_[static_cast<std::size_t>(j)] = b;
    grid->addWidget(b, 1 + j % 8, j / 8);
  }
  layout->addWidget(saved_);

  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton("OK", this);
  ok_->setObjectName("BtOK");
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("BtCancel");
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);

  // A flip of the choice emits toggled on both buttons, so ShowMode may run twice; it reads the
  // current state each time and gives the same result.
  connect(binary_, &QRadioButton::toggled, this, [this] { ShowMode(); });
  connect(text_, &QRadioButton::toggled, this, [this] { ShowMode(); });
  for (QCheckBox* b : params_)
    connect(b, &QCheckBox::toggled, this, [this, b] { PaintChecked(b); });
  for (QCheckBox* b : {numbering_, date_})
    connect(b, &QCheckBox::toggled, this, [this, b] { PaintChecked(b); });
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormSaveBufData::Fill(const lorvex::HexListSettings& list,
                            const lorvex::BufferTextOptions& options) {
  // The whole options value is kept so Options can hand back the fields this dialog doesn't show,
  // and the selections of disabled parameters, unchanged.
  stored_ = options;
  numbering_->setChecked(options.numbering);
  date_->setChecked(options.date);
  for (std::size_t j = 0; j < params_.size(); ++j) {
    // list.params is read at every index of params_, so it must hold at least kParams entries.
    const lorvex::HexParamSettings& p = list.params[j];
    enabled_[j] = p.enabled;
    params_[j]->setText(FromCp1251(p.name));
    params_[j]->setChecked(lorvex::SaveParamBoxChecked(options.selected[j], p.enabled));
  }
  // setChecked emits nothing if binary mode was already checked, so ShowMode is called directly to
  // apply the new enabled_ flags.
  binary_->setChecked(true);
  ShowMode();
  // For the same reason the colours are painted here rather than left to the toggled handlers,
  // which fire only for boxes whose state changed.
  for (QCheckBox* b : params_) PaintChecked(b);
  PaintChecked(numbering_);
  PaintChecked(date_);
}

bool TFormSaveBufData::TextMode() const { return text_->isChecked(); }

lorvex::BufferTextOptions TFormSaveBufData::Options() const {
  lorvex::BufferTextOptions o = stored_;
  o.numbering = numbering_->isChecked();
  o.date = date_->isChecked();
  for (std::size_t j = 0; j < params_.size(); ++j) {
    // A disabled parameter's box is skipped, so its stored selection passes through unchanged.
    if (enabled_[j]) o.selected[j] = params_[j]->isChecked();
  }
  return o;
}

void TFormSaveBufData::ShowMode() {
  const bool text = TextMode();
  numbering_->setEnabled(lorvex::SaveOptionsEnabled(text));
  date_->setEnabled(lorvex::SaveOptionsEnabled(text));
  for (std::size_t j = 0; j < params_.size(); ++j)
    params_[j]->setEnabled(lorvex::SaveParamBoxEnabled(text, enabled_[j]));
}

void TFormSaveBufData::PaintChecked(QCheckBox* box) {
  QPalette p = box->palette();
  // An unchecked box takes the dialog's own Window colour, so unticking restores the normal look.
  p.setColor(QPalette::Window, box->isChecked() ? kLime : palette().color(QPalette::Window));
  box->setPalette(p);
}
