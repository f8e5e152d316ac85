#pragma once
// Ties the bar chart window to the parser window: a "Chart" click opens the
// chart over the parameter's plot buffer with its stored centre and step,
// the parser's values reach the chart while it is open, and its centre and
// step go back into the row (or, for the math result, into the values kept
// per list) when it closes.

#include <QObject>

#include "charts/bar_chart.h"

class TFormParser;
class TfrmBarChart;

class BarChartLink : public QObject {
  Q_OBJECT

 public:
  // Both windows outlive the link (they are the parent's children).
  BarChartLink(TFormParser* parser, TfrmBarChart* chart, QObject* parent);

 private:
  void Open(int param, const QString& title);
  void Closed(int64_t centre, int stepIndex);

  TFormParser* parser_;
  TfrmBarChart* chart_;
  int param_ = -1;  // the parameter shown
  int list_ = 1;    // its list
  lorvex::BarChartMathSettings math_;
};
