#pragma once
// The window "Graph" (TFormGraph): one parser parameter's values against
// arrival order on a persistent bitmap. Plotter mode draws each new value as
// the next segment of a sweep; oscilloscope mode shows a view of the
// parameter's plot buffer that follows the newest entries every 10 ms (only
// when new data arrived), and can be paused and stepped.
//
// The sweep, scales, value lines, zone bands and bound rules are the core's
// (charts/); the window owns the bitmap, the painter and the timers. It opens
// window-modal over the parser window with open(), so reception goes on.

#include <QDialog>
#include <QImage>
#include <QPainter>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "charts/graph_bounds.h"
#include "core/prompt.h"
#include "charts/graph_inputs.h"
#include "charts/graph_scale.h"
#include "charts/graph_sweep.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTimer;
class TFormParser;

// The plot area: shows the bitmap, reports the pointer.
class GraphPlotArea : public QWidget {
  Q_OBJECT

 public:
  GraphPlotArea(QImage& image, QWidget* parent);
  // The painter draws on the bitmap between repaints; a repaint ends it.
  QPainter& Painter();
  void EndPainter();

 signals:
  void Hovered(int x, int y);
  void Clicked(int x, int y);
  void DoubleClicked(int x, int y);
  void Resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage& image_;
  std::unique_ptr<QPainter> painter_;
};

class TFormGraph : public QDialog {
  Q_OBJECT

 public:
  // prompt: the window's messages ("Max - Min = ", the oscilloscope refusal).
  TFormGraph(lorvex::Prompt& prompt, QWidget* parent);
  ~TFormGraph() override;

  // Opens for an opener's inputs: window-modal over the parent, not blocking.
  void OpenGraph(const lorvex::GraphInputs& inputs, const QColor& windowColour);
  // The next value of the parameter.
  void AddGraphPoint(lorvex::TimeStamp t, int64_t value);
  // The range the window shows (after closing: the final bounds).
  lorvex::GraphRange Range() const { return range_; }
  bool Oscilloscope() const { return oscilloscope_; }
  const QImage& Plot() const { return image_; }

  // Binds the window to the parser window: its "Graph" buttons open it,
  // its points come here while it is open, and the bounds go back into the
  // parameter when it closes.
  void AttachTo(TFormParser* parser);

 signals:
  void Closed(lorvex::GraphRange finalRange);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void BuildControls();
  int W() const { return image_.width(); }
  int H() const { return image_.height(); }
  int Row(int64_t v) const;
  void RecomputeU();
  void ClearPlot();
  void DrawOne(lorvex::TimeStamp t, int64_t v);
  void RenderView(bool forward);
  void RedrawView();
  void DelayedRedraw();
  void StartDelayedRedraw(int ms = 100);
  void LiveTick();
  void AcceptRange(const lorvex::GraphRange& r);
  void SetRange(const lorvex::GraphRange& r);
  void ShowRange();
  void EditUpper();
  void EditLower();
  void ScaleMoved(int p);
  void OscilloscopeClick();
  void PauseClick();
  void StepClick(bool forward);
  void StartClick();
  void ThresholdMoved(int position);
  void MarkClick();
  void Hover(int x, int y);
  void ShowReadOut(lorvex::TimeStamp t, int64_t v);
  void ShowProgress(int value);
  void ShowPending();
  void PlotClick(int x, int y);
  void PlotDoubleClick(int x, int y);
  void GoToClick();
  void OptionChanged(bool clearsInPlotter);
  void ResizePlot();
  void SetPaused(bool paused);
  void ShowModeControls();
  uint32_t Background() const;
  QColor TimeLineColour() const;

  QImage image_;
  GraphPlotArea* plot_ = nullptr;
  lorvex::GraphInputs in_;
  lorvex::Prompt& prompt_;
  lorvex::GraphRange range_{1000, 0};
  double u_ = 1.0;
  lorvex::GraphSweep sweep_;
  int scale_ = lorvex::kGraphScaleDefault;
  QColor windowColour_;
  bool oscilloscope_ = false;
  bool paused_ = false;
  bool newData_ = false;
  bool fromBuffer_ = false;
  bool redrawPending_ = false;
  bool justStepped_ = false;
  bool firstPointLabel_ = false;  // toggled by a double click on the read-out
  bool hovering_ = false;
  int hold_ = 0;
  int64_t threshold_ = 0;
  int64_t mark_ = 0;
  uint32_t forward_ = 0;
  uint32_t backward_ = 0;
  int64_t firstValue_ = 0;
  int64_t lastCentred_ = 0;
  std::vector<lorvex::PlotPoint> view_;
  QTimer* live_ = nullptr;     // tmrLive, 10 ms
  QTimer* delayed_ = nullptr;  // tmrRedraw, one-shot
  QTimer* show_ = nullptr;     // tmrShow, one-shot
  lorvex::TimeStamp readOutTime_ = 0.0;
  int64_t readOutValue_ = 0;
  bool readOutPending_ = false;
  int progressValue_ = 0;
  int dirtyFrom_ = 1 << 20;  // columns drawn since the last show tick
  int dirtyTo_ = 0;
  lorvex::TimeStamp goToTime_ = 0.0;
  TFormParser* parser_ = nullptr;
  std::array<int64_t, 2> mathLimits_{1, 0};

  QSlider* scaleBar_ = nullptr;      // trckbr1
  QPushButton* scaleBox_ = nullptr;  // BtScale
  QSlider* thresholdBar_ = nullptr;  // thrVal
  QLabel* readOut_ = nullptr;        // lbltxt2
  QLineEdit* upper_ = nullptr;       // Edt1
  QLineEdit* lower_ = nullptr;       // Edt2
  QCheckBox* valueLines_ = nullptr;  // CheckBox2
  QCheckBox* bold_ = nullptr;        // CBBoldLine
  QCheckBox* zone_ = nullptr;        // CBColorZone
  QCheckBox* grid_ = nullptr;        // CBGrid
  QCheckBox* autoscale_ = nullptr;   // CBAutoscale
  QCheckBox* autoPos_ = nullptr;     // CBAutoPos
  std::array<QRadioButton*, 4> timeLines_{};  // RBLinesNo, RBLinesSec, RBLinesMin, RBLinesHour
  QPushButton* mode_ = nullptr;      // BtOscilloscope
  QPushButton* clear_ = nullptr;     // BtClear
  QPushButton* back_ = nullptr;      // BtBack
  QPushButton* pause_ = nullptr;     // BtPause
  QPushButton* forwardBt_ = nullptr; // BtForward
  QPushButton* start_ = nullptr;     // BtStart
  QPushButton* goTo_ = nullptr;      // BtGoTo
  QPushButton* markBt_ = nullptr;    // BtMark
  QPushButton* half_ = nullptr;      // BtHalf
  QSpinBox* zoom_ = nullptr;         // UDZoom
  QSpinBox* shift_ = nullptr;        // UDShift
  QProgressBar* progress_ = nullptr; // pbSweep
};
