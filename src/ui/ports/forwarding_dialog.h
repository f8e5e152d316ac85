#pragma once
// "PortB_N Data Forwarding" (TFormSetSendData): the ports hub port N's
// packets are sent on, one box per hub port (N's own box disabled). "OK"
// keeps the boxes, "Cancel" leaves the row as it was; "Reset data forwarding
// for all ports" unticks every box and asks for the whole matrix to be
// cleared, unless a box is ticked again afterwards. The dialog only holds
// the choice; the hub window applies it.

#include <QDialog>
#include <array>

#include "ports/hub_port_settings.h"

class QCheckBox;

class TFormSetSendData : public QDialog {
  Q_OBJECT

 public:
  // source: 1..16; row: the current forwarding flags of source, target 1..16 at [t - 1].
  TFormSetSendData(int source, const std::array<bool, lorvex::kHubPortCount>& row,
                   QWidget* parent = nullptr);

  std::array<bool, lorvex::kHubPortCount> Row() const;
  bool ResetAll() const { return resetAll_; }
  QCheckBox* Box(int target) const;

 private:
  std::array<QCheckBox*, lorvex::kHubPortCount> boxes_{};
  bool resetAll_ = false;
};
