#pragma once
// The "Event alert" page: the group GroupBox1 "Event alert" with the four
// alerts and "Automatically maximize program window ". Ticking or unticking
// an alert, or editing its value, turns its notice back on for the current
// set (EventAlerts::AlertSettingChanged).

#include <QGroupBox>

#include "terminal/main_terminal.h"

class QCheckBox;
class DigitEdit;
class RuleTextEdit;

class EventAlertPage final : public QGroupBox {
  Q_OBJECT

 public:
  explicit EventAlertPage(lorvex::MainTerminal& terminal, QWidget* parent = nullptr);

  void LoadFromCore();

 private:
  void BindAlertBox(QCheckBox* box, bool& setting, lorvex::AlertKind kind);

  lorvex::LogRuleSetSettings& settings_;
  lorvex::EventAlerts& alerts_;
  QCheckBox* restoreWindow_ = nullptr;   // ChExpOnly
  QCheckBox* noData_ = nullptr;          // ChCBNoData
  DigitEdit* noDataMs_ = nullptr;        // EdtNoData
  QCheckBox* substring_ = nullptr;       // ChAexpStr
  RuleTextEdit* substringText_ = nullptr;  // EdtAExpStr
  QCheckBox* byteCount_ = nullptr;       // ChCntExpBytes
  DigitEdit* byteCountValue_ = nullptr;  // EdtCntExpBytes
  QCheckBox* fileSent_ = nullptr;        // ChFileSendEv
  bool loading_ = false;
};
