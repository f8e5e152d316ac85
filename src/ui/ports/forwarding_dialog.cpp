/*
 * Builds a modal grid of one check box per hub port, filled from the source port's forwarding row.
 * The caller reads the choice through Row and ResetAll after the dialog returns. ResetAll stays
 * true after a reset whichever button closed the dialog, unless a box was clicked later.
 */
#include "ui/ports/forwarding_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormSetSendData::TFormSetSendData(int source,
                                   const std::array<bool, lorvex::kHubPortCount>& row,
                                   QWidget* parent)
    : QDialog(parent) {
  setObjectName("FormSetSendData");
  setWindowTitle("PortB_" + QString::number(source) + " Data Forwarding");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  // t is the 1-based port number and slot its 0-based index in row and boxes_.
  for (int t = 1; t <= lorvex::kHubPortCount; ++t) {
    const std::size_t slot = static_cast<std::size_t>(t - 1);
    auto* box = new QCheckBox("PortB_" + QString::number(t), this);
    box->setObjectName("ChPortB" + QString::number(t));
    box->setChecked(row[slot]);
    box->setEnabled(t != source);  // a port never forwards to itself
    boxes_[slot] = box;
    // Eight boxes per column, filled down then across: port 10 sits at row 1, column 1.
    grid->addWidget(box, (t - 1) % 8, (t - 1) / 8);
    // A box clicked after the reset cancels it.
    connect(box, &QCheckBox::clicked, this, [this] { resetAll_ = false; });
  }
  layout->addLayout(grid);
  auto* reset = new QPushButton("Reset data forwarding for all ports", this);
  reset->setObjectName("BtResetForwarding");
  layout->addWidget(reset);
  auto* buttons = new QHBoxLayout();
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("BtOK");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("BtCancel");
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(reset, &QPushButton::clicked, this, [this] {
    // setChecked emits no clicked, so unticking here does not cancel the reset; the source's
    // disabled box is unticked too.
    for (QCheckBox* box : boxes_) box->setChecked(false);
    resetAll_ = true;
  });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::array<bool, lorvex::kHubPortCount> TFormSetSendData::Row() const {
  std::array<bool, lorvex::kHubPortCount> row{};
  // The source's own entry is included and holds what it was given or what the reset left.
  for (std::size_t i = 0; i < row.size(); ++i) row[i] = boxes_[i]->isChecked();
  return row;
}

QCheckBox* TFormSetSendData::Box(int target) const {
  // Targets outside 1..kHubPortCount give nullptr instead of indexing past the array.
  if (target < 1 || target > lorvex::kHubPortCount) return nullptr;
  return boxes_[static_cast<std::size_t>(target - 1)];
}
