/*
 * Hosts a HexParser engine for the main terminal and shows its state while routing user actions to
 * the engine and the settings store. SetSettingsStore builds the engine and a WindowOutputs that
 * forwards parser output to sinks set by other windows, then registers the engine with the
 * terminal, switched off. Open switches the parser on and starts a 50 ms timer that polls the
 * engine's change counter, repaints only when it moved, and raises the window on alerts. Parameter
 * edits go through TFormSettParser: NumberClick hands it an editor from the store, and
 * ParserSettingsClosed gives it back. Closing saves the store and stops the file log.
 */
#include "ui/parsers/parser_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "terminal/hex_parser_outputs.h"
#include "ui/parsers/multigraph_warning.h"
#include "ui/parsers/parser_notice.h"
#include "ui/parsers/parser_rows.h"
#include "ui/parsers/parser_settings_window.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"

namespace {

// Polling period of the repaint timer; each tick is cheap because Repaint returns early unless the
// engine's change counter moved.
constexpr int kRepaintMs = 50;
// Shown in the controlled-parameter label whenever the engine's controlled line text is empty.
constexpr const char* kNoControlled = " Select the controlled parameter by clicking on its value";
// Background of the buffer-fill label while buffering is paused.
const QColor kOrange(0xFF, 0x88, 0x00);  // 0x0088FF

// The parser's lines into the logs; the "Parser" target into the sink the
// parser log window sets.
class WindowOutputs final : public lorvex::HexParserLogOutputs {
 public:
  // The sinks are held by reference to TFormParser's own members, not copied, so a sink set later
  // with SetParserLogSink and the like takes effect without rebuilding the outputs; these
  // references live only as long as the owning window.
  WindowOutputs(lorvex::MainTerminal& terminal, const TFormParser::ParserLogSink& sink,
                const TFormParser::BarValueSink& bar, const TFormParser::GraphSink& graph,
                const TFormParser::MultiGraphPointSink& multiPoint,
                const TFormParser::MultiGraphRedrawSink& multiRedraw)
      : HexParserLogOutputs(terminal.log(), terminal.events(), terminal.clock()),
        sink_(sink),
        bar_(bar),
        graph_(graph),
        multiPoint_(multiPoint),
        multiRedraw_(multiRedraw) {}
  // With no sink set, the line is dropped.
  void ParserLogLine(std::string_view line, uint32_t colour) override {
    if (sink_) sink_(line, colour);
  }
  void AddBarValue(int64_t value) override {
    if (bar_) bar_(value);
  }
  void AddGraphPoint(lorvex::TimeStamp t, int64_t value) override {
    if (graph_) graph_(t, value);
  }
  // Reports false when no multigraph sink is set.
  bool AddMultiGraphPoint(int param, lorvex::TimeStamp t, int64_t value) override {
    return multiPoint_ ? multiPoint_(param, t, value) : false;
  }
  void RedrawMultiGraph() override {
    if (multiRedraw_) multiRedraw_();
  }

 private:
  const TFormParser::ParserLogSink& sink_;
  const TFormParser::BarValueSink& bar_;
  const TFormParser::GraphSink& graph_;
  const TFormParser::MultiGraphPointSink& multiPoint_;
  const TFormParser::MultiGraphRedrawSink& multiRedraw_;
};

// Compares first so a repaint that finds the same text does not reset the widget; for a line edit,
// setText would also emit textChanged and move the cursor on every tick.
void SetTextIfChanged(QLabel* label, const QString& text) {
  if (label->text() != text) label->setText(text);
}

void SetTextIfChanged(QLineEdit* edit, const QString& text) {
  if (edit->text() != text) edit->setText(text);
}

// Signals are blocked so syncing a box from the store does not run the handlers connected to it,
// which would write the value back.
void SetCheckedQuietly(QAbstractButton* box, bool on) {
  const QSignalBlocker block(box);
  box->setChecked(on);
}

// autoFillBackground is needed for a label to paint the palette's Window colour at all; without it
// only the text colour would change.
void PaintLabel(QWidget* w, const QColor& background, const QColor& text) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, background);
  p.setColor(QPalette::WindowText, text);
  w->setAutoFillBackground(true);
  w->setPalette(p);
}

}  // namespace

// No engine exists yet: until SetSettingsStore gets a store, engine_ is empty and most handlers
// return at once.
TFormParser::TFormParser(lorvex::MainTerminal& terminal, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), terminal_(terminal), mainWindow_(mainWindow) {
  setObjectName("FormParser");
  setWindowTitle("Parser HEX");
  resize(948, 704);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(2);
  rows_ = new ParserRows(this);
  layout->addWidget(rows_);

  auto* inputLine = new QHBoxLayout;
  input_ = new QLineEdit(this);
  input_->setObjectName("EdtInput");
  input_->setReadOnly(true);
  inputLine->addWidget(input_, 1);
  inputLine->addWidget(new QLabel("Input packet :", this));
  packetCount_ = new QLabel("Cnt : 0", this);
  packetCount_->setObjectName("LbPacketCount");
  packetCount_->setMinimumWidth(90);
  inputLine->addWidget(packetCount_);
  layout->addLayout(inputLine);

  listChoice_ = new QListWidget(this);
  listChoice_->setObjectName("LBLists");
  listChoice_->setMaximumHeight(160);
  listChoice_->hide();
  // The filter lets Enter pick an entry and focus loss hide the drop-down (see eventFilter).
  listChoice_->installEventFilter(this);
  connect(listChoice_, &QListWidget::itemDoubleClicked, this, [this] { PickListEntry(); });
  layout->addWidget(BuildListLine());
  layout->addWidget(listChoice_);

  auto* controlledLine = new QHBoxLayout;
  controlled_ = new QLabel(kNoControlled, this);
  controlled_->setObjectName("LbControlled");
  // A mouse press on this label clears the controlled parameter.
  controlled_->installEventFilter(this);
  controlledLine->addWidget(controlled_, 1);
  resetMinMax_ = new QPushButton("Reset Min and Max", this);
  resetMinMax_->setObjectName("BtResetMinMax");
  // Repaint enables it only while a controlled parameter is shown.
  resetMinMax_->setEnabled(false);
  controlledLine->addWidget(resetMinMax_);
  resetCounts_ = new QPushButton("Reset counts", this);
  resetCounts_->setObjectName("BtResetCounts");
  controlledLine->addWidget(resetCounts_);
  layout->addLayout(controlledLine);

  auto* groups = new QHBoxLayout;
  groups->addWidget(BuildLogGroup());
  groups->addWidget(BuildOutputGroup());
  groups->addWidget(BuildBufferGroup());
  layout->addLayout(groups);
  auto* groups2 = new QHBoxLayout;
  groups2->addWidget(BuildListGroup());
  groups2->addWidget(BuildMathGroup());
  groups2->addWidget(BuildStatisticsGroup(), 1);
  layout->addLayout(groups2);
  layout->addWidget(BuildStatusLine());

  // The settings window is parented to the main window, not to this one.
  settings_ = new TFormSettParser(mainWindow);
  notice_ = new TFormParserEvent(terminal_.clock(), this);
  warnMG_ = new TFormWarnMG(this);
  connect(warnMG_, &TFormWarnMG::optionClicked, this, &TFormParser::MultiGraphOptionClicked);
  // Accepting the warning dialog opens the multigraph even though some options are still off.
  connect(warnMG_, &QDialog::accepted, this, [this] { emit multiGraphRequested(); });
  repaintTimer_ = new QTimer(this);
  repaintTimer_->setObjectName("tmrRepaint");
  repaintTimer_->setInterval(kRepaintMs);
  connect(repaintTimer_, &QTimer::timeout, this, &TFormParser::RepaintTimerTimer);
  connect(settings_, &TFormSettParser::Closed, this, &TFormParser::ParserSettingsClosed);
  connect(settings_, &TFormSettParser::ParserFeedRequested, this,
          &TFormParser::ParserFeedRequested);
  connect(notice_, &TFormParserEvent::Answered, this, [this](int list, int param, bool stop) {
    if (engine_) engine_->NoticeAnswered(list, param, stop);
  });
  connect(resetMinMax_, &QPushButton::clicked, this, [this] {
    if (!engine_) return;
    // Only the controlled parameter's min and max are reset.
    engine_->ResetMinMax(engine_->ControlledParam());
    Repaint(true);
  });
  connect(resetCounts_, &QPushButton::clicked, this, [this] {
    if (!engine_) return;
    engine_->ResetCounts();
    Repaint(true);
  });
  ConnectRows();
  // Watching the main window lets a minimise or restore update the engine's window flags.
  if (mainWindow_ != nullptr) mainWindow_->installEventFilter(this);
}

// Detaches the engine from the terminal in the body, before engine_ is destroyed with the members,
// so the terminal never holds a pointer to a freed parser.
TFormParser::~TFormParser() {
  if (engine_) {
    terminal_.SetHexParserOn(false);
    terminal_.SetHexParser(nullptr);
  }
}

// Rebinding the same store is a no-op. Otherwise the old engine is switched off and detached, then
// destroyed before its outputs, so at no point does it point to freed outputs. A null store leaves
// the window without an engine.
void TFormParser::SetSettingsStore(lorvex::HexParserSettingsStore* store) {
  if (store == store_) return;
  if (engine_) {
    terminal_.SetHexParserOn(false);
    terminal_.SetHexParser(nullptr);
    on_ = false;
    repaintTimer_->stop();
  }
  engine_.reset();
  outputs_.reset();
  store_ = store;
  if (store_ == nullptr) return;
  engine_ = std::make_unique<lorvex::HexParser>(terminal_.clock(), *store_);
  outputs_ = std::make_unique<WindowOutputs>(terminal_, parserLogSink_, barValueSink_, graphSink_,
                                             multiGraphPointSink_, multiGraphRedrawSink_);
  engine_->SetOutputs(outputs_.get());
  terminal_.SetHexParser(engine_.get());
  // The new engine is registered but stays off until Open.
  terminal_.SetHexParserOn(false);
  ShowListControls();
  Repaint(true);
}

void TFormParser::SetParserLogSink(ParserLogSink sink) { parserLogSink_ = std::move(sink); }

void TFormParser::SetBarValueSink(BarValueSink sink) { barValueSink_ = std::move(sink); }

// Open-window flags reach the engine only through UpdateWindows.
void TFormParser::SetBarChartOpen(bool open) {
  barChartOpen_ = open;
  UpdateWindows();
}

void TFormParser::SetParserLogOpen(bool open) {
  parserLogOpen_ = open;
  UpdateWindows();
}

// Fields painted in this colour look like plain background.
QColor TFormParser::WindowColour() const { return palette().color(QPalette::Window); }

void TFormParser::Event(const std::string& message) {
  terminal_.events().WriteLogEvent(message, terminal_.clock().Now());
}

void TFormParser::NotAvailable(const std::string& what) {
  Event(what + ": this part of the parser window is not available yet");
}

// --- Opening and closing -------------------------------------------------------------

void TFormParser::Open(const QColor& windowColour, int terminalSet) {
  // Without a store there is no engine, so Open only logs.
  if (!engine_) {
    Event("Parser HEX: the parser lists are not loaded");
    return;
  }
  QPalette p = palette();
  // An invalid colour falls back to the default palette's Window colour.
  p.setColor(QPalette::Window,
             windowColour.isValid() ? windowColour : QPalette().color(QPalette::Window));
  setPalette(p);
  // on_ is set before showing the window because changeEvent ignores activation changes while on_
  // is false.
  on_ = true;
  SelectParserList(terminalSet);
  showNormal();
  raise();
  activateWindow();
  // The parser is fed only after the list is selected, and the timer starts with it.
  terminal_.SetHexParserOn(true);
  repaintTimer_->start();
}

void TFormParser::SelectParserList(int n) {
  if (!engine_) return;
  engine_->SelectParserList(n);
  ShowListControls();
  Repaint(true);
}

// on_ is true only after a successful Open and is cleared whenever the engine is replaced, so
// engine_ and store_ exist inside this block. Input is stopped before saving; a failed save is
// only logged and the window still closes. A second close skips the teardown.
void TFormParser::closeEvent(QCloseEvent* event) {
  if (on_) {
    on_ = false;
    terminal_.SetHexParserOn(false);
    repaintTimer_->stop();
    listChoice_->hide();
    engine_->ForgetInputText();
    emit parserLogCloseRequested();
    if (const lorvex::Error e = store_->Save(); e.failed()) Event(e.message);
    engine_->FileLog().Stop();
    ShowFileLogState();
    emit Closed();
  }
  QWidget::closeEvent(event);
}

void TFormParser::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Activation changes matter only while the window is open with an engine.
  if (event->type() != QEvent::ActivationChange || !engine_ || !on_) return;
  if (isActiveWindow()) {
    engine_->Activated();
    // The drop-down stays up only if it holds the focus.
    if (!listChoice_->hasFocus()) listChoice_->hide();
  } else {
    engine_->Deactivated();
  }
  Repaint(true);
}

// Returning true consumes the event: a press on the controlled label, Down in the list name, and
// Enter in the drop-down go no further.
bool TFormParser::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mainWindow_ && event->type() == QEvent::WindowStateChange) {
    UpdateWindows();
  } else if (watched == controlled_ && event->type() == QEvent::MouseButtonPress && engine_) {
    engine_->SetControlledParam(lorvex::HexParser::kNone);
    Repaint(true);
    return true;
  } else if (watched == listName_ && event->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
    ShowDropDown();
    return true;
  } else if (watched == listChoice_ && event->type() == QEvent::FocusOut) {
    listChoice_->hide();
  } else if (watched == listChoice_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      PickListEntry();
      // Focus returns to the list name; the drop-down then loses focus and hides.
      listName_->setFocus();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// --- Repaint ----------------------------------------------------------------------------

void TFormParser::SetGraphOpen(bool open) {
  graphOpen_ = open;
  UpdateWindows();
}

void TFormParser::SetMultiGraphOpen(bool open) {
  multiGraphOpen_ = open;
  UpdateWindows();
}

// Order is operand A, operation, operand B, scale.
QStringList TFormParser::MathTexts() const {
  return {operandA_->currentText(), operation_->currentText(), operandB_->currentText(),
          scale_->currentText()};
}

// Starts from the engine's current flags and overwrites only those this window knows, so the other
// fields are kept.
void TFormParser::UpdateWindows() {
  if (!engine_) return;
  lorvex::HexParserWindows w = engine_->Windows();
  w.mainMinimised = mainWindow_ != nullptr && mainWindow_->isMinimized();
  w.fullDates = terminal_.display().addDate;
  w.parserLogOpen = parserLogOpen_;
  w.barChartOpen = barChartOpen_;
  w.graphOpen = graphOpen_;
  w.multigraphOpen = multiGraphOpen_;
  engine_->SetWindows(w);
}

// Each tick refreshes the window flags, takes pending notify requests, repaints if anything
// changed, then handles at most one alert.
void TFormParser::RepaintTimerTimer() {
  if (!engine_) return;
  UpdateWindows();
  engine_->TakeNotifyRequests();
  Repaint(false);
  const std::optional<lorvex::HexParserAlert> alert = engine_->TakeAlert();
  if (!alert) return;
  // An alert restores and raises the window; the notice dialog opens only for alerts marked as
  // notices.
  if (isMinimized()) showNormal();
  show();
  raise();
  if (alert->notice) notice_->ShowAlert(alert->list, alert->param, alert->text);
}

// Changes() is a counter compared with the last one shown: with 41 shown and the engine still at
// 41, an unforced call returns; once it reaches 42 everything is refreshed and 42 is remembered.
// force skips the comparison.
void TFormParser::Repaint(bool force) {
  if (!engine_) return;
  const uint64_t changes = engine_->Changes();
  if (!force && changes == shownChanges_) return;
  shownChanges_ = changes;
  const QColor window = WindowColour();
  const QColor text = palette().color(QPalette::WindowText);
  rows_->Refresh(*engine_, *store_, window);

  SetTextIfChanged(input_, FromCp1251(engine_->InputText()));
  // A warning wins over a note: yellow, else lime, else the window colour.
  PaintField(input_, engine_->InputWarning() ? kYellow : engine_->InputNote() ? kLime : window);
  SetTextIfChanged(packetCount_, QString::fromStdString(engine_->CounterText()));

  const std::string line = engine_->ControlledLineText();
  SetTextIfChanged(controlled_, line.empty() ? QString(kNoControlled) : FromCp1251(line));
  // A white background marks that a parameter is controlled.
  PaintLabel(controlled_, line.empty() ? window : kWhite, text);
  const int controlled = engine_->ControlledParam();
  resetMinMax_->setEnabled(!line.empty());
  // The tooltip names the controlled parameter from the current list; it is blank while none is
  // controlled.
  resetMinMax_->setToolTip(
      line.empty() ? QString()
                   : "Reset Min-Max [ " +
                         FromCp1251(store_->List(store_->CurrentList())
                                        .params[static_cast<std::size_t>(controlled)]
                                        .name) +
                         " ]");

  // A paused buffer wins over the fill text.
  if (engine_->BufferingPaused()) {
    SetTextIfChanged(bufferFill_, "Data is not buffered");
    PaintLabel(bufferFill_, kOrange, text);
  } else {
    // The fill line belongs to a row's buffer.
    const bool row =
        engine_->GraphParam() >= 0 && engine_->GraphParam() < lorvex::HexParser::kParamCount;
    SetTextIfChanged(bufferFill_,
                     row ? QString::fromStdString(engine_->GraphFillText()) : QString());
    PaintLabel(bufferFill_, window, text);
  }
  SetTextIfChanged(mathResult_, QString::fromStdString(engine_->MathResultText()));
  PaintField(mathResult_, engine_->MathError() ? kRed : window);

  // Until the first packet or a status time exists, the status labels are not touched.
  if (engine_->PacketCounter() > 0 || !engine_->StatusTimeText().empty()) {
    const QColor status = engine_->StatusInWindowColour() ? window
                                                          : FromBgr(engine_->StatusColour());
    SetTextIfChanged(statusPort_,
                     "Port: " + FromCp1251(lorvex::PortDisplayName(engine_->LastPort())));
    SetTextIfChanged(statusTime_, "Time: " + QString::fromStdString(engine_->StatusTimeText()));
    SetTextIfChanged(statusSize_, "Size: " + QString::fromStdString(engine_->SizeText()));
    for (QLabel* l : {statusPort_, statusTime_, statusSize_}) PaintLabel(l, status, text);
  }
  ShowFileLogState();
}

// --- Showing a list -----------------------------------------------------------------------

void TFormParser::ShowList() {
  if (!engine_) return;
  engine_->ShowCurrentList();
  ShowListControls();
  Repaint(true);
}

// Syncs every list control with the store's current list; check boxes are set quietly so their
// handlers do not fire.
void TFormParser::ShowListControls() {
  if (!engine_) return;
  const int list = store_->CurrentList();
  const lorvex::HexListOptions& options = store_->Options(list);
  const QColor window = WindowColour();
  const QColor text = palette().color(QPalette::WindowText);
  // Three digits with zeros, so list 7 shows as "007".
  SetTextIfChanged(listNumber_, QString::asprintf("%03d", list));
  SetTextIfChanged(listName_, FromCp1251(store_->List(list).name));
  prev_->setEnabled(store_->CanStepBack());
  next_->setEnabled(store_->CanStepForward());
  SetCheckedQuietly(syncTerminal_, store_->SyncWithTerminal());
  SetCheckedQuietly(logMain_, options.logMain);
  SetCheckedQuietly(logSecondary_, options.logSecondary);
  SetCheckedQuietly(logParser_, options.logParser);
  // The log colour is BGR in the low 24 bits; the text uses its complement, channel by channel, so
  // 0x0000FF gives 0xFFFF00 and the text stays readable.
  const QColor logColour = FromBgr(options.logColour & 0xFFFFFFu);
  PaintLabel(outputLabel_, logColour, FromBgr(0xFFFFFFu - (options.logColour & 0xFFFFFFu)));

  SetCheckedQuietly(enableList_, options.enabled);
  {
    QPalette p = enableList_->palette();
    // A disabled list shows its check box text in red.
    p.setColor(QPalette::WindowText, options.enabled ? text : kRed);
    enableList_->setPalette(p);
  }
  SetCheckedQuietly(syncGraphs_, options.syncGraphsByTime);
  // Only one list is buffered; when the current list is not that one, the box is unchecked and
  // painted yellow.
  const bool buffered = engine_->BufferedList() == list;
  SetCheckedQuietly(useBuffers_, buffered);
  PaintLabel(useBuffers_, buffered ? window : kYellow, text);
  useBuffers_->setToolTip(buffered ? "Data buffering enabled for list " + QString::number(list) +
                                         " [ " + FromCp1251(store_->List(list).name) + " ]"
                                   : QString());
  otherLists_->setText(QString::fromStdString(store_->OtherListsButtonText()));
  SetCheckedQuietly(clearArm_, store_->ClearListEnabled());
  clearList_->setEnabled(store_->ClearListEnabled());
  copyList_->setEnabled(store_->CopyListEnabled());
  pasteList_->setEnabled(store_->PasteListEnabled());
  pasteList_->setToolTip(store_->PasteListEnabled() ? FromCp1251(store_->PasteListHint())
                                                    : QString());
  rows_->ShowGraphParam(engine_->GraphParam());
  // The math operands are rebuilt because they depend on the shown list.
  RefillMathOperands();
}

// --- Rows ---------------------------------------------------------------------------------

void TFormParser::ConnectRows() {
  connect(rows_, &ParserRows::NumberClicked, this, &TFormParser::NumberClick);
  connect(rows_, &ParserRows::ValueClicked, this, [this](int j) {
    if (!engine_) return;
    engine_->SetControlledParam(j);
    Repaint(true);
  });
  connect(rows_, &ParserRows::GraphParamChosen, this, [this](int j) {
    if (!engine_) return;
    engine_->SetGraphParam(j);
    rows_->ShowGraphParam(j);
    Repaint(true);
  });
  connect(rows_, &ParserRows::CopyClicked, this, [this](int j) {
    // Copying needs only the store, so it works without an engine.
    if (store_ != nullptr) store_->CopyRow(j);
  });
  connect(rows_, &ParserRows::PasteClicked, this, [this](int j) {
    if (!engine_) return;
    // After the store changes, the engine takes its notify requests and redraws the row; the list
    // controls are reshown because paste state and hint can change.
    store_->PasteRow(j);
    engine_->TakeNotifyRequests();
    engine_->ShowRow(j);
    ShowListControls();
    Repaint(true);
  });
  connect(rows_, &ParserRows::DeleteClicked, this, [this](int j) {
    if (!engine_) return;
    store_->DeleteRow(j, lorvex::kWindowColour);
    engine_->ShowRow(j);
    ShowListControls();
    Repaint(true);
  });
  connect(rows_, &ParserRows::GraphClicked, this, [this](int j) { ChartClick(j, "Graph"); });
  connect(rows_, &ParserRows::ChartClicked, this, [this](int j) { ChartClick(j, "Chart"); });
  // Clearing a buffer can change what the graph parameter shows, so the marker is reshown from the
  // engine.
  connect(rows_, &ParserRows::ClearBufferClicked, this, [this](int j) {
    if (!engine_) return;
    engine_->ClearPlotBuffer(j);
    rows_->ShowGraphParam(engine_->GraphParam());
    Repaint(true);
  });
  connect(rows_, &ParserRows::CountDoubleClicked, this, [this](int j) {
    if (!engine_) return;
    engine_->ResetCount(j);
    Repaint(true);
  });
}

// Only one parameter is edited at a time: while editedParam_ is set, further clicks are ignored
// until the settings window closes.
void TFormParser::NumberClick(int param) {
  if (!engine_ || editedParam_ >= 0) return;
  editedParam_ = param;
  rows_->SetEditedRow(param);
  Repaint(true);
  settings_->Open(store_->OpenParameter(param, lorvex::kWindowColour), WindowColour());
}

// The edit state is cleared first so the row mark goes away even without an engine. The editor is
// always handed back to the store; the row is redrawn only when it was saved.
void TFormParser::ParserSettingsClosed() {
  const int param = editedParam_;
  editedParam_ = -1;
  rows_->SetEditedRow(-1);
  if (!engine_ || param < 0) return;
  store_->CloseParameter(settings_->Editor());
  if (settings_->Editor().Saved()) {
    engine_->TakeNotifyRequests();
    engine_->ShowRow(param);
    ShowListControls();
  }
  Repaint(true);
  // Focus returns to the input field.
  input_->setFocus();
}

void TFormParser::ParserFeedRequested(int port) {
  // A feed hook that returns true has handled the port, and nothing is logged.
  if (feedHook_ && feedHook_(port)) return;
  const auto items = lorvex::HexParamEditor::SourcePortItems();
  const auto index = static_cast<std::size_t>(port);
  // The port is named from SourcePortItems when in range, else by number: port 9 with four items
  // logs "9".
  const std::string name = port >= 0 && index < items.size() ? items[index] : std::to_string(port);
  Event("The parser feed of " + name +
        " cannot be switched on: the port's window is not available yet");
}

void TFormParser::ChartClick(int param, const char* chart) {
  // Needs only the store; a disabled parameter shows a message and opens nothing.
  if (store_ == nullptr) return;
  const lorvex::HexParamSettings& p =
      store_->List(store_->CurrentList()).params[static_cast<std::size_t>(param)];
  if (!p.enabled) {
    terminal_.prompt().ShowMessage("Parser of this parameter is disabled!");
    return;
  }
  if (std::string_view(chart) == "Chart") {
    OpenBarChart(param);
    return;
  }
  if (std::string_view(chart) == "Graph") {
    OpenGraph(param);
    return;
  }
  // Any other chart name only logs.
  Event(std::string(chart) + " of parameter " + std::to_string(param + 1) +
        ": the chart window is not available yet");
}

// The graph draws the graph parameter's values: the opened one becomes it.
void TFormParser::OpenGraph(int param) {
  if (!engine_) return;
  engine_->SetGraphParam(param);
  rows_->ShowGraphParam(param);
  Repaint(true);
  emit graphRequested(param);
}

// The chart shows the graph parameter's values: the opened one becomes it.
void TFormParser::OpenBarChart(int param) {
  if (!engine_) return;
  engine_->SetGraphParam(param);
  rows_->ShowGraphParam(param);
  Repaint(true);
  QString title;
  // The math buffer's title is built from the four math combo texts.
  if (param == lorvex::HexParser::kMathBuffer) {
    title = "Parameter histogram [ ( " + operandA_->currentText() + " " +
            operation_->currentText() + " " + operandB_->currentText() + " ) X " +
            scale_->currentText() + " ]";
  } else {
    const lorvex::HexParamSettings& p =
        store_->List(store_->CurrentList()).params[static_cast<std::size_t>(param)];
    title = "Parameter histogram [ " + FromCp1251(p.name) + " ]";
  }
  emit barChartRequested(param, title);
}

// --- The list line --------------------------------------------------------------------------

void TFormParser::ListNameEdited(const QString& text) {
  if (store_ == nullptr) return;
  store_->SetCurrentListName(ToCp1251(text));
  const int list = store_->CurrentList();
  // The buffering tooltip carries the list name, so it is rebuilt only when the renamed list is
  // the buffered one.
  if (engine_ && engine_->BufferedList() == list) {
    useBuffers_->setToolTip("Data buffering enabled for list " + QString::number(list) + " [ " +
                            FromCp1251(store_->List(list).name) + " ]");
  }
}

void TFormParser::ShowDropDown() {
  if (store_ == nullptr) return;
  // A second Down while the drop-down is open closes it.
  if (listChoice_->isVisible()) {
    listChoice_->hide();
    return;
  }
  listChoice_->clear();
  for (const std::string& entry : store_->ListChoiceTexts()) listChoice_->addItem(FromCp1251(entry));
  // Lists are numbered from 1, so row = list - 1, and PickListEntry adds the 1 back.
  listChoice_->setCurrentRow(store_->CurrentList() - 1);
  listChoice_->show();
  listChoice_->setFocus();
}

void TFormParser::PickListEntry() {
  const int row = listChoice_->currentRow();
  listChoice_->hide();
  if (store_ == nullptr || row < 0) return;
  // If SelectList refuses, nothing is reshown.
  if (store_->SelectList(row + 1)) ShowList();
}

void TFormParser::StepList(int delta) {
  if (store_ == nullptr) return;
  store_->StepList(delta);
  ShowList();
}

// --- Log group ------------------------------------------------------------------------------

void TFormParser::ShowFileLogState() {
  if (!engine_) return;
  const lorvex::HexParserFileLog& log = engine_->FileLog();
  logFile_->setText(QString::fromStdString(std::string(log.ButtonCaption())));
  logPause_->setEnabled(log.IsOpen());
  logPause_->setText(QString::fromStdString(std::string(log.PauseCaption())));
  logPause_->setToolTip(QString::fromStdString(std::string(log.PauseHint())));
  SetTextIfChanged(logLines_, QString::fromStdString(log.LinesText()));
  SetTextIfChanged(logFileName_, QString::fromStdString(log.FileLabel()));
}

void TFormParser::LogFileClick() {
  if (!engine_) return;
  lorvex::HexParserFileLog& log = engine_->FileLog();
  // The button toggles: an open log stops, a closed one asks for a file.
  if (log.IsOpen()) {
    log.Stop();
  } else {
    // chooseLogFile_, when set, replaces the save dialog; an empty path, as from Cancel, leaves
    // the log closed.
    const QString path = chooseLogFile_ ? chooseLogFile_()
                                        : QFileDialog::getSaveFileName(this, "Start LOG in file");
    if (path.isEmpty()) return;
    // A failed start is only logged; the state is reshown either way.
    if (const lorvex::Error e = log.Start(path.toStdString()); e.failed()) Event(e.message);
  }
  ShowFileLogState();
}

void TFormParser::LogPauseClick() {
  if (!engine_) return;
  engine_->FileLog().TogglePause();
  ShowFileLogState();
}

// --- The multigraph -------------------------------------------------------------------------

// The multigraph relies on the list being enabled and buffered, in time sync,
// with buffering on; when one is off the warning dialog asks first.
void TFormParser::MultiGraphClick() {
  // Ignored while the multigraph is open or the warning is already showing, so only one warning is
  // up at a time.
  if (!engine_ || multiGraphOpen_ || warnMG_->isVisible()) return;
  const lorvex::HexParserSettingsStore& store = *store_;
  const int list = store.CurrentList();
  // In order: the list is enabled, it is the buffered list, time sync is on, and buffering is not
  // paused.
  const TFormWarnMG::Options options = {store.Options(list).enabled,
                                        engine_->BufferedList() == list, engine_->TimeSync(),
                                        !engine_->BufferingPaused()};
  if (TFormWarnMG::AllSet(options)) {
    emit multiGraphRequested();
  } else {
    warnMG_->Ask(options);
  }
}

// A control of the warning dialog acts as the parser's own control would.
void TFormParser::MultiGraphOptionClicked(int option, bool on) {
  // The mapped control is clicked rather than set, so its own handler updates the store and
  // engine.
  QAbstractButton* control = nullptr;
  switch (option) {
    case TFormWarnMG::kEnableList: control = enableList_; break;
    case TFormWarnMG::kUseBuffers: control = useBuffers_; break;
    case TFormWarnMG::kTimeSync: control = syncGraphs_; break;
    case TFormWarnMG::kBuffering: control = writeBuffers_; break;
    default: return;
  }
  // For buffering, the requested state is ignored: the box is clicked only to move buffering onto
  // the current list. Other boxes are clicked only when they differ from the request.
  if (option == TFormWarnMG::kUseBuffers) {
    if (engine_ && engine_->BufferedList() != store_->CurrentList()) control->click();
  } else if (control->isChecked() != on) {
    control->click();
  }
}
