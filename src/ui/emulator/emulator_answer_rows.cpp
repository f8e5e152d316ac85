/*
 * Builds a grid with a header row and then one row for each of the kEmulatorAnswerCount answers of
 * the emulator's selected request, plus a hidden floating list of checksum markers. Each row
 * change goes to the terminal's EmulatorEditor. When the editor accepts it, the row is redrawn
 * from the emulator's selected request, so the widgets show what the core stored. When the editor
 * refuses it, the edit is marked refused and the typed text stays. Row numbers j start at 1, and
 * Row(j) reads rows_[j - 1]. The marker list is opened from one tail edit, which markerRow_
 * remembers. Enter or a double click inserts the current marker, Escape closes the list, and
 * losing focus hides it.
 */
#include "ui/emulator/emulator_answer_rows.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "send/checksum_markers.h"
#include "ui/widgets/button_busy.h"
#include "ui/widgets/stored_line_edit.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_helpers.h"

namespace {

constexpr const char* kTailHint =
    "To display the templates of checksums, click the down arrow or double-click";

// Grid columns of a row, left to right.
enum Column { kEnabled, kAscii, kHex, kText, kTail, kSend };

// Builds numbered object names, e.g. ("EdAns", 3) gives "EdAns3".
QString Numbered(const char* name, int j) { return QString("%1%2").arg(name).arg(j); }

// The 24 px fixed width keeps the single-character columns narrow, so the stretch goes to the
// edits.
QPushButton* SmallButton(const QString& name, const char* caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setFixedWidth(24);
  return b;
}

// Both the main Return key and the keypad Enter pick a marker.
bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

EmulatorAnswerRows::EmulatorAnswerRows(lorvex::MainTerminal& terminal, QWidget* parent)
    : QWidget(parent), terminal_(terminal) {
  setObjectName("pnlAnswers");
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(2);
  grid->setVerticalSpacing(1);
  // For each share of spare width the tail column gets, the answer text column takes three.
  grid->setColumnStretch(kText, 3);
  grid->setColumnStretch(kTail, 1);
  BuildHeader(grid);
  // Row 0 holds the header, so grid row j holds answer j.
  for (int j = 1; j <= lorvex::kEmulatorAnswerCount; ++j) BuildRow(grid, j);
  BuildMarkerList();
}

void EmulatorAnswerRows::BuildHeader(QGridLayout* grid) {
  allEnabled_ = MakeCheck(this, "ChAllAnsEnabled", QString());
  allAscii_ = SmallButton("BtAllAnsAscii", "A", this);
  allAscii_->setToolTip("Send in ASCII mode ");
  allHex_ = SmallButton("BtAllAnsHex", "H", this);
  allHex_->setToolTip("Send in HEX mode");
  auto* caption = new QLabel("Possible Answers ", this);
  caption->setObjectName("LblAnswers");
  grid->addWidget(allEnabled_, 0, kEnabled);
  grid->addWidget(allAscii_, 0, kAscii);
  grid->addWidget(allHex_, 0, kHex);
  // The caption spans the text and tail columns.
  grid->addWidget(caption, 0, kText, 1, 2);
  // The clicked signal fires only on user clicks, not on the SetChecked calls in ShowFromCore, so
  // redrawing never loops back into the editor.
  connect(allEnabled_, &QCheckBox::clicked, this, &EmulatorAnswerRows::AllEnabledClick);
  connect(allAscii_, &QPushButton::clicked, this, [this] { AllModesClick(false); });
  connect(allHex_, &QPushButton::clicked, this, [this] { AllModesClick(true); });
}

void EmulatorAnswerRows::BuildRow(QGridLayout* grid, int j) {
  TItemAns& row = Row(j);
  // MakeCheck takes a const char*; the Latin-1 temporary lives until the end of this statement.
  row.enabled = MakeCheck(this, Numbered("ChAnsEnabled", j).toLatin1().constData(), QString());
  row.ascii = SmallButton(Numbered("BtAnsAscii", j), "A", this);
  row.hex = SmallButton(Numbered("BtAnsHex", j), "H", this);
  // Clicking a checkable button flips it before clicked fires. ModeClick then calls ShowRow, which
  // resets both buttons, so clicking the already-checked mode does not leave it unchecked.
  row.ascii->setCheckable(true);
  row.hex->setCheckable(true);
  row.text = new StoredLineEdit(Numbered("EdAns", j), this);
  row.tail = new StoredLineEdit(Numbered("EdTail", j), this);
  row.tail->setToolTip(kTailHint);
  row.tail->setMinimumWidth(70);
  row.send = SmallButton(Numbered("BtSendManual", j), ">", this);
  row.send->setToolTip("Send manual");
  grid->addWidget(row.enabled, j, kEnabled);
  grid->addWidget(row.ascii, j, kAscii);
  grid->addWidget(row.hex, j, kHex);
  grid->addWidget(row.text, j, kText);
  grid->addWidget(row.tail, j, kTail);
  grid->addWidget(row.send, j, kSend);

  // j is captured by value, so each lambda stays bound to its own row.
  connect(row.enabled, &QCheckBox::clicked, this, [this, j](bool on) { EnabledClick(j, on); });
  connect(row.ascii, &QPushButton::clicked, this, [this, j] { ModeClick(j, false); });
  connect(row.hex, &QPushButton::clicked, this, [this, j] { ModeClick(j, true); });
  connect(row.text, &StoredLineEdit::StoreRequested, this,
          [this, j](const QString& text) { AnswerStore(j, text); });
  // Abandoned typing is replaced by the stored answer.
  connect(row.text, &StoredLineEdit::Abandoned, this, [this, j] { ShowRow(j); });
  // A double click on the answer text picks a file to send, not a marker.
  connect(row.text, &StoredLineEdit::DoubleClicked, this, [this, j] { AnswerDoubleClick(j); });
  connect(row.tail, &StoredLineEdit::StoreRequested, this,
          [this, j](const QString& text) { TailStore(j, text); });
  connect(row.tail, &StoredLineEdit::Abandoned, this, [this, j] { ShowRow(j); });
  connect(row.tail, &StoredLineEdit::DoubleClicked, this, [this, j] { ShowMarkerList(j); });
  connect(row.tail, &StoredLineEdit::DownPressed, this, [this, j] { ShowMarkerList(j); });
  connect(row.send, &QPushButton::clicked, this, [this, j] { SendManualClick(j); });
}

// The checksum markers of the command line's suffix, floating over the rows.
void EmulatorAnswerRows::BuildMarkerList() {
  // The list is a child of this widget but not in the grid, so setGeometry can place it over the
  // rows.
  markers_ = new QListWidget(this);
  markers_->setObjectName("LbTailMarkers");
  for (std::string_view marker : lorvex::kChecksumMarkers) markers_->addItem(FromCp1251(marker));
  markers_->setFrameShape(QFrame::Box);
  markers_->hide();
  // The filter lets eventFilter take Enter, Escape and focus loss from the list.
  markers_->installEventFilter(this);
  connect(markers_, &QListWidget::itemDoubleClicked, this, &EmulatorAnswerRows::PickMarker);
}

// --- Showing ---------------------------------------------------------------------

void EmulatorAnswerRows::ShowFromCore() {
  // Any open marker list is closed first so it does not outlive the redraw. The focus is not
  // handed back to a tail here.
  CloseMarkerList(false);
  for (int j = 1; j <= lorvex::kEmulatorAnswerCount; ++j) ShowRow(j);
  SetChecked(allEnabled_, editor().AllAnswersMarkedEnabled());
  ShowRunning();
}

void EmulatorAnswerRows::ShowRow(int j) {
  const TItemAns& row = Row(j);
  // Answers are indexed from zero, so row j = 1 reads answers[0].
  const lorvex::EmulatorAnswer& answer =
      emulator().SelectedRequest().answers[static_cast<std::size_t>(j - 1)];
  SetChecked(row.enabled, answer.enabled);
  // Exactly one of the two mode buttons ends up checked, following answer.hex.
  row.ascii->setChecked(!answer.hex);
  row.hex->setChecked(answer.hex);
  row.text->ShowStored(FromCp1251(answer.text));
  row.tail->ShowStored(FromCp1251(answer.tail));
}

void EmulatorAnswerRows::ShowRunning() {
  // All send buttons follow the same flag, so a single call updates every row.
  const bool on = emulator().SendManualEnabled();
  for (const TItemAns& row : rows_) row.send->setEnabled(on);
}

// --- Handlers --------------------------------------------------------------------

void EmulatorAnswerRows::AnswerStore(int j, const QString& text) {
  // The text is converted to CP1251 before the editor sees it. On refusal the row is not redrawn,
  // so the user still sees what was typed.
  if (editor().SetAnswerText(j, ToCp1251(text)) == lorvex::EditOutcome::kRefused) {
    Row(j).text->ShowRefused();
    return;
  }
  ShowRow(j);
}

void EmulatorAnswerRows::TailStore(int j, const QString& text) {
  if (editor().SetAnswerTail(j, ToCp1251(text)) == lorvex::EditOutcome::kRefused) {
    Row(j).tail->ShowRefused();
    return;
  }
  ShowRow(j);
}

void EmulatorAnswerRows::AnswerDoubleClick(int j) {
  // Tests can set chooser_ to avoid the modal dialog. An empty path means the user cancelled and
  // nothing changes.
  const QString path = chooser_ ? chooser_() : QFileDialog::getOpenFileName(window());
  if (path.isEmpty()) return;
  if (!lorvex::HasCp1251Form(path.toStdString())) {  // '?' would name another file
    terminal_.prompt().ShowMessage(std::string(lorvex::kPathNotInCodePageText));
    return;
  }
  // The editor can still refuse a path that has a CP1251 form; the message names the length limit.
  if (editor().SetAnswerSendFile(j, ToCp1251(path)) == lorvex::EditOutcome::kRefused) {
    terminal_.prompt().ShowMessage(std::string(lorvex::kSendFileTooLongText));
    return;
  }
  ShowRow(j);
}

void EmulatorAnswerRows::ModeClick(int j, bool hex) {
  editor().SetAnswerHex(j, hex);
  ShowRow(j);
}

void EmulatorAnswerRows::EnabledClick(int j, bool enabled) {
  // The row is not redrawn, because the checkbox already shows the clicked state.
  editor().SetAnswerEnabled(j, enabled);
}

void EmulatorAnswerRows::SendManualClick(int j) {
  // ButtonBusy is held only while the manual answer is queued; the sending itself happens outside
  // this call.
  const ButtonBusy busy(Row(j).send);
  emulator().QueueManualAnswer(j);
}

void EmulatorAnswerRows::AllModesClick(bool hex) {
  const ButtonBusy busy(hex ? allHex_ : allAscii_);
  editor().SetAllAnswersHex(hex);
  // Every answer changed, so all rows and the header box are redrawn.
  ShowFromCore();
}

void EmulatorAnswerRows::AllEnabledClick() {
  // The editor toggles on its own state and ignores the box's clicked value. ShowFromCore then
  // sets the box from AllAnswersMarkedEnabled.
  editor().ToggleAllAnswersEnabled();
  ShowFromCore();
}

// --- Checksum markers of a tail ----------------------------------------------------

void EmulatorAnswerRows::ShowMarkerList(int j) {
  markerRow_ = j;
  const StoredLineEdit* tail = Row(j).tail;
  // If the list reports no row height yet, 16 px is used. For example, 8 markers at 16 px give a
  // height of 8 * 16 + 4 = 132.
  const int rowHeight = markers_->sizeHintForRow(0) > 0 ? markers_->sizeHintForRow(0) : 16;
  const int height = rowHeight * markers_->count() + 4;
  const QPoint below = tail->mapTo(this, QPoint(0, tail->height()));
  // Below the tail, or above it when the rows end first.
  const bool fitsBelow = below.y() + height <= this->height();
  // Example: a tail at y 300 that is 20 px high gives below.y 320. In a 400 px widget, 320 + 132
  // exceeds 400, so top is 320 - 20 - 132 = 168. If that comes out negative, it is clamped to 0.
  const int top = fitsBelow ? below.y() : below.y() - tail->height() - height;
  markers_->setGeometry(below.x(), std::max(0, top), std::max(tail->width(), 160), height);
  // A current row is set so that Enter picks something right away.
  if (markers_->currentRow() < 0) markers_->setCurrentRow(0);
  markers_->show();
  markers_->raise();
  // The list takes the focus so its keys reach eventFilter; losing that focus later hides it.
  markers_->setFocus();
}

// The chosen marker goes in at the tail's cursor and is stored at once.
void EmulatorAnswerRows::PickMarker() {
  const QListWidgetItem* item = markers_->currentItem();
  const int j = markerRow_;
  // Closing first returns the focus to the tail edit before the cursor position is read.
  // markerRow_ stays 0 until a list has been opened, and item is null when nothing is current.
  CloseMarkerList(true);
  if (item == nullptr || j == 0) return;
  StoredLineEdit* tail = Row(j).tail;
  QString text = tail->text();
  text.insert(tail->cursorPosition(), item->text());
  tail->setText(text);
  // The inserted marker is stored at once. If the editor refuses it, the tail shows refused with
  // the marker in place.
  TailStore(j, text);
}

void EmulatorAnswerRows::CloseMarkerList(bool focusBack) {
  // A hidden list returns early, so ShowFromCore and repeated closes leave the focus alone.
  if (markers_->isHidden()) return;
  markers_->hide();
  if (focusBack && markerRow_ != 0) Row(markerRow_).tail->setFocus();
}

bool EmulatorAnswerRows::eventFilter(QObject* watched, QEvent* event) {
  if (watched == markers_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (IsEnterKey(key)) {
      PickMarker();
      // Returning true consumes the key, so the list widget does not handle it too.
      return true;
    }
    if (key == Qt::Key_Escape) {
      CloseMarkerList(true);
      return true;
    }
  }
  // Focus loss hides the list without moving the focus back, and the event still passes on.
  if (watched == markers_ && event->type() == QEvent::FocusOut) markers_->hide();
  return QWidget::eventFilter(watched, event);
}
