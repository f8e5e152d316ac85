/*
 * Plots a stream of timestamped values onto an off-screen image that GraphPlotArea copies to
 * screen. The dialog works in two modes. In plotter mode, each point reaching AddGraphPoint is
 * drawn at once by DrawOne into the sweep. The read-out, the repainted columns and the progress
 * bar are then flushed by the single-shot show timer, at most once per kShowMs. In oscilloscope
 * mode, the live timer renders a window of the attached ring buffer through RenderView, and the
 * step, start, pause and go-to controls move forward_/backward_ through it. Range changes go
 * through AcceptRange, which sets redrawPending_ and starts the delayed timer, so the next drawing
 * clears the image first.
 */
#include "ui/charts/graph_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/time_stamp.h"
#include "ui/charts/graph_pen.h"
#include "ui/parsers/parser_window.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"

using lorvex::GraphRange;
using lorvex::PlotBuffer;
using lorvex::PlotPoint;
using lorvex::TimeStamp;

namespace {

// Interval of the live timer that re-renders the newest buffer window in oscilloscope mode.
constexpr int kLiveMs = 10;
constexpr int kShowMs = 20;  // read-out and progress follow the points at most this often
// Counted down once per DrawOne and once per LiveTick; while it is above zero, incoming points do
// not replace a hovered read-out.
constexpr int kHoldTicks = 2000;
// Buffer points holding exactly this value are drawn as 0 by RenderView.
constexpr int64_t kEmptyValue = -2147483647;
const QColor kInactiveCaption(0xBF, 0xCD, 0xDB);
const QColor kLightYellow(0xFF, 0xFF, 0x80);  // 0x80FFFF
const QColor kGray(0x80, 0x80, 0x80);
const QColor kGreen(0x00, 0x80, 0x00);

// Splits the stamp with the project's decoder and rebuilds it as a QDateTime, keeping
// milliseconds.
QDateTime ToDateTime(TimeStamp t) {
  const lorvex::DateTimeParts d = lorvex::DecodeTimeStamp(t);
  return QDateTime(QDate(d.year, d.month, d.day),
                   QTime(d.hour, d.minute, d.second, d.millisecond));
}

// Brackets and colons are literal in the Qt format, so 12:03:04.005 with value 17 reads
// "[12:03:04:005] : 17".
QString ReadOutText(TimeStamp t, int64_t v) {
  return ToDateTime(t).toString("[hh:mm:ss:zzz] : ") + QString::number(v);
}

// Longer form with the day and full month name, drawn on the plot for a view's first point or a
// double-clicked column.
QString FullText(TimeStamp t, int64_t v) {
  return ToDateTime(t).toString("[ dd.MMMM.yyyy hh:mm:ss:zzz ] : ") + QString::number(v);
}

// Creates a child of parent with the given object name, so the widget can be found by name.
QPushButton* Button(const QString& caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

QCheckBox* Check(const QString& caption, const char* name, QWidget* parent) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(name);
  return c;
}

// Autofill must be on, or a QLabel never paints its Window role and the colour would not show.
void PaintLabel(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, colour);
  w->setAutoFillBackground(true);
  w->setPalette(p);
}

}  // namespace

// --- Plot area ----------------------------------------------------------------------------

GraphPlotArea::GraphPlotArea(QImage& image, QWidget* parent) : QWidget(parent), image_(image) {
  setObjectName("img1");
  // Tracking delivers mouseMoveEvent with no button held, which drives the hover read-out.
  setMouseTracking(true);
  setMinimumSize(200, 100);
}

// Opens one QPainter on the shared image on first use and reuses it for every draw until
// EndPainter; the painter must be ended before image_ is reassigned or destroyed.
QPainter& GraphPlotArea::Painter() {
  if (!painter_) painter_ = std::make_unique<QPainter>(&image_);
  return *painter_;
}

void GraphPlotArea::EndPainter() { painter_.reset(); }

// Ends the drawing painter before the image is copied; the next Painter() call reopens it, so
// drawing continues after the repaint.
void GraphPlotArea::paintEvent(QPaintEvent*) {
  EndPainter();
  QPainter p(this);
  p.drawImage(0, 0, image_);
}

// Coordinates are widget-local and unchecked here; each TFormGraph handler does its own bounds
// test.
void GraphPlotArea::mouseMoveEvent(QMouseEvent* event) {
  emit Hovered(event->position().toPoint().x(), event->position().toPoint().y());
}

void GraphPlotArea::mousePressEvent(QMouseEvent* event) {
  emit Clicked(event->position().toPoint().x(), event->position().toPoint().y());
}

void GraphPlotArea::mouseDoubleClickEvent(QMouseEvent* event) {
  emit DoubleClicked(event->position().toPoint().x(), event->position().toPoint().y());
}

// The dialog answers by rebuilding the image at the widget's new size (ResizePlot).
void GraphPlotArea::resizeEvent(QResizeEvent*) { emit Resized(); }

// --- Window ---------------------------------------------------------------------------------

TFormGraph::TFormGraph(lorvex::Prompt& prompt, QWidget* parent)
    : QDialog(parent), prompt_(prompt) {
  setObjectName("FormGraph");
  setWindowTitle("Graph");
  setWindowModality(Qt::WindowModal);
  setSizeGripEnabled(true);
  setMinimumSize(900, 450);
  setMaximumSize(1620, 979);
  // Initial image only; the first resize event replaces it through ResizePlot.
  image_ = QImage(823, 370, QImage::Format_RGB32);
  image_.fill(Qt::white);
  // Reserves 256 × kMaxColumns points so that RenderView's resize of view_ does not reallocate for
  // views up to that size.
  view_.reserve(static_cast<std::size_t>(256 * lorvex::GraphSweep::kMaxColumns));
  BuildControls();
  live_ = new QTimer(this);
  live_->setObjectName("tmrLive");
  live_->setInterval(kLiveMs);
  connect(live_, &QTimer::timeout, this, &TFormGraph::LiveTick);
  // Single-shot: each StartDelayedRedraw restarts it, so a burst of range or option changes ends
  // in one RedrawView.
  delayed_ = new QTimer(this);
  delayed_->setObjectName("tmrRedraw");
  delayed_->setSingleShot(true);
  connect(delayed_, &QTimer::timeout, this, &TFormGraph::DelayedRedraw);
  // Single-shot: ShowReadOut and ShowProgress start it only when idle, so the label, dirty columns
  // and progress change at most once per kShowMs.
  show_ = new QTimer(this);
  show_->setObjectName("tmrShow");
  show_->setSingleShot(true);
  show_->setInterval(kShowMs);
  connect(show_, &QTimer::timeout, this, &TFormGraph::ShowPending);
  sweep_.SetLastTimeLine(lorvex::EncodeTimeStamp(2000, 1, 1));
  resize(900, 480);
  RecomputeU();
  ClearPlot();
}

// Members such as image_ are destroyed before the QDialog base deletes the plot child, so the
// painter on image_ is ended here first.
TFormGraph::~TFormGraph() { plot_->EndPainter(); }

void TFormGraph::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  auto* top = new QHBoxLayout;
  plot_ = new GraphPlotArea(image_, this);
  plot_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  top->addWidget(plot_, 1);
  thresholdBar_ = new QSlider(Qt::Vertical, this);
  thresholdBar_->setObjectName("thrVal");
  thresholdBar_->setRange(0, 1000);
  // With the vertical slider inverted, position 0 sits at the top; ThresholdMoved maps 0 to the
  // range's upper value and 1000 to its lower one, so the knob follows the red line's height.
  thresholdBar_->setInvertedAppearance(true);
  // At 1000 the threshold starts at the lower bound.
  thresholdBar_->setValue(1000);
  top->addWidget(thresholdBar_);
  layout->addLayout(top, 1);

  progress_ = new QProgressBar(this);
  progress_->setObjectName("pbSweep");
  progress_->setTextVisible(false);
  progress_->setMaximumHeight(8);
  layout->addWidget(progress_);

  auto* row1 = new QHBoxLayout;
  readOut_ = new QLabel(" ", this);
  readOut_->setObjectName("lbltxt2");
  readOut_->setMinimumWidth(220);
  row1->addWidget(readOut_);
  row1->addWidget(new QLabel("Scale H :", this));
  scaleBox_ = Button("1:1", "BtScale", this);
  scaleBox_->setToolTip("1 dot per 1 pixel");
  row1->addWidget(scaleBox_);
  scaleBar_ = new QSlider(Qt::Horizontal, this);
  scaleBar_->setObjectName("trckbr1");
  scaleBar_->setRange(lorvex::kGraphScaleMin, lorvex::kGraphScaleMax);
  scaleBar_->setValue(lorvex::kGraphScaleDefault);
  row1->addWidget(scaleBar_, 1);
  row1->addWidget(new QLabel("Max:", this));
  upper_ = new QLineEdit(this);
  upper_->setObjectName("Edt1");
  lower_ = new QLineEdit(this);
  lower_->setObjectName("Edt2");
  // The validator only limits the characters and length (a sign plus ten digits). Whether the text
  // forms a usable number is decided by ApplyUpperText/ApplyLowerText, which paint the field
  // yellow when they reject it.
  for (QLineEdit* e : {upper_, lower_}) {
    e->setMaxLength(11);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("[-0-9]*"), e));
    e->setMaximumWidth(100);
  }
  row1->addWidget(upper_);
  row1->addWidget(new QLabel("Min:", this));
  row1->addWidget(lower_);
  layout->addLayout(row1);

  auto* row2 = new QHBoxLayout;
  mode_ = Button("Oscilloscope", "BtOscilloscope", this);
  clear_ = Button("Clear", "BtClear", this);
  back_ = Button("<<", "BtBack", this);
  pause_ = Button("||", "BtPause", this);
  forwardBt_ = Button(">>", "BtForward", this);
  // Stays disabled until a click on the plot picks a column that has a time (PlotClick).
  goTo_ = Button("--.--.--.--:--:--:---", "BtGoTo", this);
  goTo_->setToolTip(
      "Scroll the chart at the desired time. The time is selected by clicking on the graph area.");
  goTo_->setEnabled(false);
  start_ = Button("0", "BtStart", this);
  start_->setToolTip("Move plotter to start position");
  markBt_ = Button("M", "BtMark", this);
  markBt_->setToolTip("Remember the current position of the vertical mark");
  half_ = Button("1/2", "BtHalf", this);
  half_->setToolTip("Set the first point to the center of the vertical scale");
  for (QPushButton* b : {mode_, clear_, back_, pause_, forwardBt_, start_, goTo_, markBt_, half_})
    row2->addWidget(b);
  bold_ = Check("Bold line", "CBBoldLine", this);
  zone_ = Check("Color zone", "CBColorZone", this);
  grid_ = Check("Grid", "CBGrid", this);
  valueLines_ = Check("H.Lin", "CheckBox2", this);
  autoscale_ = Check("Autoscale", "CBAutoscale", this);
  autoPos_ = Check("Auto pos.", "CBAutoPos", this);
  autoPos_->setToolTip("Automatically sets the first point to the center of the vertical scale");
  row2->addStretch(1);
  row2->addWidget(new QLabel("Zoom", this));
  zoom_ = new QSpinBox(this);
  zoom_->setObjectName("UDZoom");
  zoom_->setToolTip("Change the scale of the scale vertically");
  row2->addWidget(zoom_);
  row2->addWidget(new QLabel("Shift", this));
  shift_ = new QSpinBox(this);
  shift_->setObjectName("UDShift");
  shift_->setToolTip("Vertical shift of the graph");
  // The boxes act as up/down buttons and only the direction of a change is used (upDown), so the
  // range is just wide enough to keep stepping.
  for (QSpinBox* s : {zoom_, shift_}) {
    s->setRange(-100000, 100000);
    s->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    s->setMaximumWidth(40);
  }
  row2->addWidget(shift_);
  layout->addLayout(row2);

  // The options share the last row with the vertical lines, so every caption
  // has room at the smallest window width.
  auto* row3 = new QHBoxLayout;
  for (QCheckBox* c : {bold_, zone_, grid_, valueLines_, autoscale_, autoPos_}) row3->addWidget(c);
  row3->addSpacing(12);
  row3->addWidget(new QLabel("Vertical lines:", this));
  // The index i is cast to GraphTimeLines, so these arrays must list the captions in the enum's
  // order.
  const char* names[] = {"RBLinesNo", "RBLinesSec", "RBLinesMin", "RBLinesHour"};
  const char* captions[] = {"No", "Second", "Minute", "Hour"};
  for (std::size_t i = 0; i < timeLines_.size(); ++i) {
    timeLines_[i] = new QRadioButton(captions[i], this);
    timeLines_[i]->setObjectName(names[i]);
    row3->addWidget(timeLines_[i]);
  }
  timeLines_[0]->setChecked(true);
  row3->addStretch(1);
  layout->addLayout(row3);

  connect(plot_, &GraphPlotArea::Hovered, this, &TFormGraph::Hover);
  connect(plot_, &GraphPlotArea::Resized, this, &TFormGraph::ResizePlot);
  connect(plot_, &GraphPlotArea::Clicked, this, &TFormGraph::PlotClick);
  connect(plot_, &GraphPlotArea::DoubleClicked, this, &TFormGraph::PlotDoubleClick);
  connect(goTo_, &QPushButton::clicked, this, &TFormGraph::GoToClick);
  connect(scaleBar_, &QSlider::valueChanged, this, &TFormGraph::ScaleMoved);
  connect(scaleBox_, &QPushButton::clicked, this,
          [this] { scaleBar_->setValue(lorvex::kGraphScaleDefault); });
  connect(upper_, &QLineEdit::textEdited, this, &TFormGraph::EditUpper);
  connect(lower_, &QLineEdit::textEdited, this, &TFormGraph::EditLower);
  connect(thresholdBar_, &QSlider::valueChanged, this, &TFormGraph::ThresholdMoved);
  connect(markBt_, &QPushButton::clicked, this, &TFormGraph::MarkClick);
  connect(mode_, &QPushButton::clicked, this, &TFormGraph::OscilloscopeClick);
  connect(clear_, &QPushButton::clicked, this, [this] { ClearPlot(); });
  connect(pause_, &QPushButton::clicked, this, &TFormGraph::PauseClick);
  connect(back_, &QPushButton::clicked, this, [this] { StepClick(false); });
  connect(forwardBt_, &QPushButton::clicked, this, [this] { StepClick(true); });
  connect(start_, &QPushButton::clicked, this, &TFormGraph::StartClick);
  // Centres the range on the first value of the last rendered view.
  connect(half_, &QPushButton::clicked, this, [this] {
    SetRange(lorvex::CentreOn(range_, firstValue_));
    // Setting the boxes to 0 from code fires valueChanged, but upDown ignores a return to 0 while
    // the box has neither focus nor the mouse, so this reset moves no range.
    zoom_->setValue(0);
    shift_->setValue(0);
  });
  // Bold only changes the trace pen, so plotter mode keeps the existing trace (false). Zone and
  // value lines change the background layer, so plotter mode clears for them (true).
  connect(bold_, &QCheckBox::clicked, this, [this] { OptionChanged(false); });
  connect(zone_, &QCheckBox::clicked, this, [this] { OptionChanged(true); });
  connect(valueLines_, &QCheckBox::clicked, this, [this] { OptionChanged(true); });
  connect(grid_, &QCheckBox::clicked, this, [this] {
    if (oscilloscope_) {
      RedrawView();
    } else {
      ClearPlot();
    }
  });
  for (std::size_t i = 0; i < timeLines_.size(); ++i) {
    connect(timeLines_[i], &QRadioButton::clicked, this, [this, i] {
      sweep_.SetTimeLines(static_cast<lorvex::GraphTimeLines>(i));
      OptionChanged(false);
    });
  }
  // Turning autoscale on seeds the running maximum and minimum one unit around the sweep's last
  // value; for a last value of 50 they become 51 and 49. The kGraphBoundLimit guards keep ±1 from
  // stepping past the limit. Zoom, shift and centring are disabled meanwhile, since RenderView
  // then moves the range itself.
  connect(autoscale_, &QCheckBox::clicked, this, [this](bool on) {
    if (on && in_.plotMaximum != nullptr) {
      const int64_t last = sweep_.LastValue();
      if (last < lorvex::kGraphBoundLimit) *in_.plotMaximum = last + 1;
      if (last > -lorvex::kGraphBoundLimit) *in_.plotMinimum = last - 1;
      SetRange(lorvex::AutoscaleRange(range_, *in_.plotMaximum, *in_.plotMinimum));
      autoPos_->setChecked(false);
    }
    for (QWidget* w : {static_cast<QWidget*>(zoom_), static_cast<QWidget*>(shift_),
                       static_cast<QWidget*>(autoPos_), static_cast<QWidget*>(half_)})
      w->setEnabled(!on);
    RedrawView();
  });
  // Each box stores its last value in the dynamic property "previous", and comparing against it
  // gives the direction. For example, 0→1 zooms or shifts up and 1→0 goes down, but only when the
  // user caused it.
  auto upDown = [this](QSpinBox* box, bool zoom) {
    connect(box, &QSpinBox::valueChanged, this, [this, box, zoom](int value) {
      const int previous = box->property("previous").toInt();
      box->setProperty("previous", value);
      if (value == 0 && previous == 0) return;
      if (value == previous || (value == 0 && !box->hasFocus() && !box->underMouse())) return;
      const bool up = value > previous;
      if (zoom) {
        // An empty optional from Zoom leaves the range unchanged.
        if (const auto r = lorvex::Zoom(range_, up)) SetRange(*r);
      } else {
        SetRange(lorvex::Shift(range_, up));
      }
    });
  };
  upDown(zoom_, true);
  upDown(shift_, false);
  ShowModeControls();
}

void TFormGraph::AttachTo(TFormParser* parser) {
  parser_ = parser;
  // Builds the inputs from the four math texts (converted to cp1251) for the math buffer, or from
  // the parser row param otherwise. It then routes every parser point to AddGraphPoint before
  // opening.
  connect(parser, &TFormParser::graphRequested, this, [this](int param) {
    lorvex::HexParser* engine = parser_->Engine();
    lorvex::HexParserSettingsStore* store = parser_->Store();
    if (engine == nullptr || store == nullptr) return;
    lorvex::GraphInputs inputs;
    if (param == lorvex::HexParser::kMathBuffer) {
      const QStringList t = parser_->MathTexts();
      inputs = lorvex::HexMathGraphInputs(*engine, *store, ToCp1251(t.value(0)),
                                          ToCp1251(t.value(1)), ToCp1251(t.value(2)),
                                          ToCp1251(t.value(3)), mathLimits_);
    } else {
      inputs = lorvex::HexRowGraphInputs(*engine, *store, param);
    }
    parser_->SetGraphSink([this](TimeStamp t, int64_t v) { AddGraphPoint(t, v); });
    parser_->SetGraphOpen(true);
    OpenGraph(inputs, parser_->palette().color(QPalette::Window));
  });
  // The parser is the connection context, so this handler goes away with the parser. It detaches
  // the sink first, then stores the closing bounds only for params below kParamCount.
  connect(this, &TFormGraph::Closed, parser, [this](GraphRange r) {
    parser_->SetGraphOpen(false);
    parser_->SetGraphSink(nullptr);
    if (parser_->Store() != nullptr && in_.param < lorvex::HexParser::kParamCount)
      parser_->Store()->SetGraphBounds(in_.param, r.upper, r.lower);
  });
}

// Hour lines are yellow and minute lines lime; "No" and "Second" both use the caption colour.
QColor TFormGraph::TimeLineColour() const {
  if (timeLines_[3]->isChecked()) return kYellow;
  if (timeLines_[2]->isChecked()) return kLime;
  return kInactiveCaption;
}

// Colours here are BGR (they pass through FromBgr). Any bit set in the top byte, or the
// window-background option, selects white.
uint32_t TFormGraph::Background() const {
  const bool system = in_.useWindowBackground || (in_.zoneBackground & 0xFF000000u) != 0;
  return system ? 0xFFFFFFu : in_.zoneBackground;
}

void TFormGraph::OpenGraph(const lorvex::GraphInputs& inputs, const QColor& windowColour) {
  in_ = inputs;
  // The paused-logging colour takes precedence over the parser window's colour.
  windowColour_ = in_.loggingPaused ? FromBgr(lorvex::kGraphPausedColour)
                                    : windowColour;
  setWindowTitle(FromCp1251(in_.title));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, windowColour_);
  setPalette(pal);
  PaintLabel(readOut_, windowColour_);
  zoom_->setValue(0);
  shift_->setValue(0);
  mark_ = 0;
  QFont f = markBt_->font();
  f.setBold(false);
  markBt_->setFont(f);
  hold_ = 0;
  oscilloscope_ = false;
  mode_->setText("Oscilloscope");
  // The clamped range is checked for order next, then widened if empty.
  range_ = lorvex::ClampRange(in_.range);
  // Nothing recorded yet (maximum below minimum): a range the edits can leave.
  if (range_.lower > range_.upper) range_ = GraphRange{1000, 0};
  range_ = lorvex::WidenEmptyRange(range_);
  ShowRange();
  RecomputeU();
  // Re-derives the threshold for the new range from the slider's current position.
  ThresholdMoved(thresholdBar_->value());
  resize(900, 480);
  ClearPlot();
  // oscilloscope_ is already false here, so the live timer is not started.
  SetPaused(false);
  ShowModeControls();
  // open() shows the window-modal dialog without blocking; the delayed redraw then runs from the
  // event loop.
  open();
  StartDelayedRedraw();
}

// Timers stop first so no tick draws after closing. The range passes through RangeAfterClose, is
// shown, and is emitted in Closed for AttachTo's handler to store.
void TFormGraph::done(int result) {
  live_->stop();
  delayed_->stop();
  oscilloscope_ = false;
  ShowModeControls();
  PaintLabel(readOut_, windowColour_);
  range_ = lorvex::RangeAfterClose(range_);
  ShowRange();
  QDialog::done(result);
  emit Closed(range_);
}

void TFormGraph::closeEvent(QCloseEvent* event) {
  // Ignored because done() hides the dialog itself after stopping the timers and emitting Closed.
  event->ignore();
  done(QDialog::Rejected);
}

void TFormGraph::mouseDoubleClickEvent(QMouseEvent* event) {
  // On the read-out: the first point's time and value at the view's top left, or not.
  if (readOut_->geometry().contains(event->position().toPoint())) {
    firstPointLabel_ = !firstPointLabel_;
    if (oscilloscope_) RedrawView();
    return;
  }
  // Elsewhere on the dialog, it reports the span; the plot area has its own double-click handler,
  // so clicks there never reach this one.
  prompt_.ShowMessage("Max - Min = " + std::to_string(range_.upper - range_.lower));
}

// --- Drawing --------------------------------------------------------------------------------

int TFormGraph::Row(int64_t v) const { return lorvex::ValueRow(v, range_.lower, u_, H()); }

// Row reads u_, so this must run after every change of range or height.
void TFormGraph::RecomputeU() { u_ = lorvex::UnitsPerPixel(range_.upper, range_.lower, H()); }

// Redraws the background layer in order: fill, grid dots, zone bands, zero line, value lines,
// threshold and mark, then the double frame. It then resets the sweep to column 0 at the current
// width and scale.
void TFormGraph::ClearPlot() {
  QPainter& p = plot_->Painter();
  hovering_ = false;
  const QColor background = zone_->isChecked() ? FromBgr(Background()) : QColor(Qt::white);
  p.fillRect(image_.rect(), background);
  p.setPen(QPen(Qt::black, 1));
  // Widened before u_ is recomputed, so units per pixel never come from a zero span.
  range_ = lorvex::WidenEmptyRange(range_);
  RecomputeU();
  if (grid_->isChecked()) {
    // Dots use the inverted background, so a white background gives black dots.
    const QColor dot = FromBgr(ToBgr(background) ^ 0xFFFFFFu);
    // Starting at cx % 10 puts a dot column on cx and every 10 px either side; with H = 370, cy is
    // 185 and the dot rows are 5, 15, …, 185, ….
    const int cx = static_cast<int>(lorvex::RoundEven(W() / 2.0));
    const int cy = static_cast<int>(lorvex::RoundEven(H() / 2.0));
    for (int x = cx % 10; x < W(); x += 10)
      for (int y = cy % 10; y < H(); y += 10) image_.setPixelColor(x, y, dot);
  }
  if (zone_->isChecked()) {
    std::array<uint32_t, 4> colours{};
    std::copy(lorvex::kHexZoneColours.begin(), lorvex::kHexZoneColours.end(), colours.begin());
    for (const lorvex::GraphZoneBand& b :
         lorvex::ComputeZoneBands(in_.zones, colours, range_.upper, range_.lower, u_, H())) {
      p.fillRect(QRect(QPoint(1, b.top), QPoint(W() - 1, b.bottom)), FromBgr(b.colour));
    }
  }
  // Horizontal lines are only drawn for a non-empty range.
  if (range_.lower < range_.upper) {
    p.setPen(QPen(kInactiveCaption, 1));
    p.drawLine(1, Row(0), W() - 1, Row(0));
    if (valueLines_->isChecked()) {
      const lorvex::GraphValueLines lines =
          lorvex::ComputeValueLines(range_.upper, range_.lower, u_);
      p.setPen(QPen(kGray, 1, Qt::DotLine));
      for (const int64_t v : lines.values) {
        const int y = Row(v);
        p.drawLine(1, y, W() - 1, y);
        // Each label's text top sits 10 px above its line.
        p.drawText(3, y - 10 + p.fontMetrics().ascent(), " " + QString::number(v));
      }
      p.setPen(kGreen);
      p.drawText(3, 1 + p.fontMetrics().ascent(), QString::fromStdString(lines.caption));
    }
    p.setPen(QPen(Qt::red, 1));
    const int ty = Row(threshold_);
    p.drawLine(1, ty, W() - 1, ty);
    // Moves the threshold label right while value-line labels occupy the left edge.
    const int labelX = valueLines_->isChecked() ? 75 : 1;
    QString label = " " + QString::number(threshold_);
    // With a mark, the label adds the difference: a threshold of 120 with a mark at 100 gives "
    // 120 [ 20 ]".
    if (mark_ != 0) label += " [ " + QString::number(threshold_ - mark_) + " ]";
    p.drawText(labelX, ty + 2 + p.fontMetrics().ascent(), label);
    if (mark_ != 0) {
      const int my = Row(mark_);
      p.drawLine(1, my, W() - 1, my);
      p.drawText(labelX, my + 2 + p.fontMetrics().ascent(), " " + QString::number(mark_));
    }
  }
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(0, 0, W() - 1, H() - 1);
  p.drawRect(1, 1, W() - 3, H() - 3);
  sweep_.Reset(W(), scale_);
  progress_->setMaximum(W());
  ShowProgress(0);
  // The image no longer holds a buffer view; OscilloscopeClick reads this flag when leaving the
  // mode.
  fromBuffer_ = false;
  plot_->update();
}

void TFormGraph::DrawOne(TimeStamp t, int64_t v) {
  // Points without a time are drawn at value 0 and never shown in the read-out.
  if (t == 0.0) v = 0;
  if (hold_ > 0) --hold_;
  if (!hovering_ && hold_ == 0 && t != 0.0) ShowReadOut(t, v);
  // A range change made since the last draw wipes the image before this point is added.
  if (redrawPending_) {
    redrawPending_ = false;
    ClearPlot();
  }
  QPainter& p = plot_->Painter();
  const QPen line(Qt::black, bold_->isChecked() ? 2 : 1);
  p.setPen(line);
  // Each point continues the trace from the last one drawn.
  GraphPainterPen pen{p, line, TimeLineColour(), H(), QPoint(sweep_.LastX(), sweep_.LastY())};
  sweep_.Draw(t, v, Row(v), pen);
  newData_ = false;
}

void TFormGraph::ShowReadOut(TimeStamp t, int64_t v) {
  // Live points can come faster than any repaint: the label takes the last
  // one when the show timer runs.
  readOutTime_ = t;
  readOutValue_ = v;
  readOutPending_ = true;
  // start() would restart a running timer, and a steady stream of points would then keep
  // postponing the flush; checking isActive avoids this.
  if (!show_->isActive()) show_->start();
}

void TFormGraph::ShowPending() {
  if (readOutPending_) {
    readOutPending_ = false;
    readOut_->setText(ReadOutText(readOutTime_, readOutValue_));
    readOut_->setToolTip(ToDateTime(readOutTime_).toString("dd MMMM yyyy"));
  }
  // After a flush the dirty span is reset to empty (from W, to 0), so the min/max in AddGraphPoint
  // start fresh.
  if (dirtyTo_ > dirtyFrom_) {
    plot_->update(QRect(dirtyFrom_, 0, dirtyTo_ - dirtyFrom_, H()));
    dirtyFrom_ = W();
    dirtyTo_ = 0;
  }
  if (progress_->value() != progressValue_) {
    progress_->setValue(progressValue_);
  }
}

void TFormGraph::ShowProgress(int value) {
  progressValue_ = value;
  if (!show_->isActive()) show_->start();
}

void TFormGraph::AddGraphPoint(TimeStamp t, int64_t value) {
  // Set even in oscilloscope mode, so LiveTick knows there is something new to render.
  newData_ = true;
  if (oscilloscope_) return;
  // A full sweep starts again from column 0 on a cleared image.
  if (sweep_.Full()) ClearPlot();
  const int before = sweep_.ColumnCounter();
  DrawOne(t, value);
  // The new columns are repainted with the next show tick, not per point.
  dirtyFrom_ = std::min(dirtyFrom_, std::max(before - 2, 0));
  // The span is widened by 2 columns each side and clamped to [0, W]. Going from column 100 to 103
  // marks columns 98 to 105.
  dirtyTo_ = std::max(dirtyTo_, std::min(sweep_.ColumnCounter() + 2, W()));
  ShowProgress(sweep_.ColumnCounter());
}

// Copies GraphViewSize points from the ring, starting at forward_ or backward_ and wrapping with
// kIndexMask. It then sets the two positions a sixteenth of the view (at least 1) either side.
// With size 800 and start 1000, the step is 50, forward_ becomes 1050 and backward_ 950; the mask
// also wraps 0 − step to the ring's end.
void TFormGraph::RenderView(bool forward) {
  if (in_.buffer == nullptr) return;
  const PlotBuffer& buffer = *in_.buffer;
  const int size = lorvex::GraphViewSize(W(), scale_);
  const uint32_t startIndex = forward ? forward_ : backward_;
  forward_ = backward_ = startIndex;
  view_.resize(static_cast<std::size_t>(size));
  for (int i = 0; i < size; ++i) {
    PlotPoint pt = buffer[(startIndex + static_cast<uint32_t>(i)) & PlotBuffer::kIndexMask];
    if (pt.value == kEmptyValue) pt.value = 0;
    view_[static_cast<std::size_t>(i)] = pt;
  }
  const auto step = static_cast<uint32_t>(std::max(size / 16, 1));
  forward_ = (startIndex + step) & PlotBuffer::kIndexMask;
  backward_ = (startIndex - step) & PlotBuffer::kIndexMask;
  // The range follows every timed point in the view. The edits and u_ are refreshed directly
  // rather than through SetRange, so no delayed redraw is queued.
  if (autoscale_->isChecked()) {
    for (const PlotPoint& pt : view_)
      if (pt.time != 0.0) range_ = lorvex::FollowValue(range_, pt.value);
    if (!(range_ == lorvex::GraphRange{upper_->text().toLongLong(), lower_->text().toLongLong()})) {
      ShowRange();
      RecomputeU();
    }
  }
  if (redrawPending_) {
    redrawPending_ = false;
    ClearPlot();
  }
  QPainter& p = plot_->Painter();
  const QPen line(Qt::black, bold_->isChecked() ? 2 : 1);
  p.setPen(line);
  // The view is drawn from scratch, so the pen starts at the origin instead of the sweep's last
  // point.
  GraphPainterPen pen{p, line, TimeLineColour(), H(), QPoint(0, 0)};
  sweep_.DrawView(view_.data(), view_.size(), [this](int64_t v) { return Row(v); }, pen);
  if (!view_.empty()) {
    const PlotPoint& last = view_.back();
    if (!hovering_ && hold_ == 0 && last.time != 0.0) ShowReadOut(last.time, last.value);
  }
  newData_ = false;
  fromBuffer_ = true;
  ShowProgress(std::min(sweep_.ColumnCounter(), W()));
  firstValue_ = view_.empty() ? 0 : view_.front().value;
  // lastCentred_ keeps a repeated first value from calling SetRange, and so queuing a redraw, on
  // every render.
  if (autoPos_->isChecked() && range_.upper > range_.lower && firstValue_ != lastCentred_) {
    lastCentred_ = firstValue_;
    SetRange(lorvex::CentreOn(range_, firstValue_));
  }
  // The first point's full time is shown once after a step, or on every render while the read-out
  // toggle is on.
  if ((justStepped_ || firstPointLabel_) && oscilloscope_ && !view_.empty() && view_.front().time != 0.0) {
    p.setPen(Qt::black);
    p.drawText(4, 2 + p.fontMetrics().ascent(), FullText(view_.front().time, firstValue_));
  }
  justStepped_ = false;
  plot_->update();
}

// Renders the view before the current one and then the current one again. After a render at S,
// backward_ is S − step, and rendering there sets forward_ back to S, so the second pass redraws S
// while the view size is unchanged. Clearing the image in between discards the first pass's
// drawing.
void TFormGraph::RedrawView() {
  ClearPlot();
  RenderView(false);
  ClearPlot();
  sweep_.SetLastTimeLine(0.0);
  RenderView(true);
}

void TFormGraph::StartDelayedRedraw(int ms) { delayed_->start(ms); }

void TFormGraph::DelayedRedraw() {
  if (oscilloscope_ && autoscale_->isChecked() && in_.plotMaximum != nullptr) {
    SetRange(lorvex::AutoscaleRange(range_, *in_.plotMaximum, *in_.plotMinimum));
    // SetRange restarted this timer through AcceptRange; stopping it keeps the redraw from
    // repeating itself.
    delayed_->stop();
  }
  RedrawView();
  // RedrawView has already cleared the image, so the pending clear is dropped.
  redrawPending_ = false;
}

void TFormGraph::LiveTick() {
  if (hold_ > 0) --hold_;
  // When the hover hold runs out, the read-out returns to the window colour.
  if (hold_ == 0) PaintLabel(readOut_, windowColour_);
  if (!newData_ || in_.buffer == nullptr) return;
  const uint32_t write = in_.buffer->WriteIndex();
  const auto size = static_cast<uint32_t>(lorvex::GraphViewSize(W(), scale_));
  // Renders only once more than a view's worth has been written, so the window ends at the write
  // index: write 5000 with size 800 starts at 4200.
  if (write <= size) return;
  forward_ = backward_ = write - size;
  sweep_.SetLastTimeLine(0.0);
  ClearPlot();
  RenderView(true);
}

// --- Range ----------------------------------------------------------------------------------

void TFormGraph::ShowRange() {
  upper_->setText(QString::number(range_.upper));
  lower_->setText(QString::number(range_.lower));
  PaintField(upper_, kWhite);
  PaintField(lower_, kWhite);
}

// SetRange also rewrites the edits. The edit handlers use AcceptRange alone, so the user's typing
// and cursor stay in place.
void TFormGraph::SetRange(const GraphRange& r) {
  AcceptRange(r);
  ShowRange();
}

// A new range: the units per pixel follow, the plot is redrawn shortly.
void TFormGraph::AcceptRange(const GraphRange& r) {
  range_ = r;
  RecomputeU();
  redrawPending_ = true;
  StartDelayedRedraw();
}

void TFormGraph::EditUpper() {
  const auto r = lorvex::ApplyUpperText(range_, upper_->text().toStdString());
  // An empty result means the text was rejected; the field turns yellow and the range stays as it
  // was.
  PaintField(upper_, r ? kWhite : kYellow);
  if (r) AcceptRange(*r);
}

void TFormGraph::EditLower() {
  const auto r = lorvex::ApplyLowerText(range_, lower_->text().toStdString());
  PaintField(lower_, r ? kWhite : kYellow);
  if (r) AcceptRange(*r);
}

// --- Controls -------------------------------------------------------------------------------

void TFormGraph::ScaleMoved(int p) {
  scale_ = p;
  const lorvex::GraphScaleStep s = lorvex::GraphScaleAt(p);
  scaleBox_->setText(QString::fromUtf8(s.caption.data(), static_cast<qsizetype>(s.caption.size())));
  scaleBox_->setToolTip(QString::fromUtf8(s.hint.data(), static_cast<qsizetype>(s.hint.size())));
  sweep_.SetScale(p);
  // Only in oscilloscope mode with a buffer does the view need to refit the new scale.
  if (!oscilloscope_ || in_.buffer == nullptr) return;
  const auto size = static_cast<uint32_t>(lorvex::GraphViewSize(W(), p));
  const uint32_t write = in_.buffer->WriteIndex();
  if (size < write) {
    forward_ = backward_ = write - size;
    ClearPlot();
    RenderView(true);
  } else if (p < lorvex::kGraphScaleMax) {
    // Raising the slider re-enters ScaleMoved through valueChanged, repeating until the view fits
    // the written data or kGraphScaleMax is reached.
    scaleBar_->setValue(p + 1);
  }
}

void TFormGraph::OscilloscopeClick() {
  if (oscilloscope_) {
    live_->stop();
    oscilloscope_ = false;
    mode_->setText("Oscilloscope");
    // If the image shows a buffer view, it is cleared and marked pending, so the first plotter
    // point clears once more.
    if (fromBuffer_) {
      ClearPlot();
      redrawPending_ = true;
    }
    ShowModeControls();
    return;
  }
  // Oscilloscope mode reads the ring buffer, so only buffered inputs may enter it.
  if (!in_.buffered) {
    prompt_.ShowMessage(
        "For oscilloscope mode, data buffering must be enabled in the parser list settings (the "
        "option is highlighted in yellow)");
    return;
  }
  oscilloscope_ = true;
  mode_->setText("Plotter");
  if (autoscale_->isChecked() && in_.plotMaximum != nullptr) {
    *in_.plotMaximum = -lorvex::kGraphBoundLimit;
    *in_.plotMinimum = lorvex::kGraphBoundLimit;
    StartDelayedRedraw();
  }
  SetPaused(false);
  autoPos_->setChecked(false);
  const uint32_t write = in_.buffer != nullptr ? in_.buffer->WriteIndex() : 0;
  // If the current scale's view is longer than the data written, the first scale in the loop whose
  // view fits is chosen (or the maximum); setValue then runs ScaleMoved.
  if (static_cast<uint32_t>(lorvex::GraphViewSize(W(), scale_)) > write) {
    for (int p = -1; p <= lorvex::kGraphScaleMax; ++p) {
      if (static_cast<uint32_t>(lorvex::GraphViewSize(W(), p)) < write ||
          p == lorvex::kGraphScaleMax) {
        scaleBar_->setValue(p);
        break;
      }
    }
  }
  ShowModeControls();
  // Forces the first live tick to render without waiting for a new point.
  newData_ = true;
  live_->start();
}

void TFormGraph::SetPaused(bool paused) {
  paused_ = paused;
  pause_->setText(paused ? ">" : "||");
  if (paused) {
    live_->stop();
  } else if (oscilloscope_) {
    live_->start();
  }
}

void TFormGraph::PauseClick() {
  if (paused_) {
    SetPaused(false);
    return;
  }
  SetPaused(true);
  // Pausing redraws the frozen view with time lines restarted, and the light-yellow label marks
  // the paused state.
  sweep_.SetLastTimeLine(0.0);
  RedrawView();
  PaintLabel(readOut_, kLightYellow);
}

void TFormGraph::StepClick(bool forward) {
  SetPaused(true);
  sweep_.SetLastTimeLine(0.0);
  // One-shot flag for RenderView: the stepped view shows its first point's full time.
  justStepped_ = true;
  ClearPlot();
  RenderView(forward);
  PaintLabel(readOut_, kLightYellow);
}

void TFormGraph::StartClick() {
  SetPaused(true);
  // Both positions go to ring index 0; pausing stops the live timer so it cannot jump back to the
  // newest points.
  forward_ = backward_ = 0;
  ClearPlot();
  RenderView(true);
  ClearPlot();
  RenderView(false);
}

// Navigation and autoscale controls appear only in oscilloscope mode, and the progress bar only in
// plotter mode.
void TFormGraph::ShowModeControls() {
  for (QWidget* w : {static_cast<QWidget*>(back_), static_cast<QWidget*>(pause_),
                     static_cast<QWidget*>(forwardBt_), static_cast<QWidget*>(start_),
                     static_cast<QWidget*>(goTo_),
                     static_cast<QWidget*>(autoscale_), static_cast<QWidget*>(autoPos_)})
    w->setVisible(oscilloscope_);
  progress_->setVisible(!oscilloscope_);
}

void TFormGraph::ThresholdMoved(int position) {
  if (position >= 1000) {
    threshold_ = range_.lower;
  } else {
    // Linear from the top: for a range of 0..1000, position 250 gives 0 + 1000 × 750 / 1000 = 750.
    threshold_ = range_.lower + lorvex::RoundEven(static_cast<double>(range_.upper - range_.lower) *
                                                  (1000 - position) / 1000.0);
  }
  thresholdBar_->setToolTip(QString::number(threshold_));
  StartDelayedRedraw(oscilloscope_ ? 20 : 100);
}

void TFormGraph::MarkClick() {
  // Toggles the mark: it is set to the threshold, or cleared when it already equals it. mark_ 0
  // means no mark, so marking a threshold of 0 leaves none.
  mark_ = mark_ == threshold_ ? 0 : threshold_;
  QFont f = markBt_->font();
  f.setBold(mark_ != 0);
  markBt_->setFont(f);
  StartDelayedRedraw(oscilloscope_ ? 20 : 100);
}

void TFormGraph::OptionChanged(bool clearsInPlotter) {
  if (oscilloscope_) {
    RedrawView();
  } else if (clearsInPlotter) {
    ClearPlot();
  }
}

void TFormGraph::Hover(int x, int y) {
  // Moves outside the image are ignored.
  if (x < 0 || x >= W() || y < 0 || y >= H()) return;
  hovering_ = true;
  // The hold keeps incoming points from overwriting the hovered read-out; the lime label shows
  // that it is active.
  hold_ = kHoldTicks;
  PaintLabel(readOut_, kLime);
  // The time comes from the sweep column under x, and the value from y linearly: with H = 370, y =
  // 185 and a range of 0..1000, the value is 500.
  const TimeStamp t = sweep_.ColumnAt(x).time;
  const int64_t v =
      range_.lower + lorvex::RoundEven(static_cast<double>(range_.upper - range_.lower) *
                                       (H() - y) / H());
  ShowReadOut(t, v);
}

void TFormGraph::ResizePlot() {
  const QSize size = plot_->size();
  // The width is kept below kMaxColumns so the sweep's column table covers every pixel column.
  const int w = std::clamp(size.width(), 1, lorvex::GraphSweep::kMaxColumns - 1);
  const int h = std::max(size.height(), 1);
  if (image_.width() == w && image_.height() == h) return;
  // The painter is bound to the current image and must end before image_ is replaced.
  plot_->EndPainter();
  image_ = QImage(w, h, QImage::Format_RGB32);
  RecomputeU();
  redrawPending_ = true;
  ClearPlot();
  StartDelayedRedraw();
}

// --- Go-to time and the column mark ------------------------------------------------------------

void TFormGraph::PlotClick(int x, int) {
  // A click ends the hover hold, so the read-out follows incoming points again.
  hovering_ = false;
  hold_ = 0;
  if (x < 0 || x >= W()) return;
  goToTime_ = sweep_.ColumnAt(x).time;
  // A column without a time leaves the previous go-to target unchanged.
  if (goToTime_ == 0.0) return;
  goTo_->setText(ToDateTime(goToTime_).toString("yy.MM.dd.hh:mm:ss:zzz"));
  goTo_->setEnabled(true);
}

void TFormGraph::GoToClick() {
  if (in_.buffer == nullptr || goToTime_ == 0.0) return;
  SetPaused(true);
  const lorvex::GraphScaleStep s = lorvex::GraphScaleAt(scale_);
  // A view-start index is looked up for the clicked time; the last argument is set when a point
  // spans at least 32 columns.
  forward_ = backward_ = lorvex::GoToViewStart(*in_.buffer, goToTime_,
                                               lorvex::GraphViewSize(W(), scale_),
                                               s.columnsPerPoint >= 32);
  // Four forward renders start at S, S + step, S + 2·step and S + 3·step. The backward render then
  // starts at S + 2·step, so the final view begins two steps after the index found.
  for (int i = 0; i < 4; ++i) {
    ClearPlot();
    RenderView(true);
  }
  ClearPlot();
  RenderView(false);
  // Marks the first drawn column whose time reaches the target with a grey dashed line.
  for (int x = 0; x < std::min(sweep_.ColumnCounter(), W()); ++x) {
    const TimeStamp t = sweep_.ColumnAt(x).time;
    if (t != 0.0 && t >= goToTime_) {
      QPainter& p = plot_->Painter();
      p.setPen(QPen(kGray, 1, Qt::DashLine));
      p.drawLine(x, 2, x, H() - 2);
      plot_->update();
      break;
    }
  }
}

void TFormGraph::PlotDoubleClick(int x, int) {
  // Works only on a paused oscilloscope view, where columns stay put.
  if (!oscilloscope_ || !paused_ || x < 0 || x >= W()) return;
  // Redrawing first removes any earlier marker.
  RedrawView();
  QPainter& p = plot_->Painter();
  const lorvex::GraphSweep::Column& c = sweep_.ColumnAt(x);
  // Blue with the full time and value marks a column with data; red with a message marks one
  // without.
  const QColor colour = c.time != 0.0 ? QColor(Qt::blue) : QColor(Qt::red);
  p.setPen(QPen(colour, 2));
  p.drawLine(x, 1, x, H() - 1);
  const QString text = c.time != 0.0 ? FullText(c.time, c.value)
                                     : QString(" There is no data in this area");
  p.drawText(x + 4, 2 + p.fontMetrics().ascent(), text);
  plot_->update();
}
