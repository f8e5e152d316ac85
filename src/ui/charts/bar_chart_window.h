#pragma once
// The bar chart window (TfrmBarChart): the histogram of one parser
// parameter's values. It opens window-modal to the parser window with
// open(), never with a modal loop, so reception goes on while it is shown;
// every value the parser passes on while it is open is counted at once and
// the plot is redrawn by a timer, never per value. The rules are BarChart's.

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QString>
#include <cstdint>

#include "charts/bar_chart.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTimer;

// The plot: a persistent image the window paints the bars into.
class BarChartPlot : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 776;
  static constexpr int kHeight = 300;
  explicit BarChartPlot(QWidget* parent);
  QImage& Image() { return image_; }

 signals:
  void pointerMoved(int x);
  void pointerLeft();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QImage image_;
};

class TfrmBarChart : public QDialog {
  Q_OBJECT

 public:
  // What the opener hands over for one showing.
  struct Inputs {
    QString title;  // "Parameter histogram [ ... ]"
    QColor colour;  // the parser window's colour
    const lorvex::PlotBuffer* buffer = nullptr;
    bool buffered = false;
    int64_t centre = 0;
    int stepIndex = 0;
  };

  explicit TfrmBarChart(QWidget* parent);

  // Activation: shows the window (window-modal, returns at once).
  void OpenChart(const Inputs& inputs);
  bool IsChartOpen() const { return open_; }
  // A new value of the parameter (from packet processing).
  void AddBarValue(int64_t value);

  const lorvex::BarChart& Chart() const { return chart_; }
  BarChartPlot* Plot() const { return plot_; }
  // Paints pending changes now (the timer does it otherwise).
  void Redraw();

 signals:
  // The window has closed: the centre and step index to store back.
  void chartClosed(int64_t centre, int stepIndex);

 protected:
  void done(int result) override;

 private:
  void ShowRange();  // labels, edit, step box after the centre or step changed
  void ShowCounts();
  void Changed();  // the histogram changed: redraw on the next tick
  void DrawBars();
  void TimerTick();
  void SetCentreFromEdit();
  void ApplyAutoHeight(bool on);

  lorvex::BarChart chart_;
  bool open_ = false;
  bool dirty_ = false;
  bool valueShown_ = false;  // a value was added since the opening
  QColor windowColour_;
  BarChartPlot* plot_ = nullptr;
  QLabel* readOut_ = nullptr;
  QLabel* left_ = nullptr;
  QLabel* right_ = nullptr;
  QLabel* value_ = nullptr;
  QLabel* total_ = nullptr;
  QLineEdit* proportion_ = nullptr;
  QSlider* step_ = nullptr;
  QLineEdit* stepBox_ = nullptr;
  QWidget* shift_ = nullptr;
  QLineEdit* centre_ = nullptr;
  QPushButton* setToLast_ = nullptr;
  QPushButton* reset_ = nullptr;
  QCheckBox* autoHeight_ = nullptr;
  QSlider* zoom_ = nullptr;
  QTimer* redrawTimer_ = nullptr;
};
