/*
 * Builds a grid with a header row and one row for each of the kEmulatorRequestCount requests of
 * the emulator's current list, plus a marker label that moves to the selected request's row. A
 * request is selected by its "+" button, by a click in its edit, or by Shift/Ctrl while the
 * pointer is over the marker. Each selection goes to the emulator and is followed by
 * RequestSelected, so the owner can redraw what depends on it. Edits, modes and used boxes go
 * through the EmulatorEditor, and accepted edits are redrawn from the core.
 */
#include "ui/emulator/emulator_request_rows.h"

#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/widgets/button_busy.h"
#include "ui/widgets/stored_line_edit.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_helpers.h"

namespace {

// Grid columns of a row, left to right.
enum Column { kUsed, kMarker, kSelect, kEdit, kAscii, kHex };

// E.g. ("EdCmd", 4) gives "EdCmd4".
QString Numbered(const char* name, int i) { return QString("%1%2").arg(name).arg(i); }

QPushButton* SmallButton(const QString& name, const char* caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setFixedWidth(24);
  return b;
}

// The mode buttons are checkable so ShowRow can keep exactly one of each pair checked.
QPushButton* ModeButton(const QString& name, const char* caption, QWidget* parent) {
  QPushButton* b = SmallButton(name, caption, parent);
  b->setCheckable(true);
  return b;
}

}  // namespace

EmulatorRequestRows::EmulatorRequestRows(lorvex::MainTerminal& terminal, QWidget* parent)
    : QWidget(parent), terminal_(terminal) {
  setObjectName("pnlRequests");
  grid_ = new QGridLayout(this);
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setHorizontalSpacing(2);
  grid_->setVerticalSpacing(1);
  // Only the edit column stretches, so it takes all the spare width.
  grid_->setColumnStretch(kEdit, 1);
  BuildHeader(grid_);
  for (int i = 1; i <= lorvex::kEmulatorRequestCount; ++i) BuildRow(grid_, i);
  // The marker joins the grid only when ShowMarker places it in a row.
  marker_ = new QLabel(QString(QChar(0x25BA)), this);  // a right-pointing arrow
  marker_->setObjectName("ImgMarker");
  marker_->setToolTip("Shift: previous row, Ctrl: next row");
}

void EmulatorRequestRows::BuildHeader(QGridLayout* grid) {
  allUsed_ = MakeCheck(this, "ChAllCmdUsed", QString());
  allAscii_ = SmallButton("BtAllCmdAscii", "A", this);
  allAscii_->setToolTip("Display in ASCII mode ");
  allHex_ = SmallButton("BtAllCmdHex", "H", this);
  allHex_->setToolTip("Display in HEX mode");
  auto* caption = new QLabel("Expected data packet ", this);
  caption->setObjectName("LblRequests");
  grid->addWidget(allUsed_, 0, kUsed);
  // The header leaves the marker and select columns empty.
  grid->addWidget(caption, 0, kEdit);
  grid->addWidget(allAscii_, 0, kAscii);
  grid->addWidget(allHex_, 0, kHex);
  connect(allUsed_, &QCheckBox::clicked, this, &EmulatorRequestRows::AllUsedClick);
  connect(allAscii_, &QPushButton::clicked, this, [this] { AllModesClick(false); });
  connect(allHex_, &QPushButton::clicked, this, [this] { AllModesClick(true); });
}

void EmulatorRequestRows::BuildRow(QGridLayout* grid, int i) {
  // Row 0 holds the header, so grid row i holds request i.
  TItemCmd& row = rows_[static_cast<std::size_t>(i - 1)];
  row.used = MakeCheck(this, Numbered("ChCmdUsed", i).toLatin1().constData(), QString());
  row.select = SmallButton(Numbered("BtSelCmd", i), "+", this);
  row.edit = new StoredLineEdit(Numbered("EdCmd", i), this);
  row.ascii = ModeButton(Numbered("BtCmdAscii", i), "A", this);
  row.hex = ModeButton(Numbered("BtCmdHex", i), "H", this);
  grid->addWidget(row.used, i, kUsed);
  grid->addWidget(row.select, i, kSelect);
  grid->addWidget(row.edit, i, kEdit);
  grid->addWidget(row.ascii, i, kAscii);
  grid->addWidget(row.hex, i, kHex);

  connect(row.used, &QCheckBox::clicked, this, [this, i](bool on) { UsedClick(i, on); });
  connect(row.select, &QPushButton::clicked, this, [this, i] {
    // The busy guard covers the selection and the RequestSelected handlers it triggers.
    const ButtonBusy busy(rows_[static_cast<std::size_t>(i - 1)].select);
    Select(i);
  });
  // A click in the edit selects its row as well as placing the cursor.
  connect(row.edit, &StoredLineEdit::Clicked, this, [this, i] { Select(i); });
  connect(row.edit, &StoredLineEdit::StoreRequested, this,
          [this, i](const QString& text) { RequestStore(i, text); });
  // Abandoned typing is replaced by the stored request text.
  connect(row.edit, &StoredLineEdit::Abandoned, this, [this, i] { ShowRow(i); });
  connect(row.ascii, &QPushButton::clicked, this, [this, i] { ModeClick(i, false); });
  connect(row.hex, &QPushButton::clicked, this, [this, i] { ModeClick(i, true); });
}

// --- Showing ---------------------------------------------------------------------

void EmulatorRequestRows::ShowFromCore() {
  for (int i = 1; i <= lorvex::kEmulatorRequestCount; ++i) ShowRow(i);
  SetChecked(allUsed_, editor().AllRequestsMarkedUsed());
  ShowMarker();
}

void EmulatorRequestRows::ShowRow(int i) {
  const TItemCmd& row = rows_[static_cast<std::size_t>(i - 1)];
  const lorvex::EmulatorRequest& request = emulator().CurrentList().Request(i);
  // The shown text comes from the editor's RequestText, while the used and mode states come from
  // the current list's request.
  row.edit->ShowStored(FromCp1251(editor().RequestText(i)));
  SetChecked(row.used, request.used);
  row.ascii->setChecked(!request.hex);
  row.hex->setChecked(request.hex);
}

void EmulatorRequestRows::ShowMarker() {
  const int i = emulator().SelectedRequestNumber();
  // When the marker already stands at the selected row, there is no relayout.
  if (i == markerRow_) return;
  markerRow_ = i;
  grid_->removeWidget(marker_);
  grid_->addWidget(marker_, i, kMarker);
  grid_->activate();  // the marker stands at its row at once, not after the next layout pass
  marker_->show();
}

// --- Handlers --------------------------------------------------------------------

void EmulatorRequestRows::Select(int i) {
  // Reselecting the current row neither selects again nor emits, so the owner does not redraw.
  if (i == emulator().SelectedRequestNumber()) return;
  emulator().SelectRequest(i);
  ShowMarker();
  emit RequestSelected();
}

void EmulatorRequestRows::RequestStore(int i, const QString& text) {
  StoredLineEdit* edit = rows_[static_cast<std::size_t>(i - 1)].edit;
  // On refusal the row is not redrawn, so the typed text stays visible in its refused state.
  if (editor().SetRequestText(i, ToCp1251(text)) == lorvex::EditOutcome::kRefused) {
    edit->ShowRefused();
    return;
  }
  ShowRow(i);
}

void EmulatorRequestRows::ModeClick(int i, bool hex) {
  editor().SetRequestHex(i, hex);
  ShowRow(i);
}

// There is no redraw, because the box already shows the clicked state.
void EmulatorRequestRows::UsedClick(int i, bool used) { editor().SetRequestUsed(i, used); }

void EmulatorRequestRows::AllModesClick(bool hex) {
  const ButtonBusy busy(hex ? allHex_ : allAscii_);
  // Every request changed, so all rows are redrawn.
  editor().SetAllRequestsHex(hex);
  ShowFromCore();
}

void EmulatorRequestRows::AllUsedClick() {
  // The editor toggles on its own state; ShowFromCore then sets the header box from
  // AllRequestsMarkedUsed.
  editor().ToggleAllRequestsUsed();
  ShowFromCore();
}

// Shift and Ctrl reach the window from whichever control has the focus; they
// step the selection only while the pointer rests on the marker.
bool EmulatorRequestRows::MarkerKeyPressed(int key) {
  if (key != Qt::Key_Shift && key != Qt::Key_Control) return false;
  // Where the pointer is, not the enter/leave bookkeeping, which another
  // window lying over this one can keep from coming.
  if (!marker_->isVisible() || !marker_->rect().contains(marker_->mapFromGlobal(QCursor::pos())))
    return false;
  // Shift steps back and Ctrl steps forward. Unlike Select, this path emits RequestSelected even
  // when the emulator leaves the selection where it was. Returning true tells the caller the key
  // was used.
  if (key == Qt::Key_Shift) {
    emulator().SelectPreviousRequest();
  } else {
    emulator().SelectNextRequest();
  }
  ShowMarker();
  emit RequestSelected();
  return true;
}
