/*
 * Shows and edits the sender's current command list: its number and name, the sending and data
 * modes, and kRows rows of active flag, command, tail, pause and send button. Edits in the
 * controls write straight into lists_.Current(), except while showing_ is set, when ShowList and
 * ShowOptions fill the controls themselves. The sending runs elsewhere, so viewTimer_ polls the
 * sender's current list and Revision(), repaints what changed, and shows the sender's queued
 * messages. Two popup lists, checksum templates and list names, open under a field through
 * eventFilter. Double-clicking a command opens the TForm8 editor.
 */
#include "ui/cmdlist/command_list_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "send/checksum_markers.h"
#include "ui/cmdlist/command_edit_dialog.h"
#include "ui/widgets/button_busy.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"

namespace {

// CounterTick asks the sender for the statistics text once a second, but only while the window is
// open.
constexpr int kCounterMs = 1000;
constexpr int kPopupHeight = 220;
constexpr const char* kTailHint =
    " To display the templates of checksums, click the down arrow or double-click";

// The pattern also accepts an empty string, so every handler that reads a Digits field checks for
// empty text first. Digits(3) accepts "" through "999".
QRegularExpressionValidator* Digits(int count, QObject* parent) {
  return new QRegularExpressionValidator(QRegularExpression(QString("[0-9]{0,%1}").arg(count)),
                                         parent);
}

void SetBold(QWidget* w, bool bold) {
  QFont f = w->font();
  f.setBold(bold);
  w->setFont(f);
}

// A lone radio button that the window unticks itself.
void Untick(QRadioButton* button) {
  // Qt will not uncheck a checked auto-exclusive button, so exclusivity is switched off around
  // setChecked(false).
  button->setAutoExclusive(false);
  button->setChecked(false);
  button->setAutoExclusive(true);
}

}  // namespace

TForm7::TForm7(lorvex::CommandListSender& lists, lorvex::Prompt& prompt, QWidget* parent)
    : QWidget(parent, Qt::Window), lists_(lists), prompt_(prompt) {
  setObjectName("Form7");
  setWindowTitle("Command List");
  setMinimumWidth(860);
  resize(860, 800);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuildListChooser());
  layout->addWidget(BuildOptions());
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  auto* rowsArea = new QWidget(scroll);
  BuildRows(rowsArea);
  scroll->setWidget(rowsArea);
  layout->addWidget(scroll, 1);
  layout->addWidget(BuildFooter());

  listTail_ = new QListWidget(this);
  listTail_->setObjectName("ListTail");
  // One popup entry per checksum marker, in the order of kChecksumMarkers.
  for (const std::string_view marker : lorvex::kChecksumMarkers) {
    listTail_->addItem(FromCp1251(marker));
  }
  listGroup_ = new QListWidget(this);
  listGroup_->setObjectName("ListGroup");
  for (QListWidget* popup : {listTail_, listGroup_}) {
    popup->hide();
    // The filter lets Escape and focus loss hide a popup.
    popup->installEventFilter(this);
  }
  connect(listTail_, &QListWidget::itemActivated, this, [this] { ListTailChosen(); });
  connect(listGroup_, &QListWidget::itemActivated, this, [this] { ListGroupChosen(); });

  // One editor is made here and reused for every double-click on a command.
  editor_ = new TForm8(prompt_, this);

  counterTimer_ = new QTimer(this);
  counterTimer_->setObjectName("TimerCnt");
  counterTimer_->setInterval(kCounterMs);
  connect(counterTimer_, &QTimer::timeout, this, &TForm7::CounterTick);
  viewTimer_ = new QTimer(this);
  viewTimer_->setInterval(kViewRefreshMs);
  connect(viewTimer_, &QTimer::timeout, this, &TForm7::RefreshView);
  // The view timer runs from construction on; RefreshView does nothing visible while the window is
  // hidden.
  viewTimer_->start();
  // setChecked does not emit clicked, so ModeClick does not run and the sender's mode is left
  // alone; Open later shows the real mode through ShowOptions.
  manual_->setChecked(true);
}

QPushButton* TForm7::AddButton(const char* name, const QString& caption, const char* hint) {
  auto* b = new QPushButton(caption, this);
  b->setObjectName(name);
  if (hint != nullptr) b->setToolTip(hint);
  return b;
}

lorvex::CommandListRow& TForm7::Row(int r) {
  // r is 1-based (1..kRows) and refers to whichever list is current at the moment of the call.
  return lists_.Current().rows[static_cast<std::size_t>(r - 1)];
}

// --- Building ----------------------------------------------------------------------

QWidget* TForm7::BuildListChooser() {
  auto* box = new QWidget(this);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  numList_ = new QLineEdit(box);
  numList_->setObjectName("NumListEdit");
  numList_->setValidator(Digits(3, numList_));
  numList_->setFixedWidth(48);
  name_ = new QLineEdit(box);
  name_->setObjectName("NameList");
  name_->setMaxLength(static_cast<int>(lorvex::CommandList::kNameCapacity));
  name_->setToolTip("Double click or down arrow opens the list of command groups");
  name_->installEventFilter(this);
  auto* arrow = AddButton("btn1", QString(QChar(0x2193)));
  arrow->setFixedWidth(28);
  prev_ = AddButton("ListPrev", "<<<");
  next_ = AddButton("ListNext", ">>>");
  row->addWidget(numList_);
  row->addWidget(name_, 1);
  row->addWidget(arrow);
  row->addWidget(prev_);
  row->addWidget(next_);

  // Bold marks a typed number that has not been entered yet; ShowList sets it back to normal.
  connect(numList_, &QLineEdit::textEdited, this, [this] { SetBold(numList_, true); });
  connect(numList_, &QLineEdit::returnPressed, this, &TForm7::NumListEnter);
  connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // textChanged also fires when ShowList fills the field, so the list is written only for the
    // user's own edits.
    if (showing_) return;
    lists_.Current().name = ToCp1251(text);
  });
  connect(arrow, &QPushButton::clicked, this, [this] { OpenListGroup(true); });
  // The sender moves its current list; ShowList then redraws everything for the new list.
  connect(prev_, &QPushButton::clicked, this, [this] {
    lists_.PreviousList();
    ShowList();
  });
  connect(next_, &QPushButton::clicked, this, [this] {
    lists_.NextList();
    ShowList();
  });
  return box;
}

QWidget* TForm7::BuildOptions() {
  auto* box = new QWidget(this);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);

  auto* sending = new QGroupBox("SendingMode", box);
  sending->setObjectName("SendingMode");
  auto* s = new QHBoxLayout(sending);
  manual_ = new QRadioButton("Manual", sending);
  manual_->setObjectName("RBModeManual");
  auto_ = new QRadioButton("Auto", sending);
  auto_->setObjectName("RBModeAuto");
  cyclic_ = new QCheckBox("Cyclic", sending);
  cyclic_->setObjectName("isRound");
  allLists_ = new QCheckBox("All Lists:", sending);
  allLists_->setObjectName("isAllList");
  first_ = new QLineEdit("1", sending);
  first_->setObjectName("LStart");
  auto* dash = new QLabel("-", sending);
  dash->setObjectName("Label1");
  last_ = new QLineEdit("100", sending);
  last_->setObjectName("LEnd");
  for (QLineEdit* e : {first_, last_}) {
    e->setValidator(Digits(3, e));
    e->setFixedWidth(40);
  }
  for (QWidget* w :
       std::initializer_list<QWidget*>{manual_, auto_, cyclic_, allLists_, first_, dash, last_}) {
    s->addWidget(w);
  }
  row->addWidget(sending);

  auto* dataBox = new QGroupBox("DataMode(Send)", box);
  dataBox->setObjectName("DataMode");
  auto* d = new QHBoxLayout(dataBox);
  const char* names[] = {"RBASCII", "RBHEX", "rbDEC"};
  const char* captions[] = {"ASCII", "HEX", "DEC"};
  for (int m = 0; m < 3; ++m) {
    auto* b = new QRadioButton(captions[m], dataBox);
    b->setObjectName(names[m]);
    dataModes_[static_cast<std::size_t>(m)] = b;
    d->addWidget(b);
    connect(b, &QRadioButton::clicked, this, [this, m] {
      // m is 0, 1 or 2, the same index that ShowList uses to tick a button from the list's
      // dataMode.
      if (!showing_) lists_.SetDataMode(m);
    });
  }
  row->addWidget(dataBox);

  start_ = AddButton("Button33", ">");
  oneTime_ = new QCheckBox("One time", box);
  oneTime_->setObjectName("chk1");
  oneTime_->setToolTip("Automatically remove team activity when manually sent");
  all_ = new QCheckBox("Выбрать/очистить все", box);
  all_->setObjectName("CheckBox33");
  row->addWidget(start_);
  row->addWidget(oneTime_);
  row->addWidget(all_);
  row->addStretch();

  connect(manual_, &QRadioButton::clicked, this, [this] { ModeClick(false); });
  connect(auto_, &QRadioButton::clicked, this, [this] { ModeClick(true); });
  connect(cyclic_, &QCheckBox::clicked, this, [this](bool on) { lists_.SetCyclic(on); });
  // ShowOptions runs after the change so the first and last fields get enabled or disabled.
  connect(allLists_, &QCheckBox::clicked, this, [this](bool on) {
    lists_.SetAllLists(on);
    ShowOptions();
  });
  connect(first_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // Each keystroke is stored: typing "12" calls SetFirstList(1) and then SetFirstList(12).
    // editingFinished then rewrites the field from the options, so a cleared field shows the value
    // still in force.
    if (!text.isEmpty()) lists_.SetFirstList(text.toInt());
  });
  connect(last_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!text.isEmpty()) lists_.SetLastList(text.toInt());
  });
  connect(first_, &QLineEdit::editingFinished, this, &TForm7::ShowOptions);
  connect(last_, &QLineEdit::editingFinished, this, &TForm7::ShowOptions);
  connect(start_, &QPushButton::clicked, this, &TForm7::Button33Click);
  connect(oneTime_, &QCheckBox::toggled, this, [this](bool on) { lists_.SetOneTime(on); });
  connect(all_, &QCheckBox::clicked, this, [this](bool on) {
    // Every row of the current list gets the same flag; ShowList repaints the checkboxes through
    // ShowState.
    for (lorvex::CommandListRow& r : lists_.Current().rows) r.active = on;
    ShowList();
  });
  return box;
}

void TForm7::BuildRows(QWidget* rowsArea) {
  auto* grid = new QGridLayout(rowsArea);
  grid->setVerticalSpacing(1);
  grid->setColumnStretch(2, 1);
  for (int r = 1; r <= kRows; ++r) {
    RowControls& c = rows_[static_cast<std::size_t>(r - 1)];
    c.active = new QCheckBox(rowsArea);
    // Object names number the widgets across the grid: row r's command is Edit r, its tail Edit
    // kRows+r and its pause Edit 2*kRows+r.
    c.active->setObjectName(QString("CheckBox%1").arg(r));
    c.command = new QLineEdit(rowsArea);
    c.command->setObjectName(QString("Edit%1").arg(r));
    c.command->setMaxLength(static_cast<int>(lorvex::CommandList::kCommandCapacity));
    c.tail = new QLineEdit(rowsArea);
    c.tail->setObjectName(QString("Edit%1").arg(kRows + r));
    c.tail->setMaxLength(static_cast<int>(lorvex::CommandList::kTailCapacity));
    c.tail->setFixedWidth(150);
    c.pause = new QLineEdit(rowsArea);
    c.pause->setObjectName(QString("Edit%1").arg(2 * kRows + r));
    c.pause->setValidator(Digits(6, c.pause));
    c.pause->setFixedWidth(64);
    if (r == 1) c.pause->setToolTip("Pause after sending command, ms");
    c.send = new QPushButton(">>>", rowsArea);
    c.send->setObjectName(QString("Button%1").arg(r));
    auto* number = new QLabel(QString::number(r), rowsArea);
    for (QWidget* w :
         std::initializer_list<QWidget*>{c.active, c.command, c.tail, c.pause, c.send}) {
      // The "tag" property carries the row number that eventFilter reads; widgets without it read
      // as 0.
      w->setProperty("tag", r);
    }
    // Filtering these fields lets a double-click or the Down key open the editor or the tail
    // popup.
    for (QLineEdit* e : {c.command, c.tail, c.pause}) e->installEventFilter(this);
    grid->addWidget(number, r - 1, 0);
    grid->addWidget(c.active, r - 1, 1);
    grid->addWidget(c.command, r - 1, 2);
    grid->addWidget(c.tail, r - 1, 3);
    grid->addWidget(c.pause, r - 1, 4);
    grid->addWidget(c.send, r - 1, 5);

    connect(c.send, &QPushButton::clicked, this, [this, r] { ButtonCmdClick(r); });
    connect(c.active, &QCheckBox::clicked, this,
            [this, r](bool on) { CheckBoxActCmdClick(r, on); });
    connect(c.command, &QLineEdit::textChanged, this, [this, r](const QString& text) {
      if (!showing_) Row(r).command = ToCp1251(text);
    });
    connect(c.tail, &QLineEdit::textChanged, this, [this, r](const QString& text) {
      if (showing_) return;
      Row(r).tail = ToCp1251(text);
      // The tooltip follows the tail text, with the hint about the templates appended.
      rows_[static_cast<std::size_t>(r - 1)].tail->setToolTip(text + kTailHint);
    });
    connect(c.pause, &QLineEdit::textChanged, this, [this, r](const QString& text) {
      // An empty pause is not stored, so the row keeps its previous pause until a number is typed.
      if (!showing_ && !text.isEmpty()) Row(r).pauseMs = text.toInt();
    });
    // An empty field shows the pause in force again.
    connect(c.pause, &QLineEdit::editingFinished, this, [this, r] {
      QLineEdit* pause = rows_[static_cast<std::size_t>(r - 1)].pause;
      if (pause->text().isEmpty()) pause->setText(QString::number(Row(r).pauseMs));
    });
  }
  // There is one countdown field for the whole grid; ShowState lays it over the pause field of the
  // row that is counting down.
  timeout_ = new QLineEdit(rowsArea);
  timeout_->setObjectName("Timeout");
  timeout_->setValidator(Digits(6, timeout_));
  PaintField(timeout_, kYellow);
  timeout_->hide();
  connect(timeout_, &QLineEdit::returnPressed, this, &TForm7::TimeoutEnter);
}

QWidget* TForm7::BuildFooter() {
  auto* box = new QWidget(this);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  // "$0D" and "1000" are only the starting texts of the footer fields; nothing is applied until
  // the button or Enter is used.
  tailAll_ = new QLineEdit("$0D", box);
  tailAll_->setObjectName("EditTailAll");
  tailAll_->installEventFilter(this);
  auto* tailButton = AddButton("BTTail", "Tail for All");
  pauseAll_ = new QLineEdit("1000", box);
  pauseAll_->setObjectName("EditTOAll");
  pauseAll_->setValidator(Digits(6, pauseAll_));
  pauseAll_->setFixedWidth(64);
  pauseAllButton_ = AddButton("BT_TO", "TO for All");
  stat_ = new QLabel(box);
  stat_->setObjectName("StatText");
  auto* reset = AddButton("BTResetStat", "ResCnt");
  auto* grp = new QGroupBox(box);
  grp->setObjectName("grp1");
  auto* g = new QHBoxLayout(grp);
  arm_ = new QRadioButton(grp);
  arm_->setObjectName("rb1");
  clear_ = new QPushButton("Clear list", grp);
  clear_->setObjectName("btn2");
  auto* copy = new QPushButton("Copy list", grp);
  copy->setObjectName("btn3");
  paste_ = new QPushButton("Paste list", grp);
  paste_->setObjectName("btn4");
  // Clear and Paste start disabled. Only ticking arm_ enables Clear, and Paste also needs a stored
  // copy.
  clear_->setEnabled(false);
  paste_->setEnabled(false);
  for (QWidget* w : std::initializer_list<QWidget*>{arm_, clear_, copy, paste_}) g->addWidget(w);
  for (QWidget* w : std::initializer_list<QWidget*>{tailAll_, tailButton, pauseAll_,
                                                    pauseAllButton_, stat_, reset, grp}) {
    row->addWidget(w, w == stat_ ? 1 : 0);
  }

  connect(tailButton, &QPushButton::clicked, this, &TForm7::TailForAll);
  connect(tailAll_, &QLineEdit::returnPressed, this, &TForm7::TailForAll);
  connect(pauseAllButton_, &QPushButton::clicked, this, &TForm7::TimeoutForAll);
  connect(pauseAll_, &QLineEdit::returnPressed, this, &TForm7::TimeoutForAll);
  connect(reset, &QPushButton::clicked, this, [this] { lists_.ResetCounter(); });
  // After a paste or a clear, arm_ is unticked and both buttons are disabled again, so the next
  // clear or paste needs arm_ ticked once more.
  const auto disarm = [this] {
    Untick(arm_);
    clear_->setEnabled(false);
    paste_->setEnabled(false);
  };
  connect(arm_, &QRadioButton::toggled, this, [this](bool on) {
    clear_->setEnabled(on);
    paste_->setEnabled(on && lists_.HasCopy());
  });
  connect(copy, &QPushButton::clicked, this, [this] {
    lists_.CopyList();
    // The tooltip describes the copy that a paste would apply.
    paste_->setToolTip(FromCp1251(lists_.CopyHint()));
    paste_->setEnabled(true);
  });
  connect(paste_, &QPushButton::clicked, this, [this, disarm] {
    lists_.PasteList();
    ShowList();
    disarm();
  });
  connect(clear_, &QPushButton::clicked, this, [this, disarm] {
    lists_.ClearList();
    ShowList();
    disarm();
  });
  return box;
}

// --- Opening and closing ---------------------------------------------------------------

void TForm7::Open(const QColor& windowColour) {
  // The sender is told the window is active before anything is shown. An invalid colour falls back
  // to the default palette's window colour.
  lists_.SetModeActive(true);
  QPalette p = palette();
  p.setColor(QPalette::Window,
             windowColour.isValid() ? windowColour : QPalette().color(QPalette::Window));
  setPalette(p);
  setAutoFillBackground(true);
  showNormal();
  raise();
  activateWindow();
  // FormActivate
  ShowOptions();
  ShowList();
  // The counter runs only while the window is open; closeEvent stops it.
  counterTimer_->start();
  // The file was made anew at start-up: said once, when the lists are first seen.
  if (lists_.CreatedAtLoad() && !createdShown_) {
    createdShown_ = true;
    prompt_.ShowMessage(std::string(lorvex::kCommandListsCreatedText));
  }
}

void TForm7::closeEvent(QCloseEvent* event) {
  // Sending stops before the lists are saved. A save error goes to the prompt, and the close still
  // goes ahead.
  lists_.Stop();
  counterTimer_->stop();
  HidePopups();
  lists_.SetModeActive(false);
  bool written = false;
  if (const lorvex::Error e = lists_.Save(written); e.failed()) prompt_.ShowMessage(e.message);
  // Repaints the rows and buttons for the stopped state, so the window looks right the next time
  // it opens.
  ShowState();
  emit Closed();
  QWidget::closeEvent(event);
}

// --- Showing -----------------------------------------------------------------------------

void TForm7::ShowList() {
  // showing_ keeps the textChanged and clicked handlers from writing the filled values back into
  // the list.
  showing_ = true;
  const lorvex::CommandList& list = lists_.Current();
  lists_.ShowList(lists_.CurrentList());
  // shownList_ records which list the controls show; RefreshView redraws everything when the
  // sender's current list differs from it.
  shownList_ = lists_.CurrentList();
  name_->setText(FromCp1251(list.name));
  numList_->setText(QString::number(shownList_));
  for (QLineEdit* e : {name_, numList_}) {
    SetBold(e, false);
    PaintField(e, QColor());
  }
  // An out-of-range stored mode picks the nearest button: 5 ticks DEC and -1 ticks ASCII.
  dataModes_[static_cast<std::size_t>(std::clamp(list.dataMode, 0, 2))]->setChecked(true);
  for (int r = 1; r <= kRows; ++r) {
    const RowControls& c = rows_[static_cast<std::size_t>(r - 1)];
    const lorvex::CommandListRow& row = list.rows[static_cast<std::size_t>(r - 1)];
    c.command->setText(FromCp1251(row.command));
    c.command->setToolTip(FromCp1251(row.help));
    c.tail->setText(FromCp1251(row.tail));
    c.tail->setToolTip(FromCp1251(row.tail) + kTailHint);
    c.pause->setText(QString::number(row.pauseMs));
  }
  showing_ = false;
  ShowState();
}

void TForm7::PaintRow(int r) {
  const RowControls& c = rows_[static_cast<std::size_t>(r - 1)];
  const lorvex::CommandListRow& row = Row(r);
  const QColor background = palette().color(QPalette::Window);
  const bool automatic = lists_.IsAuto();
  c.active->setChecked(row.active);
  // A row's send button works only when the row is active and the sending mode is manual.
  c.send->setEnabled(row.active && !automatic);
  // The last row sent is lime, other active rows use the default colour, and inactive rows take
  // the window colour so they look blank. Pause fields are white only for active rows in auto
  // mode.
  const QColor fields = lists_.LastSentRow() == r ? kLime : row.active ? QColor() : background;
  PaintField(c.command, fields);
  PaintField(c.tail, fields);
  PaintField(c.pause, row.active && automatic ? QColor() : background);
}

void TForm7::ShowState() {
  for (int r = 1; r <= kRows; ++r) PaintRow(r);
  const bool running = lists_.Running();
  start_->setText(running ? "||" : ">");
  for (QWidget* w : std::initializer_list<QWidget*>{prev_, next_, numList_}) {
    w->setEnabled(!running);
  }
  oneTime_->setEnabled(!lists_.IsAuto());
  pauseAll_->setEnabled(lists_.IsAuto());
  pauseAllButton_->setEnabled(lists_.IsAuto());
  PaintField(pauseAll_, lists_.IsAuto() ? QColor() : palette().color(QPalette::Window));
  // Row 0 means no countdown. While the user edits timeout_ its text is left alone, so a refresh
  // does not overwrite what they are typing.
  const int countdown = running ? lists_.CountdownRow() : 0;
  if (countdown == 0) {
    timeout_->hide();
  } else {
    timeout_->setGeometry(rows_[static_cast<std::size_t>(countdown - 1)].pause->geometry());
    if (!timeout_->hasFocus()) timeout_->setText(QString::number(lists_.RemainingMs()));
    timeout_->show();
    timeout_->raise();
  }
  // RefreshView compares this revision with the sender's, so ShowState runs again only when
  // something changed or while sending runs.
  shownRevision_ = lists_.Revision();
}

void TForm7::ShowOptions() {
  showing_ = true;
  const lorvex::CommandListOptions& o = lists_.options();
  (lists_.IsAuto() ? auto_ : manual_)->setChecked(true);
  cyclic_->setChecked(o.cyclic);
  allLists_->setChecked(o.allLists);
  first_->setText(QString::number(o.firstList));
  last_->setText(QString::number(o.lastList));
  const QColor background = palette().color(QPalette::Window);
  for (QLineEdit* e : {first_, last_}) {
    // The first and last list numbers can be edited only when "All Lists" is on.
    e->setEnabled(o.allLists);
    PaintField(e, o.allLists ? QColor() : background);
  }
  showing_ = false;
}

// The sending runs on the terminal's tick: show what it changed, and its
// messages outside that tick.
void TForm7::RefreshView() {
  // Nothing is repainted while the window is hidden; Open redraws everything.
  if (!isVisible()) {
    // Shown again when the window opens.
  } else if (lists_.CurrentList() != shownList_) {
    ShowOptions();
    ShowList();
  } else if (lists_.Revision() != shownRevision_ || lists_.Running()) {
    ShowState();
  }
  // If ShowMessage lets this timer fire again before it returns, the nested call skips messages
  // instead of opening a second one.
  if (messageOpen_) return;
  const std::string message = lists_.TakeMessage();
  if (message.empty()) return;
  messageOpen_ = true;
  prompt_.ShowMessage(message);
  messageOpen_ = false;
}

void TForm7::HidePopups() {
  listTail_->hide();
  listGroup_->hide();
}

// --- Sending -----------------------------------------------------------------------------

void TForm7::ButtonCmdClick(int r) {
  // The button stays busy until the row has been sent and the state repainted.
  const ButtonBusy busy(rows_[static_cast<std::size_t>(r - 1)].send);
  HidePopups();
  lists_.SendRow(r);
  ShowState();
}

void TForm7::CheckBoxActCmdClick(int r, bool on) {
  // Only the flag of the current list's row changes, and only that row is repainted.
  Row(r).active = on;
  PaintRow(r);
}

void TForm7::Button33Click() {
  const ButtonBusy busy(start_);
  HidePopups();
  const int before = lists_.CurrentList();
  // StartStop may move the sender to another list, so the rows are redrawn only when the list
  // changed.
  lists_.StartStop();
  if (lists_.CurrentList() != before) ShowList();
  ShowState();
}

void TForm7::ModeClick(bool automatic) {
  if (showing_) return;
  HidePopups();
  // moved is true when choosing the mode switched the current list; the number and name fields are
  // then painted yellow.
  const bool moved = automatic ? lists_.ChooseAuto() : lists_.ChooseManual();
  ShowOptions();
  ShowList();
  if (moved) {
    PaintField(numList_, kYellow);
    PaintField(name_, kYellow);
  }
}

void TForm7::TailForAll() {
  const std::string tail = ToCp1251(tailAll_->text());
  // A tail longer than the row capacity is refused outright, and no row changes.
  if (tail.size() > lorvex::CommandList::kTailCapacity) return;
  for (lorvex::CommandListRow& r : lists_.Current().rows) r.tail = tail;
  ShowList();
}

void TForm7::TimeoutForAll() {
  // An empty field becomes "0". Only active rows get the pause, and inactive rows keep their own.
  if (pauseAll_->text().isEmpty()) pauseAll_->setText("0");
  const int32_t pause = pauseAll_->text().toInt();
  for (lorvex::CommandListRow& r : lists_.Current().rows) {
    if (r.active) r.pauseMs = pause;
  }
  ShowList();
}

void TForm7::TimeoutEnter() {
  // Enter on an empty field restores the remaining time; the validator allows digits only, so
  // toLongLong sees nothing else.
  if (timeout_->text().isEmpty()) {
    timeout_->setText(QString::number(lists_.RemainingMs()));
    return;
  }
  lists_.SetRemainingMs(timeout_->text().toLongLong());
}

void TForm7::CounterTick() { stat_->setText(QString::fromStdString(lists_.CounterTick())); }

// --- Choosing a list ------------------------------------------------------------------------

void TForm7::NumListEnter() {
  if (numList_->text().isEmpty()) return;
  int n = numList_->text().toInt();
  // Any number outside 1..kListCount opens list 1, so "0" shows the first list.
  if (n < 1 || n > lorvex::CommandListSender::kListCount) n = 1;
  HidePopups();
  lists_.ShowList(n);
  ShowList();
}

void TForm7::OpenListGroup(bool refill) {
  // The arrow and the Down key rebuild the names; a double-click reuses the last list unless it is
  // empty. Entries read like "007." followed by the list's name.
  if (refill || listGroup_->count() == 0) {
    listGroup_->clear();
    for (int k = 1; k <= lorvex::CommandListSender::kListCount; ++k) {
      listGroup_->addItem(QString("%1.").arg(k, 3, 10, QChar('0')) +
                          FromCp1251(lists_.lists().At(k).name));
    }
    listGroup_->setCurrentRow(0);
  }
  // Maps the bottom-left corner of name_ into window coordinates, so the popup opens just under
  // the field at the same width.
  const QPoint below = name_->mapTo(this, QPoint(0, name_->height()));
  listGroup_->setGeometry(below.x(), below.y(), name_->width(), kPopupHeight);
  listGroup_->show();
  listGroup_->raise();
  listGroup_->setFocus();
}

void TForm7::ListGroupChosen() {
  const int row = listGroup_->currentRow();
  listGroup_->hide();
  // Row -1 means nothing is selected. Popup rows are 0-based, so row 0 opens list 1.
  if (row < 0) return;
  lists_.ShowList(row + 1);
  ShowList();
  name_->setFocus();
}

void TForm7::OpenListTail(QLineEdit* target) {
  // tailTarget_ remembers which tail field receives the chosen marker. The popup is at least 160
  // pixels wide, even for narrow fields.
  tailTarget_ = target;
  const QPoint below = target->mapTo(this, QPoint(0, target->height()));
  listTail_->setGeometry(below.x(), below.y(), std::max(target->width(), 160), kPopupHeight);
  listTail_->setCurrentRow(0);
  listTail_->show();
  listTail_->raise();
  listTail_->setFocus();
}

void TForm7::ListTailChosen() {
  QListWidgetItem* item = listTail_->currentItem();
  listTail_->hide();
  if (item == nullptr || tailTarget_ == nullptr) return;
  // For a row's tail field, setText triggers its textChanged handler, which stores the tail in the
  // row.
  tailTarget_->setText(item->text());
  tailTarget_->setFocus();
}

// --- The editor --------------------------------------------------------------------------

void TForm7::EditCmdDblClick(int r) {
  HidePopups();
  // Sending stops before the editor opens, and the edited command stays lime until ShowList
  // repaints it.
  lists_.Stop();
  ShowState();
  const RowControls& c = rows_[static_cast<std::size_t>(r - 1)];
  PaintField(c.command, kLime);
  PaintField(c.tail, QColor());
  // The row of this list, whatever a command starts while the editor is open.
  const int list = lists_.CurrentList();
  lorvex::CommandListRow& row = lists_.lists().At(list).rows[static_cast<std::size_t>(r - 1)];
  // Edit blocks until the editor closes; its result replaces the row's command and help in either
  // case.
  const lorvex::CommandEdit edited = editor_->Edit(row.command, row.help);
  row.command = edited.command;
  row.help = edited.help;
  ShowList();
}

// --- Keys and clicks in the fields ----------------------------------------------------------

bool TForm7::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // key is set only for key presses, so each check on it also tests the event type.
  const auto* key = type == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
  if (watched == listGroup_ || watched == listTail_) {
    auto* popup = static_cast<QListWidget*>(watched);
    if (key != nullptr && key->key() == Qt::Key_Escape) {
      popup->hide();
      if (popup == listGroup_) name_->setFocus();
      if (popup == listTail_ && tailTarget_ != nullptr) tailTarget_->setFocus();
      return true;
    }
    // Losing focus hides a popup without consuming the event.
    if (type == QEvent::FocusOut) popup->hide();
    return QWidget::eventFilter(watched, event);
  }
  if (watched == name_) {
    if (key != nullptr && key->key() == Qt::Key_Down) {
      OpenListGroup(true);
      return true;
    }
    // Escape in the name field hides the popups but still passes the key on.
    if (key != nullptr && key->key() == Qt::Key_Escape) HidePopups();
    if (type == QEvent::MouseButtonDblClick) {
      OpenListGroup(false);
      return true;
    }
    return QWidget::eventFilter(watched, event);
  }
  auto* edit = qobject_cast<QLineEdit*>(watched);
  // The tag is 0 for tailAll_, so r >= 1 is checked before rows_ is indexed.
  const int r = watched->property("tag").toInt();
  const bool tailField =
      edit == tailAll_ || (r >= 1 && edit == rows_[static_cast<std::size_t>(r - 1)].tail);
  // Any mouse press in a filtered field closes open popups; the press itself still goes through.
  if (type == QEvent::MouseButtonPress) HidePopups();
  if (tailField &&
      ((key != nullptr && key->key() == Qt::Key_Down) || type == QEvent::MouseButtonDblClick)) {
    OpenListTail(edit);
    return true;
  }
  // The double-click is consumed, so the editor opens without the field also selecting a word.
  if (r >= 1 && edit == rows_[static_cast<std::size_t>(r - 1)].command &&
      type == QEvent::MouseButtonDblClick) {
    EditCmdDblClick(r);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
