/*
 * Builds the answer emulator window around the terminal's emulator core. It has a list bar, a run
 * bar, counters, three panels for requests, answers and templates, a delay box, list-action
 * buttons and a config file bar. The window holds no list data of its own: each handler calls the
 * emulator or its editor and then redraws, from the core's current state, the parts that may have
 * changed. While the window is shown, a refresh timer polls the core's revision and incoming
 * packet, so changes made by matching packets appear without user action. Open switches packet
 * input on and starts the timer. Closing stops the timer, deactivates the emulator and, when a
 * session is set, stores its modes in the session's global settings.
 */
#include "ui/emulator/answer_emulator_window.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "emulator/emulator_files.h"
#include "emulator/emulator_settings.h"
#include "terminal/settings_session.h"
#include "ui/widgets/button_busy.h"
#include "ui/emulator/emulator_answer_rows.h"
#include "ui/emulator/emulator_button_grid.h"
#include "ui/emulator/emulator_request_rows.h"
#include "ui/emulator/emulator_templates_panel.h"
#include "ui/widgets/rule_edits.h"
#include "ui/widgets/stored_line_edit.h"
#include "ui/widgets/ui_path.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/up_down_buttons.h"
#include "ui/widgets/widget_colours.h"

namespace {

// Titles and filter for the configuration dialogs. The same values go to the injected choosers and
// to the system dialogs.
constexpr const char* kOpenTitle = "Opening a configuration file";
constexpr const char* kSaveTitle = "Saving the configuration file";
constexpr const char* kFileFilter = "Emul file (*.ecfg)";
// Digit count given to both delay fields.
constexpr int kDelayDigits = 5;

QRadioButton* Radio(QWidget* parent, const char* name, const char* caption) {
  auto* r = new QRadioButton(caption, parent);
  r->setObjectName(name);
  return r;
}

QLineEdit* ReadOnlyField(QWidget* parent, const char* name) {
  auto* f = new QLineEdit(parent);
  f->setObjectName(name);
  f->setReadOnly(true);
  return f;
}

// Both the main Return key and the keypad Enter pick a name from the popup list.
bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

TFormAnsSensor::TFormAnsSensor(lorvex::MainTerminal& terminal, QWidget* parent)
    : QWidget(parent, Qt::Window), terminal_(terminal) {
  setObjectName("FormAnsSensor");
  setWindowTitle("Answer emulator");
  resize(980, 700);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  // The order of these calls is the window's top-to-bottom order.
  layout->addWidget(BuildListBar());
  layout->addWidget(BuildRunBar());
  layout->addWidget(BuildCounters());

  requests_ = new EmulatorRequestRows(terminal_, this);
  answers_ = new EmulatorAnswerRows(terminal_, this);
  templates_ = new EmulatorTemplatesPanel(terminal_, this);
  auto* rows = new QHBoxLayout();
  rows->setSpacing(8);
  // The three panels share one row with stretch factors 3:4:2, so the answers panel gets the
  // largest share of extra width.
  rows->addWidget(requests_, 3);
  rows->addWidget(answers_, 4);
  rows->addWidget(templates_, 2);
  layout->addLayout(rows, 1);

  auto* bottom = new QHBoxLayout();
  bottom->addWidget(BuildDelays());
  bottom->addWidget(BuildListButtons(), 1);
  layout->addLayout(bottom);
  layout->addWidget(BuildFileBar());

  // The timer is a member object. Giving it the window as parent puts it in the window's object
  // tree.
  refresh_.setParent(this);
  refresh_.setInterval(kRefreshMs);
  connect(&refresh_, &QTimer::timeout, this, &TFormAnsSensor::RefreshTimerTimer);
  // A new request selection from the rows redraws the answers and delays for that request.
  connect(requests_, &EmulatorRequestRows::RequestSelected, this,
          &TFormAnsSensor::ShowSelectedRequest);
}

QPushButton* TFormAnsSensor::AddButton(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

QWidget* TFormAnsSensor::BuildListBar() {
  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  auto* label = new QLabel("Name list: ", bar);
  label->setObjectName("LblNameList");
  prevList_ = AddButton(bar, "BtPrevList", "<<<");
  listName_ = new StoredLineEdit("EdListName", bar);
  namesButton_ = AddButton(bar, "BtListNames", "");
  namesButton_->setText(QString(QChar(0x25BC)));  // a downward arrow
  namesButton_->setFixedWidth(24);
  nextList_ = AddButton(bar, "BtNextList", ">>>");
  row->addWidget(label);
  row->addWidget(prevList_);
  row->addWidget(listName_, 1);
  row->addWidget(namesButton_);
  row->addWidget(nextList_);

  // The 20 names float over the window under the name edit.
  names_ = new QListWidget(this);
  // The popup is hidden until asked for. The event filter gives it Enter, Escape and focus-loss
  // handling.
  names_->setObjectName("LbListNames");
  names_->setFrameShape(QFrame::Box);
  names_->hide();
  names_->installEventFilter(this);

  // Each arrow passes its own button, so the busy guard covers the one that was clicked.
  connect(prevList_, &QPushButton::clicked, this, [this] { ListStepClick(prevList_, false); });
  connect(nextList_, &QPushButton::clicked, this, [this] { ListStepClick(nextList_, true); });
  // A confirmed name is stored, an abandoned edit brings back the stored name, and the Down key
  // opens the name list like the arrow button.
  connect(listName_, &StoredLineEdit::StoreRequested, this, &TFormAnsSensor::ListNameStore);
  connect(listName_, &StoredLineEdit::Abandoned, this, &TFormAnsSensor::ShowListName);
  connect(listName_, &StoredLineEdit::DownPressed, this, &TFormAnsSensor::ShowListNames);
  connect(namesButton_, &QPushButton::clicked, this, &TFormAnsSensor::ShowListNames);
  connect(names_, &QListWidget::itemDoubleClicked, this, &TFormAnsSensor::PickListName);
  return bar;
}

QWidget* TFormAnsSensor::BuildRunBar() {
  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);

  auto* modes = new QGroupBox("Work mode", bar);
  auto* modeRow = new QHBoxLayout(modes);
  auto_ = Radio(modes, "RbAuto", "Auto");
  manual_ = Radio(modes, "RbManual", "Manual");
  modeRow->addWidget(auto_);
  modeRow->addWidget(manual_);
  auto* scopes = new QGroupBox("Lists", bar);
  auto* scopeRow = new QHBoxLayout(scopes);
  onlyThisOne_ = Radio(scopes, "RbOnlyThisOne", "Only this one ");
  allLists_ = Radio(scopes, "RbAll", "All");
  scopeRow->addWidget(onlyThisOne_);
  scopeRow->addWidget(allLists_);

  startStop_ = AddButton(bar, "BtStartStop", ">");
  startStop_->setFixedWidth(40);

  auto* incoming = new QGroupBox("Incoming packet", bar);
  auto* incomingRow = new QHBoxLayout(incoming);
  incoming_ = ReadOnlyField(incoming, "EdIncoming");
  incomingMode_ = ReadOnlyField(incoming, "EdIncomingMode");
  incomingMode_->setFixedWidth(70);
  incomingRow->addWidget(incoming_, 1);
  incomingRow->addWidget(incomingMode_);

  row->addWidget(modes);
  row->addWidget(scopes);
  row->addWidget(startStop_);
  row->addWidget(incoming, 1);

  // Radio clicks write the mode straight into the core. Open sets the checks back from the core's
  // values each time.
  connect(auto_, &QRadioButton::clicked, this,
          [this] { emulator().SetWorkMode(lorvex::EmulatorWorkMode::kAuto); });
  connect(manual_, &QRadioButton::clicked, this,
          [this] { emulator().SetWorkMode(lorvex::EmulatorWorkMode::kManual); });
  connect(onlyThisOne_, &QRadioButton::clicked, this,
          [this] { emulator().SetListScope(lorvex::EmulatorListScope::kOnlyThisOne); });
  connect(allLists_, &QRadioButton::clicked, this,
          [this] { emulator().SetListScope(lorvex::EmulatorListScope::kAll); });
  connect(startStop_, &QPushButton::clicked, this, &TFormAnsSensor::StartStopClick);
  return bar;
}

QWidget* TFormAnsSensor::BuildCounters() {
  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  resetCounters_ = AddButton(bar, "BtResetCounters", "R");
  resetCounters_->setFixedWidth(24);
  readCount_ = new QLabel(bar);
  readCount_->setObjectName("LblRead");
  readCount_->setMinimumWidth(90);
  sendCounts_ = new QLabel(bar);
  sendCounts_->setObjectName("LblSend");
  row->addWidget(resetCounters_);
  row->addWidget(readCount_);
  row->addWidget(sendCounts_, 1);
  connect(resetCounters_, &QPushButton::clicked, this, &TFormAnsSensor::ResetCountersClick);
  return bar;
}

QWidget* TFormAnsSensor::BuildDelays() {
  auto* box = new QGroupBox("Delay, ms", this);
  box->setObjectName("grpDelay");
  auto* row = new QHBoxLayout(box);
  row->setSpacing(2);
  delayMin_ = new DigitEdit("EdDelayMin", kDelayDigits, box);
  delayMax_ = new DigitEdit("EdDelayMax", kDelayDigits, box);
  auto* minSteps = new UpDownButtons(box);
  minSteps->setObjectName("UdDelayMin");
  auto* maxSteps = new UpDownButtons(box);
  maxSteps->setObjectName("UdDelayMax");
  zeroDelay_ = AddButton(box, "BtZeroDelay", "0");
  zeroDelay_->setFixedWidth(24);
  for (DigitEdit* e : {delayMin_, delayMax_}) e->setFixedWidth(56);
  row->addWidget(delayMin_);
  row->addWidget(minSteps);
  row->addWidget(delayMax_);
  row->addWidget(maxSteps);
  row->addWidget(zeroDelay_);

  // Each keystroke in a delay field is tried at once. Leaving either field rewrites both from the
  // core, so a refused or empty entry is replaced by the stored value.
  connect(delayMin_, &QLineEdit::textEdited, this,
          [this](const QString& text) { DelayTyped(false, text); });
  connect(delayMax_, &QLineEdit::textEdited, this,
          [this](const QString& text) { DelayTyped(true, text); });
  connect(delayMin_, &DigitEdit::FocusLost, this, &TFormAnsSensor::ShowDelays);
  connect(delayMax_, &DigitEdit::FocusLost, this, &TFormAnsSensor::ShowDelays);
  // The arrows step the stored value in the core and then redraw both fields.
  connect(minSteps, &UpDownButtons::Up, this, [this] { DelayStep(false, true); });
  connect(minSteps, &UpDownButtons::Down, this, [this] { DelayStep(false, false); });
  connect(maxSteps, &UpDownButtons::Up, this, [this] { DelayStep(true, true); });
  connect(maxSteps, &UpDownButtons::Down, this, [this] { DelayStep(true, false); });
  connect(zeroDelay_, &QPushButton::clicked, this, &TFormAnsSensor::ZeroDelayClick);
  return box;
}

QWidget* TFormAnsSensor::BuildListButtons() {
  // Each entry gives a button's object name, caption and the editor action it runs. Every click
  // goes through ListActionClick.
  static constexpr EmulatorCommandButton kButtons[] = {
      {"BtClearList", "Clear list", &lorvex::EmulatorEditor::ClearCurrentList},
      {"BtClearUnusedCmd", "Clear no use cmd", &lorvex::EmulatorEditor::ClearUnusedRequests},
      {"BtClearUnusedAns", "Clear no use ans", &lorvex::EmulatorEditor::ClearDisabledAnswers},
      {"BtCancelAction", "Cancel action ", &lorvex::EmulatorEditor::RestoreListBackup},
      {"BtCopyList", "Copy list ", &lorvex::EmulatorEditor::CopyList},
      {"BtInsertList", "Insert/replace list ", &lorvex::EmulatorEditor::PasteList},
      {"BtCopyAns", "Copy ans list", &lorvex::EmulatorEditor::CopyAnswers},
      {"BtPasteAns", "Paste ans list", &lorvex::EmulatorEditor::PasteAnswers},
  };
  QWidget* box = EmulatorButtonGrid(this, kButtons, 4, [this](QPushButton* b, auto action) {
    ListActionClick(b, action);
  });
  // These three buttons are looked up by object name because their enabled state follows the
  // editor's backup and clipboards. The names must match the table above, or findChild returns
  // null.
  cancelAction_ = box->findChild<QPushButton*>("BtCancelAction");
  insertList_ = box->findChild<QPushButton*>("BtInsertList");
  pasteAnswers_ = box->findChild<QPushButton*>("BtPasteAns");
  return box;
}

QWidget* TFormAnsSensor::BuildFileBar() {
  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  loadCfg_ = AddButton(bar, "BtLoadCfg", "Load cfg...");
  saveCfg_ = AddButton(bar, "BtSaveCfg", "Save cfg as...");
  cfgFile_ = new QLabel(bar);
  cfgFile_->setObjectName("LblCfgFile");
  row->addWidget(loadCfg_);
  row->addWidget(saveCfg_);
  row->addWidget(cfgFile_, 1);
  connect(loadCfg_, &QPushButton::clicked, this, &TFormAnsSensor::LoadCfgClick);
  connect(saveCfg_, &QPushButton::clicked, this, &TFormAnsSensor::SaveCfgClick);
  return bar;
}

void TFormAnsSensor::SetAnswerFileChooser(std::function<QString()> chooser) {
  answers_->SetFileChooser(std::move(chooser));
}

// --- Opening and closing -----------------------------------------------------------

void TFormAnsSensor::Open() {
  // Packet input is switched on for as long as the window is open.
  emulator().SetPacketInput(true);
  // The radios are set from the core on every opening, so they show the stored modes rather than
  // what was last clicked.
  auto_->setChecked(emulator().WorkMode() == lorvex::EmulatorWorkMode::kAuto);
  manual_->setChecked(emulator().WorkMode() == lorvex::EmulatorWorkMode::kManual);
  onlyThisOne_->setChecked(emulator().ListScope() == lorvex::EmulatorListScope::kOnlyThisOne);
  allLists_->setChecked(emulator().ListScope() == lorvex::EmulatorListScope::kAll);
  ShowListFromCore();
  ShowRunState();
  ShowIncoming();
  // The timer starts before the window is shown, so polling begins with the first display.
  refresh_.start();
  show();
  raise();
  activateWindow();
}

void TFormAnsSensor::closeEvent(QCloseEvent* event) {
  // The timer is stopped first, so no refresh runs after the emulator is deactivated.
  refresh_.stop();
  emulator().Deactivate();
  // Modes are persisted only when a session is attached.
  if (session_ != nullptr) lorvex::StoreEmulatorModes(emulator(), session_->config().Global());
  ShowRunState();
  emit Closed();
  QWidget::closeEvent(event);
}

// --- Showing -----------------------------------------------------------------------

void TFormAnsSensor::ShowListFromCore() {
  // shownList_ records which list was drawn. RefreshTimerTimer compares against it to decide on a
  // full redraw.
  shownList_ = emulator().CurrentListNumber();
  ShowListName();
  requests_->ShowFromCore();
  templates_->ShowFromCore();
  ShowSelectedRequest();
  ShowCounters();
  ShowListButtons();
}

void TFormAnsSensor::ShowSelectedRequest() {
  // shownRequest_ likewise records the drawn request for the refresh check.
  shownRequest_ = emulator().SelectedRequestNumber();
  requests_->ShowMarker();
  answers_->ShowFromCore();
  ShowDelays();
}

void TFormAnsSensor::ShowListName() {
  listName_->ShowStored(FromCp1251(emulator().CurrentList().name));
}

void TFormAnsSensor::ShowDelays() {
  const lorvex::EmulatorList& list = emulator().CurrentList();
  delayMin_->setText(QString::number(list.delayMinMs));
  delayMax_->setText(QString::number(list.delayMaxMs));
  // An invalid colour clears any red left by a refused typed value.
  PaintField(delayMin_, QColor());
  PaintField(delayMax_, QColor());
}

void TFormAnsSensor::ShowRunState() {
  startStop_->setText(FromCp1251(emulator().StartStopCaption()));
  startStop_->setToolTip(FromCp1251(emulator().StartStopHint()));
  answers_->ShowRunning();
}

void TFormAnsSensor::ShowCounters() {
  readCount_->setText(FromCp1251(emulator().ReadCountText()));
  sendCounts_->setText(FromCp1251(emulator().SendCountsText()));
}

void TFormAnsSensor::ShowListButtons() {
  cancelAction_->setEnabled(editor().CanRestoreListBackup());
  insertList_->setEnabled(editor().ListClipboardFilled());
  pasteAnswers_->setEnabled(editor().AnswerClipboardFilled());
}

void TFormAnsSensor::ShowIncoming() {
  // The incoming text is compared with the copy last shown, so both packet fields are rewritten
  // only when the packet changes. The lime state is tracked on its own because it is checked
  // separately from the text.
  if (emulator().IncomingText() != shownIncoming_) {
    shownIncoming_ = emulator().IncomingText();
    incoming_->setText(FromCp1251(shownIncoming_));
    incomingMode_->setText(FromCp1251(emulator().IncomingModeText()));
  }
  const bool lime = emulator().IncomingModeLime();
  if (lime == shownLime_) return;
  shownLime_ = lime;
  PaintField(incomingMode_, lime ? kLime : QColor());
}

// A match may have switched the list or the request and moved the counters;
// rows are redrawn only when the list or the request changed, so typing in
// progress survives the counting.
void TFormAnsSensor::RefreshTimerTimer() {
  // The incoming packet is drawn on every tick, not only when the revision moves.
  ShowIncoming();
  if (emulator().Revision() == shownRevision_) return;
  shownRevision_ = emulator().Revision();
  // A changed list redraws everything, including the selected request, so the else branch handles
  // only a request change within the same list.
  if (emulator().CurrentListNumber() != shownList_) {
    ShowListFromCore();
  } else if (emulator().SelectedRequestNumber() != shownRequest_) {
    ShowSelectedRequest();
  }
  // Run state and counters are redrawn on every revision change, even when no rows are rebuilt.
  ShowRunState();
  ShowCounters();
}

// --- List bar ----------------------------------------------------------------------

void TFormAnsSensor::ListStepClick(QPushButton* button, bool next) {
  const ButtonBusy busy(button);
  if (next) {
    emulator().ShowNextList();
  } else {
    emulator().ShowPreviousList();
  }
  ShowListFromCore();
}

void TFormAnsSensor::ListNameStore(const QString& text) {
  // A refused name returns before ShowListName, so the field is not overwritten with the stored
  // name.
  if (editor().SetListName(ToCp1251(text)) == lorvex::EditOutcome::kRefused) {
    listName_->ShowRefused();
    return;
  }
  ShowListName();
}

void TFormAnsSensor::ShowListNames() {
  names_->clear();
  for (const std::string& name : emulator().ListNames()) names_->addItem(FromCp1251(name));
  // List numbers start at 1 and rows at 0, so list 1 is row 0.
  names_->setCurrentRow(emulator().CurrentListNumber() - 1);
  // The popup is placed just under the name edit, in window coordinates, as wide as the edit plus
  // the arrow button. Each row counts at least 16 px and 4 px are added for the frame, so 20 names
  // at 16 px give 324 px.
  const QPoint below = listName_->mapTo(this, QPoint(0, listName_->height()));
  const int rowHeight = std::max(names_->sizeHintForRow(0), 16);
  names_->setGeometry(below.x(), below.y(), listName_->width() + namesButton_->width(),
                      rowHeight * names_->count() + 4);
  names_->show();
  names_->raise();
  names_->setFocus();
}

void TFormAnsSensor::PickListName() {
  const int row = names_->currentRow();
  names_->hide();
  // With no current row the popup just closes.
  if (row < 0) return;
  // The row is turned back into a list number: row 0 shows list 1.
  emulator().ShowList(row + 1);
  ShowListFromCore();
  listName_->setFocus();
}

bool TFormAnsSensor::eventFilter(QObject* watched, QEvent* event) {
  // Enter and Escape are consumed here so they do not reach the window's own key handling.
  if (watched == names_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (IsEnterKey(key)) {
      PickListName();
      return true;
    }
    if (key == Qt::Key_Escape) {
      names_->hide();
      listName_->setFocus();
      return true;
    }
  }
  // Losing focus hides the popup, so clicking elsewhere dismisses it.
  if (watched == names_ && event->type() == QEvent::FocusOut) names_->hide();
  return QWidget::eventFilter(watched, event);
}

void TFormAnsSensor::keyPressEvent(QKeyEvent* event) {
  // A key goes first to the request rows' marker. Only keys the marker does not take reach the
  // base handler.
  if (requests_->MarkerKeyPressed(event->key())) return;
  QWidget::keyPressEvent(event);
}

// --- Run state and counters --------------------------------------------------------

void TFormAnsSensor::StartStopClick() {
  const ButtonBusy busy(startStop_);
  emulator().ToggleRunning();
  ShowRunState();
}

void TFormAnsSensor::ResetCountersClick() {
  const ButtonBusy busy(resetCounters_);
  emulator().ResetCounters();
  ShowCounters();
}

// --- "Delay, ms" -------------------------------------------------------------------

// A typed value is taken when the core accepts it; the other field follows
// when the value pushed it. An empty field holds no value.
void TFormAnsSensor::DelayTyped(bool maximum, const QString& text) {
  DigitEdit* typed = maximum ? delayMax_ : delayMin_;
  DigitEdit* other = maximum ? delayMin_ : delayMax_;
  bool isNumber = false;
  // Text that is not a number, including an empty field, counts as refused without calling the
  // editor. For example, "12a" paints the field red.
  const int32_t ms = text.toInt(&isNumber);
  const lorvex::EditOutcome outcome =
      !isNumber ? lorvex::EditOutcome::kRefused
                : (maximum ? editor().SetDelayMaxMs(ms) : editor().SetDelayMinMs(ms));
  // Only a stored value leaves the field plain. Every other outcome paints it red.
  PaintField(typed, outcome == lorvex::EditOutcome::kStored ? QColor() : kRed);
  const lorvex::EmulatorList& list = emulator().CurrentList();
  // The opposite field is reloaded from the core after each keystroke, so it shows whatever the
  // editor made of it.
  other->setText(QString::number(maximum ? list.delayMinMs : list.delayMaxMs));
}

void TFormAnsSensor::DelayStep(bool maximum, bool up) {
  using Step = void (lorvex::EmulatorEditor::*)();
  // The four step actions share one signature, so a member pointer picks one from the (maximum,
  // up) pair. For example, (true, false) calls StepDelayMaxDown.
  const Step step = maximum ? (up ? &lorvex::EmulatorEditor::StepDelayMaxUp
                                  : &lorvex::EmulatorEditor::StepDelayMaxDown)
                            : (up ? &lorvex::EmulatorEditor::StepDelayMinUp
                                  : &lorvex::EmulatorEditor::StepDelayMinDown);
  (editor().*step)();
  ShowDelays();
}

void TFormAnsSensor::ZeroDelayClick() {
  const ButtonBusy busy(zeroDelay_);
  editor().ZeroDelays();
  ShowDelays();
}

// --- Clearing and clipboards -------------------------------------------------------

void TFormAnsSensor::ListActionClick(QPushButton* button,
                                     void (lorvex::EmulatorEditor::*action)()) {
  {
    // The guard lives in its own block so it ends before ShowListButtons runs. Its re-enabling
    // therefore cannot override the states set there.
    const ButtonBusy busy(button);
    (editor().*action)();
    // The list is redrawn because any of the actions may change its rows.
    ShowListFromCore();
  }
  // The busy guard enabled the button again; the core decides.
  ShowListButtons();
}

// --- Files -------------------------------------------------------------------------

QString TFormAnsSensor::DialogFolder() const {
  // Without a session no folder is suggested. Otherwise EmulatorFileDialogFolder picks one from
  // the command directory and the configuration folder.
  if (session_ == nullptr) return {};
  return FromPath(lorvex::EmulatorFileDialogFolder(session_->config().Global().commandDir,
                                                   session_->config().Folder()));
}

void TFormAnsSensor::LoadCfgClick() {
  const ButtonBusy busy(loadCfg_);
  const QString folder = DialogFolder();
  // An injected chooser replaces the system dialog. An empty path means the user cancelled, and
  // nothing is loaded.
  const QString path = openChooser_ ? openChooser_(kOpenTitle, folder, kFileFilter)
                                    : QFileDialog::getOpenFileName(this, kOpenTitle, folder,
                                                                   kFileFilter);
  if (path.isEmpty()) return;
  const lorvex::Error e = editor().LoadConfigFile(ToPath(path));
  // A failed load shows the error and keeps the previous file name in the label. The list is
  // redrawn in both cases.
  if (e.failed()) {
    terminal_.prompt().ShowMessage(e.message);
  } else {
    cfgFile_->setText(path);
  }
  ShowListFromCore();
}

void TFormAnsSensor::SaveCfgClick() {
  const ButtonBusy busy(saveCfg_);
  const QString folder = DialogFolder();
  const QString path = saveChooser_ ? saveChooser_(kSaveTitle, folder, kFileFilter)
                                    : QFileDialog::getSaveFileName(this, kSaveTitle, folder,
                                                                   kFileFilter);
  if (path.isEmpty()) return;
  std::string savedAs;
  // SaveConfigFile reports through savedAs the name it saved under. The label shows that name
  // rather than the chosen path, and it is left unchanged on failure.
  if (const lorvex::Error e = editor().SaveConfigFile(ToPath(path), savedAs); e.failed()) {
    terminal_.prompt().ShowMessage(e.message);
    return;
  }
  cfgFile_->setText(FromPath(savedAs));
}
