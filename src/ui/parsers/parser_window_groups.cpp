// The controls below the parser window's table: the list line, the log,
// output, buffer, list and math groups and the status line, with their
// handlers bound to the store and the engine.
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "ui/parsers/parser_rows.h"
#include "ui/parsers/parser_window.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"

namespace {

// Same as StatButton but without a minimum width: object name set, auto-default off.
QPushButton* Button(const char* caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

// Groups with little room around their controls: the window fits a small screen.
QGridLayout* TightGrid(QGroupBox* box) {
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setSpacing(2);
  return grid;
}

QCheckBox* Check(const char* caption, const char* name, QWidget* parent) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(name);
  return c;
}

// Nineteen scale captions. The chosen index goes to the engine as Math::scale unchanged; kScaleOne
// is the index of "1".
constexpr const char* kScales[] = {"10e9",  "10e8",  "10e7",  "10e6",  "10e5",
                                   "10e4",  "1000",  "100",   "10",    "1",
                                   "0.1",   "0.01",  "0.001", "10e-4", "10e-5",
                                   "10e-6", "10e-7", "10e-8", "10e-9"};
constexpr int kScaleOne = 9;

}  // namespace

// The list line: a number label (initially "001"), the name edit with its length limit, the
// drop-down, the "<<"/">>" steppers and the terminal-sync check. The name edit's events also pass
// through this window's eventFilter.
QWidget* TFormParser::BuildListLine() {
  auto* line = new QWidget(this);
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  listNumber_ = new QLabel("001", line);
  listNumber_->setObjectName("LbListNum");
  row->addWidget(listNumber_);
  listName_ = new QLineEdit(line);
  listName_->setObjectName("EdtListName");
  listName_->setMaxLength(static_cast<int>(lorvex::HexListSettings::kNameEditLimit));
  listName_->installEventFilter(this);
  row->addWidget(listName_, 1);
  dropDown_ = Button("\u25bc", "BtListDrop", line);
  dropDown_->setFixedWidth(26);
  row->addWidget(dropDown_);
  prev_ = Button("<<", "BtPrev", line);
  next_ = Button(">>", "BtNext", line);
  row->addWidget(prev_);
  row->addWidget(next_);
  syncTerminal_ = Check("Sync. with terminal list", "CBSyncTerminal", line);
  row->addWidget(syncTerminal_);

  connect(listName_, &QLineEdit::textEdited, this, &TFormParser::ListNameEdited);
  connect(dropDown_, &QPushButton::clicked, this, &TFormParser::ShowDropDown);
  connect(prev_, &QPushButton::clicked, this, [this] { StepList(-1); });
  connect(next_, &QPushButton::clicked, this, [this] { StepList(+1); });
  // Without a store, the click changes only the check box; nothing is recorded.
  connect(syncTerminal_, &QCheckBox::clicked, this, [this](bool on) {
    if (store_ != nullptr) store_->SetSyncWithTerminal(on);
  });
  return line;
}

// "Pause logging to file" starts disabled. The events-only box writes straight to the engine's
// file log, and only when an engine exists.
QGroupBox* TFormParser::BuildLogGroup() {
  auto* box = new QGroupBox("LOG", this);
  box->setObjectName("GBLog");
  auto* grid = TightGrid(box);
  logFile_ = Button("Start LOG in file", "BtLogFile", box);
  logPause_ = Button("||", "BtLogPause", box);
  logPause_->setEnabled(false);
  logPause_->setToolTip("Pause logging to file");
  logEvents_ = Check("Log only events to a file", "CBLogEvents", box);
  logLines_ = new QLabel("Lines in the log: 0", box);
  logLines_->setObjectName("LbLogLines");
  logFileName_ = new QLabel(box);
  logFileName_->setObjectName("LbLogFile");
  grid->addWidget(logFile_, 0, 0);
  grid->addWidget(logPause_, 0, 1);
  grid->addWidget(logEvents_, 1, 0, 1, 2);
  grid->addWidget(logLines_, 2, 0, 1, 2);
  grid->addWidget(logFileName_, 3, 0, 1, 2);
  connect(logFile_, &QPushButton::clicked, this, &TFormParser::LogFileClick);
  connect(logPause_, &QPushButton::clicked, this, &TFormParser::LogPauseClick);
  connect(logEvents_, &QCheckBox::clicked, this, [this](bool on) {
    if (engine_) engine_->FileLog().SetEventsOnly(on);
  });
  return box;
}

// The output-target checks, colour, result-logging toggle and "Reset ALL". Each target is a field
// of the current list's options.
QGroupBox* TFormParser::BuildOutputGroup() {
  auto* box = new QGroupBox(this);
  box->setObjectName("GBOutput");
  auto* grid = TightGrid(box);
  outputLabel_ = new QLabel("Output data log: ", box);
  outputLabel_->setObjectName("LbOutput");
  logColour_ = Button("COLOR", "BtLogColor", box);
  logMain_ = Check("Main", "CBMain", box);
  logSecondary_ = Check("Secondary", "CBSecondary", box);
  logParser_ = Check("Parser", "CBParser", box);
  parserLog_ = Button("Parser log", "BtParserLog", box);
  output_ = Button(">", "BtOutput", box);
  resetAll_ = Button("Reset ALL", "BtResetAll", box);
  grid->addWidget(outputLabel_, 0, 0);
  grid->addWidget(logColour_, 0, 1);
  grid->addWidget(logMain_, 1, 0);
  grid->addWidget(logSecondary_, 1, 1);
  grid->addWidget(logParser_, 2, 0);
  grid->addWidget(parserLog_, 2, 1);
  grid->addWidget(output_, 3, 0);
  grid->addWidget(resetAll_, 3, 1);

  // Binds a check box to one bool member of HexListOptions. The current list is looked up at click
  // time, so after a list change the same box writes to the new list.
  const auto bindTarget = [this](QCheckBox* target, bool lorvex::HexListOptions::*field) {
    connect(target, &QCheckBox::clicked, this, [this, field](bool on) {
      if (store_ != nullptr) store_->Options(store_->CurrentList()).*field = on;
    });
  };
  bindTarget(logMain_, &lorvex::HexListOptions::logMain);
  bindTarget(logSecondary_, &lorvex::HexListOptions::logSecondary);
  bindTarget(logParser_, &lorvex::HexListOptions::logParser);
  connect(logColour_, &QPushButton::clicked, this, &TFormParser::LogColourClick);
  connect(output_, &QPushButton::clicked, this, &TFormParser::OutputClick);
  connect(resetAll_, &QPushButton::clicked, this, &TFormParser::ResetAllClick);
  // The signal is emitted only when something is connected to it. Otherwise the window reports
  // "Parser log" as not available.
  connect(parserLog_, &QPushButton::clicked, this, [this] {
    if (isSignalConnected(QMetaMethod::fromSignal(&TFormParser::parserLogRequested))) {
      emit parserLogRequested();
    } else {
      NotAvailable("Parser log");
    }
  });
  return box;
}

// Colours are stored as BGR and converted both ways. A cancelled dialog returns an invalid colour,
// so nothing changes.
void TFormParser::LogColourClick() {
  if (store_ == nullptr) return;
  lorvex::HexListOptions& options = store_->Options(store_->CurrentList());
  const QColor chosen = QColorDialog::getColor(FromBgr(options.logColour), this, "COLOR");
  if (!chosen.isValid()) return;
  options.logColour = ToBgr(chosen);
  ShowListControls();
}

// Toggles the engine's result logging. The caption then reads "||" while logging is on and ">"
// while it is off.
void TFormParser::OutputClick() {
  if (!engine_) return;
  engine_->SetResultLogging(!engine_->ResultLogging());
  output_->setText(engine_->ResultLogging() ? "||" : ">");
}

void TFormParser::ResetAllClick() {
  if (store_ == nullptr) return;
  store_->ResetAllLogTargets();
  ShowListControls();
}

// Writing starts on, and "Save buffer" and "Load buffer" start disabled. The write box enables
// those two buttons only while writing is paused, so the buffers are saved or loaded only while
// the engine is not filling them.
QGroupBox* TFormParser::BuildBufferGroup() {
  auto* box = new QGroupBox(this);
  box->setObjectName("GBBuffers");
  auto* grid = TightGrid(box);
  writeBuffers_ = Check("Write plotter data to buffers", "CBWriteBuffers", box);
  writeBuffers_->setChecked(true);
  useBuffers_ = Check("Use graphics buffers for this parser", "CBUseBuffers", box);
  bufferFill_ = new QLabel(box);
  bufferFill_->setObjectName("LbBufFill");
  clearBuffers_ = Button("Clear buffer", "BtClearBuffers", box);
  saveBuffer_ = Button("Save buffer", "BtSaveBuffer", box);
  loadBuffer_ = Button("Load buffer", "BtLoadBuffer", box);
  saveBuffer_->setEnabled(false);
  loadBuffer_->setEnabled(false);
  grid->addWidget(writeBuffers_, 0, 0, 1, 3);
  grid->addWidget(useBuffers_, 1, 0, 1, 3);
  grid->addWidget(bufferFill_, 2, 0, 1, 3);
  grid->addWidget(clearBuffers_, 3, 0);
  grid->addWidget(saveBuffer_, 3, 1);
  grid->addWidget(loadBuffer_, 3, 2);
  connect(writeBuffers_, &QCheckBox::clicked, this, [this](bool on) {
    if (!engine_) return;
    engine_->SetBufferingPaused(!on);
    saveBuffer_->setEnabled(!on);
    loadBuffer_->setEnabled(!on);
    Repaint(true);
  });
  // Calls UseBuffersForCurrentList whatever the box's checked state. ShowListControls then redraws
  // the list controls.
  connect(useBuffers_, &QCheckBox::clicked, this, [this] {
    if (!engine_) return;
    engine_->UseBuffersForCurrentList();
    ShowListControls();
  });
  // After clearing, the rows show the engine's graph parameter again.
  connect(clearBuffers_, &QPushButton::clicked, this, [this] {
    if (!engine_) return;
    engine_->ClearAllBuffers();
    rows_->ShowGraphParam(engine_->GraphParam());
    Repaint(true);
  });
  connect(saveBuffer_, &QPushButton::clicked, this, &TFormParser::SaveBufferClick);
  connect(loadBuffer_, &QPushButton::clicked, this, &TFormParser::LoadBufferClick);
  return box;
}

QGroupBox* TFormParser::BuildListGroup() {
  auto* box = new QGroupBox(this);
  box->setObjectName("GBList");
  auto* grid = TightGrid(box);
  enableList_ = Check("Enable this list", "CBEnableList", box);
  otherLists_ = Button("Disable other lists", "BtOtherLists", box);
  syncGraphs_ = Check("Sync. of graphs by time", "CBSyncGraphs", box);
  checkBuffers_ = Button("\u0421heck buffers", "BtCheckBuffers", box);
  clearArm_ = new QRadioButton(box);
  clearArm_->setObjectName("RBClearArm");
  clearArm_->setAutoExclusive(false);
  clearList_ = Button("CLEAR List", "BtClearList", box);
  clearList_->setEnabled(false);
  copyList_ = Button("COPY List", "BtCopyList", box);
  pasteList_ = Button("PASTE List", "BtPasteList", box);
  pasteList_->setEnabled(false);
  multiGraph_ = Button("MultiGraph", "BtMultiGraph", box);
  grid->addWidget(enableList_, 0, 0, 1, 2);
  grid->addWidget(otherLists_, 0, 2);
  grid->addWidget(syncGraphs_, 1, 0, 1, 2);
  grid->addWidget(checkBuffers_, 1, 2);
  grid->addWidget(clearArm_, 2, 0);
  grid->addWidget(clearList_, 2, 1);
  grid->addWidget(copyList_, 2, 2);
  grid->addWidget(pasteList_, 3, 2);
  grid->addWidget(multiGraph_, 3, 1);

  // Uses engine_ without a check: each caller returns first when there is no engine. It redraws
  // every one of the kRows rows, then the list controls, then forces a repaint.
  const auto refreshRows = [this] {
    for (int j = 0; j < ParserRows::kRows; ++j) engine_->ShowRow(j);
    ShowListControls();
    Repaint(true);
  };
  connect(enableList_, &QCheckBox::clicked, this, [this, refreshRows](bool on) {
    if (!engine_) return;
    store_->SetCurrentListEnabled(on);
    refreshRows();
  });
  connect(otherLists_, &QPushButton::clicked, this, [this, refreshRows] {
    if (!engine_) return;
    store_->ToggleOtherLists();
    refreshRows();
  });
  // Writes the option into the current list and also tells the engine, so the two stay equal.
  connect(syncGraphs_, &QCheckBox::clicked, this, [this](bool on) {
    if (!engine_) return;
    store_->Options(store_->CurrentList()).syncGraphsByTime = on;
    engine_->SetTimeSync(on);
  });
  checkBuffers_->setEnabled(false);  // enabled by "Load buffer"
  connect(checkBuffers_, &QPushButton::clicked, this, &TFormParser::CheckBuffersClick);
  // Auto-exclusive is off, so this lone radio button can be clicked on its own. Arming is followed
  // by a redraw that shows the new state.
  connect(clearArm_, &QRadioButton::clicked, this, [this] {
    if (store_ == nullptr) return;
    store_->ArmClearList();
    ShowListControls();
  });
  // The list is redrawn only when ClearList reports a change; the same holds for paste below.
  connect(clearList_, &QPushButton::clicked, this, [this] {
    if (store_ != nullptr && store_->ClearList()) ShowList();
  });
  // The result of CopyList is ignored, and the list controls are redrawn in every case.
  connect(copyList_, &QPushButton::clicked, this, [this] {
    if (store_ == nullptr) return;
    (void)store_->CopyList();
    ShowListControls();
  });
  connect(pasteList_, &QPushButton::clicked, this, [this] {
    if (store_ != nullptr && store_->PasteList()) ShowList();
  });
  // As with "Parser log", the click goes on only when a receiver is connected; otherwise it is
  // logged as an event.
  connect(multiGraph_, &QPushButton::clicked, this, [this] {
    if (isSignalConnected(QMetaMethod::fromSignal(&TFormParser::multiGraphRequested))) {
      MultiGraphClick();
    } else {
      Event("MultiGraph: the chart window is not available yet");
    }
  });
  return box;
}

// The operation index (0..3 for "+", "-", "/", "*") and the scale index go to the engine as they
// are. activated fires only on user choice, so filling the combos in code does not call ApplyMath.
QGroupBox* TFormParser::BuildMathGroup() {
  auto* box = new QGroupBox(this);
  box->setObjectName("GBMath");
  auto* grid = TightGrid(box);
  operandA_ = new QComboBox(box);
  operandA_->setObjectName("CBOperandA");
  operation_ = new QComboBox(box);
  operation_->setObjectName("CBOperation");
  operation_->addItems({"+", "-", "/", "*"});
  operandB_ = new QComboBox(box);
  operandB_->setObjectName("CBOperandB");
  scale_ = new QComboBox(box);
  scale_->setObjectName("CBScale");
  for (const char* s : kScales) scale_->addItem(s);
  scale_->setCurrentIndex(kScaleOne);
  // Read-only; it shows "Wait..." until it is written elsewhere.
  mathResult_ = new QLineEdit("Wait...", box);
  mathResult_->setObjectName("EdtMathResult");
  mathResult_->setReadOnly(true);
  useMath_ = Check("", "CBUseMath", box);
  useMath_->setToolTip("Use Math Transformation");
  auto* graph = Button("Graph", "BtMathGraph", box);
  auto* chart = Button("Chart", "BtMathChart", box);
  auto* bufClr = Button("Buf Clr", "BtMathBufClr", box);
  auto* recalc = Button("Recalc", "BtRecalc", box);
  grid->addWidget(useMath_, 0, 0);
  grid->addWidget(operandA_, 0, 1);
  grid->addWidget(operation_, 0, 2);
  grid->addWidget(operandB_, 0, 3);
  grid->addWidget(scale_, 0, 4);
  grid->addWidget(mathResult_, 1, 0, 1, 3);
  grid->addWidget(graph, 1, 3);
  grid->addWidget(chart, 1, 4);
  grid->addWidget(bufClr, 2, 3);
  grid->addWidget(recalc, 2, 4);
  for (QComboBox* c : {operandA_, operation_, operandB_, scale_})
    connect(c, &QComboBox::activated, this, [this] { ApplyMath(); });
  connect(useMath_, &QCheckBox::clicked, this, [this] { ApplyMath(); });
  connect(graph, &QPushButton::clicked, this,
          [this] { OpenGraph(lorvex::HexParser::kMathBuffer); });
  connect(chart, &QPushButton::clicked, this,
          [this] { OpenBarChart(lorvex::HexParser::kMathBuffer); });
  connect(bufClr, &QPushButton::clicked, this, [this] {
    if (engine_) engine_->ClearMathBuffer();
  });
  connect(recalc, &QPushButton::clicked, this, &TFormParser::RecalcClick);
  return box;
}

// Builds operandParams_ from the enabled parameters of the current list. Example: if rows 0, 3 and
// 7 are enabled, both combos list those three names, and entry 1 means parameter 3. Signals are
// blocked while refilling, and ApplyMath runs once at the end. With no enabled row, both combos
// get index -1.
void TFormParser::RefillMathOperands() {
  if (store_ == nullptr) return;
  const lorvex::HexListSettings& list = store_->List(store_->CurrentList());
  operandParams_.clear();
  QStringList names;
  for (int j = 0; j < ParserRows::kRows; ++j) {
    const lorvex::HexParamSettings& p = list.params[static_cast<std::size_t>(j)];
    if (!p.enabled) continue;
    operandParams_.push_back(j);
    names.append(FromCp1251(p.name));
  }
  for (QComboBox* c : {operandA_, operandB_}) {
    const QSignalBlocker block(c);
    c->clear();
    c->addItems(names);
    c->setCurrentIndex(names.isEmpty() ? -1 : 0);
  }
  ApplyMath();
}

// A combo index outside operandParams_, including -1 for an empty combo, becomes kNone. The whole
// setting is sent to the engine at once.
void TFormParser::ApplyMath() {
  if (!engine_) return;
  const auto param = [this](const QComboBox* c) {
    const int i = c->currentIndex();
    return i >= 0 && static_cast<std::size_t>(i) < operandParams_.size()
               ? operandParams_[static_cast<std::size_t>(i)]
               : lorvex::HexParser::kNone;
  };
  lorvex::HexParser::Math m;
  m.enabled = useMath_->isChecked();
  m.operandA = param(operandA_);
  m.operandB = param(operandB_);
  m.operation = operation_->currentIndex();
  m.scale = scale_->currentIndex();
  engine_->SetMath(m);
}

// Port, time and size labels with equal stretch in one row.
QWidget* TFormParser::BuildStatusLine() {
  auto* line = new QWidget(this);
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  statusPort_ = new QLabel("Port:", line);
  statusPort_->setObjectName("LbStatusPort");
  statusTime_ = new QLabel("Time:", line);
  statusTime_->setObjectName("LbStatusTime");
  statusSize_ = new QLabel("Size:", line);
  statusSize_->setObjectName("LbStatusSize");
  row->addWidget(statusPort_, 1);
  row->addWidget(statusTime_, 1);
  row->addWidget(statusSize_, 1);
  return line;
}
