#pragma once
// The log name dialog TFormLogName ("The prefix of the LOG file name"): the
// file name prefix proposed from the date and time, the two extensions, the
// text and binary kinds with their TX/RX boxes and "Save Delay". Its rules
// (which boxes follow which, when OK is enabled) are LogNameDialog's; its
// choices stay for the run, and "Cancel" takes back what was changed.

#include <QDialog>

#include "core/time_stamp.h"
#include "logfiles/log_name.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class TFormLogName final : public QDialog {
  Q_OBJECT

 public:
  explicit TFormLogName(QWidget* parent = nullptr);

  // Proposes the prefix of `now` and shows the choices; then exec().
  void Prepare(lorvex::TimeStamp now);
  const lorvex::LogNameChoice& Choice() const { return model_.Choice(); }

  void reject() override;

 private:
  void ShowChoice();
  void BoxClick(void (lorvex::LogNameDialog::*handler)(bool), bool on);

  lorvex::LogNameDialog model_;
  lorvex::LogNameDialog atOpen_;
  QLineEdit* prefix_ = nullptr;        // LogFileName
  QLineEdit* textExt_ = nullptr;       // Edit1
  QLineEdit* binExt_ = nullptr;        // Edit2
  QCheckBox* text_ = nullptr;          // ChText
  QCheckBox* textTx_ = nullptr;        // ChTxText
  QCheckBox* textRx_ = nullptr;        // ChRxText
  QCheckBox* keepPauses_ = nullptr;    // ChKeepPauses
  QCheckBox* bin_ = nullptr;           // ChBin
  QCheckBox* binTx_ = nullptr;         // ChTxBin
  QCheckBox* binRx_ = nullptr;         // ChRxBin
  QPushButton* ok_ = nullptr;          // sendAnsBT1
  QPushButton* cancel_ = nullptr;      // Button1
};
