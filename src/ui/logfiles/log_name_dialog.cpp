/*
 * Puts a Qt face on lorvex::LogNameDialog, which holds the choices and decides which boxes are
 * enabled and when OK is. Edits and box clicks write into the model, and after every box click
 * ShowChoice redraws all widgets from the model. Prepare takes a copy of the model as it is
 * offered to the user; Cancel and any other reject restore that copy, while OK keeps the model as
 * edited.
 */
#include "ui/logfiles/log_name_dialog.h"
#include "ui/widgets/widget_helpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ui/widgets/ui_path.h"
#include "ui/widgets/ui_text.h"

namespace {

QLineEdit* MakeEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  return e;
}

// Signals are blocked so that redrawing a box does not reach its handler; enabled comes from the
// model's rules.
void Show(QCheckBox* box, bool on, bool enabled) {
  const QSignalBlocker block(box);
  box->setChecked(on);
  box->setEnabled(enabled);
}

// The prefix and the extensions are parts of a file name: file system bytes.
void Show(QLineEdit* edit, const std::string& text) {
  // The edit is rewritten only when the text differs, so ShowChoice after a box click does not
  // move the cursor in an unchanged field.
  const QString shown = FromPath(text);
  if (edit->text() != shown) {
    const QSignalBlocker block(edit);
    edit->setText(shown);
  }
}

}  // namespace

TFormLogName::TFormLogName(QWidget* parent) : QDialog(parent) {
  setObjectName("FormLogName");
  setWindowTitle(FromCp1251(lorvex::kLogNameCaption));
  setModal(true);
  prefix_ = MakeEdit(this, "LogFileName");
  prefix_->setMinimumWidth(260);
  textExt_ = MakeEdit(this, "Edit1");
  binExt_ = MakeEdit(this, "Edit2");
  // Names, captions and the optional hint of each box are set by MakeCheck; the object names stay
  // as shown.
  text_ = MakeCheck(this, "ChText", "Save as text file  (as in the main window)");
  textTx_ = MakeCheck(this, "ChTxText", "TX");
  textRx_ = MakeCheck(this, "ChRxText", "RX");
  keepPauses_ = MakeCheck(this, "ChKeepPauses", "Save Delay", "To reproduce the log output with delays");
  bin_ = MakeCheck(this, "ChBin", "Save as binary file (as in the Port MAIN) ");
  binTx_ = MakeCheck(this, "ChTxBin", "TX");
  binRx_ = MakeCheck(this, "ChRxBin", "RX");
  ok_ = new QPushButton("OK", this);
  ok_->setObjectName("sendAnsBT1");
  // As the default button, OK is what Enter presses when it is enabled.
  ok_->setDefault(true);
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("Button1");

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prefix_);
  auto* grid = new QGridLayout();
  grid->addWidget(new QLabel("Text file extension:", this), 0, 0);
  grid->addWidget(textExt_, 0, 1);
  grid->addWidget(new QLabel("Binary file extension:", this), 1, 0);
  grid->addWidget(binExt_, 1, 1);
  layout->addLayout(grid);
  auto* textRow = new QHBoxLayout();
  textRow->addWidget(text_);
  textRow->addWidget(textTx_);
  textRow->addWidget(textRx_);
  textRow->addWidget(keepPauses_);
  textRow->addStretch(1);
  layout->addLayout(textRow);
  auto* binRow = new QHBoxLayout();
  binRow->addWidget(bin_);
  binRow->addWidget(binTx_);
  binRow->addWidget(binRx_);
  binRow->addStretch(1);
  layout->addLayout(binRow);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);

  using Model = lorvex::LogNameDialog;
  // The text handlers only store into the model and do not call ShowChoice, so an edit is never
  // rewritten while it is being typed in.
  connect(prefix_, &QLineEdit::textEdited, this,
          [this](const QString& t) { model_.SetPrefix(ToPath(t)); });
  connect(textExt_, &QLineEdit::textEdited, this,
          [this](const QString& t) { model_.SetTextExtension(ToPath(t)); });
  connect(binExt_, &QLineEdit::textEdited, this,
          [this](const QString& t) { model_.SetBinaryExtension(ToPath(t)); });
  // Each box is paired with the model setter it runs; the setter is captured by value, so every
  // connection keeps its own.
  const std::pair<QCheckBox*, void (Model::*)(bool)> boxes[] = {
      {text_, &Model::SetRecordText},   {textTx_, &Model::SetTextTx},
      {textRx_, &Model::SetTextRx},     {keepPauses_, &Model::SetSaveDelay},
      {bin_, &Model::SetRecordBinary},  {binTx_, &Model::SetBinaryTx},
      {binRx_, &Model::SetBinaryRx}};
  for (const auto& [box, handler] : boxes) {
    connect(box, &QCheckBox::clicked, this, [this, h = handler](bool on) { BoxClick(h, on); });
  }
  // OK goes straight to accept, keeping the model; Cancel goes through the overridden reject,
  // which restores it.
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &TFormLogName::reject);
  ShowChoice();
}

void TFormLogName::Prepare(lorvex::TimeStamp now) {
  // Open proposes the prefix from now; the copy is taken after it, so Cancel returns to the
  // freshly proposed choice, not to the one before Prepare.
  model_.Open(now);
  atOpen_ = model_;
  ShowChoice();
  prefix_->setFocus();
}

void TFormLogName::reject() {
  // QDialog also calls reject for Escape and the window's close button, so every way out but OK
  // drops the changes made since Prepare.
  model_ = atOpen_;
  QDialog::reject();
}

void TFormLogName::BoxClick(void (lorvex::LogNameDialog::*handler)(bool), bool on) {
  (model_.*handler)(on);
  ShowChoice();
}

void TFormLogName::ShowChoice() {
  const lorvex::LogNameChoice& c = model_.Choice();
  Show(prefix_, c.prefix);
  Show(textExt_, c.textExtension);
  Show(binExt_, c.binaryExtension);
  // The main text and binary boxes are always enabled; their TX, RX and delay boxes follow the
  // model's rules.
  const bool textOptions = model_.TextOptionsEnabled();
  const bool binOptions = model_.BinaryDirectionsEnabled();
  Show(text_, c.text, true);
  Show(textTx_, c.textTx, textOptions);
  Show(textRx_, c.textRx, textOptions);
  Show(keepPauses_, c.saveDelay, textOptions);
  Show(bin_, c.binary, true);
  Show(binTx_, c.binaryTx, binOptions);
  Show(binRx_, c.binaryRx, binOptions);
  ok_->setEnabled(model_.OkEnabled());
}
