#pragma once
// The packet statistics of the panel PStats: LRead, LSend, MinTimeWait,
// MaxTimeWait and their reset BTClrStat "R". The texts are the core's.

#include <QFrame>

#include "terminal/main_terminal.h"

class QLabel;
class QPushButton;

class StatisticsLabels final : public QFrame {
  Q_OBJECT

 public:
  explicit StatisticsLabels(lorvex::MainTerminal& terminal, QWidget* parent = nullptr);

  // Shows the core's counts (housekeeping tick and after a reset).
  void Refresh();

 signals:
  // BTClrStat reset the counts (the match counter among them).
  void StatisticsCleared();

 private:
  void BTClrStatClick();

  lorvex::MainTerminal& terminal_;
  QLabel* read_ = nullptr;     // LRead
  QLabel* send_ = nullptr;     // LSend
  QLabel* minWait_ = nullptr;  // MinTimeWait
  QLabel* maxWait_ = nullptr;  // MaxTimeWait
  QPushButton* reset_ = nullptr;  // BTClrStat
};
