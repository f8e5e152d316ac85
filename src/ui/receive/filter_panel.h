#pragma once
// The log filter row: the filter text FiltrLog, its mode cbbFilterLOg, "Skip
// Reps" (AScroll) and the match counter label CntCmpLvl. The controls write
// the core's LogRules at once; the filter decides in MemoUpd.

#include <QFrame>
#include <cstdint>
#include <string>

#include "receive/log_filter.h"
#include "terminal/main_terminal.h"

class QCheckBox;
class QComboBox;
class QLabel;
class RuleTextEdit;

class FilterPanel final : public QFrame {
  Q_OBJECT

 public:
  explicit FilterPanel(lorvex::MainTerminal& terminal, QWidget* parent = nullptr);

  // Shows the core's filter text, mode and "Skip Reps" (start-up, sets).
  void LoadFromCore();
  // Shows the match count when it changed since the last showing, or always
  // when forced (the statistics reset).
  void RefreshMatchLabel(bool force = false);

 private:
  void FiltrLogChange();
  void FiltrLogExit();
  void FiltrLogClick();
  void cbbFilterLOgChange(int index);
  void AScrollClick(bool on);
  void PaintFilterField(lorvex::FilterFieldEvent event);
  void ShowMatchLabel();

  lorvex::MainTerminal& terminal_;
  RuleTextEdit* filterText_ = nullptr;  // FiltrLog
  QComboBox* filterMode_ = nullptr;     // cbbFilterLOg
  QCheckBox* skipReps_ = nullptr;       // AScroll
  QLabel* matchLabel_ = nullptr;        // CntCmpLvl
  std::string shownFilter_;
  uint32_t shownCount_ = 0;
  bool loading_ = false;
};
