/*
 * Shows and edits the core's sending modes: the mode combo box, the period field, the cyclic check
 * box, the command file button and the list of the loaded command file. User edits go straight
 * into lorvex::SendingModes. LoadFromCore and RefreshFromCore pull the core's state back, and the
 * loading_ flag and signal blockers keep those writes from echoing into the core. A command file
 * loads in chunks driven by a zero-interval single-shot timer, with a progress window that can
 * cancel the load. The list reads its rows lazily through CommandListModel.
 */
#include "ui/send/sending_mode_panel.h"

#include <QAbstractListModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>

#include "send/command_file.h"
#include "terminal/settings_session.h"
#include "ui/widgets/button_busy.h"
#include "ui/send/command_file_progress.h"
#include "ui/widgets/ui_path.h"
#include "ui/widgets/ui_text.h"

// The command file list as a view model: the rows are read from the core's
// list when they are drawn, so a file of a million lines costs the view
// nothing up front.
class CommandListModel final : public QAbstractListModel {
 public:
  // Holds a reference to the core's modes, so the model must not outlive them. rows_ stays zero
  // until the first Reset.
  CommandListModel(const lorvex::SendingModes& modes, QObject* parent)
      : QAbstractListModel(parent), modes_(modes) {}

  // The list is flat: only the invisible root has children.
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }

  QVariant data(const QModelIndex& index, int role) const override {
    // rows_ is the count the view was last told. A row past it, or past the core list's current
    // size, returns an empty value instead of reading beyond the list.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_) return {};
    const lorvex::CommandFileList& list = modes_.CommandList();
    const auto row = static_cast<std::size_t>(index.row());
    if (row >= list.Size()) return {};
    return FromCp1251(list.Line(row));
  }

  // The core's list as it is now (a file came in or was dropped).
  void Reset() {
    beginResetModel();
    // With no file loaded the list is empty. Otherwise the row count comes from the core list,
    // clamped for Qt's int row numbers.
    rows_ = modes_.CommandFileLoaded() ? RowsOf(modes_.CommandList().Size()) : 0;
    endResetModel();
  }
  // Tells whether the view's row count still equals what Reset would set now; RefreshFromCore
  // resets the view when it does not.
  bool Matches() const {
    return rows_ == (modes_.CommandFileLoaded() ? RowsOf(modes_.CommandList().Size()) : 0);
  }

 private:
  // For example, a size of 3,000,000,000 gives INT_MAX, 2,147,483,647.
  static int RowsOf(std::size_t n) { return static_cast<int>(std::min<std::size_t>(n, INT_MAX)); }

  const lorvex::SendingModes& modes_;
  int rows_ = 0;
};

namespace {

// Fixed height of the command list, in pixels.
constexpr int kListHeight = 150;

}  // namespace

// Controls exist before handlers are connected. LoadFromCore runs with loading_ and signal
// blockers set, so the initial values do not write back into the core. ShowCommandFile then sets
// visibility and fills the list.
SendingModePanel::SendingModePanel(lorvex::MainTerminal& terminal, QWidget* window,
                                   QWidget* commandLine)
    : QFrame(window), terminal_(terminal), window_(window), commandLine_(commandLine) {
  setObjectName("pnlSendingModes");
  setFrameShape(QFrame::StyledPanel);
  BuildControls();
  ConnectHandlers();
  LoadFromCore();
  ShowCommandFile();
}

SendingModePanel::~SendingModePanel() = default;

void SendingModePanel::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 3, 4, 3);
  layout->setSpacing(3);

  auto* row = new QHBoxLayout();
  row->setSpacing(4);
  mode_ = new QComboBox(this);
  mode_->setObjectName("CBModeSend");
  // Items follow kSendingModeTexts in order: index i stands for mode number i + 1.
  for (std::string_view text : lorvex::kSendingModeTexts) mode_->addItem(FromCp1251(text));
  period_ = new QLineEdit(this);
  period_->setObjectName("PeriodTX");
  // Digits only; a text of more than five is shown red and not taken.
  period_->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), period_));
  period_->setFixedWidth(64);
  period_->setToolTip("Period of the \"Periodic\" mode, ms");
  cyclic_ = new QCheckBox("Cyclic sending", this);
  cyclic_->setObjectName("CiklSend");
  readFile_ = new QPushButton("Cmd file...", this);
  readFile_->setObjectName("ButtonReadFile");
  readFile_->setMinimumWidth(90);
  sendStart_ = new QPushButton("Cmd from file", this);
  sendStart_->setObjectName("SendStart");
  auto* modeLabel = new QLabel("Mode:", this);
  modeLabel->setBuddy(mode_);
  auto* periodLabel = new QLabel("Period, ms:", this);
  periodLabel->setBuddy(period_);
  row->addWidget(modeLabel);
  row->addWidget(mode_);
  row->addSpacing(8);
  row->addWidget(periodLabel);
  row->addWidget(period_);
  row->addSpacing(8);
  row->addWidget(cyclic_);
  row->addStretch(1);
  row->addWidget(sendStart_);
  row->addWidget(readFile_);
  layout->addLayout(row);

  // The model reads from the same SendingModes that the panel drives.
  model_ = new CommandListModel(modes(), this);
  list_ = new QListView(this);
  list_->setObjectName("OldCmdList");
  list_->setModel(model_);
  list_->setUniformItemSizes(true);  // a million rows lay out at once
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setFixedHeight(kListHeight);
  auto* listRow = new QHBoxLayout();
  listRow->setContentsMargins(0, 0, 0, 0);
  listRow->addWidget(list_, 1);
  listRow->addStretch(0);
  layout->addLayout(listRow);

  // The progress window is parented to the main window, not to this panel.
  progress_ = new CommandFileProgress(window_);
  loadTimer_ = new QTimer(this);
  loadTimer_->setObjectName("tmrCmdFileLoad");
  // With a zero interval and single shot, each chunk runs on a later event-loop pass. Only
  // LoadTimerTimer queues the next one.
  loadTimer_->setInterval(0);
  loadTimer_->setSingleShot(true);
}

void SendingModePanel::ConnectHandlers() {
  connect(mode_, &QComboBox::currentIndexChanged, this, &SendingModePanel::CBModeSendChange);
  connect(period_, &QLineEdit::textChanged, this, &SendingModePanel::PeriodTXChange);
  connect(period_, &QLineEdit::editingFinished, this, &SendingModePanel::PeriodTXExit);
  connect(cyclic_, &QCheckBox::clicked, this, &SendingModePanel::CiklSendClick);
  connect(readFile_, &QPushButton::clicked, this, &SendingModePanel::ButtonReadFileClick);
  connect(sendStart_, &QPushButton::clicked, this, &SendingModePanel::SendStartClick);
  connect(list_, &QListView::clicked, this, &SendingModePanel::OldCmdListClick);
  connect(loadTimer_, &QTimer::timeout, this, &SendingModePanel::LoadTimerTimer);
  connect(progress_, &CommandFileProgress::Cancelled, this, &SendingModePanel::ProgressCancelled);
}

// --- Binding to the core ------------------------------------------------------------

void SendingModePanel::SetSettingsSession(lorvex::SettingsSession* session) {
  // A null session is accepted; ReadCommandFile then uses an empty command folder.
  session_ = session;
  LoadFromCore();
}

void SendingModePanel::LoadFromCore() {
  // loading_ stops CBModeSendChange and PeriodTXChange from writing the values being shown back
  // into the core.
  loading_ = true;
  {
    const QSignalBlocker block(mode_);
    // The stored mode number is 1-based and the combo index 0-based: stored mode 2 selects index
    // 1.
    mode_->setCurrentIndex(lorvex::StoredSendingMode(modes().Mode()) - 1);
  }
  {
    const QSignalBlocker block(cyclic_);
    cyclic_->setChecked(modes().Cyclic());
  }
  periodRejected_ = false;
  // A revision of -1 makes ShowPeriodText rewrite the field even when the core's revision has not
  // changed.
  shownPeriodRevision_ = -1;
  ShowPeriodText();
  loading_ = false;
  RefreshFromCore();
}

void SendingModePanel::RefreshFromCore() {
  // The file view is rebuilt only when the loaded state or the row count differs from what is
  // shown, for example after a file was dropped elsewhere. fileActionDone_ then lets the button
  // take the core's file caption.
  if (shownLoaded_ != modes().CommandFileLoaded() || !model_->Matches()) {
    fileActionDone_ = true;
    ShowCommandFile();
  }
  ShowPeriodText();
  ShowControls();
  ShowSelectedLine();
}

bool SendingModePanel::LoadingFile() const { return modes().Loading(); }

void SendingModePanel::ShowControls() {
  const lorvex::SendingModeControls c = modes().Controls();
  // The list stays disabled while one of its clicks is being handled, whatever the core allows.
  list_->setEnabled(c.commandListEnabled && !listClickBusy_);
  // "Cmd from file" is also disabled while a file is still loading.
  sendStart_->setEnabled(c.cmdFromFileEnabled && !modes().Loading());
  cyclic_->setEnabled(c.cyclicEnabled);
  // The check box follows the core when the core changed the cyclic flag itself.
  if (cyclic_->isChecked() != modes().Cyclic()) {
    const QSignalBlocker block(cyclic_);
    cyclic_->setChecked(modes().Cyclic());
  }
  PaintPeriodField();
}

void SendingModePanel::ShowSelectedLine() {
  if (!modes().CommandFileLoaded()) return;
  const std::size_t line = modes().SelectedLine();
  if (line == shownSelected_ || line >= static_cast<std::size_t>(model_->rowCount({}))) return;
  shownSelected_ = line;
  const QModelIndex index = model_->index(static_cast<int>(line));
  list_->setCurrentIndex(index);
  list_->scrollTo(index);
}

void SendingModePanel::ShowPeriodText() {
  const lorvex::PeriodicTimer& timer = modes().periodic();
  if (timer.PeriodRevision() == shownPeriodRevision_) return;
  // The core changed the period (a pause line, the settings): the field
  // shows the value in force.
  shownPeriodRevision_ = timer.PeriodRevision();
  // loading_ is saved and restored rather than cleared, because LoadFromCore calls this while
  // already loading. Without it, setting the text would reach PeriodTXChange and write the value
  // back into the core.
  const bool wasLoading = loading_;
  loading_ = true;
  period_->setText(FromCp1251(timer.PeriodText()));
  loading_ = wasLoading;
  // The field now holds the core's own value, so it is no longer a rejected text.
  periodRejected_ = false;
}

void SendingModePanel::PaintPeriodField() {
  // Red while the typed text is not taken; the window colour in "Periodic",
  // the main window's colour in the other modes.
  QColor colour;
  if (periodRejected_) {
    colour = QColor(255, 0, 0);
  } else if (modes().Controls().periodFieldWindowColour) {
    // A default-constructed palette gives the application's base colour.
    colour = QPalette().color(QPalette::Base);
  } else {
    colour = window_->palette().color(QPalette::Window);
  }
  // The palette is set only when the colour differs, since ShowControls repaints on every refresh.
  if (period_->palette().color(QPalette::Base) == colour) return;
  QPalette p = period_->palette();
  p.setColor(QPalette::Base, colour);
  period_->setPalette(p);
}

// --- Mode, period, "Cyclic sending" ---------------------------------------------------

void SendingModePanel::CBModeSendChange(int index) {
  if (loading_) return;
  // Index 0 maps to mode number 1.
  modes().SetMode(lorvex::SendingModeFromNumber(index + 1));
  ShowControls();
}

void SendingModePanel::PeriodTXChange(const QString& text) {
  if (loading_) return;
  // A text the parser refuses marks the field red and leaves the core's period as it was.
  const std::optional<int32_t> ms = lorvex::ParsePeriodMs(ToCp1251(text));
  periodRejected_ = !ms.has_value();
  if (ms) modes().SetPeriodMs(*ms);
  PaintPeriodField();
}

void SendingModePanel::PeriodTXExit() {
  // Only a rejected text needs replacing when the field is left.
  if (!periodRejected_) return;
  // Leaving the field shows the value in force.
  shownPeriodRevision_ = -1;
  ShowPeriodText();
  PaintPeriodField();
}

void SendingModePanel::CiklSendClick(bool ticked) {
  // No loading_ check is needed here: clicked is not emitted by setChecked, so only the user
  // reaches this handler.
  modes().SetCyclic(ticked);
  ShowControls();
}

// --- "Cmd file..." ----------------------------------------------------------------------

void SendingModePanel::ButtonReadFileClick() {
  {
    const ButtonBusy busy(readFile_);
    // Listeners hear of the click before the file is read.
    emit ReadFileClicked();
    ReadCommandFile();
  }
  // The button rests until the file is in or its loading is cancelled.
  readFile_->setEnabled(!modes().Loading());
}

void SendingModePanel::ReadCommandFile() {
  // From now on the button shows the core's file caption.
  fileActionDone_ = true;
  // The same button unloads a loaded file; a file is asked for only when the toggle did not
  // unload.
  if (modes().ToggleCommandFile() == lorvex::ReadFileStep::kUnloaded) {
    ShowCommandFile();
    return;
  }
  const std::string commandDir =
      session_ != nullptr ? session_->config().Global().commandDir : std::string();
  const QString picked = AskForFile(FromPath(lorvex::CommandFileDialogFolder(commandDir)));
  if (picked.isEmpty()) {
    // A cancelled dialog unloads the command file in the core before the view is redrawn.
    modes().UnloadCommandFile();
    ShowCommandFile();
    return;
  }
  const lorvex::CommandFileLoadState state = modes().LoadCommandFile(ToPath(picked));
  // A file still being read continues in chunks through the load timer; any other state is shown
  // at once.
  if (state == lorvex::CommandFileLoadState::kReading) {
    StartLoading();
    return;
  }
  ShowCommandFile();  // an unreadable file: the macros stay
}

QString SendingModePanel::AskForFile(const QString& folder) {
  QFileDialog dialog(window_, "Cmd file...", folder);
  dialog.setObjectName("OpenFileCmdDialog");
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}

void SendingModePanel::StartLoading() {
  // The step counter restarts for each file.
  loadingSteps_ = 0;
  // Sending from file stays off until the load ends.
  sendStart_->setEnabled(false);
  loadTimer_->start();
}

void SendingModePanel::LoadTimerTimer() {
  // The timer is single-shot: a message shown at the end of the file cannot
  // let another chunk be read meanwhile.
  modes().ContinueLoading();
  ++loadingSteps_;
  // The progress window is updated only when the core asks for progress to be shown.
  if (modes().LoadingShowsProgress()) {
    progress_->ShowPercent(FromPath(modes().CommandFilePath()), modes().LoadingPercent());
  }
  // Emitted once for every chunk read.
  emit LoadingStep();
  // "Cancel" may have been pressed meanwhile.
  if (modes().Loading()) {
    loadTimer_->start();
    return;
  }
  EndLoading();
}

void SendingModePanel::ProgressCancelled() {
  // The timer is stopped first so that a queued chunk cannot run after the core has cancelled.
  loadTimer_->stop();
  modes().CancelLoading();
  EndLoading();
}

void SendingModePanel::EndLoading() {
  progress_->hide();
  // Re-enables the button that ButtonReadFileClick left disabled while the file loaded.
  readFile_->setEnabled(true);
  ShowCommandFile();
}

// --- Command file on the window --------------------------------------------------------

void SendingModePanel::ShowCommandFile() {
  const bool loaded = modes().CommandFileLoaded();
  // The button keeps its first caption "Cmd file..." until a file was
  // picked or dropped; from then on it names what it brings back.
  if (fileActionDone_) readFile_->setText(FromCp1251(modes().CmdFileCaption()));
  QFont font = readFile_->font();
  font.setBold(loaded);
  font.setUnderline(loaded);
  readFile_->setFont(font);
  model_->Reset();
  // The shown selection is forgotten so that ShowSelectedLine selects again against the reset
  // model.
  shownSelected_ = static_cast<std::size_t>(-1);
  list_->setVisible(loaded);
  cyclic_->setVisible(loaded);
  sendStart_->setVisible(loaded);
  // changed compares with the previous shownLoaded_, so CommandFileChanged fires only when a file
  // is loaded or unloaded.
  const bool changed = loaded != shownLoaded_;
  shownLoaded_ = loaded;
  // Emitted on every call, with true when no file is loaded.
  emit MacroSideShown(!loaded);
  FitListWidth();
  ShowControls();
  ShowSelectedLine();
  if (changed) emit CommandFileChanged(loaded);
}

// The list is as wide as the command line above it.
void SendingModePanel::FitListWidth() {
  // Before the command line is laid out its width can be zero; the limit is then left as it was.
  if (commandLine_->width() <= 0) return;
  list_->setMaximumWidth(commandLine_->width());
}

void SendingModePanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  // The command line's width changes with the window, so each resize fits the list again.
  FitListWidth();
}

// --- "Cmd from file" and the list ---------------------------------------------------------

void SendingModePanel::SendStartClick() {
  {
    const ButtonBusy busy(sendStart_);
    // The core may move the selected line when sending starts, so the controls and the selection
    // are refreshed afterwards.
    modes().StartSendCommands();
  }
  ShowControls();
  ShowSelectedLine();
}

void SendingModePanel::OldCmdListClick(const QModelIndex& index) {
  // A click that arrives while one is still being handled is dropped.
  if (!index.isValid() || listClickBusy_) return;
  // The list rests while its click is handled (a send may show a message).
  listClickBusy_ = true;
  list_->setEnabled(false);
  const lorvex::ChoiceOutcome outcome =
      modes().ChooseListLine(static_cast<std::size_t>(index.row()));
  // The flag is cleared before ShowControls, which enables the list again if the core allows it.
  listClickBusy_ = false;
  // Listeners hear only when the core put the chosen line into the command line.
  if (outcome == lorvex::ChoiceOutcome::kPutInCommandLine) emit CommandLineChanged();
  // Focus returns to the command line only in dialog mode, and only if the click did something.
  if (outcome != lorvex::ChoiceOutcome::kIgnored && dialogMode_) commandLine_->setFocus();
  ShowControls();
  // Resetting this makes the core's selected line show even when it equals the previous one.
  shownSelected_ = static_cast<std::size_t>(-1);
  ShowSelectedLine();
}
