/*
 * A dialog that plots the parser's channels, one trace per channel, on a single bitmap; each
 * channel has its own row of controls, and shared page, scale and position controls sit below the
 * rows. AttachTo ties the dialog to a parser window. A request from the parser gathers the
 * settings and channel buffers, installs sinks that pass each new point to AddMultiGraphPoint, and
 * opens the dialog; Closed writes the channels and the background back into the store. Points are
 * drawn onto the bitmap as they arrive, and the 40 ms labels timer repaints the widget at most
 * once per tick. While paused, pages of stored points are loaded through pager_. Edits to bounds,
 * shifts and the "For all" range restart a one-shot timer, so the plot is cleared 500 ms after the
 * last edit.
 */
#include "ui/charts/multigraph_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "charts/multigraph_readout.h"
#include "ui/charts/graph_window.h"
#include "ui/charts/multigraph_pen.h"
#include "ui/parsers/parser_window.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"

using lorvex::MultiGraph;
using lorvex::MultiGraphPageKind;
using lorvex::TimeStamp;

namespace {

// One-shot and restarted by every bound, step, shift or "For all" change, so a burst of edits
// clears the plot only once, 500 ms after the last change.
constexpr int kClearMs = 500;
// The AUpd timer reloads the current page at this interval; LoadPage returns at once unless the
// graph is paused.
constexpr int kAutoUpdateMs = 5000;
constexpr int kLabelsMs = 40;  // the live labels and the plot follow the points this often
// ResizePlot compares the dialog's width, not the plot's, against this value to show or hide the
// time-line radio buttons.
constexpr int kWideEnoughForTimeLines = 1250;
// The dialog's background while LoadPage draws a page; the window colour is restored once the page
// is drawn.
const QColor kOlive(0x80, 0x80, 0x00);

// Not auto-default, so pressing Enter in a bound field does not click a button of the dialog.
QPushButton* Button(const QString& caption, const QString& name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

QCheckBox* Check(const QString& caption, const QString& name, QWidget* parent) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(name);
  return c;
}

// Sets both the Window and Button roles, so the same call colours frames, labels and push buttons.
// autoFillBackground makes a plain widget paint its Window colour. An invalid text colour leaves
// the text roles unchanged.
void PaintBackground(QWidget* w, const QColor& colour, const QColor& text = QColor()) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, colour);
  p.setColor(QPalette::Button, colour);
  if (text.isValid()) {
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::ButtonText, text);
  }
  w->setAutoFillBackground(true);
  w->setPalette(p);
}

// The pattern allows any mix of digits and minus signs up to 11 characters, which fits
// "-2000000000". Whether the text is a number is decided by the bound functions the text is passed
// to.
QLineEdit* BoundEdit(const QString& text, const QString& name, QWidget* parent) {
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(name);
  e->setMaxLength(11);
  e->setValidator(new QRegularExpressionValidator(QRegularExpression("[-0-9]*"), e));
  e->setFixedWidth(80);
  return e;
}

// The cast selects QString::number's qlonglong overload for a 64-bit value.
QString Number(int64_t v) { return QString::number(static_cast<qlonglong>(v)); }

}  // namespace

// The height is fixed at 770 and the width can range from 975 to 1935. The 400×600 bitmap is only
// a starting size: ResizePlot replaces it when the plot area reports a resize.
TFormMultiGraph::TFormMultiGraph(QWidget* parent) : QDialog(parent) {
  setObjectName("FormMultiGraph");
  setWindowTitle("Multigraph");
  setWindowModality(Qt::WindowModal);
  setSizeGripEnabled(true);
  setMinimumSize(975, 770);
  setMaximumSize(1935, 770);
  image_ = QImage(400, 600, QImage::Format_RGB32);
  image_.fill(Qt::white);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  auto* left = new QVBoxLayout;
  left->setSpacing(1);
  for (int c = 0; c < MultiGraph::kChannels; ++c) left->addWidget(BuildRow(c));
  left->addSpacing(6);
  left->addWidget(BuildControls());
  left->addStretch(1);
  layout->addLayout(left);
  // The plot area holds a reference to image_, so image_ must only ever be assigned in place, as
  // ResizePlot does.
  plot_ = new GraphPlotArea(image_, this);
  plot_->setObjectName("ImgMultiGraph");
  plot_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  layout->addWidget(plot_, 1);

  clearTimer_ = new QTimer(this);
  clearTimer_->setObjectName("tmrClear");
  clearTimer_->setSingleShot(true);
  clearTimer_->setInterval(kClearMs);
  connect(clearTimer_, &QTimer::timeout, this, &TFormMultiGraph::ClearPlot);
  autoUpdate_ = new QTimer(this);
  autoUpdate_->setObjectName("tmrAutoUpd");
  autoUpdate_->setInterval(kAutoUpdateMs);
  // Auto-update only reloads a page; LoadPage ignores the reload while live drawing is running.
  connect(autoUpdate_, &QTimer::timeout, this, [this] { LoadPage(MultiGraphPageKind::kReload); });
  labels_ = new QTimer(this);
  labels_->setObjectName("tmrLabels");
  labels_->setInterval(kLabelsMs);
  // This one tick does two jobs: it repaints the plot if points were drawn, and it refreshes the
  // live labels.
  connect(labels_, &QTimer::timeout, this, &TFormMultiGraph::ShowLiveLabels);

  // The vertical position is dropped because the read-out is chosen by column only.
  connect(plot_, &GraphPlotArea::Hovered, this, [this](int x, int) { Hover(x); });
  connect(plot_, &GraphPlotArea::Clicked, this, [this] { PlotClick(); });
  connect(plot_, &GraphPlotArea::Resized, this, &TFormMultiGraph::ResizePlot);
  resize(975, 770);
  // Scale position 0 matches the slider's starting value and its "1 : 1" caption.
  graph_.SetScale(lorvex::MultiGraphScaleAt(0));
  ShowPageButtons();
}

// image_ is destroyed before the child plot area is, so the painter that draws on image_ must end
// here.
TFormMultiGraph::~TFormMultiGraph() { plot_->EndPainter(); }

// A press anywhere on the panel toggles the row's check box (see eventFilter). The caption label
// stands in for the controls while the channel is hidden, and every control stays disabled until
// ShowRow runs when the dialog opens.
QWidget* TFormMultiGraph::BuildRow(int c) {
  Row& r = rows_[static_cast<std::size_t>(c)];
  const QString n = QString::number(c + 1);
  r.panel = new QFrame(this);
  r.panel->setObjectName("PnlChan" + n);
  r.panel->setFrameShape(QFrame::StyledPanel);
  r.panel->installEventFilter(this);
  auto* line = new QHBoxLayout(r.panel);
  line->setContentsMargins(2, 0, 2, 0);
  line->setSpacing(2);
  r.shown = Check("", "CBChan" + n, r.panel);
  r.panelCaption = new QLabel(r.panel);
  r.panelCaption->hide();
  r.name = new QLabel(n, r.panel);
  r.name->setObjectName("LbName" + n);
  r.name->setFixedWidth(96);
  r.lower = BoundEdit("-2000000000", "EdtMin" + n, r.panel);
  r.upper = BoundEdit("2000000000", "EdtMax" + n, r.panel);
  r.bold = Check("Bold line", "CBBold" + n, r.panel);
  r.plus = Button("+", "BtPlus" + n, r.panel);
  r.minus = Button("-", "BtMinus" + n, r.panel);
  r.colour = Button("", "BtColor" + n, r.panel);
  for (QPushButton* b : {r.plus, r.minus, r.colour}) b->setFixedWidth(22);
  r.shift = new QSpinBox(r.panel);
  r.shift->setObjectName("UDShift" + n);
  // The spin box's range limits only what it can display; OpenMultiGraph clamps a stored shift to
  // fit this range.
  r.shift->setRange(-lorvex::kMultiGraphShiftLimit, lorvex::kMultiGraphShiftLimit);
  r.shift->setFixedWidth(58);
  r.zero = Button("0", "BtZero" + n, r.panel);
  r.zero->setFixedWidth(22);
  // The zero button's tooltip shows the channel's actual shift, which SetShift and OpenMultiGraph
  // keep up to date.
  r.zero->setToolTip("0");
  // The time above the value, in a smaller font: the rows leave the plot its room.
  auto* readOut = new QVBoxLayout;
  readOut->setSpacing(0);
  r.time = new QLabel("-", r.panel);
  r.time->setObjectName("LbTime" + n);
  r.value = new QLabel("-", r.panel);
  r.value->setObjectName("LbValue" + n);
  for (QLabel* l : {r.time, r.value}) {
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 0.8);
    l->setFont(f);
    l->setFixedWidth(128);
    readOut->addWidget(l);
  }
  line->addWidget(r.shown);
  line->addWidget(r.panelCaption, 1);
  for (QWidget* w : std::initializer_list<QWidget*>{r.name, r.lower, r.upper, r.bold, r.plus,
                                                    r.minus, r.colour, r.shift, r.zero, r.time,
                                                    r.value}) {
    // The time and value labels go into the stacked read-out layout rather than into the row line.
    if (w != r.time && w != r.value) line->addWidget(w);
    w->setEnabled(false);
  }
  line->addLayout(readOut);
  // ConnectRow captures this row's widgets, so the widgets must exist before it runs.
  ConnectRow(c);
  return r.panel;
}

QWidget* TFormMultiGraph::BuildControls() {
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(2);
  pause_ = Button("||", "BtPause", box);
  back_ = Button("<<", "BtBack", box);
  start_ = Button("0", "BtStart", box);
  start_->setToolTip("Moves the chart to the position at the moment the form is opened");
  forward_ = Button(">>", "BtForward", box);
  update_ = Button("UPD", "BtUpd", box);
  decimation_ = Check("Decimation", "CBDecimation", box);
  decimation_->setChecked(true);
  decimation_->setToolTip(
      "Enabling the decimation algorithm allows you to speed up scrolling of charts");
  autoUpd_ = Check("AUpd", "CBAutoUpd", box);
  autoUpd_->setToolTip("Simulate pressing the UPD key every 5 seconds");
  clear_ = Button("CLR", "BtClr", box);
  grid_ = Check(" Grid", "CBGrid", box);
  backgroundBox_ = Button("Background color", "BtBackground", box);
  autoPos_ = Button("Auto-pos. vert.", "BtAutoPos", box);
  autoPos_->setToolTip("Uniform vertical positioning of all active charts");
  allCentre_ = Button("All in center vert.", "BtAllCenter", box);
  allCentre_->setToolTip("Sets the initial vertical position for all active charts");
  forAll_ = Button("For all", "BtForAll", box);
  forAll_->setToolTip("Set a specified scale range for all active graphs");
  allLower_ = BoundEdit("-2000000000", "EdtAllMin", box);
  allUpper_ = BoundEdit("2000000000", "EdtAllMax", box);
  scale_ = new QSlider(Qt::Horizontal, box);
  scale_->setObjectName("trkScale");
  scale_->setRange(lorvex::kMultiGraphScaleMin, lorvex::kMultiGraphScaleMax);
  // Position 0 matches graph_.SetScale(MultiGraphScaleAt(0)) in the constructor.
  scale_->setValue(0);
  scale_->setToolTip("Horizontal scale 1 : 1");
  scaleCaption_ = new QLabel("1 : 1", box);
  scaleCaption_->setObjectName("LbScale");
  scaleCaption_->setMinimumWidth(60);
  timeLinesLabel_ = new QLabel("Vertical lines:", box);
  timeLinesLabel_->setObjectName("LbVLines");
  // Index i is cast to MultiGraphTimeLines in the connection below, so these four entries must
  // stay in that enum's order: none, seconds, minutes, hours.
  const char* names[] = {"RBNo", "RBSec", "RBMin", "RBHour"};
  const char* captions[] = {"NO", "Sec", "Min", "Hour"};
  for (std::size_t i = 0; i < timeLines_.size(); ++i) {
    timeLines_[i] = new QRadioButton(captions[i], box);
    timeLines_[i]->setObjectName(names[i]);
  }
  // "NO" matches the kNone that OpenMultiGraph sets each time the dialog opens.
  timeLines_[0]->setChecked(true);

  // Under the channel rows: the page line, the scale line, the shared
  // range and position line, and the time lines.
  auto* pages = new QHBoxLayout;
  for (QPushButton* b : {pause_, back_, start_, forward_}) b->setFixedWidth(36);
  for (QWidget* w : std::initializer_list<QWidget*>{pause_, back_, start_, forward_, update_,
                                                    decimation_, autoUpd_, clear_, grid_})
    pages->addWidget(w);
  pages->addStretch(1);
  auto* scaleLine = new QHBoxLayout;
  scaleLine->addWidget(scaleCaption_);
  scaleLine->addWidget(scale_, 1);
  scaleLine->addWidget(backgroundBox_);
  auto* shared = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{autoPos_, allCentre_, forAll_, allLower_,
                                                    allUpper_})
    shared->addWidget(w);
  shared->addStretch(1);
  auto* lines = new QHBoxLayout;
  lines->addWidget(timeLinesLabel_);
  for (QRadioButton* b : timeLines_) lines->addWidget(b);
  lines->addStretch(1);
  grid->addLayout(pages, 0, 0);
  grid->addLayout(scaleLine, 1, 0);
  grid->addLayout(shared, 2, 0);
  grid->addLayout(lines, 3, 0);

  connect(scale_, &QSlider::valueChanged, this, &TFormMultiGraph::ScaleMoved);
  connect(pause_, &QPushButton::clicked, this, &TFormMultiGraph::PauseClick);
  connect(start_, &QPushButton::clicked, this, [this] { LoadPage(MultiGraphPageKind::kStart); });
  connect(back_, &QPushButton::clicked, this, [this] { LoadPage(MultiGraphPageKind::kBack); });
  connect(forward_, &QPushButton::clicked, this,
          [this] { LoadPage(MultiGraphPageKind::kForward); });
  connect(update_, &QPushButton::clicked, this, [this] { LoadPage(MultiGraphPageKind::kReload); });
  connect(decimation_, &QCheckBox::toggled, this, [this](bool on) { graph_.SetDecimation(on); });
  connect(autoUpd_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) {
      autoUpdate_->start();
    } else {
      autoUpdate_->stop();
    }
  });
  connect(clear_, &QPushButton::clicked, this, &TFormMultiGraph::ClearPlot);
  // Clearing redraws the grid dots only when the box is checked, so ticking or unticking the box
  // shows or removes them at once.
  connect(grid_, &QCheckBox::clicked, this, &TFormMultiGraph::ClearPlot);
  connect(backgroundBox_, &QPushButton::clicked, this, &TFormMultiGraph::BackgroundClick);
  connect(autoPos_, &QPushButton::clicked, this, &TFormMultiGraph::AutoPositionClick);
  connect(allCentre_, &QPushButton::clicked, this, &TFormMultiGraph::AllInCentreClick);
  connect(forAll_, &QPushButton::clicked, this, &TFormMultiGraph::ForAllClick);
  // The handler listens to clicked, so setChecked in OpenMultiGraph does not fire it; that is why
  // OpenMultiGraph also calls SetTimeLines itself.
  for (std::size_t i = 0; i < timeLines_.size(); ++i) {
    connect(timeLines_[i], &QRadioButton::clicked, this,
            [this, i] { graph_.SetTimeLines(static_cast<lorvex::MultiGraphTimeLines>(i)); });
  }
  return box;
}

// Each handler writes into graph_.Channel(c). Changes that alter the drawing either restart the
// clear timer or, while a page is shown, reload that page.
void TFormMultiGraph::ConnectRow(int c) {
  Row& r = rows_[static_cast<std::size_t>(c)];
  connect(r.shown, &QCheckBox::toggled, this, [this, c](bool on) {
    graph_.Channel(c).checked = on;
    ShowRow(c);
    // While a paused page is on screen, the page is redrawn so that the newly shown or hidden
    // channel takes effect.
    if (pager_.PageDrawn()) LoadPage(MultiGraphPageKind::kReload);
  });
  // A value the bound functions accept turns the field white and schedules a clear. A refused
  // value turns the field yellow and leaves the bounds unchanged.
  const auto edited = [this, c](QLineEdit* edit, bool upper) {
    lorvex::MultiGraphBounds& b = graph_.Channel(c).bounds;
    const std::string text = edit->text().toStdString();
    const bool taken = upper ? lorvex::EditUpperBound(b, text) : lorvex::EditLowerBound(b, text);
    PaintField(edit, taken ? kWhite : kYellow);
    if (taken) clearTimer_->start();
  };
  // r refers into rows_, a member of the dialog, so the reference stays valid for as long as the
  // connection exists.
  connect(r.lower, &QLineEdit::textEdited, this, [edited, &r] { edited(r.lower, false); });
  connect(r.upper, &QLineEdit::textEdited, this, [edited, &r] { edited(r.upper, true); });
  for (QLineEdit* e : {r.lower, r.upper}) {
    // When focus leaves the field, LeaveBoundEdit settles the bounds and ShowBounds rewrites both
    // fields in white, which drops any yellow left from a refused value.
    connect(e, &QLineEdit::editingFinished, this, [this, c] {
      lorvex::MultiGraphChannel& ch = graph_.Channel(c);
      ch.bounds = lorvex::LeaveBoundEdit(ch.bounds);
      ShowBounds(c);
    });
  }
  // "+" narrows the bounds and "-" widens them, through the core's bound rules.
  const auto step = [this, c](bool narrow) {
    lorvex::MultiGraphChannel& ch = graph_.Channel(c);
    ch.bounds = narrow ? lorvex::NarrowBounds(ch.bounds) : lorvex::WidenBounds(ch.bounds);
    ShowBounds(c);
    clearTimer_->start();
  };
  connect(r.plus, &QPushButton::clicked, this, [step] { step(true); });
  connect(r.minus, &QPushButton::clicked, this, [step] { step(false); });
  connect(r.bold, &QCheckBox::toggled, this, [this, c](bool on) { graph_.Channel(c).bold = on; });
  // A cancelled dialog returns an invalid colour, so the channel keeps its colour. The chosen
  // colour is stored in BGR order, like every colour the channel uses.
  connect(r.colour, &QPushButton::clicked, this, [this, c] {
    const QColor chosen = ChooseColour(RowColour(c), "Channel colour");
    if (!chosen.isValid()) return;
    graph_.Channel(c).colour = ToBgr(chosen);
    ShowColourBox(c);
  });
  // Typing in the spin box sets the channel's shift, the spin box value and the tooltip hint to
  // the same value.
  connect(r.shift, &QSpinBox::valueChanged, this, [this, c](int v) { SetShift(c, v, v, v); });
  connect(r.zero, &QPushButton::clicked, this, [this, c] { SetShift(c, 0, 0, 0); });
}

// Only presses delivered to the panel itself are taken, and only while its check box is enabled.
// The press is consumed by toggling the box, which in turn runs the toggled handler from
// ConnectRow.
bool TFormMultiGraph::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    for (Row& r : rows_) {
      if (watched == r.panel && r.shown->isEnabled()) {
        r.shown->toggle();
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

// --- Opening and closing -----------------------------------------------------------------

void TFormMultiGraph::AttachTo(TFormParser* parser) {
  // One handler opens the dialog on the parser's request, one saves the channels back on Closed,
  // and one closes the dialog when the parser window closes.
  parser_ = parser;
  connect(parser, &TFormParser::multiGraphRequested, this, [this] {
    lorvex::HexParser* engine = parser_->Engine();
    lorvex::HexParserSettingsStore* store = parser_->Store();
    // Nothing happens when the parser has no engine or store, or when the dialog is already open,
    // so a second request cannot reopen it on top of itself.
    if (engine == nullptr || store == nullptr || isVisible()) return;
    Inputs in;
    in.list = store->CurrentList();
    in.settings = &store->List(in.list);
    in.title = "MultiGraph [ " + FromCp1251(in.settings->name) + " ]";
    for (int j = 0; j < MultiGraph::kChannels; ++j)
      in.buffers[static_cast<std::size_t>(j)] = &engine->Buffer(j);
    // The background is read through the const overload of Options, so reading it here does not
    // change the store.
    in.background = std::as_const(*store).Options(in.list).multigraphBackground;
    // The first sink returns graph_.AddPoint's result to the parser; the second sink clears the
    // plot.
    parser_->SetMultiGraphSinks(
        [this](int param, TimeStamp t, int64_t v) { return AddMultiGraphPoint(param, t, v); },
        [this] { RedrawMultiGraph(); });
    parser_->SetMultiGraphOpen(true);
    OpenMultiGraph(in, parser_->palette().color(QPalette::Window));
  });
  // The sinks are removed before saving, so no point can arrive while the channels are being
  // saved. Each channel is stored through ClosingChannel into the list the dialog was opened with.
  connect(this, &TFormMultiGraph::Closed, parser, [this] {
    parser_->SetMultiGraphOpen(false);
    parser_->SetMultiGraphSinks(nullptr, nullptr);
    lorvex::HexParserSettingsStore* store = parser_->Store();
    if (store == nullptr) return;
    for (int j = 0; j < MultiGraph::kChannels; ++j)
      store->StoreMultigraphChannel(in_.list, j, lorvex::ClosingChannel(graph_.Channel(j)));
    store->Options(in_.list).multigraphBackground = background_;
  });
  // Rejecting goes through done, which emits Closed only if the dialog was visible.
  connect(parser, &TFormParser::Closed, this, &QDialog::reject);
}

void TFormMultiGraph::OpenMultiGraph(const Inputs& inputs, const QColor& windowColour) {
  in_ = inputs;
  // If the parser's colour is invalid, the default palette's Window colour is used instead.
  windowColour_ = windowColour.isValid() ? windowColour : QPalette().color(QPalette::Window);
  setWindowTitle(in_.title);
  PaintBackground(this, windowColour_);
  // Only 24 bits are kept. XOR with 0xFFFFFF gives the opposite colour for the button text and the
  // grid dots; for example, 0x000000 gives 0xFFFFFF.
  background_ = in_.background & 0xFFFFFFu;
  PaintBackground(backgroundBox_, FromBgr(background_), FromBgr(background_ ^ 0xFFFFFFu));
  timeLines_[0]->setChecked(true);
  graph_.SetTimeLines(lorvex::MultiGraphTimeLines::kNone);
  for (int c = 0; c < MultiGraph::kChannels; ++c) {
    const auto i = static_cast<std::size_t>(c);
    lorvex::MultiGraphChannel& ch = graph_.Channel(c);
    Row& r = rows_[i];
    // Without settings, each channel keeps the state it had when the dialog was last open.
    if (in_.settings != nullptr) {
      const lorvex::HexParamSettings& p = in_.settings->params[i];
      lorvex::OpenChannel(ch, p);
      rowColours_[i] = p.rowColour;
      r.name->setText(FromCp1251(p.name));
      r.panelCaption->setText(FromCp1251(p.name));
    }
    {
      // The signal blockers stop the widgets from writing back into the channel or reloading a
      // page while they are being filled in.
      const QSignalBlocker block(r.shown);
      r.shown->setChecked(ch.checked);
    }
    {
      const QSignalBlocker block(r.bold);
      r.bold->setChecked(ch.bold);
    }
    {
      const QSignalBlocker block(r.shift);
      // A shift beyond the spin box's limit is shown at that limit, while the channel and the zero
      // button's tooltip keep the full value.
      r.shift->setValue(std::clamp<int32_t>(ch.shift, -lorvex::kMultiGraphShiftLimit,
                                            lorvex::kMultiGraphShiftLimit));
    }
    r.zero->setToolTip(QString::number(ch.shift));
    PaintBackground(r.name, RowColour(c));
    for (QLabel* l : {r.time, r.value}) {
      l->setText("-");
      PaintBackground(l, windowColour_);
    }
    ShowBounds(c);
    ShowColourBox(c);
    ShowRow(c);
  }
  pager_.Open(in_.buffers);
  // The dialog starts in pointer mode: labels follow the mouse and are drawn in bold by
  // ShowLabelMode.
  graph_.SetLiveLabels(false);
  ShowLabelMode();
  autoUpd_->setChecked(false);
  autoUpdate_->stop();
  graph_.SetPaused(false);
  pause_->setText("||");
  ShowPageButtons();
  ClearPlot();
  labels_->start();
  // open() shows the dialog window-modal and returns at once, so the parser keeps receiving data.
  open();
  // After the immediate ClearPlot above, the plot is cleared a second time 500 ms after opening.
  clearTimer_->start();
}

// Every timer is stopped and the pager's page is dropped before the dialog closes. Closed is
// emitted only when the dialog was actually open, so a reject sent to a closed dialog does not
// save the channels again.
void TFormMultiGraph::done(int result) {
  autoUpd_->setChecked(false);
  autoUpdate_->stop();
  clearTimer_->stop();
  labels_->stop();
  pager_.ForgetPage();
  const bool wasOpen = isVisible();
  QDialog::done(result);
  if (wasOpen) emit Closed();
}

// The event is ignored so that closing always goes through done and emits Closed exactly once.
void TFormMultiGraph::closeEvent(QCloseEvent* event) {
  event->ignore();
  done(QDialog::Rejected);
}

// --- Rows --------------------------------------------------------------------------------------

void TFormMultiGraph::ShowRow(int c) {
  // A shown channel displays its controls. A hidden channel displays only its caption, on a panel
  // painted in the row's colour; a disabled channel uses the window colour.
  Row& r = rows_[static_cast<std::size_t>(c)];
  const lorvex::MultiGraphChannel& ch = graph_.Channel(c);
  const bool shown = ch.Shown();
  r.shown->setEnabled(ch.enabled);
  r.panel->setEnabled(ch.enabled);
  for (QWidget* w : std::initializer_list<QWidget*>{r.name, r.lower, r.upper, r.bold, r.plus,
                                                    r.minus, r.colour, r.shift, r.zero, r.time,
                                                    r.value}) {
    w->setVisible(shown);
    w->setEnabled(ch.enabled);
  }
  r.panelCaption->setVisible(!shown);
  const QColor panel = shown || !ch.enabled ? windowColour_ : RowColour(c);
  PaintBackground(r.panel, panel);
}

// A row colour that is a system colour falls back to the dialog's window colour.
QColor TFormMultiGraph::RowColour(int c) const {
  const uint32_t colour = rowColours_[static_cast<std::size_t>(c)];
  return lorvex::IsSystemColour(colour) ? windowColour_ : FromBgr(colour);
}

// Both fields are rewritten from the channel's stored bounds and turned white, which clears any
// yellow left from a refused value.
void TFormMultiGraph::ShowBounds(int c) {
  Row& r = rows_[static_cast<std::size_t>(c)];
  const lorvex::MultiGraphBounds& b = graph_.Channel(c).bounds;
  r.lower->setText(Number(b.lower));
  r.upper->setText(Number(b.upper));
  PaintField(r.lower, kWhite);
  PaintField(r.upper, kWhite);
}

void TFormMultiGraph::ShowColourBox(int c) {
  PaintBackground(rows_[static_cast<std::size_t>(c)].colour, FromBgr(graph_.Channel(c).colour));
}

// shift goes to the channel, upDown to the spin box, and hint to the zero button's tooltip.
// AutoPositionClick passes 0 for upDown while the shift itself is not 0.
void TFormMultiGraph::SetShift(int c, int32_t shift, int upDown, int32_t hint) {
  Row& r = rows_[static_cast<std::size_t>(c)];
  graph_.Channel(c).shift = shift;
  r.zero->setToolTip(QString::number(hint));
  // The spin box is set with its signals blocked, so its handler does not call SetShift(v, v, v)
  // and overwrite the shift just set.
  if (r.shift->value() != upDown) {
    const QSignalBlocker block(r.shift);
    r.shift->setValue(upDown);
  }
}

// --- Drawing ---------------------------------------------------------------------------------

void TFormMultiGraph::ClearPlot() {
  // The grid dots lie every 10 pixels, lined up so that one dot falls on the centre. For example,
  // a width of 405 gives cx = 202, so the dots start at x = 2. The graph is then resized and
  // cleared to match the bitmap.
  QPainter& p = plot_->Painter();
  const QColor background = FromBgr(background_);
  p.fillRect(image_.rect(), background);
  if (grid_->isChecked()) {
    const QColor dot = FromBgr(background_ ^ 0xFFFFFFu);
    const int cx = image_.width() / 2;
    const int cy = image_.height() / 2;
    for (int x = cx % 10; x < image_.width(); x += 10)
      for (int y = cy % 10; y < image_.height(); y += 10) image_.setPixelColor(x, y, dot);
  }
  graph_.SetSize(image_.width(), image_.height());
  graph_.Clear(true);
  // ResizePlot compares the new width against this value to skip small changes.
  clearedWidth_ = image_.width();
  plot_->update();
}

void TFormMultiGraph::RedrawMultiGraph() { ClearPlot(); }

// The trace is drawn straight onto the bitmap through the plot area's painter. The repaint waits
// for the next labels tick, and graph_.AddPoint's result is passed back to the parser.
bool TFormMultiGraph::AddMultiGraphPoint(int param, TimeStamp t, int64_t value) {
  MultiGraphPainterPen pen(plot_->Painter());
  const bool full = graph_.AddPoint(param, t, value, pen);
  ScheduleUpdate();
  return full;
}

void TFormMultiGraph::ScheduleUpdate() { plotDirty_ = true; }

// However many points arrive between ticks, there is at most one repaint per 40 ms. Live labels
// are rewritten only for channels with a fresh value.
void TFormMultiGraph::ShowLiveLabels() {
  if (plotDirty_) {
    plotDirty_ = false;
    plot_->update();
  }
  if (!graph_.LiveLabels()) return;
  for (int c = 0; c < MultiGraph::kChannels; ++c) {
    lorvex::MultiGraphChannel& ch = graph_.Channel(c);
    if (!ch.liveFresh) continue;
    ch.liveFresh = false;
    Row& r = rows_[static_cast<std::size_t>(c)];
    const std::string time = lorvex::MultiGraphClockText(ch.liveTime);
    r.time->setText(QString::fromStdString(time));
    // When the time cannot be shown as a clock, the value label also reads "ERROR".
    r.value->setText(time == "ERROR" ? QString("ERROR") : Number(ch.liveValue));
    PaintBackground(r.time, windowColour_);
  }
}

// The bitmap is never wider than MultiGraphChannel::kColumns. If the height is unchanged and the
// width differs from the last cleared width by 5 pixels or less, the plot is kept as it is.
void TFormMultiGraph::ResizePlot() {
  const QSize size = plot_->size();
  timeLinesLabel_->setVisible(width() > kWideEnoughForTimeLines);
  for (QRadioButton* b : timeLines_) b->setVisible(width() > kWideEnoughForTimeLines);
  const int w = std::min(size.width(), lorvex::MultiGraphChannel::kColumns);
  if (size.height() == image_.height() && std::abs(w - clearedWidth_) <= 5) return;
  // The painter draws on the current bitmap, so it must end before that bitmap is replaced.
  plot_->EndPainter();
  // Each side is at least 1 pixel, so the new bitmap is never empty.
  image_ = QImage(std::max(w, 1), std::max(size.height(), 1), QImage::Format_RGB32);
  ClearPlot();
}

// Any change of scale discards the drawn traces, because the columns no longer match.
void TFormMultiGraph::ScaleMoved(int p) {
  const lorvex::MultiGraphScale s = lorvex::MultiGraphScaleAt(p);
  graph_.SetScale(s);
  const QString caption = QString::fromStdString(lorvex::MultiGraphScaleCaption(s));
  scaleCaption_->setText(caption);
  scale_->setToolTip("Horizontal scale " + caption);
  ClearPlot();
}

// --- Pause and pages -------------------------------------------------------------------------

void TFormMultiGraph::PauseClick() {
  // The pause state is toggled and AUpd is unchecked. On resuming, the pager's page is dropped so
  // live drawing starts on a cleared plot.
  const bool paused = !graph_.Paused();
  graph_.SetPaused(paused);
  pause_->setText(paused ? ">" : "||");
  autoUpd_->setChecked(false);
  if (!paused) pager_.ForgetPage();
  ClearPlot();
  ShowPageButtons();
}

// Page, reload, decimation and AUpd controls work only while paused; back and forward also need
// the pager to have a page in that direction.
void TFormMultiGraph::ShowPageButtons() {
  const bool paused = graph_.Paused();
  back_->setEnabled(paused && pager_.CanBack());
  forward_->setEnabled(paused && pager_.CanForward());
  start_->setEnabled(paused);
  update_->setEnabled(paused);
  decimation_->setEnabled(paused);
  autoUpd_->setEnabled(paused);
}

// Prepare returns how many points the page needs for the bitmap's width and the current scale;
// zero or fewer means nothing is loaded. While loading, the dialog's background turns olive and is
// restored once the page is drawn.
void TFormMultiGraph::LoadPage(MultiGraphPageKind kind) {
  if (!graph_.Paused()) return;
  const int points = pager_.Prepare(kind, image_.width(), graph_.Scale());
  if (points <= 0) return;
  PaintBackground(this, kOlive);
  ClearPlot();
  MultiGraphPainterPen pen(plot_->Painter());
  pager_.Load(graph_, kind, points, pen);
  PaintBackground(this, windowColour_);
  plot_->update();
  ShowPageButtons();
}

// --- Global controls -----------------------------------------------------------------------

QColor TFormMultiGraph::ChooseColour(const QColor& start, const QString& title) {
  // When the chooseColour_ hook is set, it replaces the colour dialog.
  if (chooseColour_) return chooseColour_(start, title);
  return QColorDialog::getColor(start, this, title);
}

// After a new background is chosen, the box's text is set to the opposite colour and the plot is
// cleared in the new colour.
void TFormMultiGraph::BackgroundClick() {
  const QColor chosen = ChooseColour(FromBgr(background_), "Background color");
  if (!chosen.isValid()) return;
  background_ = ToBgr(chosen);
  PaintBackground(backgroundBox_, chosen, FromBgr(background_ ^ 0xFFFFFFu));
  ClearPlot();
}

// The positions are computed for the number of shown channels and handed out to those channels in
// channel order. The spin box is set to 0 while the channel takes the computed shift and hint.
void TFormMultiGraph::AutoPositionClick() {
  int shown = 0;
  for (int c = 0; c < MultiGraph::kChannels; ++c) shown += graph_.Channel(c).Shown() ? 1 : 0;
  const std::vector<lorvex::MultiGraphPosition> at =
      lorvex::AutoPositions(image_.height(), shown);
  std::size_t i = 0;
  for (int c = 0; c < MultiGraph::kChannels && i < at.size(); ++c) {
    if (!graph_.Channel(c).Shown()) continue;
    SetShift(c, at[i].shift, 0, at[i].hint);
    ++i;
  }
  clearTimer_->start();
}

// Only shown channels are reset; hidden channels keep their shift.
void TFormMultiGraph::AllInCentreClick() {
  for (int c = 0; c < MultiGraph::kChannels; ++c)
    if (graph_.Channel(c).Shown()) SetShift(c, 0, 0, 0);
  clearTimer_->start();
}

// The shared bounds go only to shown channels, and only when both texts give valid bounds. Each
// field is marked yellow on its own flag.
void TFormMultiGraph::ForAllClick() {
  const lorvex::MultiGraphForAll r =
      lorvex::ForAllBounds(allLower_->text().toStdString(), allUpper_->text().toStdString());
  PaintField(allLower_, r.lowerYellow ? kYellow : kWhite);
  PaintField(allUpper_, r.upperYellow ? kYellow : kWhite);
  if (!r.bounds) return;
  for (int c = 0; c < MultiGraph::kChannels; ++c) {
    if (!graph_.Channel(c).Shown()) continue;
    graph_.Channel(c).bounds = *r.bounds;
    ShowBounds(c);
  }
  clearTimer_->start();
}

// --- Labels ------------------------------------------------------------------------------------

void TFormMultiGraph::PlotClick() {
  // A click on the plot switches between live labels and labels that follow the mouse.
  graph_.SetLiveLabels(!graph_.LiveLabels());
  ShowLabelMode();
}

// Bold labels mean pointer mode, where the labels follow the mouse.
void TFormMultiGraph::ShowLabelMode() {
  const bool pointer = !graph_.LiveLabels();
  for (Row& r : rows_) {
    for (QLabel* l : {r.time, r.value}) {
      QFont f = l->font();
      f.setBold(pointer);
      l->setFont(f);
    }
  }
}

// In pointer mode, each shown row displays the time and value at column x. The time labels turn
// lime when ReadOutAt reports the same time for all of them.
void TFormMultiGraph::Hover(int x) {
  if (graph_.LiveLabels()) return;
  const lorvex::MultiGraphReadOut r = lorvex::ReadOutAt(graph_, x);
  const QColor timeColour = r.sameTime ? kLime : windowColour_;
  for (int c = 0; c < MultiGraph::kChannels; ++c) {
    const auto i = static_cast<std::size_t>(c);
    if (!graph_.Channel(c).Shown()) continue;
    rows_[i].time->setText(QString::fromStdString(r.time[i]));
    rows_[i].value->setText(QString::fromStdString(r.value[i]));
    PaintBackground(rows_[i].time, timeColour);
  }
}
