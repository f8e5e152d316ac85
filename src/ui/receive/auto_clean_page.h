#pragma once
// The "Autocleaning" page: the group grp2 "Autocleaning the log" with the
// size limit, "Before sending the next package" and the HEX and ASCII texts
// that clear the log when they arrive. The controls write the current set's
// fields of LogRules at once.

#include <QGroupBox>

#include "terminal/main_terminal.h"

class QCheckBox;
class DigitEdit;
class RuleTextEdit;

class AutoCleanPage final : public QGroupBox {
  Q_OBJECT

 public:
  explicit AutoCleanPage(lorvex::MainTerminal& terminal, QWidget* parent = nullptr);

  void LoadFromCore();

 private:
  lorvex::LogRuleSetSettings& settings_;
  DigitEdit* limit_ = nullptr;            // EdtCntClr
  QCheckBox* beforeSend_ = nullptr;       // ChWhSendClr
  QCheckBox* hexOn_ = nullptr;            // ChClrLogStrHex
  RuleTextEdit* hexText_ = nullptr;       // EdtAutoClrStrHex
  QCheckBox* asciiOn_ = nullptr;          // ChClrLogStrAscii
  RuleTextEdit* asciiText_ = nullptr;     // EdtAutoClrStrAscii
  bool loading_ = false;
};
