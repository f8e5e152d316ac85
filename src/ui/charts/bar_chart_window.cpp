/*
 * Builds the histogram window around a BarChart and keeps its labels, edits and plot in step with
 * it. Controls call chart_ setters and then Changed, which repaints at once while the window is
 * open. Values from AddBarValue only set dirty_, and a 50 ms timer repaints when that flag is set.
 * OpenChart loads the centre, step and buffer, shows the window with open() and starts the timer.
 * done stops the timer and emits chartClosed once per showing.
 */
#include "ui/charts/bar_chart_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

#include "ui/widgets/widget_colours.h"

namespace {

constexpr int kRedrawMs = 50;
// The window is wider with manual height (kWidthByHand) so that the zoom slider fits beside the
// plot.
constexpr int kWidthAuto = 787;
constexpr int kWidthByHand = 831;
const QColor kBarColour(0, 0, 255);     // blue
const QColor kNewestColour(0, 128, 0);  // green: the bin of the value just added

QString Number(int64_t v) { return QString::number(static_cast<qlonglong>(v)); }

// Sets both Window and Base so that labels and line edits are both filled with the colour.
void PaintBox(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, colour);
  p.setColor(QPalette::Base, colour);
  w->setAutoFillBackground(true);
  w->setPalette(p);
}

}  // namespace

// --- The plot ---------------------------------------------------------------------

BarChartPlot::BarChartPlot(QWidget* parent)
    : QWidget(parent), image_(kWidth, kHeight, QImage::Format_RGB32) {
  setFixedSize(kWidth, kHeight);
  // Without tracking, move events arrive only while a mouse button is held, and the read-out would
  // not follow the pointer.
  setMouseTracking(true);
  image_.fill(Qt::white);
}

void BarChartPlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
}

void BarChartPlot::mouseMoveEvent(QMouseEvent* event) {
  emit pointerMoved(static_cast<int>(event->position().x()));
}

void BarChartPlot::leaveEvent(QEvent*) { emit pointerLeft(); }

// --- The window -------------------------------------------------------------------

TfrmBarChart::TfrmBarChart(QWidget* parent) : QDialog(parent) {
  setObjectName("frmBarChart");
  // Window-modal blocks input to the parent but, used with open(), does not block the event loop.
  setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(3);

  readOut_ = new QLabel(this);
  readOut_->setObjectName("LbReadOut");
  layout->addWidget(readOut_);

  auto* plotRow = new QHBoxLayout;
  plot_ = new BarChartPlot(this);
  plot_->setObjectName("PbChart");
  plotRow->addWidget(plot_);
  zoom_ = new QSlider(Qt::Vertical, this);
  zoom_->setObjectName("TbZoom");
  zoom_->setRange(1, lorvex::BarChart::kMaxZoom);
  zoom_->setInvertedAppearance(true);
  zoom_->setToolTip("Vertical zoom 1:1");
  zoom_->hide();
  plotRow->addWidget(zoom_);
  plotRow->addStretch(1);
  layout->addLayout(plotRow);

  auto* edges = new QHBoxLayout;
  left_ = new QLabel("-128", this);
  left_->setObjectName("LbLeft");
  value_ = new QLabel(this);
  value_->setObjectName("LbValue");
  value_->setAlignment(Qt::AlignCenter);
  value_->setMinimumWidth(160);
  right_ = new QLabel("128", this);
  right_->setObjectName("LbRight");
  right_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edges->addWidget(left_, 1);
  edges->addWidget(value_);
  edges->addWidget(right_, 1);
  layout->addLayout(edges);

  auto* grid = new QGridLayout;
  step_ = new QSlider(Qt::Horizontal, this);
  step_->setObjectName("TbStep");
  step_->setRange(0, lorvex::BarChart::kMaxStepIndex);
  step_->setToolTip("Step = 1");
  stepBox_ = new QLineEdit("Step = 1", this);
  stepBox_->setObjectName("EdStep");
  stepBox_->setReadOnly(true);
  shift_ = new QWidget(this);
  shift_->setObjectName("UdShift");
  shift_->setToolTip("Shift");
  auto* shiftRow = new QHBoxLayout(shift_);
  shiftRow->setContentsMargins(0, 0, 0, 0);
  shiftRow->setSpacing(0);
  auto* shiftLeft = new QToolButton(shift_);
  shiftLeft->setArrowType(Qt::LeftArrow);
  auto* shiftRight = new QToolButton(shift_);
  shiftRight->setArrowType(Qt::RightArrow);
  shiftRow->addWidget(shiftLeft);
  shiftRow->addWidget(shiftRight);
  centre_ = new QLineEdit("0", this);
  centre_->setObjectName("EdCentre");
  centre_->setMaxLength(16);
  setToLast_ = new QPushButton("Set to 0", this);
  setToLast_->setObjectName("BtSetToLast");
  reset_ = new QPushButton("Reset bar chart", this);
  reset_->setObjectName("BtReset");
  reset_->setToolTip("Resetting histogram counters");
  autoHeight_ = new QCheckBox("Automatic height calculation", this);
  autoHeight_->setObjectName("CbAutoHeight");
  autoHeight_->setChecked(true);
  total_ = new QLabel("0", this);
  total_->setObjectName("LbTotal");
  proportion_ = new QLineEdit(this);
  proportion_->setObjectName("EdProportion");
  proportion_->setReadOnly(true);
  grid->addWidget(step_, 0, 0, 1, 2);
  grid->addWidget(stepBox_, 0, 2);
  grid->addWidget(shift_, 0, 3);
  grid->addWidget(centre_, 0, 4);
  grid->addWidget(setToLast_, 0, 5);
  grid->addWidget(reset_, 1, 0);
  grid->addWidget(autoHeight_, 1, 1, 1, 2);
  grid->addWidget(new QLabel("Total:", this), 1, 3);
  grid->addWidget(total_, 1, 4);
  grid->addWidget(new QLabel("Proportion of values in the window", this), 2, 0, 1, 2);
  grid->addWidget(proportion_, 2, 2);
  layout->addLayout(grid);
  resize(kWidthAuto, sizeHint().height());

  redrawTimer_ = new QTimer(this);
  redrawTimer_->setInterval(kRedrawMs);
  connect(redrawTimer_, &QTimer::timeout, this, &TfrmBarChart::TimerTick);

  connect(plot_, &BarChartPlot::pointerMoved, this, [this](int x) {
    readOut_->setText(QString::fromStdString(chart_.ReadOut(x)));
  });
  connect(plot_, &BarChartPlot::pointerLeft, readOut_, &QLabel::clear);
  connect(step_, &QSlider::valueChanged, this, [this](int k) {
    chart_.SetStepIndex(k);
    ShowRange();
    Changed();
  });
  const auto shift = [this](int steps) {
    chart_.Shift(steps);
    ShowRange();
    Changed();
  };
  // The left arrow shifts by +1 and the right arrow by -1.
  connect(shiftLeft, &QToolButton::clicked, this, [shift] { shift(+1); });
  connect(shiftRight, &QToolButton::clicked, this, [shift] { shift(-1); });
  connect(centre_, &QLineEdit::textChanged, this, [this] { SetCentreFromEdit(); });
  // Writing the edit fires textChanged, so the centre is applied through SetCentreFromEdit like a
  // typed value.
  connect(setToLast_, &QPushButton::clicked, this,
          [this] { centre_->setText(Number(chart_.LastValue())); });
  connect(reset_, &QPushButton::clicked, this, [this] {
    chart_.ResetCounters();
    Changed();
  });
  connect(autoHeight_, &QCheckBox::toggled, this, &TfrmBarChart::ApplyAutoHeight);
  connect(zoom_, &QSlider::valueChanged, this, [this](int n) {
    chart_.SetZoom(n);
    zoom_->setToolTip(QString("Vertical zoom %1:1").arg(n));
    Changed();
  });
}

void TfrmBarChart::OpenChart(const Inputs& inputs) {
  // An invalid colour from the opener falls back to the default window colour.
  windowColour_ = inputs.colour.isValid() ? inputs.colour : QPalette().color(QPalette::Window);
  QPalette p = palette();
  p.setColor(QPalette::Window, windowColour_);
  setPalette(p);
  chart_.Open(inputs.centre, inputs.stepIndex, inputs.buffer, inputs.buffered);
  setWindowTitle(inputs.buffered
                     ? inputs.title
                     : inputs.title + QString::fromUtf8(lorvex::kBarChartUnbuffered.data(),
                                                        lorvex::kBarChartUnbuffered.size()));
  {
    // Blocked so that setting the slider does not call SetStepIndex and Changed for a value the
    // chart already holds.
    const QSignalBlocker block(step_);
    step_->setValue(chart_.StepIndex());
  }
  // The value box stays empty until the first value of this showing arrives.
  valueShown_ = false;
  value_->clear();
  value_->setAutoFillBackground(false);
  ShowRange();
  // open_ is set before Changed, so the window repaints now and AddBarValue starts accepting
  // values.
  open_ = true;
  Changed();
  Redraw();
  redrawTimer_->start();
  open();
}

void TfrmBarChart::AddBarValue(int64_t value) {
  // Values that arrive while the window is closed are not counted.
  if (!open_) return;
  chart_.Add(value);
  valueShown_ = true;
  // Only marks the chart as changed; the next timer tick repaints it, so a burst of values costs
  // one repaint.
  dirty_ = true;
}

void TfrmBarChart::done(int result) {
  // Both accept and reject pass through here; the open_ check makes chartClosed fire only once per
  // showing.
  if (open_) {
    open_ = false;
    redrawTimer_->stop();
    emit chartClosed(chart_.Centre(), chart_.StepIndex());
  }
  QDialog::done(result);
}

void TfrmBarChart::ShowRange() {
  left_->setText(Number(chart_.Edge(0)));
  right_->setText(Number(chart_.Edge(lorvex::BarChart::kBins)));
  {
    // Blocked so that rewriting the edit does not run SetCentreFromEdit again.
    const QSignalBlocker block(centre_);
    centre_->setText(Number(chart_.Centre()));
  }
  PaintField(centre_, kWhite);
  const QString step = QString::fromStdString(chart_.StepText());
  stepBox_->setText(step);
  step_->setToolTip(step);
}

void TfrmBarChart::SetCentreFromEdit() {
  // Text that the chart rejects turns the edit yellow and requests no repaint.
  if (!chart_.SetCentreText(centre_->text().toStdString())) {
    PaintField(centre_, kYellow);
    return;
  }
  PaintField(centre_, kWhite);
  left_->setText(Number(chart_.Edge(0)));
  right_->setText(Number(chart_.Edge(lorvex::BarChart::kBins)));
  Changed();
}

void TfrmBarChart::ApplyAutoHeight(bool on) {
  chart_.SetAutoHeight(on);
  {
    // The zoom returns to 1:1 with its signal blocked, so SetZoom is not called on every toggle.
    const QSignalBlocker block(zoom_);
    zoom_->setValue(1);
    zoom_->setToolTip("Vertical zoom 1:1");
  }
  zoom_->setVisible(!on);
  resize(on ? kWidthAuto : kWidthByHand, height());
  Changed();
}

void TfrmBarChart::Changed() {
  dirty_ = true;
  if (open_) Redraw();
}

void TfrmBarChart::TimerTick() {
  // Runs every 50 ms while open, but repaints only when something has changed.
  if (dirty_) Redraw();
}

void TfrmBarChart::Redraw() {
  dirty_ = false;
  DrawBars();
  ShowCounts();
}

void TfrmBarChart::ShowCounts() {
  total_->setText(Number(chart_.Total()));
  const std::string proportion = chart_.ProportionText();
  proportion_->setText(QString::fromStdString(proportion));
  switch (chart_.ProportionColour()) {
    case lorvex::BarProportionColour::kWindow: PaintBox(proportion_, windowColour_); break;
    case lorvex::BarProportionColour::kLime: PaintBox(proportion_, kLime); break;
    case lorvex::BarProportionColour::kYellow: PaintBox(proportion_, kYellow); break;
  }
  // Until a value arrives, the value box keeps its cleared look instead of showing LastValue.
  if (valueShown_) {
    value_->setText(Number(chart_.LastValue()));
    PaintBox(value_, chart_.LastInside() ? kLime : kYellow);
  }
  setToLast_->setText("Set to " + Number(chart_.LastValue()));
}

void TfrmBarChart::DrawBars() {
  QImage& image = plot_->Image();
  image.fill(Qt::white);
  std::array<int, lorvex::BarChart::kBins> tops{};
  const int height = image.height();
  chart_.BarTops(height, tops);
  // Bars stand on a baseline 4 pixels above the bottom: 296 on the 300-pixel plot.
  const int bottom = height - 4;
  const int newest = chart_.HighlightedBin();
  QPainter painter(&image);
  for (int i = 0; i < lorvex::BarChart::kBins; ++i) {
    const int top = tops[static_cast<std::size_t>(i)];
    // A top at or below the baseline means an empty bin, so nothing is drawn.
    if (top >= bottom) continue;
    painter.fillRect(lorvex::BarChart::BarX(i), top, lorvex::BarChart::kBarWidth, bottom - top,
                     i == newest ? kNewestColour : kBarColour);
  }
  painter.end();
  // Schedules a paintEvent, which copies the finished image to the screen.
  plot_->update();
}
