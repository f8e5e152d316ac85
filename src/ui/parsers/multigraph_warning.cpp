/*
 * Builds the four-option warning dialog and keeps its buttons in step with the parser's options.
 * The constructor makes one button per Option, in enum order, and turns each click into
 * optionClicked. Ask copies a set of option values into the buttons without signals and opens the
 * dialog, which returns at once. "ОК" and "Exit" only accept or reject, and AllSet returns true
 * only when all four values are on.
 */
#include "ui/parsers/multigraph_warning.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TFormWarnMG::TFormWarnMG(QWidget* parent) : QDialog(parent) {
  setObjectName("FormWarnMG");
  setWindowTitle("All options must be enabled");
  setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("For normal operation of the multigraph, ", this));
  layout->addWidget(new QLabel("all these options must be enabled.", this));
  // names and captions are indexed by Option, so both arrays must keep the enum's order and its
  // four entries.
  const char* names[] = {"CBWarnEnableList", "RBWarnUseBuffers", "CBWarnTimeSync",
                         "CBWarnBuffering"};
  const char* captions[] = {"Enable this list of parsers",
                            "Use graphic buffers for this list of parsers",
                            "Enable time synchronization of charts",
                            "Enable buffering of new data"};
  for (std::size_t i = 0; i < options_.size(); ++i) {
    QAbstractButton* b = i == kUseBuffers ? static_cast<QAbstractButton*>(new QRadioButton(this))
                                          : new QCheckBox(this);
    b->setText(captions[i]);
    b->setObjectName(names[i]);
    layout->addWidget(b);
    options_[i] = b;
    // The radio button only makes the list the buffered one; it is never
    // unchecked by a click (nor kept checked by its group when shown off).
    if (i == kUseBuffers) b->setAutoExclusive(false);
    connect(b, &QAbstractButton::clicked, this, [this, i, b](bool on) {
      // A non-exclusive radio button that is already checked is toggled off by a click, so it is
      // checked again here and the option always goes out as true.
      if (i == kUseBuffers) {
        b->setChecked(true);
        on = true;
      }
      emit optionClicked(static_cast<int>(i), on);
    });
  }
  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton("\u041e\u041a", this);  // Cyrillic "ОК"
  ok_->setObjectName("BtWarnOk");
  exit_ = new QPushButton("Exit", this);
  exit_->setObjectName("BtWarnExit");
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(exit_);
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(exit_, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFormWarnMG::AllSet(const Options& options) {
  for (const bool on : options)
    if (!on) return false;
  return true;
}

void TFormWarnMG::Ask(const Options& options) {
  for (std::size_t i = 0; i < options_.size(); ++i) {
    // setChecked emits no clicked, and the blocker also keeps toggled quiet while the parser's
    // values are copied in.
    const QSignalBlocker block(options_[i]);
    options_[i]->setChecked(options[i]);
  }
  // open() returns at once; the answer comes later through the dialog's accept or reject from "ОК"
  // or "Exit".
  open();
}
