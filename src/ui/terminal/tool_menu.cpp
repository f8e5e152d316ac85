/*
 * Builds the collapsible tool menu under the "Add menu..." button and owns the tool windows its
 * buttons open. The constructor makes the buttons and the windows that need only the terminal.
 * SetSettingsSession then creates the ports, hub, packet generator and packet counter windows and
 * enables their buttons. AttachWindowControls lays out every kMenu entry in a grid, filling gaps
 * with disabled placeholders, and SetMenuVisible shows or hides them together. A button looks bold
 * and underlined while its window is open, and that window's Closed signal resets it; the window
 * colour is kept in windowColour_ and exchanged with the session's global settings by LoadFromCore
 * and StoreToGlobal.
 */
#include "ui/terminal/tool_menu.h"

#include <QColorDialog>
#include <QEvent>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <string_view>

#include "terminal/settings_session.h"
#include "ui/charts/bar_chart_link.h"
#include "ui/ports/add_ports_window.h"
#include "ui/ports/multi_port_window.h"
#include "ui/packettools/packet_generator_window.h"
#include "ui/packettools/packet_counter_window.h"
#include "ui/ports/port_log_window.h"
#include "ui/charts/bar_chart_window.h"
#include "ui/cmdlist/command_list_window.h"
#include "ui/emulator/answer_emulator_window.h"
#include "ui/widgets/button_busy.h"
#include "ui/tools/custom_table_window.h"
#include "ui/tools/ascii_table_window.h"
#include "ui/send/sent_commands_window.h"
#include "ui/config/settings_window.h"
#include "ui/widgets/ui_text.h"
#include "ui/tools/utilities_window.h"
#include "ui/parsers/parser_settings_window.h"
#include "ui/parsers/parser_log_window.h"
#include "ui/parsers/parser_window.h"
#include "ui/charts/graph_window.h"
#include "ui/charts/multigraph_window.h"
#include "ui/widgets/widget_helpers.h"

namespace {

// The mode button shows the mode a click switches to: in dialog mode it reads kMonitorModeCaption,
// and in monitor mode kDialogModeCaption.
constexpr const char* kMonitorModeCaption = "Monitor mode";
constexpr const char* kDialogModeCaption = "Dialog mode";
// Three columns leave room for the longest caption in bold (the open look).
constexpr int kMenuColumns = 3;
// Placeholders carry this tooltip, and eventFilter drops it on enabling only when the tooltip
// still matches this exact text.
constexpr const char* kNotAvailableHint = "This window is not available yet";

// The menu's controls in the order the menu shows them.
struct MenuItem {
  const char* name;
  const char* caption;  // null: a control of another panel (BTFont, pnlSep)
};

// The order decides the grid position: each entry that lands in the grid takes the next cell, at
// row cell / kMenuColumns and column cell % kMenuColumns. Names are object names looked up among
// the grid's direct children, and an empty caption marks a spare button that gets a placeholder
// with no hint.
constexpr MenuItem kMenu[] = {
    {"SettBt", "Directories"},
    {"CSLbt", "Sent commands"},
    {"BtListCmd", "Cmd list mode "},
    {"BTFont", nullptr},
    {"BTPalitra", "Forms Color"},
    {"MonDialog", kMonitorModeCaption},
    {"BtAnsList", "Answer emulator"},
    {"FSmodeBt", "Fast send mode"},
    {"btnBtShowStat", "Byte counters"},
    {"pnlSep", nullptr},
    {"BrutForceBT", "Packet generator"},
    {"BtBTASCIITABLE", "ASCII-Table"},
    {"BtParser", "Parser HEX"},
    {"BtAddMacros", "Add. macros"},
    {"BtUtilites", "Utilites"},
    {"BtAddPorts", "Add ports [1..2]"},
    {"BtTableCustom", "CUSTOM Decod."},
    {"btnPacketStats", "Packet filtering"},
    {"BtMultiPort", "Add ports [1..16]"},
    {"btnParserASCII", "Parser TEXT"},
    {"Bt23", ""},
    {"btnBt24", ""},
};

// Shows a menu button as having its window open (bold and underlined) or restores the plain font;
// only this one button's font changes.
void SetOpenLook(QPushButton* button, bool open) {
  QFont f = button->font();
  f.setBold(open);
  f.setUnderline(open);
  button->setFont(f);
}

// Callers treat the invalid QColor returned here as "use the default"; ApplyWindowColour, for one,
// then falls back to the palette's Window colour.
QColor StoredColour(uint32_t stored) {
  // 0 and the system colour codes give the window's normal colour.
  if (stored == 0 || (stored & 0xFF000000u) != 0) return {};
  // Every other value with a zero top byte is converted through FromBgr.
  return FromBgr(stored);
}

}  // namespace

// Builds the menu button above a grid frame and creates the buttons that have their own handlers.
// Buttons whose windows need the settings session start disabled, and the Make*Window methods
// enable them. Every tool window is given window_ rather than the menu.
ToolMenu::ToolMenu(lorvex::MainTerminal& terminal, QWidget* window, QWidget* parent)
    : QFrame(parent), terminal_(terminal), window_(window) {
  setObjectName("pnlAddMenu");
  // The Maximum vertical policy keeps the frame no taller than its contents, so hiding the grid
  // shrinks it back to the menu button.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  menuButton_ = new QPushButton("Add menu...", this);
  menuButton_->setObjectName("BtAddFunctions");
  layout->addWidget(menuButton_);
  grid_ = new QFrame(this);
  grid_->setObjectName("pnlAddMenuButtons");
  auto* grid = new QGridLayout(grid_);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(2);
  layout->addWidget(grid_);

  settButton_ = AddMenuButton("SettBt", "Directories", "Other settings");
  sentButton_ = AddMenuButton("CSLbt", "Sent commands", nullptr);
  colourButton_ = AddMenuButton("BTPalitra", "Forms Color", "Selecting shape colors");
  modeButton_ = AddMenuButton("MonDialog", kMonitorModeCaption, nullptr);
  emulatorButton_ = AddMenuButton("BtAnsList", "Answer emulator", nullptr);
  utilitiesButton_ = AddMenuButton("BtUtilites", "Utilites", nullptr);
  customTableButton_ = AddMenuButton("BtTableCustom", "CUSTOM Decod.",
                                     "Presentation of read data in a custom form");
  cmdListButton_ = AddMenuButton("BtListCmd", "Cmd list mode ", "Additional command list");
  parserButton_ = AddMenuButton("BtParser", "Parser HEX", nullptr);
  parserButton_->setEnabled(false);  // until the settings are there
  addPortsButton_ = AddMenuButton("BtAddPorts", "Add ports [1..2]", nullptr);
  addPortsButton_->setEnabled(false);  // until the settings are there
  multiPortButton_ = AddMenuButton("BtMultiPort", "Add ports [1..16]", nullptr);
  multiPortButton_->setEnabled(false);  // until the settings are there
  generatorButton_ = AddMenuButton("BrutForceBT", "Packet generator", nullptr);
  generatorButton_->setEnabled(false);  // until the settings are there
  packetStatsButton_ = AddMenuButton("btnPacketStats", "Packet filtering",
                                     "Counter of packets containing given substrings");
  packetStatsButton_->setEnabled(false);  // until the settings are there
  asciiTableButton_ = AddMenuButton("BtBTASCIITABLE", "ASCII-Table", nullptr);

  // These windows need only the terminal and exist for the whole run, so their buttons work before
  // any settings session is set.
  sentCommands_ = new TDataSendLog(terminal_, window_);
  directories_ = new TSettings(terminal_.prompt(), window_);
  emulator_ = new TFormAnsSensor(terminal_, window_);
  utilities_ = new TFormUtilites(terminal_.prompt(), window_);
  customTable_ = new TfrmCustomTable(terminal_.customTable(), terminal_.prompt(), window_);
  cmdList_ = new TForm7(terminal_.commandList(), terminal_.prompt(), window_);
  asciiTable_ = new TFormAsciiTable(window_);
  parser_ = new TFormParser(terminal_, window_);
  // The bar chart window and its link are built on the parser window; the link gets the menu as
  // its last argument and is kept in no field.
  new BarChartLink(parser_, new TfrmBarChart(parser_), this);
  graph_ = new TFormGraph(terminal_.prompt(), parser_);
  graph_->AttachTo(parser_);
  multiGraph_ = new TFormMultiGraph(parser_);
  multiGraph_->AttachTo(parser_);
  parserLog_ = new ParserLogWindow(terminal_.prompt(), window_);
  parserLog_->SetLogFontSettings(&terminal_.windowSettings());
  parserLog_->SetLogFolder([this] { return LogFolder(); });
  // Both port log windows share the terminal's window settings for their log font and ask
  // LogFolder each time they need the folder, so a later change of the global log directory
  // reaches them.
  portLogs_[0] = new TFormPort1Log(terminal_.prompt(), window_);
  portLogs_[1] = new TFormPort2Log(terminal_.prompt(), window_);
  for (PortLogWindow* log : portLogs_) {
    log->SetLogFontSettings(&terminal_.windowSettings());
    log->SetLogFolder([this] { return LogFolder(); });
  }
  ConnectParserLog();
  // A parser given a side port as its source switches on that port's
  // "Parsers" receiver (its set or record and the live port).
  parser_->SetParserFeedHook([this](int port) {
    const auto number = static_cast<lorvex::PortNumber>(port);
    // Returns false, reloading nothing, when there is no session or the session does not accept
    // the port.
    if (session_ == nullptr || !session_->ForceParserFeed(number)) return false;
    if (addPorts_ != nullptr) addPorts_->LoadFromCore();
    // Hub rows count from 1: port kFirstBPort maps to row 1, the next port to row 2, and ports
    // below kFirstBPort refresh only the ports' window.
    if (multiPort_ != nullptr && number >= lorvex::kFirstBPort) {
      multiPort_->Row(number - lorvex::kFirstBPort + 1)->LoadFromRecord();
    }
    return true;
  });

  connect(menuButton_, &QPushButton::clicked, this, &ToolMenu::BtAddFunctionsClick);
  connect(modeButton_, &QPushButton::clicked, this, &ToolMenu::MonDialogClick);
  connect(colourButton_, &QPushButton::clicked, this, &ToolMenu::BTPalitraClick);
  connect(settButton_, &QPushButton::clicked, this, &ToolMenu::SettBtClick);
  connect(sentButton_, &QPushButton::clicked, this, &ToolMenu::CSLbtClick);
  connect(emulatorButton_, &QPushButton::clicked, this, &ToolMenu::BtAnsListClick);
  connect(utilitiesButton_, &QPushButton::clicked, this, &ToolMenu::BtUtilitesClick);
  connect(customTableButton_, &QPushButton::clicked, this, &ToolMenu::BtTableCustomClick);
  connect(cmdListButton_, &QPushButton::clicked, this, &ToolMenu::BtListCmdClick);
  connect(parserButton_, &QPushButton::clicked, this, &ToolMenu::BtParserClick);
  connect(addPortsButton_, &QPushButton::clicked, this, &ToolMenu::BtAddPortsClick);
  connect(multiPortButton_, &QPushButton::clicked, this, &ToolMenu::BtMultiPortClick);
  connect(generatorButton_, &QPushButton::clicked, this, &ToolMenu::BrutForceBTClick);
  connect(packetStatsButton_, &QPushButton::clicked, this, &ToolMenu::BtnPacketStatsClick);
  connect(asciiTableButton_, &QPushButton::clicked, this, &ToolMenu::BtBTASCIITABLEClick);
  // Each Closed signal resets its button's look, so the look follows the window whether the user
  // closes it or CloseWindows does.
  connect(asciiTable_, &TFormAsciiTable::Closed, this,
          [this] { SetOpenLook(asciiTableButton_, false); });
  connect(parser_, &TFormParser::Closed, this, [this] { SetOpenLook(parserButton_, false); });
  connect(cmdList_, &TForm7::Closed, this, [this] { SetOpenLook(cmdListButton_, false); });
  connect(sentCommands_, &TDataSendLog::Closed, this, [this] { SetOpenLook(sentButton_, false); });
  connect(directories_, &TSettings::Closed, this, [this] { SetOpenLook(settButton_, false); });
  connect(emulator_, &TFormAnsSensor::Closed, this,
          [this] { SetOpenLook(emulatorButton_, false); });
  connect(utilities_, &TFormUtilites::Closed, this,
          [this] { SetOpenLook(utilitiesButton_, false); });
  connect(customTable_, &TfrmCustomTable::Closed, this,
          [this] { SetOpenLook(customTableButton_, false); });
}

// Creates the button as a child of grid_ but leaves it out of the layout; AttachWindowControls
// places it, and MenuEntry finds it by this object name.
QPushButton* ToolMenu::AddMenuButton(const char* name, const char* caption, const char* hint) {
  auto* b = new QPushButton(caption, grid_);
  b->setObjectName(name);
  if (hint != nullptr) b->setToolTip(hint);
  return b;
}

// Only direct children of the grid count, so a same-named button nested inside another widget is
// not found; returns null when no button matches.
QPushButton* ToolMenu::MenuEntry(const char* name) const {
  return grid_->findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly);
}

// Rebuilds menuControls_ from kMenu. Entries with a null caption take the font button or the
// separation panel from controls, and missing buttons get a disabled placeholder watched by
// eventFilter. A placeholder is a named child of the grid, so a later call finds it through
// MenuEntry instead of making another. The method ends with the menu closed.
void ToolMenu::AttachWindowControls(const WindowControls& controls) {
  auto* grid = static_cast<QGridLayout*>(grid_->layout());
  int cell = 0;
  menuControls_.clear();
  for (const MenuItem& entry : kMenu) {
    QWidget* control = MenuEntry(entry.name);
    if (entry.caption == nullptr) {
      // Only BTFont and pnlSep have a null caption, so any name other than BTFont picks the
      // separation panel.
      control = std::string_view(entry.name) == "BTFont" ? controls.fontButton
                                                        : controls.separationPanel;
    }
    if (control == nullptr && entry.caption != nullptr) {
      // The tool window of this button is not there yet; the spare buttons
      // have none at all.
      QPushButton* placeholder =
          AddMenuButton(entry.name, entry.caption, *entry.caption != 0 ? kNotAvailableHint : nullptr);
      placeholder->setEnabled(false);
      placeholder->installEventFilter(this);
      control = placeholder;
    }
    // A null font button or separation panel is skipped without taking a cell.
    if (control == nullptr) continue;
    // A button another panel made (BTFont) joins the menu's grid.
    if (qobject_cast<QPushButton*>(control) != nullptr) control->setParent(grid_);
    // The separation panel keeps its own parent, takes no cell and is only shown and hidden with
    // the menu. Trace with a font button given: SettBt, CSLbt and BtListCmd fill row 0; BTFont is
    // cell 3, at row 1, column 0; pnlSep takes no cell, so BrutForceBT becomes cell 9, at row 3,
    // column 0.
    if (control->parentWidget() == grid_) {
      grid->addWidget(control, cell / kMenuColumns, cell % kMenuColumns);
      ++cell;
    }
    menuControls_.emplace_back(control);
  }
  commandPanel_ = controls.commandPanel;
  SetMenuVisible(false);
}

// The window's owner enables the placeholder once the window exists: the
// hint that it does not goes with it.
bool ToolMenu::eventFilter(QObject* watched, QEvent* event) {
  auto* button = qobject_cast<QPushButton*>(watched);
  if (event->type() == QEvent::EnabledChange && button != nullptr && button->isEnabled() &&
      button->toolTip() == kNotAvailableHint) {
    button->setToolTip({});
  }
  // The event is never consumed here, so the button still receives it.
  return QFrame::eventFilter(watched, event);
}

// Passing null clears the session-backed stores of the directory, emulator and parser windows and
// disables the parser button. Windows the Make*Window methods already made stay, and their buttons
// stay enabled; LoadFromCore then does nothing.
void ToolMenu::SetSettingsSession(lorvex::SettingsSession* session) {
  session_ = session;
  directories_->SetGlobalSettings(session_ != nullptr ? &session_->config().Global() : nullptr);
  emulator_->SetSettingsSession(session_);
  parser_->SetSettingsStore(session_ != nullptr ? &session_->hexParser() : nullptr);
  parserButton_->setEnabled(session_ != nullptr);
  // Each Make*Window call does nothing once its window exists, so setting a session again keeps
  // those windows built on the first session's records.
  MakeAddPortsWindow();
  MakeMultiPortWindow();
  MakePacketGeneratorWindow();
  MakePacketCounterWindow();
  LoadFromCore();
}

// The ports' window lives from the moment the settings are there: it ticks
// the A ports from then on, shown or not.
void ToolMenu::MakeAddPortsWindow() {
  if (session_ == nullptr || addPorts_ != nullptr) return;
  addPorts_ = new TFormAddPorts(terminal_, session_->addPorts(), window_);
  addPorts_->SetLogFolder([this] { return LogFolder(); });
  addPorts_->SetPortLogHook([this](int port) {
    // Shows the log window PortLog picks for the port, with that port's live object and its header
    // from the session's records.
    PortLogWindow* log = PortLog(port);
    log->Show(terminal_.additionalPorts().Port(port), session_->addPorts().Header(port));
  });
  connect(addPorts_, &TFormAddPorts::Closed, this, [this] {
    // Closing the ports' window also closes both port log windows.
    for (PortLogWindow* log : portLogs_) log->close();
    SetOpenLook(addPortsButton_, false);
  });
  addPortsButton_->setEnabled(true);
}

void ToolMenu::BtAddPortsClick() {
  if (addPorts_ == nullptr) return;
  addPorts_->show();
  addPorts_->raise();
  addPorts_->activateWindow();
  SetOpenLook(addPortsButton_, true);
}

// The hub's window, like the ports' window, lives from the moment the
// settings are there and ticks the hub ports from then on.
void ToolMenu::MakeMultiPortWindow() {
  if (session_ == nullptr || multiPort_ != nullptr) return;
  multiPort_ = new TFormMultiPort(terminal_, session_->hubPorts(), window_);
  // Unlike the other windows, the hub window gets its log folder through its Dialogs() record.
  multiPort_->Dialogs().logFolder = [this] { return LogFolder(); };
  connect(multiPort_, &TFormMultiPort::Closed, this,
          [this] { SetOpenLook(multiPortButton_, false); });
  multiPortButton_->setEnabled(true);
}

void ToolMenu::BtMultiPortClick() {
  if (multiPort_ == nullptr) return;
  multiPort_->show();
  multiPort_->raise();
  multiPort_->activateWindow();
  SetOpenLook(multiPortButton_, true);
}

void ToolMenu::MakePacketGeneratorWindow() {
  if (session_ == nullptr || generator_ != nullptr) return;
  generator_ = new TBruteForce(terminal_, session_->packetGenerator(), window_);
  connect(generator_, &TBruteForce::Closed, this,
          [this] { SetOpenLook(generatorButton_, false); });
  generatorButton_->setEnabled(true);
}

void ToolMenu::BrutForceBTClick() {
  if (generator_ == nullptr) return;
  generator_->show();
  generator_->raise();
  generator_->activateWindow();
  SetOpenLook(generatorButton_, true);
}

// The packet counter's window is made once with the settings and lives for
// the run; the counter counts from the start, shown or not.
void ToolMenu::MakePacketCounterWindow() {
  if (session_ == nullptr || packetCounter_ != nullptr) return;
  // The packet counter gets the whole session rather than a single record.
  packetCounter_ = new TFormPacketsCNT(terminal_, *session_, window_);
  packetCounter_->SetLogFolder([this] { return LogFolder(); });
  connect(packetCounter_, &TFormPacketsCNT::Closed, this,
          [this] { SetOpenLook(packetStatsButton_, false); });
  packetStatsButton_->setEnabled(true);
}

void ToolMenu::BtnPacketStatsClick() {
  if (packetCounter_ == nullptr) return;
  // Opens with the stored window colour, or with an invalid colour when none is set.
  packetCounter_->Open(StoredColour(windowColour_));
  SetOpenLook(packetStatsButton_, true);
}

std::string ToolMenu::LogFolder() const {
  // The configured log directory is used only when a session exists and the directory is
  // non-empty; otherwise the program's directory is returned.
  const std::string dir = session_ != nullptr ? session_->config().Global().logDir : "";
  return dir.empty() ? terminal_.recording().ProgramDir() : dir;
}

// Copies the global colour and the sent-list mode into the menu and the terminal, then applies
// dialog mode as the inverse of the session's monitor mode; does nothing without a session.
void ToolMenu::LoadFromCore() {
  if (session_ == nullptr) return;
  const lorvex::GlobalSettings& g = session_->config().Global();
  windowColour_ = g.windowColour;
  ApplyWindowColour();
  // Only the stored value 1 turns the send-mode display on; any other number reads as off.
  terminal_.send().sentLog().SetShowSendMode(g.sentListShowMode == 1);
  ApplyDialogMode(!session_->MonitorMode());
}

// The reverse of LoadFromCore: writes the colour, the sent-list mode as 1 or 0 and the monitor
// mode back into the session.
void ToolMenu::StoreToGlobal() {
  if (session_ == nullptr) return;
  lorvex::GlobalSettings& g = session_->config().Global();
  g.windowColour = windowColour_;
  g.sentListShowMode = terminal_.send().sentLog().ShowSendMode() ? 1 : 0;
  session_->SetMonitorMode(!dialogMode_);
}

// Closes every tool window; the four made with the session are checked for null because they exist
// only after SetSettingsSession.
void ToolMenu::CloseWindows() {
  sentCommands_->close();
  directories_->close();
  emulator_->close();
  utilities_->close();
  // Exit with the table window open: its templates are written.
  if (customTable_->isVisible()) customTable_->SaveAtExit();
  customTable_->close();
  cmdList_->close();
  asciiTable_->close();
  parser_->close();
  parserLog_->close();
  // Closing writes "PortsAddCfg" and closes the port log windows.
  if (addPorts_ != nullptr) addPorts_->close();
  // Closing closes the hub's ports, files and log windows and writes
  // "CfgPortsB_test1".
  if (multiPort_ != nullptr) multiPort_->close();
  // Closing stops "Auto"; the configurations are written by the session.
  if (generator_ != nullptr) generator_->close();
  // Shown during the run: closing writes "FiltrSubstrConfig".
  if (packetCounter_ != nullptr) packetCounter_->CloseAtExit();
}

TFormSettParser* ToolMenu::ParserSettingsWindow() const { return parser_->SettingsWindow(); }

// The parser window's "Parser" target writes into "ParserHEX Log" while it
// is open; its background colour goes back into every list when it closes.
void ToolMenu::ConnectParserLog() {
  // Every line the parser sends to its log goes straight to parserLog_ with its colour.
  parser_->SetParserLogSink(
      [this](std::string_view line, uint32_t colour) { parserLog_->AddLine(line, colour); });
  connect(parser_, &TFormParser::parserLogRequested, this, [this] {
    if (session_ == nullptr) return;
    lorvex::HexParserSettingsStore& store = session_->hexParser();
    // The log opens with the background saved in the options of the parser's current list, and the
    // parser is then told whether the log actually opened.
    parserLog_->Open(store.Options(store.CurrentList()).parserLogBackground);
    parser_->SetParserLogOpen(parserLog_->IsLogOpen());
  });
  connect(parser_, &TFormParser::parserLogCloseRequested, parserLog_, &QWidget::close);
  // The background the closed log reports goes back into the session, so the next open uses it.
  connect(parserLog_, &ParserLogWindow::closed, this, [this](uint32_t background) {
    parser_->SetParserLogOpen(false);
    if (session_ != nullptr) session_->hexParser().SetParserLogBackground(background);
  });
}

// --- The menu ---------------------------------------------------------------------

void ToolMenu::BtAddFunctionsClick() {
  const ButtonBusy busy(menuButton_);
  // Each click toggles the menu between open and closed.
  SetMenuVisible(!open_);
}

void ToolMenu::CloseMenu() {
  if (open_) SetMenuVisible(false);
}

void ToolMenu::SetMenuVisible(bool open) {
  open_ = open;
  SetOpenLook(menuButton_, open);
  // QPointer entries become null once their control is deleted, and those are skipped.
  for (const QPointer<QWidget>& control : menuControls_) {
    if (control) control->setVisible(open);
  }
  grid_->setVisible(open);
  if (open) ScrollIntoViewLater(grid_);
}

// --- Display modes ----------------------------------------------------------------

void ToolMenu::MonDialogClick() {
  const ButtonBusy busy(modeButton_);
  // Switches the visible command panel and the session's monitor flag together; the flag is always
  // the inverse of dialog mode.
  ApplyDialogMode(!dialogMode_);
  if (session_ != nullptr) session_->SetMonitorMode(!dialogMode_);
}

// Changes only the menu's state, the command panel and the caption, and emits DialogModeChanged;
// writing the session is left to MonDialogClick and StoreToGlobal.
void ToolMenu::ApplyDialogMode(bool dialogMode) {
  dialogMode_ = dialogMode;
  if (commandPanel_) commandPanel_->setVisible(dialogMode);
  modeButton_->setText(dialogMode ? kMonitorModeCaption : kDialogModeCaption);
  emit DialogModeChanged(dialogMode);
}

// --- Forms Color ------------------------------------------------------------------

void ToolMenu::BTPalitraClick() {
  const ButtonBusy busy(colourButton_);
  // The dialog starts from the palette's button colour, not from the stored window colour.
  const QColor buttonFace = QPalette().color(QPalette::Button);
  // When chooser_ is set, it replaces the Qt colour dialog and receives the same start colour and
  // title.
  const QColor chosen = chooser_ ? chooser_(buttonFace, "Forms Color")
                                 : QColorDialog::getColor(buttonFace, window_, "Forms Color");
  // An invalid colour, which the Qt dialog returns on cancel, leaves the stored colour unchanged.
  if (!chosen.isValid()) return;
  // The choice stays only in windowColour_ until StoreToGlobal writes it to the global settings.
  windowColour_ = ToBgr(chosen);
  ApplyWindowColour();
}

// Only the main window's Window role changes; without a stored colour it takes the default
// palette's Window colour, which undoes an earlier choice.
void ToolMenu::ApplyWindowColour() {
  const QColor colour = StoredColour(windowColour_);
  QPalette p = window_->palette();
  p.setColor(QPalette::Window, colour.isValid() ? colour : QPalette().color(QPalette::Window));
  window_->setPalette(p);
}

// --- Windows ----------------------------------------------------------------------

void ToolMenu::SettBtClick() {
  const ButtonBusy busy(settButton_);
  // Each of these handlers sets the open look before opening its window, and the window's Closed
  // signal clears it.
  SetOpenLook(settButton_, true);
  directories_->Open();
}

void ToolMenu::CSLbtClick() {
  const ButtonBusy busy(sentButton_);
  SetOpenLook(sentButton_, true);
  sentCommands_->Open(StoredColour(windowColour_));
}

void ToolMenu::BtAnsListClick() {
  const ButtonBusy busy(emulatorButton_);
  SetOpenLook(emulatorButton_, true);
  emulator_->Open();
}

void ToolMenu::BtUtilitesClick() {
  const ButtonBusy busy(utilitiesButton_);
  SetOpenLook(utilitiesButton_, true);
  utilities_->Open();
}

void ToolMenu::BtTableCustomClick() {
  const ButtonBusy busy(customTableButton_);
  SetOpenLook(customTableButton_, true);
  customTable_->Open(StoredColour(windowColour_));
}

void ToolMenu::BtListCmdClick() {
  const ButtonBusy busy(cmdListButton_);
  SetOpenLook(cmdListButton_, true);
  cmdList_->Open(StoredColour(windowColour_));
}

void ToolMenu::BtBTASCIITABLEClick() {
  const ButtonBusy busy(asciiTableButton_);
  SetOpenLook(asciiTableButton_, true);
  asciiTable_->Open();
}

// --- Parser HEX ---------------------------------------------------------------------

void ToolMenu::BtParserClick() {
  // Without a session the parser has no settings store, so the click does nothing.
  if (session_ == nullptr) return;
  const ButtonBusy busy(parserButton_);
  parser_->Open(StoredColour(windowColour_), session_->CurrentSet());
  // The look follows whether the parser is actually on after Open, instead of being set
  // unconditionally.
  SetOpenLook(parserButton_, parser_->IsOn());
}

void ToolMenu::TerminalSetChanged() {
  // The parser follows the new set only while it is on; otherwise it picks the current set up on
  // its next Open.
  if (session_ != nullptr && parser_->IsOn()) parser_->SelectParserList(session_->CurrentSet());
}
