/*
 * Builds the terminal's main window and runs it from timers. The constructor lays out the top
 * panel, the display switches and the logs beside a scrolling right column. It then hands widgets
 * and layouts to LogTools and CommandTools and adds the sending mode panel; MacroTools is created
 * only when the first settings session arrives. RxTimer drives the terminal's receive tick.
 * CustomFunctions drives the housekeeping tick, paints the status line and passes the same view to
 * every helper. CheckConnect runs only while that view asks for it, tmrMinutes shows the operating
 * time, and tmrAutoConnect presses Connect once. Handlers write into the terminal's display, log
 * or connection and then repaint from the core.
 */
#include "ui/terminal/main_window.h"
#include "ui/widgets/widget_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "terminal/settings_session.h"
#include "ui/widgets/button_busy.h"
#include "ui/send/command_panel.h"
#include "ui/terminal/command_tools.h"
#include "ui/logfiles/log_file_panel.h"
#include "ui/receive/log_settings_window.h"
#include "ui/terminal/log_tools.h"
#include "ui/receive/log_view.h"
#include "ui/macros/macro_tools.h"
#include "ui/ports/modem_lines_panel.h"
#include "ui/ports/port_panel.h"
#include "ui/send/sending_mode_panel.h"
#include "ui/receive/separation_panel.h"
#include "ui/terminal/tool_menu.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"

namespace {

// The hint is optional: null leaves the button without a tooltip.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption,
                        const char* hint = nullptr) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  if (hint != nullptr) b->setToolTip(hint);
  return b;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption,
                  const char* hint = nullptr) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(name);
  if (hint != nullptr) l->setToolTip(hint);
  return l;
}

// Timers are returned stopped; CreateTimers decides which to start.
QTimer* MakeTimer(QObject* parent, const char* name, int intervalMs) {
  auto* t = new QTimer(parent);
  t->setObjectName(name);
  t->setInterval(intervalMs);
  return t;
}

// All of the box's signals are blocked while it is set, so loading from the core never runs the
// click handlers, which would write the value back.
void SetCheckedQuietly(QCheckBox* box, bool on) {
  const QSignalBlocker block(box);
  box->setChecked(on);
}

}  // namespace

TForm1::TForm1(lorvex::MainTerminal& terminal, QWidget* parent)
    : QMainWindow(parent), terminal_(terminal) {
  setObjectName("Form1");
  setWindowTitle(kCaption);
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(3);
  topPanel_ = BuildTopPanel();
  layout->addWidget(topPanel_);
  // The port panel drops down over the rows below the top panel instead of
  // pushing them down: the window must keep fitting a small screen.
  portPanel_ = new PortPanel(terminal_, central);
  // The panel is drawn over the rows below the top panel, so it fills its own background and they
  // do not show through.
  portPanel_->setAutoFillBackground(true);
  portPanel_->hide();
  // Watching the panel's Show and the central widget's Resize is how eventFilter knows to place
  // the panel again.
  portPanel_->installEventFilter(this);
  central->installEventFilter(this);
  QWidget* outMode = BuildOutModePanel();
  layout->addWidget(outMode);
  auto* body = new QHBoxLayout();
  body->addWidget(BuildLogArea(), 1);
  body->addWidget(BuildRightColumn());
  layout->addLayout(body, 1);
  setCentralWidget(central);
  // This must follow the Build calls: LogTools puts its row after outMode in this layout and fills
  // the pages, PStats and the event memo made there.
  logTools_ = new LogTools(terminal_,
                           {this, layout, outMode, separationPanel_, statsPanel_, eventMemo_});

  // The font window is made before CommandTools, which connects its SettingsChanged to the command
  // fields. This window also repaints the logs on each change.
  fontWindow_ = new TFormFont(terminal_.windowSettings(), this);
  connect(fontWindow_, &TFormFont::SettingsChanged, this, &TForm1::ApplyLogWindowSettings);
  commandTools_ = new CommandTools(
      terminal_, {this, layout, separationPanel_, statsPanel_, fontWindow_, fontButton_});
  ToolMenu* menu = commandTools_->Menu();
  CommandPanel* commands = commandTools_->Commands();
  // A click in any log closes the tool menu.
  connect(this, &TForm1::LogClicked, menu, &ToolMenu::CloseMenu);
  // ToolMenuWanted ("Event setup") opens the "Add menu..." panel by clicking the menu's own
  // button.
  connect(logTools_, &LogTools::ToolMenuWanted, menu->MenuButton(), &QPushButton::click);
  sendingModes_ = new SendingModePanel(terminal_, this, commands->CommandLine());
  layout->addWidget(sendingModes_);
  // A command the sending modes put into the line shows at once; focus moves
  // follow the window's dialog mode.
  connect(sendingModes_, &SendingModePanel::CommandLineChanged, commands,
          &CommandPanel::RefreshFromCore);
  // The connection below covers only later changes, so the menu's current dialog mode is copied
  // over once here.
  sendingModes_->SetDialogMode(menu->DialogMode());
  connect(menu, &ToolMenu::DialogModeChanged, sendingModes_, &SendingModePanel::SetDialogMode);

  // Widgets exist before their handlers are connected. The window is sized last, so
  // minimumSizeHint counts the whole layout.
  ConnectHandlers();
  CreateTimers();
  ResizeToScreen();

  // Lines the event log already holds are replayed into the memo before the window becomes the
  // listener. From then on, new lines come through OnEventLineAppended.
  for (const std::string& line : terminal_.events().Lines()) OnEventLineAppended(line);
  terminal_.events().SetListener(this);

  // The port list is scanned and shown before the first LoadFromCore. The single-shot auto-connect
  // timer starts only when the connection asks for it at start.
  terminal_.connection().ScanPorts(true);
  portPanel_->ShowPortList();
  LoadFromCore();
  if (terminal_.connection().ShouldAutoConnectAtStart()) tmrAutoConnect_->start();
}

// The window stops being the event log's listener before it is destroyed.
TForm1::~TForm1() { terminal_.events().SetListener(nullptr); }

QFrame* TForm1::BuildTopPanel() {
  auto* panel = new QFrame(this);
  panel->setObjectName("TopPanel");
  panel->setFrameShape(QFrame::StyledPanel);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(4, 2, 4, 2);
  connectButton_ = MakeButton(panel, "BTConnect", "Connect", "Connect/Disconnect");
  connectButton_->setMinimumWidth(90);
  optConnButton_ = MakeButton(panel, "BtOptConn", "Port");
  statusLine_ = MakeLabel(panel, "StaticText3", "TX: 0, RX: 0",
                          "T : Bytes sent, R : received, O : displayed in the log or file, "
                          "OF: overflow(max owerflow) buf % "
                          "\nLost: bytes the port's driver dropped (shown once it reports any)");
  statusLine_->setMinimumWidth(320);
  statusLine_->setFrameShape(QFrame::Panel);
  statusLine_->setFrameShadow(QFrame::Sunken);
  resetCounters_ = MakeButton(panel, "BTResetCnt", "R");
  resetCounters_->setFixedWidth(28);
  lostData_ = MakeLabel(panel, "lblLostData", "Lost data: 0");
  logChars_ = MakeLabel(panel, "ctxt1", "0",
                        "Current value of the character counter in the main log window");
  logChars_->setMinimumWidth(70);
  logChars_->setFrameShape(QFrame::Panel);
  logChars_->setFrameShadow(QFrame::Sunken);
  operatingTime_ = MakeLabel(panel, "ctxt2", "0000:00:00",
                             "Terminal operating time after launch (day:hours:minutes)");
  operatingTime_->setFrameShape(QFrame::Panel);
  operatingTime_->setFrameShadow(QFrame::Sunken);
  row->addWidget(connectButton_);
  row->addWidget(optConnButton_);
  row->addSpacing(8);
  row->addWidget(statusLine_);
  row->addWidget(resetCounters_);
  row->addSpacing(8);
  row->addWidget(lostData_);
  lorvex::MainPortConnection& connection = terminal_.connection();
  // The lambda asks the connection each time it is called, so the panel sees the current handshake
  // state of RTS.
  modemLines_ = new ModemLinesPanel(connection.Lines(),
                                    [&connection] { return connection.RtsHeldByHandshake(); },
                                    panel);
  row->addSpacing(8);
  row->addWidget(modemLines_);
  row->addStretch(1);
  row->addWidget(logChars_);
  row->addWidget(operatingTime_);
  return panel;
}

QWidget* TForm1::BuildOutModePanel() {
  auto* panel = new QFrame(this);
  panel->setObjectName("OutMode");
  panel->setFrameShape(QFrame::StyledPanel);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(4, 2, 4, 2);
  row->addWidget(new QLabel("Read:", panel));
  readMode_ = new QComboBox(panel);
  readMode_->setObjectName("cbbReadMode");
  readMode_->addItems({"ASCII", "HEX", "DEC", "CUSTOM"});
  visPort_ = MakeCheck(panel, "ChVisPort", "PORT+");
  visTime_ = MakeCheck(panel, "VisTime", "TIME+ ");
  visCount_ = MakeCheck(panel, "CntBytesBox", "CNT+ ");
  visDir_ = MakeCheck(panel, "ChDir", "DIR");
  timeOfDay_ = MakeLabel(panel, "TextTime", "");
  timeOfDay_->setMinimumWidth(60);
  addDate_ = MakeCheck(panel, "chkAddDate", "Add date when displaying time");
  hideNonPrinting_ = MakeCheck(panel, "chkOutNonPrintASCII",
                               "Do not output non-printing characters in ASCII mode");
  pauseButton_ = MakeButton(panel, "sendAnsBTStartStop", "||", "Start/Stop logout");
  pauseButton_->setFixedWidth(36);
  clearButton_ = MakeButton(panel, "sendAnsBTBTLog", "Clear log", "Clear Log");
  copyButton_ = MakeButton(panel, "Bt1", "Copy log",
                           "Copy the contents of the main log window to the clipboard");
  // A button of the tool menu, which takes it into its grid.
  fontButton_ = MakeButton(this, "BTFont", "Log window sett.",
                           "Font and background color settings for log output windows");
  row->addWidget(readMode_);
  // The casts give the initializer list a single element type, QWidget*.
  for (QWidget* w : {static_cast<QWidget*>(visPort_), static_cast<QWidget*>(visTime_),
                     static_cast<QWidget*>(visCount_), static_cast<QWidget*>(visDir_)}) {
    row->addWidget(w);
  }
  row->addSpacing(6);
  row->addWidget(timeOfDay_);
  row->addSpacing(6);
  row->addWidget(addDate_);
  row->addWidget(hideNonPrinting_);
  row->addStretch(1);
  row->addWidget(pauseButton_);
  row->addWidget(clearButton_);
  row->addWidget(copyButton_);
  return panel;
}

QWidget* TForm1::BuildLogArea() {
  auto* area = new QWidget(this);
  area->setObjectName("LogArea");
  auto* row = new QHBoxLayout(area);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  mainLog_ = new LogView(area);
  mainLog_->setObjectName("CMainWindow");
  mainLog_->SetStore(&terminal_.log().Live());
  snapshot_ = new LogView(area);
  snapshot_->setObjectName("SecondWindow");
  snapshot_->setToolTip("Dual click toggles Window Mode");
  snapshot_->SetStore(&terminal_.log().Snapshot());
  secondSnapshot_ = new LogView(area);
  secondSnapshot_->setObjectName("SecondWindowAdd");
  secondSnapshot_->SetStore(&terminal_.log().SecondSnapshot());
  for (LogView* v : {mainLog_, snapshot_, secondSnapshot_}) {
    row->addWidget(v, 1);
    connect(v, &LogView::Clicked, this, &TForm1::CMainWindowClick);
    connect(v, &LogView::DoubleClicked, this, &TForm1::CMainWindowDblClick);
  }
  // Both snapshot views start hidden; ShowLogViews later decides which views show from the pause
  // state.
  snapshot_->hide();
  secondSnapshot_->hide();
  return area;
}

QWidget* TForm1::BuildRightColumn() {
  auto* outer = new QWidget(this);
  outer->setObjectName("RightColumn");
  // The column has a fixed width, so only the log area takes the window's extra width.
  outer->setFixedWidth(kRightColumnWidth);
  auto* outerLayout = new QVBoxLayout(outer);
  outerLayout->setContentsMargins(0, 0, 0, 0);
  outerLayout->setSpacing(2);
  // Below what stays in sight (the tool menu's button) the column scrolls:
  // the menu and an option page together are taller than the log beside
  // them on a small screen, and the window must not grow.
  auto* scroll = new QScrollArea(outer);
  scroll->setObjectName("RightColumnScroll");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outerLayout->addWidget(scroll, 1);
  auto* column = new QWidget(scroll);
  column->setObjectName("RightColumnContent");
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  separationPanel_ = new SeparationPanel(terminal_, column);
  // The line separation page is the one shown at start.
  separationPanel_->PageButtonClick(SeparationPanel::kLineSep);
  statsPanel_ = new QFrame(column);
  statsPanel_->setObjectName("PStats");
  statsPanel_->setFrameShape(QFrame::StyledPanel);
  auto* stats = new QVBoxLayout(statsPanel_);
  stats->setContentsMargins(4, 4, 4, 4);
  eventMemo_ = new QPlainTextEdit(statsPanel_);
  eventMemo_->setObjectName("EventLog");
  eventMemo_->setReadOnly(true);
  eventMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  stats->addWidget(eventMemo_);
  layout->addWidget(separationPanel_);
  // PStats takes the column's spare height, so the event memo grows rather than the pages.
  layout->addWidget(statsPanel_, 1);
  scroll->setWidget(column);
  return outer;
}

// The first size: the preferred one, within the screen's free area less room
// for the window's frame and title.
void TForm1::ResizeToScreen() {
  // Example: a free area of 1366x728 less 16x40 gives 1350x688. Bounding 1180x780 to that gives
  // 1180x688. expandedTo then makes sure the window is never smaller than its minimum size hint,
  // even when that exceeds the screen.
  constexpr QSize kPreferred(1180, 780);
  constexpr QSize kFrameRoom(16, 40);
  QSize size = kPreferred;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    size = size.boundedTo(screen->availableGeometry().size() - kFrameRoom);
  }
  resize(size.expandedTo(minimumSizeHint()));
}

void TForm1::CreateTimers() {
  using lorvex::MainTerminal;
  rxTimer_ = MakeTimer(this, "RxTimer", MainTerminal::kRxTimerMs);
  // The receive tick asks for a precise timer, rather than the coarse default.
  rxTimer_->setTimerType(Qt::PreciseTimer);
  customFunctions_ = MakeTimer(this, "CustomFunctions", MainTerminal::kHousekeepingMs);
  checkConnect_ = MakeTimer(this, "CheckConnect", MainTerminal::kCheckConnectMs);
  tmrMinutes_ = MakeTimer(this, "tmrMinutes", MainTerminal::kOperatingTimeMs);
  tmrAutoConnect_ = MakeTimer(this, "tmrAutoConnect", MainTerminal::kAutoConnectDelayMs);
  // Only three timers start here. CheckConnect is started and stopped by the housekeeping tick,
  // and tmrAutoConnect is started by the constructor.
  tmrAutoConnect_->setSingleShot(true);
  connect(rxTimer_, &QTimer::timeout, this, &TForm1::RxTimerTimer);
  connect(customFunctions_, &QTimer::timeout, this, &TForm1::CustomFunctionsTimer);
  connect(checkConnect_, &QTimer::timeout, this, &TForm1::CheckConnectTimer);
  connect(tmrMinutes_, &QTimer::timeout, this, &TForm1::tmrMinutesTimer);
  connect(tmrAutoConnect_, &QTimer::timeout, this, &TForm1::tmrAutoConnectTimer);
  rxTimer_->start();
  customFunctions_->start();
  tmrMinutes_->start();
}

void TForm1::ConnectHandlers() {
  connect(connectButton_, &QPushButton::clicked, this, &TForm1::BTConnectClick);
  connect(optConnButton_, &QPushButton::clicked, this, &TForm1::BtOptConnClick);
  connect(resetCounters_, &QPushButton::clicked, this, &TForm1::BTResetCntClick);
  connect(pauseButton_, &QPushButton::clicked, this, &TForm1::sendAnsBTStartStopClick);
  connect(clearButton_, &QPushButton::clicked, this, &TForm1::sendAnsBTBTLogClick);
  connect(copyButton_, &QPushButton::clicked, this, &TForm1::Bt1Click);
  connect(fontButton_, &QPushButton::clicked, this, &TForm1::BTFontClick);
  connect(readMode_, &QComboBox::currentIndexChanged, this, &TForm1::cbbReadModeChange);
  for (QCheckBox* box : {visPort_, visTime_, visCount_, visDir_}) {
    // All four prefix boxes share one handler, which reads all four at once.
    connect(box, &QCheckBox::clicked, this, &TForm1::PrefixSwitchClick);
  }
  connect(addDate_, &QCheckBox::clicked, this, &TForm1::chkAddDateClick);
  connect(hideNonPrinting_, &QCheckBox::clicked, this, &TForm1::chkOutNonPrintASCIIClick);
}

void TForm1::LoadFromCore() {
  portPanel_->LoadFromCore();
  separationPanel_->LoadFromCore();
  logTools_->LoadFromCore();
  commandTools_->LoadFromCore();
  // macroTools_ is null until a settings session arrives, so the macros load only after that.
  if (macroTools_ != nullptr) macroTools_->LoadFromCore();
  sendingModes_->LoadFromCore();
  LoadDisplayFromCore();
  ApplyLogWindowSettings();
  ShowConnectionState();
  ShowLogViews();
}

void TForm1::SetSettingsSession(lorvex::SettingsSession* session) {
  session_ = session;
  logTools_->SetSettingsSession(session);
  commandTools_->SetSettingsSession(session);
  // MacroTools is created once, at the first non-null session; later sessions reuse it. Its
  // SetLoaded reloads the whole window and tells the menu that the set changed.
  if (session_ != nullptr && macroTools_ == nullptr) {
    macroTools_ = new MacroTools(*session_, {this, commandTools_->Commands(), statsPanel_,
                                             connectButton_, sendingModes_,
                                             logTools_->LogFiles()->StatusLabel()});
    connect(macroTools_, &MacroTools::SetLoaded, this, &TForm1::LoadFromCore);
    connect(macroTools_, &MacroTools::SetLoaded, commandTools_->Menu(),
            &ToolMenu::TerminalSetChanged);
    // "Cmd file..." hides the set selector, whatever the dialog then gives.
    connect(sendingModes_, &SendingModePanel::ReadFileClicked, macroTools_, [this] {
      macroTools_->Sets().HideSelector();
      macroTools_->LoadFromCore();
    });
  }
  // The sending modes get the session after MacroTools exists, whether the session is null or not.
  sendingModes_->SetSettingsSession(session);
  if (session_ != nullptr) {
    // The hook runs from closeEvent before the terminal shuts down. It stores the window's global
    // settings, then shuts the session down, and shows any failure as a message.
    SetShutdownHook([this] {
      commandTools_->StoreAtExit();
      if (const lorvex::Error e = session_->Shutdown(); e.failed())
        terminal_.prompt().ShowMessage(e.message);
    });
  }
  // The whole window is reloaded from the core before the macros start.
  LoadFromCore();
  if (macroTools_ != nullptr) macroTools_->Start();
}

void TForm1::LoadDisplayFromCore() {
  const lorvex::DisplaySettings& d = terminal_.display();
  {
    const QSignalBlocker block(readMode_);
    // The combo's index comes from the read mode's value; blocking keeps cbbReadModeChange from
    // writing it back.
    readMode_->setCurrentIndex(static_cast<int>(d.readMode));
  }
  SetCheckedQuietly(visPort_, d.prefix.port);
  SetCheckedQuietly(visTime_, d.prefix.time);
  SetCheckedQuietly(visCount_, d.prefix.count);
  SetCheckedQuietly(visDir_, d.prefix.direction);
  SetCheckedQuietly(addDate_, d.addDate);
  SetCheckedQuietly(hideNonPrinting_, terminal_.tables().HideNonPrinting());
}

// --- Connection ---------------------------------------------------------------

void TForm1::BTConnectClick() {
  const ButtonBusy busy(connectButton_);
  // The caption and port panel are repainted right after the toggle, not at the next tick.
  terminal_.ToggleConnection();
  ShowConnectionState();
}

void TForm1::BtOptConnClick() {
  const ButtonBusy busy(optConnButton_);
  // The panel toggles. The ports are scanned again only when it opens, so the list is current.
  const bool show = portPanel_->isHidden();
  if (show) {
    terminal_.connection().ScanPorts(false);
    portPanel_->ShowPortList();
  }
  portPanel_->setVisible(show);
  // The tooltip is refreshed from the connection on every toggle.
  optConnButton_->setToolTip(FromCp1251(terminal_.connection().OptConnHint()));
}

void TForm1::PlacePortPanel() {
  const QRect top = topPanel_->geometry();
  // Example: with a hint width of 500 and a top panel 400 wide, the panel is 400 wide. It sits at
  // the top panel's left, one pixel below its bottom, and is raised over the rows it covers.
  const int width = std::min(portPanel_->sizeHint().width(), top.width());
  portPanel_->setGeometry(top.left(), top.bottom() + 1, width, portPanel_->sizeHint().height());
  portPanel_->raise();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // The panel is placed again when it shows, and on each resize of the central widget while it is
  // visible.
  const bool placeAgain =
      (watched == portPanel_ && event->type() == QEvent::Show) ||
      (watched == centralWidget() && event->type() == QEvent::Resize && portPanel_->isVisible());
  if (placeAgain) PlacePortPanel();
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::ShowConnectionState() {
  connectButton_->setText(terminal_.connection().ConnectCaption());
  portPanel_->RefreshFromCore();
}

void TForm1::CheckConnectTimer() {
  terminal_.PresenceCheckTick();
  ShowConnectionState();
}

void TForm1::tmrAutoConnectTimer() {
  // The timer is single-shot; stopping it first keeps it idle. The click goes through
  // BTConnectClick, with its ButtonBusy and repaint.
  tmrAutoConnect_->stop();
  connectButton_->click();
}

// --- Counters and housekeeping -------------------------------------------------

void TForm1::BTResetCntClick() {
  const ButtonBusy busy(resetCounters_);
  terminal_.ResetCounters();
  // The status field goes back to its default colour. The next housekeeping tick paints it yellow
  // again if view.statusYellow says so.
  PaintField(statusLine_, QColor());
}

void TForm1::RxTimerTimer() {
  // The timer rests during the tick, so a modal window opened by a consumer
  // cannot start another tick.
  rxTimer_->stop();
  terminal_.ReceiveTick();
  modemLines_->RefreshFromCore();
  if (macroTools_ != nullptr) macroTools_->RxTick();
  // closeEvent sets shutDown_ and stops the timers. This check keeps a tick that finishes after
  // that from restarting the timer.
  if (!shutDown_) rxTimer_->start();
}

void TForm1::CustomFunctionsTimer() {
  // One view from the core feeds every label and helper on this tick, so they all show the same
  // moment.
  const lorvex::HousekeepingView view = terminal_.HousekeepingTick();
  logChars_->setText(QString::number(view.logCharCount));
  statusLine_->setText(FromCp1251(view.statusText));
  PaintField(statusLine_, view.statusYellow ? kYellow : QColor());
  lostData_->setText(FromCp1251(view.lostDataText));
  const QColor background = FromBgr(view.logBackground);
  for (LogView* v : {mainLog_, snapshot_, secondSnapshot_}) v->SetBackground(background);
  // The timer is started or stopped only when its state must change, because QTimer::start on a
  // running timer restarts its interval.
  if (view.checkConnectEnabled != checkConnect_->isActive()) {
    if (view.checkConnectEnabled) {
      checkConnect_->start();
    } else {
      checkConnect_->stop();
    }
  }
  timeOfDay_->setText(FromCp1251(view.timeText));
  logTools_->HousekeepingTick(view);
  commandTools_->HousekeepingTick();
  if (macroTools_ != nullptr) macroTools_->HousekeepingTick();
  sendingModes_->RefreshFromCore();
  ShowConnectionState();
}

void TForm1::tmrMinutesTimer() { operatingTime_->setText(FromCp1251(terminal_.OperatingTimeText())); }

// --- Display switches --------------------------------------------------------

void TForm1::cbbReadModeChange(int index) {
  // The index is clamped to the four read modes; -1 from a cleared combo becomes 0.
  terminal_.display().readMode = static_cast<lorvex::ReadMode>(std::clamp(index, 0, 3));
}

void TForm1::PrefixSwitchClick() {
  // The handler copies all four boxes every time, so the prefix always matches what the boxes
  // show.
  lorvex::PrefixSwitches& p = terminal_.display().prefix;
  p.port = visPort_->isChecked();
  p.time = visTime_->isChecked();
  p.count = visCount_->isChecked();
  p.direction = visDir_->isChecked();
}

void TForm1::chkAddDateClick(bool on) { terminal_.display().addDate = on; }

void TForm1::chkOutNonPrintASCIIClick(bool on) { terminal_.SetHideNonPrinting(on); }

// --- Log ------------------------------------------------------------------------

void TForm1::sendAnsBTStartStopClick() {
  const ButtonBusy busy(pauseButton_);
  terminal_.log().TogglePause();
  ShowLogViews();
}

void TForm1::ShowLogViews() {
  // A paused log shows the snapshot instead of the live view. The second snapshot shows only when
  // the log is paused and secondLogOn_ is set.
  const bool paused = terminal_.log().Paused();
  pauseButton_->setText(FromCp1251(terminal_.log().PauseCaption()));
  mainLog_->setVisible(!paused);
  snapshot_->setVisible(paused);
  secondSnapshot_->setVisible(paused && secondLogOn_);
  for (LogView* v : {mainLog_, snapshot_, secondSnapshot_}) v->Refresh();
}

void TForm1::sendAnsBTBTLogClick() {
  const ButtonBusy busy(clearButton_);
  terminal_.log().ClearLogAndSnapshots();
  for (LogView* v : {mainLog_, snapshot_, secondSnapshot_}) v->Refresh();
  // The counter is read back from the log after clearing, not set to zero here.
  logChars_->setText(QString::number(terminal_.log().CharCount()));
}

void TForm1::Bt1Click() {
  const ButtonBusy busy(copyButton_);
  QApplication::clipboard()->setText(FromCp1251(terminal_.log().CopyText()));
}

void TForm1::BTFontClick() {
  const ButtonBusy busy(fontButton_);
  fontWindow_->show();
  fontWindow_->raise();
  fontWindow_->activateWindow();
}

void TForm1::ApplyLogWindowSettings() {
  const lorvex::LogWindowSettings& s = terminal_.windowSettings();
  // While the log reports quiet, the views take the quiet colour instead of the usual background.
  const QColor background =
      FromBgr(terminal_.log().QuietShown() ? s.quietColour : s.backgroundColour);
  for (LogView* v : {mainLog_, snapshot_, secondSnapshot_}) {
    v->SetFontSize(s.fontSize);
    v->SetBold(s.bold);
    v->SetBackground(background);
  }
}

// A click in a log closes the port settings panel.
void TForm1::CMainWindowClick() {
  // The hint is refreshed only when the click actually hides the panel. LogClicked is emitted on
  // every click.
  if (portPanel_->isVisible()) {
    portPanel_->hide();
    optConnButton_->setToolTip(FromCp1251(terminal_.connection().OptConnHint()));
  }
  emit LogClicked();
}

// A double click presses "Monitor mode".
void TForm1::CMainWindowDblClick() { commandTools_->Menu()->DisplayModeButton()->click(); }

void TForm1::OnEventLogCleared() { eventMemo_->clear(); }

void TForm1::OnEventLineAppended(std::string_view line) {
  eventMemo_->appendPlainText(FromCp1251(line));
}

// --- Shutdown -------------------------------------------------------------------

void TForm1::closeEvent(QCloseEvent* event) {
  // shutDown_ lets this block run only once. Timers stop first, then the extra windows close, then
  // the hook stores the settings, and the terminal shuts down last. The event is always accepted.
  if (!shutDown_) {
    shutDown_ = true;
    for (QTimer* t : {rxTimer_, customFunctions_, checkConnect_, tmrMinutes_, tmrAutoConnect_}) {
      t->stop();
    }
    fontWindow_->close();
    commandTools_->CloseWindows();
    if (shutdownHook_) shutdownHook_();
    terminal_.Shutdown();
  }
  event->accept();
}
