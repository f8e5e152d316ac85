/*
 * Builds the send row: the command line with its history pop-up, the suffix field with its
 * checksum-marker list, the send-mode box and the per-port send buttons, and passes each action to
 * the terminal's send pipeline. shownLine_ and shownSuffix_ hold the texts last shown, so
 * RefreshFromCore reloads the fields only when the core's panel record has changed. loading_ keeps
 * the change handlers from writing reloaded values back. Edits reach the core's panel record at
 * once and, once a session is bound, its current set. Both lists are children of the host window
 * and float over the panel; their keys and focus loss arrive through eventFilter.
 */
#include "ui/send/command_panel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "core/port_identity.h"
#include "send/checksum_markers.h"
#include "send/command_line.h"
#include "send/suffix_text.h"
#include "terminal/settings_session.h"
#include "ui/widgets/button_busy.h"
#include "ui/widgets/ui_text.h"

namespace {

// The down arrow of the two small buttons beside the fields.
const QString kDownArrow = QString::fromUtf8("\u25BC");
// The most rows a pop-up list is sized for; a longer list scrolls inside that height.
constexpr int kPopupRows = 12;

// Both the main keyboard's Return and the keypad's Enter count.
bool IsEnterKey(const QKeyEvent* key) {
  return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// A stored colour is a system colour code when its high byte is set; those
// leave the field's own look.
bool IsPlainColour(uint32_t colour) { return (colour & 0xFF000000u) == 0; }

// Starts from a default-constructed palette, so a system colour code brings back the standard base
// or text colour instead of keeping an earlier custom one. Plain colours are stored in BGR order
// and converted by FromBgr.
void PaintText(QWidget* w, uint32_t background, uint32_t font) {
  QPalette p = w->palette();
  const QPalette normal;
  p.setColor(QPalette::Base, IsPlainColour(background) ? FromBgr(background)
                                                       : normal.color(QPalette::Base));
  p.setColor(QPalette::Text, IsPlainColour(font) ? FromBgr(font) : normal.color(QPalette::Text));
  w->setPalette(p);
}

// Ports up to kLastAPort are named A_n. Later ports are counted from kFirstBPort, so kFirstBPort
// shows as B_1 and the port after it as B_2.
QString DefaultPortCaption(lorvex::PortNumber port) {
  return port <= lorvex::kLastAPort ? QString("A_%1").arg(port)
                                    : QString("B_%1").arg(port - lorvex::kFirstBPort + 1);
}

}  // namespace

CommandPanel::CommandPanel(lorvex::MainTerminal& terminal, QWidget* host)
    : QFrame(host), terminal_(terminal), host_(host) {
  setObjectName("MainPanel");
  setFrameShape(QFrame::StyledPanel);
  BuildControls();
  ConnectHandlers();
  RefreshFromCore();
}

void CommandPanel::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 3, 4, 3);
  layout->setSpacing(3);

  auto* row = new QHBoxLayout();
  row->setSpacing(0);
  commandLine_ = new QLineEdit(this);
  commandLine_->setObjectName("MainStrCmd");
  // Room for the longest packet the encoder takes, written in HEX.
  commandLine_->setMaxLength(static_cast<int>(lorvex::kMaxPacketBytes) * 3);
  // The tooltip lists the key bindings one per line; eventFilter carries them out.
  commandLine_->setToolTip(FromCp1251(std::string(lorvex::kHelpEnter) + "\n" +
                                      std::string(lorvex::kHelpCtrlEnter) + "\n" +
                                      std::string(lorvex::kHelpEsc) + "\n" +
                                      std::string(lorvex::kHelpDown) + "\n" +
                                      std::string(lorvex::kHelpUp)));
  historyButton_ = new QPushButton(kDownArrow, this);
  historyButton_->setObjectName("Button50");
  historyButton_->setFixedWidth(22);
  // NoFocus means clicking the arrow does not take the focus from the command line.
  historyButton_->setFocusPolicy(Qt::NoFocus);
  sendButton_ = new QPushButton("->", this);
  sendButton_->setObjectName("BtSend");
  sendButton_->setFixedWidth(36);
  // The field starts with the default suffix; LoadFromCore replaces it with the core's text.
  suffix_ = new QLineEdit(QString::fromLatin1(lorvex::kSuffixFieldDefault.data(),
                                              static_cast<int>(lorvex::kSuffixFieldDefault.size())),
                          this);
  suffix_->setObjectName("AddStrCmd");
  suffix_->setToolTip(FromCp1251(lorvex::kSuffixFieldHint));
  suffix_->setFixedWidth(200);
  markerButton_ = new QPushButton(kDownArrow, this);
  markerButton_->setObjectName("Button51");
  markerButton_->setFixedWidth(22);
  markerButton_->setFocusPolicy(Qt::NoFocus);
  sendMode_ = new QComboBox(this);
  sendMode_->setObjectName("cbbSendMode");
  sendMode_->addItems({"ASCII", "HEX", "DEC"});
  sendMode_->setToolTip("Send mode");
  row->addWidget(commandLine_, 1);
  row->addWidget(historyButton_);
  row->addSpacing(4);
  row->addWidget(sendButton_);
  row->addSpacing(8);
  row->addWidget(new QLabel("Suffix:", this));
  row->addSpacing(3);
  row->addWidget(suffix_);
  row->addWidget(markerButton_);
  row->addSpacing(8);
  row->addWidget(sendMode_);
  layout->addLayout(row);
  layout->addWidget(BuildSendToPortPanel());

  // The two lists float over the window and are hidden until asked for.
  history_ = new QListWidget(host_);
  history_->setObjectName("lstFastOldCmd");
  markers_ = new QListWidget(host_);
  markers_->setObjectName("LBTail");
  markers_->clear();
  // Each checksum marker becomes one row, in the order kChecksumMarkers gives them.
  for (std::string_view marker : lorvex::kChecksumMarkers) markers_->addItem(FromCp1251(marker));
  for (QListWidget* list : {history_, markers_}) {
    list->hide();
    list->setFrameShape(QFrame::Box);
    // The filter lets Enter and Escape pick from or close a list, and lets a list close when it
    // loses focus.
    list->installEventFilter(this);
  }
  // The two edit fields are filtered too, so Enter, Escape and the arrows are handled before
  // QLineEdit acts on them.
  commandLine_->installEventFilter(this);
  suffix_->installEventFilter(this);
}

QWidget* CommandPanel::BuildSendToPortPanel() {
  auto* panel = new QGroupBox("Sending to an additional port", this);
  panel->setObjectName("pnlSendInAdd");
  sendToPort_ = panel;
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(4, 1, 4, 1);
  row->setSpacing(2);
  sendToAll_ = new QPushButton("Send packet to all open ports", panel);
  sendToAll_->setObjectName("Bt3");
  row->addWidget(sendToAll_);
  row->addSpacing(6);
  // Button i sends to port i + 1. All buttons start disabled; RefreshFromCore enables the ones the
  // pipeline reports as enabled.
  for (std::size_t i = 0; i < portButtons_.size(); ++i) {
    const auto port = static_cast<lorvex::PortNumber>(i + 1);
    auto* b = new QPushButton(DefaultPortCaption(port), panel);
    b->setObjectName(QString::fromStdString(lorvex::SendToPortButtonName(port)));
    b->setMinimumWidth(20);
    b->setMaximumWidth(48);
    b->setEnabled(false);
    portButtons_[i] = b;
    row->addWidget(b);
  }
  row->addStretch(1);
  return panel;
}

void CommandPanel::ConnectHandlers() {
  connect(sendButton_, &QPushButton::clicked, this, &CommandPanel::BtSendClick);
  connect(historyButton_, &QPushButton::clicked, this, &CommandPanel::Button50Click);
  connect(markerButton_, &QPushButton::clicked, this, &CommandPanel::Button51Click);
  connect(commandLine_, &QLineEdit::textChanged, this, &CommandPanel::MainStrCmdChange);
  connect(suffix_, &QLineEdit::textChanged, this, &CommandPanel::AddStrCmdChange);
  connect(sendMode_, &QComboBox::currentIndexChanged, this, &CommandPanel::cbbSendModeChange);
  connect(history_, &QListWidget::itemDoubleClicked, this, &CommandPanel::PickHistoryItem);
  connect(markers_, &QListWidget::itemDoubleClicked, this, &CommandPanel::PickMarker);
  connect(sendToAll_, &QPushButton::clicked, this, &CommandPanel::Bt3Click);
  for (std::size_t i = 0; i < portButtons_.size(); ++i) {
    const int port = static_cast<int>(i + 1);
    // The port is captured by value, so each button's lambda keeps its own number.
    connect(portButtons_[i], &QPushButton::clicked, this,
            [this, port] { AddPortButtonClick(port); });
  }
}

// --- Binding to the settings --------------------------------------------------

void CommandPanel::SetSettingsSession(lorvex::SettingsSession* session) {
  // Binding a session reloads the fields from the core at once.
  session_ = session;
  LoadFromCore();
}

void CommandPanel::LoadFromCore() {
  const lorvex::CommandPanelTexts& texts = terminal_.sendingModes().panel();
  // loading_ keeps textChanged and currentIndexChanged from writing the values being loaded back
  // into the core and the set.
  loading_ = true;
  // A field is set only when the core's text differs from what was last shown, so the cursor and
  // selection stay put when nothing changed.
  if (texts.suffix != shownSuffix_) suffix_->setText(FromCp1251(texts.suffix));
  if (texts.commandLine != shownLine_) commandLine_->setText(FromCp1251(texts.commandLine));
  sendMode_->setCurrentIndex(static_cast<int>(texts.sendMode));
  // The shown texts are updated after the fields, so the next RefreshFromCore finds nothing new.
  shownLine_ = texts.commandLine;
  shownSuffix_ = texts.suffix;
  loading_ = false;
}

void CommandPanel::SetFieldLook(uint32_t background, uint32_t font, bool bold) {
  for (QWidget* w : {static_cast<QWidget*>(commandLine_), static_cast<QWidget*>(suffix_),
                     static_cast<QWidget*>(history_), static_cast<QWidget*>(markers_)}) {
    PaintText(w, background, font);
  }
  // Only the two edit fields take the bold setting, and a font is set again only when its boldness
  // actually changes.
  for (QWidget* w : {static_cast<QWidget*>(commandLine_), static_cast<QWidget*>(suffix_)}) {
    QFont f = w->font();
    if (f.bold() == bold) continue;
    f.setBold(bold);
    w->setFont(f);
  }
}

// Without a session this does nothing. The suffix is written only when SuffixToStoreOnLeave
// returns a value, the line only when CommandLineStoredInSet accepts it, and the send mode every
// time, as its combo index.
void CommandPanel::StoreToSet() {
  if (session_ == nullptr) return;
  lorvex::TerminalSet& set = session_->Current();
  if (auto stored = lorvex::SuffixToStoreOnLeave(SuffixText(), set.suffix)) set.suffix = *stored;
  const std::string line = CommandText();
  if (lorvex::CommandLineStoredInSet(line)) set.commandLine = line;
  set.sendMode = static_cast<uint8_t>(CurrentSendMode());
}

void CommandPanel::RefreshFromCore() {
  // The sending modes and the macros may have put a command into the line.
  const lorvex::CommandPanelTexts& texts = terminal_.sendingModes().panel();
  if (texts.commandLine != shownLine_ || texts.suffix != shownSuffix_ ||
      static_cast<int>(texts.sendMode) != sendMode_->currentIndex()) {
    LoadFromCore();
  }
  const lorvex::SendPipeline& pipeline = terminal_.send();
  bool anyOpen = false;
  // Each button mirrors the pipeline's state for its port: its enabled flag, its caption (the
  // default A_n or B_n when the caption is empty) and its hint. Sending to all ports is enabled
  // when at least one port button is.
  for (std::size_t i = 0; i < portButtons_.size(); ++i) {
    const auto port = static_cast<lorvex::PortNumber>(i + 1);
    const lorvex::AddPortButton& state = pipeline.AddPortButtonOf(port);
    QPushButton* b = portButtons_[i];
    b->setEnabled(state.enabled);
    b->setText(state.caption.empty() ? DefaultPortCaption(port) : FromCp1251(state.caption));
    b->setToolTip(FromCp1251(state.hint));
    anyOpen = anyOpen || state.enabled;
  }
  sendToAll_->setEnabled(anyOpen);
}

lorvex::SendMode CommandPanel::CurrentSendMode() const {
  return lorvex::SendModeFromIndex(sendMode_->currentIndex());
}

std::string CommandPanel::CommandText() const { return ToCp1251(commandLine_->text()); }
std::string CommandPanel::SuffixText() const { return ToCp1251(suffix_->text()); }

// --- Keys -----------------------------------------------------------------------

bool CommandPanel::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool press = type == QEvent::KeyPress;
    // Auto-repeated releases are ignored, so a held arrow acts once, when it is let go. Enter and
    // Escape act on the press.
    const bool release = type == QEvent::KeyRelease && !key->isAutoRepeat();
    if (watched == commandLine_) {
      if (press && IsEnterKey(key)) {
        // Ctrl+Enter sends and keeps the line; plain Enter sends and clears it.
        if ((key->modifiers() & Qt::ControlModifier) != 0) {
          MainStrCmdCtrlEnter();
        } else {
          MainStrCmdEnter();
        }
        // Returning true consumes the key, so QLineEdit never sees it.
        return true;
      }
      if (press && key->key() == Qt::Key_Escape) {
        commandLine_->clear();
        return true;
      }
      if (release && key->key() == Qt::Key_Down) ShowHistoryPopup();
      // Releasing Up clears the logs and views; it does not step through the history.
      if (release && key->key() == Qt::Key_Up) lorvex::ClearLogsAndViews(terminal_.log());
      // Other keys, the arrows included, still reach the field.
      return false;
    }
    if (watched == suffix_) {
      if (press && IsEnterKey(key)) return true;  // swallowed: sends nothing
      if (press && key->key() == Qt::Key_Escape) {
        suffix_->clear();
        return true;
      }
      if (release && key->key() == Qt::Key_Down) ShowMarkerList();
      return false;
    }
    // In the lists only presses are handled; keys other than Enter and Escape go on to the list's
    // own navigation.
    if (watched == history_ && press) {
      if (IsEnterKey(key)) {
        // Enter on a list with no current item is consumed and picks nothing.
        if (history_->currentItem() != nullptr) PickHistoryItem();
        return true;
      }
      if (key->key() == Qt::Key_Escape) {
        CloseHistoryPopup(true);
        return true;
      }
    }
    if (watched == markers_ && press) {
      if (IsEnterKey(key)) {
        if (markers_->currentItem() != nullptr) PickMarker();
        return true;
      }
      if (key->key() == Qt::Key_Escape) {
        CloseMarkerList(true);
        return true;
      }
    }
    return false;
  }
  // Losing focus stores the suffix, and closes an open list without moving the focus back.
  if (type == QEvent::FocusOut) {
    if (watched == suffix_) AddStrCmdExit();
    if (watched == history_) CloseHistoryPopup(false);
    if (watched == markers_) CloseMarkerList(false);
  }
  return false;
}

// A click on the panel itself closes both pop-ups before the normal handling.
void CommandPanel::mousePressEvent(QMouseEvent* event) {
  HidePopups();
  QFrame::mousePressEvent(event);
}

void CommandPanel::HidePopups() {
  CloseHistoryPopup(false);
  CloseMarkerList(false);
}

// --- Command line -----------------------------------------------------------------

void CommandPanel::MainStrCmdEnter() {
  // The send helper returns the text the line should show afterwards, and ShowCommandLine writes
  // it only if it differs.
  const std::string line =
      lorvex::SendLineAndClear(terminal_.send(), CommandText(), SuffixText(), CurrentSendMode());
  ShowCommandLine(line);
  emit CommandSent();
}

void CommandPanel::MainStrCmdCtrlEnter() {
  const std::string line =
      lorvex::SendLineAndKeep(terminal_.send(), CommandText(), SuffixText(), CurrentSendMode());
  ShowCommandLine(line);
  emit CommandSent();
}

void CommandPanel::BtSendClick() {
  const ButtonBusy busy(sendButton_);
  // The button sends the way Ctrl+Enter does and keeps the line.
  MainStrCmdCtrlEnter();
  // In dialog mode the focus is put back on the command line after the click.
  if (dialogMode_) commandLine_->setFocus();
}

void CommandPanel::ShowCommandLine(const std::string& line) {
  const QString text = FromCp1251(line);
  if (text != commandLine_->text()) commandLine_->setText(text);
}

void CommandPanel::MainStrCmdChange() {
  // Typing goes to the core's panel record at once; the set takes only lines that
  // CommandLineStoredInSet accepts.
  if (loading_) return;
  shownLine_ = CommandText();
  terminal_.sendingModes().panel().commandLine = shownLine_;
  if (session_ != nullptr && lorvex::CommandLineStoredInSet(shownLine_)) {
    session_->Current().commandLine = shownLine_;
  }
}

// --- History pop-up -----------------------------------------------------------------

void CommandPanel::Button50Click() {
  const ButtonBusy busy(historyButton_);
  ShowHistoryPopup();
}

void CommandPanel::ShowHistoryPopup() {
  // Only one list is open at a time.
  CloseMarkerList(false);
  history_->clear();
  // The pop-up is rebuilt on every opening, from the history items for the current line text.
  for (const std::string& entry : terminal_.send().history().PopupItems(CommandText())) {
    history_->addItem(FromCp1251(entry));
  }
  // As wide as the command line and the button beside it.
  const int width = commandLine_->width() + historyButton_->width() + 1;
  history_->setGeometry(PopupRectAbove(commandLine_, width, history_->count()));
  // The first row is made current so that Enter picks it straight away.
  if (history_->count() > 0) history_->setCurrentRow(0);
  history_->show();
  history_->raise();
  if (dialogMode_) history_->setFocus();
}

void CommandPanel::PickHistoryItem() {
  const QListWidgetItem* item = history_->currentItem();
  if (item != nullptr) commandLine_->setText(item->text());
  CloseHistoryPopup(true);
}

void CommandPanel::CloseHistoryPopup(bool focusBack) {
  // Closing a list that is already hidden does nothing, so a stray close never moves the focus.
  if (history_->isHidden()) return;
  history_->hide();
  if (focusBack && dialogMode_) commandLine_->setFocus();
}

// The rectangle, in the window's coordinates, of a list that opens upwards
// from the anchor's top-left corner (downwards when there is no room above).
QRect CommandPanel::PopupRectAbove(QWidget* anchor, int width, int rows) const {
  // A row is the list font's height plus 2, and at least 12 pixels. With a 14-pixel font and 20
  // items, height = 12 × 16 + 6 = 198. An empty list still gets one row: 16 + 6 = 22.
  const int rowHeight = std::max(history_->fontMetrics().height() + 2, 12);
  const int height = std::clamp(rows, 1, kPopupRows) * rowHeight + 6;
  const QPoint corner = anchor->mapTo(host_, QPoint(0, 0));
  // If the anchor's top is at y = 150 and the height is 198, there is no room above, so the list
  // opens below the anchor.
  const int top = corner.y() >= height ? corner.y() - height : corner.y() + anchor->height();
  return {corner.x(), top, width, height};
}

// --- Suffix field and marker list -----------------------------------------------------

void CommandPanel::AddStrCmdChange() {
  // Suffix edits go to the core's record and mark the sets as changed; the set itself takes the
  // suffix only when the field loses focus.
  if (loading_) return;
  shownSuffix_ = SuffixText();
  terminal_.sendingModes().panel().suffix = shownSuffix_;
  if (session_ != nullptr) session_->config().MarkSetsChanged();
}

void CommandPanel::AddStrCmdExit() {
  if (session_ == nullptr) return;
  lorvex::TerminalSet& set = session_->Current();
  // The suffix is stored only when SuffixToStoreOnLeave returns a value. The sets are then saved,
  // and a failed save is reported through the prompt.
  const auto stored = lorvex::SuffixToStoreOnLeave(SuffixText(), set.suffix);
  if (!stored) return;
  set.suffix = *stored;
  if (const lorvex::Error e = session_->config().SaveSets(); e.failed())
    terminal_.prompt().ShowMessage(e.message);
}

void CommandPanel::Button51Click() {
  const ButtonBusy busy(markerButton_);
  ShowMarkerList();
}

void CommandPanel::ShowMarkerList() {
  CloseHistoryPopup(false);
  // A second request while the list is open does nothing.
  if (markers_->isVisible()) return;
  QWidget* stats = statisticsPanel_.data();
  // When the statistics panel is visible the list covers exactly its rectangle; otherwise it pops
  // up from the suffix field, like the history list.
  if (stats != nullptr && stats->isVisible()) {
    // These flags record what was hidden, so CloseMarkerList can show it again.
    statisticsWasShown_ = true;
    markers_->setGeometry(QRect(stats->mapTo(host_, QPoint(0, 0)), stats->size()));
    // The list takes the panel's place; the layout keeps the place for it.
    QSizePolicy keepPlace = stats->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    stats->setSizePolicy(keepPlace);
    stats->hide();
  } else {
    statisticsWasShown_ = false;
    markers_->setGeometry(PopupRectAbove(suffix_, suffix_->width() + markerButton_->width(),
                                         markers_->count()));
  }
  // The send-file button, if present and visible, is hidden while the list is open.
  sendFileWasShown_ = sendFileButton_ && sendFileButton_->isVisible();
  if (sendFileWasShown_) sendFileButton_->hide();
  // The current row is kept between openings; only the first opening sets it to row 0.
  if (markers_->currentRow() < 0) markers_->setCurrentRow(0);
  markers_->show();
  markers_->raise();
  if (dialogMode_) markers_->setFocus();
}

void CommandPanel::PickMarker() {
  const QListWidgetItem* item = markers_->currentItem();
  if (item != nullptr) suffix_->setText(item->text());
  CloseMarkerList(true);
}

void CommandPanel::CloseMarkerList(bool focusBack) {
  if (markers_->isHidden()) return;
  markers_->hide();
  // Shows the statistics panel again and clears its retain-size flag, undoing what ShowMarkerList
  // did.
  if (statisticsWasShown_ && statisticsPanel_) {
    statisticsPanel_->show();
    QSizePolicy normal = statisticsPanel_->sizePolicy();
    normal.setRetainSizeWhenHidden(false);
    statisticsPanel_->setSizePolicy(normal);
  }
  statisticsWasShown_ = false;
  if (sendFileWasShown_ && sendFileButton_) sendFileButton_->show();
  sendFileWasShown_ = false;
  if (focusBack && dialogMode_) suffix_->setFocus();
}

// --- Send mode and additional ports ------------------------------------------------

void CommandPanel::cbbSendModeChange(int index) {
  // A mode change goes to the core and, with a session bound, to the current set, which marks the
  // sets as changed.
  if (loading_) return;
  const lorvex::SendMode mode = lorvex::SendModeFromIndex(index);
  terminal_.sendingModes().panel().sendMode = mode;
  if (session_ == nullptr) return;
  session_->Current().sendMode = static_cast<uint8_t>(mode);
  session_->config().MarkSetsChanged();
}

void CommandPanel::AddPortButtonClick(int port) {
  // port counts from 1, matching the buttons built in BuildSendToPortPanel.
  QPushButton* button = portButtons_[static_cast<std::size_t>(port - 1)];
  const ButtonBusy busy(button);
  terminal_.send().SendToAddPort(CommandText(), SuffixText(), CurrentSendMode(),
                                 static_cast<lorvex::PortNumber>(port));
  emit CommandSent();
}

void CommandPanel::Bt3Click() {
  const ButtonBusy busy(sendToAll_);
  // Sends the current line and suffix in the selected mode to every open port.
  terminal_.send().SendToAllOpenPorts(CommandText(), SuffixText(), CurrentSendMode());
  emit CommandSent();
}
