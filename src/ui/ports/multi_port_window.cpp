/*
 * Builds the hub window: a row per hub port on the left, and on the right the settings panel and
 * the log pane of the selected port. SelectPort ties the three together by loading the panel and
 * handing the pane to the hub for that port. A QTimer drives Tick, which runs the hub, then
 * refreshes every row and the counters. Per-port log windows are made on demand and kept in logs_.
 * Each must be detached from its port before it is deleted, both on close and in the destructor.
 * closeEvent stops the ports and files, saves the store and stops the timer; showEvent restarts
 * it.
 */
#include "ui/ports/multi_port_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTime>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "ui/ports/hub_log_pane.h"
#include "ui/ports/log_port_window.h"
#include "ui/ports/multi_port_panel.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"

namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

TFormMultiPort::TFormMultiPort(lorvex::MainTerminal& terminal, lorvex::HubPortSettingsStore& store,
                               QWidget* parent)
    : QWidget(parent), terminal_(terminal), store_(store) {
  setObjectName("FormMultiPort");
  setWindowTitle("Add ports [1..16]");
  setWindowFlag(Qt::Window);
  dialogs_ = AddPortDialogs::Standard(this, terminal_);

  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout();
  layout->addLayout(left);
  auto* top = new QHBoxLayout();
  QPushButton* scan = MakeButton(this, "BtScanPorts", "Scan ports");
  QPushButton* disconnectAll = MakeButton(this, "BtDisconnectAll", "Disconnect all");
  QPushButton* logs = MakeButton(this, "BtLogs", "Logs");
  QPushButton* rewriteText = MakeButton(this, "BtRewrTxt", "Rewr.ALL");
  rewriteText->setToolTip("Clearing all log files");
  QPushButton* rewriteBin = MakeButton(this, "BtRewrBin", "Rewr.ALL");
  top->addWidget(scan);
  top->addWidget(disconnectAll);
  top->addWidget(logs);
  top->addWidget(rewriteText);
  top->addWidget(rewriteBin);
  top->addStretch(1);
  // "All" boxes: tick or untick one receiver of every row.
  const char* allNames[3] = {"ChAllMainLog", "ChAllSecondLog", "ChAllParsers"};
  const char* allCaptions[3] = {"All MainLog", "All SecondLog", "All Parsers"};
  for (int which = 0; which < 3; ++which) {
    auto* all = new QCheckBox(allCaptions[which], this);
    all->setObjectName(allNames[which]);
    top->addWidget(all);
    // setChecked on each row fires its toggled signal, so each row stores and applies the receiver
    // itself.
    connect(all, &QCheckBox::clicked, this, [this, which](bool on) {
      for (MultiPortRow* row : rows_) row->Receiver(which)->setChecked(on);
    });
  }
  left->addLayout(top);
  // The group makes the rows' ">" buttons exclusive, so only one port is selected at a time.
  auto* selectors = new QButtonGroup(this);
  for (int n = 1; n <= lorvex::kHubPortCount; ++n) {
    auto* row = new MultiPortRow(n, terminal_, store_.Port(n), dialogs_, this);
    // Row n is kept at slot n - 1; Row and logs_ use the same mapping.
    rows_[static_cast<std::size_t>(n - 1)] = row;
    selectors->addButton(row->Selector());
    left->addWidget(row);
    connect(row, &MultiPortRow::selected, this, &TFormMultiPort::SelectPort);
    connect(row, &MultiPortRow::logRequested, this, &TFormMultiPort::ShowLog);
  }
  auto* counters = new QHBoxLayout();
  const auto makeLabel = [this](const char* name, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    return label;
  };
  received_ = makeLabel("lblReceived", "0");
  output_ = makeLabel("lblOutput", "0");
  lost_ = makeLabel("lblLost", "0");
  time_ = makeLabel("reqTime1", "00:00:00");
  counters->addWidget(new QLabel("Received", this));
  counters->addWidget(received_);
  counters->addWidget(new QLabel("Outout", this));
  counters->addWidget(output_);
  counters->addWidget(new QLabel("Lost", this));
  counters->addWidget(lost_);
  counters->addStretch(1);
  counters->addWidget(time_);
  left->addLayout(counters);
  left->addStretch(1);

  auto* right = new QVBoxLayout();
  layout->addLayout(right, 1);
  panel_ = new MultiPortPanel(terminal_, store_, this);
  panel_->SetColourChooser(
      [this](const QColor& initial) { return QColorDialog::getColor(initial, this); });
  right->addWidget(panel_);
  pane_ = new HubLogPane(this);
  right->addWidget(pane_, 1);
  auto* paneButtons = new QHBoxLayout();
  QPushButton* clear = MakeButton(this, "BtClearPane", "Clear");
  QPushButton* copy = MakeButton(this, "BtCopyPane", "Copy");
  paneButtons->addWidget(clear);
  paneButtons->addWidget(copy);
  paneButtons->addStretch(1);
  right->addLayout(paneButtons);

  connect(panel_, &MultiPortPanel::coloursChanged, this, &TFormMultiPort::PaintPane);
  connect(scan, &QPushButton::clicked, this, [this] {
    for (MultiPortRow* row : rows_) row->Scan();
  });
  connect(disconnectAll, &QPushButton::clicked, this, &TFormMultiPort::DisconnectAll);
  connect(logs, &QPushButton::clicked, this, &TFormMultiPort::ShowAllLogs);
  connect(rewriteText, &QPushButton::clicked, this, [this] {
    for (MultiPortRow* row : rows_) row->EmptyTextFile();
  });
  connect(rewriteBin, &QPushButton::clicked, this, [this] {
    for (MultiPortRow* row : rows_) row->EmptyBinFile();
  });
  connect(clear, &QPushButton::clicked, pane_, &HubLogPane::clear);
  connect(copy, &QPushButton::clicked, this,
          [this] { QApplication::clipboard()->setText(pane_->toPlainText()); });

  // Port 1 starts selected, so the panel, pane and counters always have a valid port.
  Row(1)->Selector()->setChecked(true);
  SelectPort(1);

  // The timer starts last, after every row, the panel and the pane exist, since Tick uses all of
  // them.
  timer_.setParent(this);
  timer_.setObjectName("tmrMultiPort");
  timer_.setInterval(kTickMs);
  connect(&timer_, &QTimer::timeout, this, &TFormMultiPort::Tick);
  timer_.start();
}

// The pane and the log windows go with the window; the hub must not write
// to them afterwards.
TFormMultiPort::~TFormMultiPort() {
  terminal_.hub().SelectForPane(selected_, nullptr);
  DestroyLogs();
}

// Gives nullptr for an index outside 1..kHubPortCount and for a port whose log window was never
// opened.
TFormLogPort* TFormMultiPort::LogWindow(int index) const {
  if (Row(index) == nullptr) return nullptr;
  return logs_[static_cast<std::size_t>(index - 1)];
}

TFormLogPort* TFormMultiPort::ShowLog(int index) {
  if (Row(index) == nullptr) return nullptr;
  // A reference into logs_, so a window created here is kept for later calls.
  TFormLogPort*& log = logs_[static_cast<std::size_t>(index - 1)];
  lorvex::HubPort& port = terminal_.hub().Port(index);
  if (log == nullptr) {
    log = new TFormLogPort(this);
    // A closed window is only detached if the port still points at it; the window object itself is
    // kept for reuse.
    connect(log, &TFormLogPort::closed, this, [&port, log] {
      if (port.LogWindow() == log) port.SetLogWindow(nullptr);
    });
  }
  const lorvex::HubPortRecord& record = store_.Port(index);
  // Example title for port 3: "PortB_3 " followed by the row's port text and the alias converted
  // from CP1251.
  log->setWindowTitle(QString("PortB_%1 %2 %3")
                          .arg(index)
                          .arg(Row(index)->PortText(), FromCp1251(record.alias)));
  const auto colour = [](uint32_t stored) {
    // A stored value with any bit set in the top byte gives an invalid QColor instead of a
    // converted colour.
    return (stored & 0xFF000000u) != 0 ? QColor() : FromBgr(stored);
  };
  log->SetLook(colour(record.background), colour(record.colour),
               terminal_.windowSettings().fontSize);
  port.SetLogWindow(log);
  // A minimized or maximized window is restored first, so the geometry set by ShowAllLogs takes
  // effect.
  if (log->isMinimized() || log->isMaximized()) log->showNormal();
  log->show();
  log->raise();
  return log;
}

// Every open port's window, side by side across the screen's full height
// less 60 pixels.
void TFormMultiPort::ShowAllLogs() {
  std::vector<int> open;
  for (int n = 1; n <= lorvex::kHubPortCount; ++n) {
    if (terminal_.hub().Port(n).IsOpen()) open.push_back(n);
  }
  if (open.empty()) return;
  const QScreen* s = screen();
  // With no screen, a fixed 1280 x 1024 area is used.
  const QRect area = s != nullptr ? s->geometry() : QRect(0, 0, 1280, 1024);
  // Example: a 1920-pixel-wide screen and 3 open ports give width 640. Windows then start at left
  // + 5, 645 and 1285, at top + 30, each area height - 60 high.
  const int width = static_cast<int>(
      std::lround(static_cast<double>(area.width()) / static_cast<double>(open.size())));
  for (std::size_t k = 0; k < open.size(); ++k) {
    TFormLogPort* log = ShowLog(open[k]);
    log->setGeometry(area.left() + width * static_cast<int>(k) + 5, area.top() + 30, width,
                     area.height() - 60);
  }
}

void TFormMultiPort::DestroyLogs() {
  for (int n = 1; n <= lorvex::kHubPortCount; ++n) {
    TFormLogPort*& log = logs_[static_cast<std::size_t>(n - 1)];
    if (log == nullptr) continue;
    lorvex::HubPort& port = terminal_.hub().Port(n);
    // Detached before delete so the hub never writes to a freed window.
    if (port.LogWindow() == log) port.SetLogWindow(nullptr);
    delete log;
    log = nullptr;
  }
}

MultiPortRow* TFormMultiPort::Row(int index) const {
  if (index < 1 || index > lorvex::kHubPortCount) return nullptr;
  return rows_[static_cast<std::size_t>(index - 1)];
}

void TFormMultiPort::SelectPort(int index) {
  if (Row(index) == nullptr) return;
  selected_ = index;
  // The pane is emptied before the hub is pointed at the new port, so lines of different ports do
  // not mix.
  pane_->clear();
  panel_->Load(index);
  terminal_.hub().SelectForPane(index, pane_);
}

// The pane takes the selected port's background; the system colour codes
// leave the pane's own.
void TFormMultiPort::PaintPane() {
  if (pane_ == nullptr) return;
  // Uses selected_, so the colour is always the shown port's, even when called from the panel's
  // signal.
  const uint32_t background = store_.Port(selected_).background;
  QPalette p = pane_->palette();
  p.setColor(QPalette::Base, (background & 0xFF000000u) != 0
                                 ? palette().color(QPalette::Base)
                                 : FromBgr(background));
  pane_->setPalette(p);
}

void TFormMultiPort::Tick() {
  // The hub runs first, so the rows and counters show this tick's results.
  terminal_.HubTick();
  for (MultiPortRow* row : rows_) row->Refresh();
  ShowCounters();
}

// The selected port's counters; "Lost" is yellow while above 0.
void TFormMultiPort::ShowCounters() {
  const lorvex::HubPort& port = terminal_.hub().Port(selected_);
  const auto show = [](QLabel* label, const QString& text) {
    // Text is set only when it changed, to avoid a repaint on every tick; the "Lost" colour
    // likewise changes only when lost crosses zero.
    if (label->text() != text) label->setText(text);
  };
  show(received_, QString::number(port.counters().Received));
  show(output_, QString::number(port.counters().Output));
  const uint64_t lost = port.Lost();
  show(lost_, QString::number(lost));
  if (lost_->autoFillBackground() != (lost > 0)) PaintField(lost_, lost > 0 ? kYellow : QColor());
  show(time_, QTime::currentTime().toString("hh:mm:ss"));
}

void TFormMultiPort::DisconnectAll() {
  for (MultiPortRow* row : rows_) row->Disconnect();
}

void TFormMultiPort::closeEvent(QCloseEvent* event) {
  // The order matters: log windows are detached and deleted, ports close, files close, and then a
  // refresh shows the closed state before the store is saved.
  DestroyLogs();
  terminal_.hub().CloseAll();
  for (MultiPortRow* row : rows_) row->CloseFiles();
  for (MultiPortRow* row : rows_) row->Refresh();
  if (const lorvex::Error e = store_.Save(); e.failed()) {
    terminal_.events().WriteLogEvent(e.message, terminal_.clock().Now());
  }
  // The timer stops so no Tick runs on closed ports; showEvent starts it again.
  timer_.stop();
  event->accept();
  emit Closed();
}

void TFormMultiPort::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  TakeLogFont();
  if (!timer_.isActive()) timer_.start();
}

// On activation the font is taken again, so a size changed while this window was in the background
// is picked up.
void TFormMultiPort::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) TakeLogFont();
}

// The size is clamped first, and the font is left alone when it already has that size.
void TFormMultiPort::TakeLogFont() {
  QFont f = pane_->font();
  const int size = lorvex::ClampFontSize(terminal_.windowSettings().fontSize);
  if (f.pointSize() == size) return;
  f.setPointSize(size);
  pane_->setFont(f);
}
