#pragma once
// The window "Multigraph" (TFormMultiGraph): the 16 parameters of the HEX
// parser's current list as coloured traces on one plot, each with its own
// range, shift, colour and line width, set in its row of controls. Live
// values are drawn as a sweep; paused, pages of the plot buffers are drawn
// and scrolled. It opens window-modal over the parser window with open(),
// so reception goes on; closing leaves every channel's settings in its
// parameter and the background colour in the list's options.
//
// What to draw is the core's (charts/multigraph_*); the window owns the
// bitmap, the painter, the controls and the timers.

#include <QDialog>
#include <QImage>
#include <array>
#include <cstdint>
#include <functional>

#include "charts/multigraph_page.h"
#include "charts/multigraph_sweep.h"
#include "parsers/hex_list_settings.h"
#include "parsers/plot_buffer.h"

class GraphPlotArea;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTimer;
class TFormParser;

class TFormMultiGraph : public QDialog {
  Q_OBJECT

 public:
  using ColourChooser = std::function<QColor(const QColor& start, const QString& title)>;

  struct Inputs {
    QString title;  // "MultiGraph [ list name ]"
    int list = 1;
    const lorvex::HexListSettings* settings = nullptr;
    lorvex::MultiGraphPager::Buffers buffers{};
    uint32_t background = 0xFFFFFF;
  };

  explicit TFormMultiGraph(QWidget* parent);
  ~TFormMultiGraph() override;

  // Opens window-modal over the parent, not blocking.
  void OpenMultiGraph(const Inputs& inputs, const QColor& windowColour);
  // A live value of parameter `param`; true when its sweep is full.
  bool AddMultiGraphPoint(int param, lorvex::TimeStamp t, int64_t value);
  // Clears the plot; every trace starts again at the left edge.
  void RedrawMultiGraph();

  // Binds the window to the parser window: "MultiGraph" opens it, the
  // parser's values come here while it is open, and the channels and the
  // background go back into the list when it closes.
  void AttachTo(TFormParser* parser);
  // Replaces the colour dialog (tests).
  void SetColourChooser(ColourChooser chooser) { chooseColour_ = std::move(chooser); }

  const QImage& Plot() const { return image_; }
  const lorvex::MultiGraph& Graph() const { return graph_; }
  uint32_t Background() const { return background_; }
  int List() const { return in_.list; }

 signals:
  void Closed();

 protected:
  void done(int result) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // One channel's row of controls on its panel.
  struct Row {
    QFrame* panel = nullptr;       // PnlChan<N>
    QLabel* panelCaption = nullptr;
    QCheckBox* shown = nullptr;    // CBChan<N>
    QLabel* name = nullptr;        // LbName<N>
    QLineEdit* lower = nullptr;    // EdtMin<N>
    QLineEdit* upper = nullptr;    // EdtMax<N>
    QCheckBox* bold = nullptr;     // CBBold<N>
    QPushButton* plus = nullptr;   // BtPlus<N>
    QPushButton* minus = nullptr;  // BtMinus<N>
    QPushButton* colour = nullptr; // BtColor<N>
    QSpinBox* shift = nullptr;     // UDShift<N>
    QPushButton* zero = nullptr;   // BtZero<N>
    QLabel* time = nullptr;        // LbTime<N>
    QLabel* value = nullptr;       // LbValue<N>
  };

  QWidget* BuildRow(int c);
  QWidget* BuildControls();
  void ConnectRow(int c);
  void ShowRow(int c);
  void ShowBounds(int c);
  void ShowColourBox(int c);
  void ClearPlot();
  void ResizePlot();
  void ScaleMoved(int p);
  void PauseClick();
  void LoadPage(lorvex::MultiGraphPageKind kind);
  void ShowPageButtons();
  void BackgroundClick();
  void AutoPositionClick();
  void AllInCentreClick();
  void ForAllClick();
  // The shift, the up-down's position and the "0" button's hint.
  void SetShift(int c, int32_t shift, int upDown, int32_t hint);
  void PlotClick();
  // Bold labels in pointer-value mode, normal in live-value mode.
  void ShowLabelMode();
  void Hover(int x);
  void ShowLiveLabels();
  void ScheduleUpdate();
  QColor ChooseColour(const QColor& start, const QString& title);
  // The parameter's row colour; the window colour for a system colour code.
  QColor RowColour(int c) const;

  QImage image_;
  GraphPlotArea* plot_ = nullptr;
  lorvex::MultiGraph graph_;
  lorvex::MultiGraphPager pager_;
  Inputs in_;
  uint32_t background_ = 0xFFFFFF;
  QColor windowColour_;
  int clearedWidth_ = 0;
  std::array<Row, lorvex::MultiGraph::kChannels> rows_{};
  std::array<uint32_t, lorvex::MultiGraph::kChannels> rowColours_{};
  TFormParser* parser_ = nullptr;
  ColourChooser chooseColour_;

  QTimer* clearTimer_ = nullptr;   // tmrClear: 500 ms after a bound change
  QTimer* autoUpdate_ = nullptr;   // tmrAutoUpd: 5,000 ms
  QTimer* labels_ = nullptr;       // tmrLabels: the live labels and the plot repaint
  bool plotDirty_ = false;

  QSlider* scale_ = nullptr;        // trkScale
  QLabel* scaleCaption_ = nullptr;  // LbScale
  QPushButton* pause_ = nullptr;    // BtPause
  QPushButton* back_ = nullptr;     // BtBack
  QPushButton* start_ = nullptr;    // BtStart
  QPushButton* forward_ = nullptr;  // BtForward
  QPushButton* update_ = nullptr;   // BtUpd
  QCheckBox* decimation_ = nullptr; // CBDecimation
  QCheckBox* autoUpd_ = nullptr;    // CBAutoUpd
  QPushButton* clear_ = nullptr;    // BtClr
  QCheckBox* grid_ = nullptr;       // CBGrid
  QPushButton* backgroundBox_ = nullptr;  // BtBackground
  QPushButton* autoPos_ = nullptr;  // BtAutoPos
  QPushButton* allCentre_ = nullptr;  // BtAllCenter
  QPushButton* forAll_ = nullptr;   // BtForAll
  QLineEdit* allLower_ = nullptr;   // EdtAllMin
  QLineEdit* allUpper_ = nullptr;   // EdtAllMax
  QLabel* timeLinesLabel_ = nullptr;  // LbVLines
  std::array<QRadioButton*, 4> timeLines_{};  // RBNo, RBSec, RBMin, RBHour
};
