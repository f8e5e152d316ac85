/*
 * Builds the ASCII table dialog and connects it to the picker state. The constructor lays out a
 * fixed-size grid, and Fill fills it once, placing code g*32+r in row r of group g as decimal,
 * hexadecimal and character cells. Open shows the table as a plain reference. PickSeparator
 * repaints the character cells, marks the edit's current code yellow, runs the dialog through the
 * replaceable runner and copies the picker's result back into the edit. Clicks on character cells
 * go to the picker, whose answer decides whether the dialog closes.
 */
#include "ui/tools/ascii_table_window.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"

namespace {

// The light blue of an inactive title bar's gradient, behind the HEX codes.
const QColor kHexBackground(215, 228, 242);
// Fixed pixel widths: one group is 34+28+40 = 102 px, so the eight groups need 816 px plus the
// frame.
constexpr int kDecColumnWidth = 34;
constexpr int kHexColumnWidth = 28;
constexpr int kCharacterColumnWidth = 40;
// Fixed so the minimum height computed in the constructor holds: 32 rows × 17 = 544 px, plus the
// header and frames.
constexpr int kRowHeight = 17;

// Codes run down a group before moving right: row 5 of group 2 is 2*32+5 = 69.
int CodeAt(int row, int group) { return group * TFormAsciiTable::kRowsPerGroup + row; }

QTableWidgetItem* MakeCell(const std::string& text, const QColor& background) {
  auto* item = new QTableWidgetItem(FromCp1251(text));
  // Only enabled, neither selectable nor editable, so a cell just shows text and reports clicks.
  item->setFlags(Qt::ItemIsEnabled);
  item->setTextAlignment(Qt::AlignCenter);
  // A default (invalid) colour leaves the item's background unset; character cells are made this
  // way so painting can set and reset them.
  if (background.isValid()) item->setBackground(background);
  return item;
}

}  // namespace

TFormAsciiTable::TFormAsciiTable(QWidget* parent) : QDialog(parent) {
  setObjectName("FormAsciiTable");
  setWindowTitle("ASCII Table");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  grid_ = new QTableWidget(kRowsPerGroup, kGroups * kColumnsPerGroup, this);
  grid_->setObjectName("AsciiGrid");
  grid_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::NoSelection);
  grid_->setFocusPolicy(Qt::NoFocus);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  layout->addWidget(grid_);
  Fill();
  // Fill must run first, because it sets the column widths summed here.
  int width = 2 * grid_->frameWidth();
  for (int c = 0; c < grid_->columnCount(); ++c) width += grid_->columnWidth(c);
  const int height =
      2 * grid_->frameWidth() + grid_->horizontalHeader()->sizeHint().height() +
      kRowsPerGroup * kRowHeight;
  grid_->setMinimumSize(width, height);
  connect(grid_, &QTableWidget::cellClicked, this, &TFormAsciiTable::CellClicked);
  // The default runner is the modal loop; SetModalRunner swaps it out.
  runner_ = [](TFormAsciiTable& window) { window.exec(); };
}

void TFormAsciiTable::Fill() {
  QStringList headers;
  // Each group appends its three labels, giving 24 labels for the 8×3 columns.
  for (int g = 0; g < kGroups; ++g) {
    headers << "DEC" << "HEX" << "ASCII";
    const int first = g * kColumnsPerGroup;
    grid_->setColumnWidth(first, kDecColumnWidth);
    grid_->setColumnWidth(first + 1, kHexColumnWidth);
    grid_->setColumnWidth(first + 2, kCharacterColumnWidth);
    for (int r = 0; r < kRowsPerGroup; ++r) {
      const int code = CodeAt(r, g);
      grid_->setItem(r, first, MakeCell(lorvex::AsciiDecText(code), kLime));
      grid_->setItem(r, first + 1, MakeCell(lorvex::AsciiHexText(code), kHexBackground));
      QTableWidgetItem* cell = MakeCell(lorvex::AsciiCellText(code), {});
      cell->setToolTip(QString::fromStdString(lorvex::AsciiBinaryText(code)));
      grid_->setItem(r, first + 2, cell);
    }
  }
  grid_->setHorizontalHeaderLabels(headers);
}

QTableWidgetItem* TFormAsciiTable::CharacterCell(int code) const {
  // Out-of-range codes give null. For example, 200 maps to row 200%32 = 8 and column (200/32)*3+2
  // = 20.
  if (code < 0 || code >= lorvex::kAsciiCodeCount) return nullptr;
  return grid_->item(code % kRowsPerGroup, (code / kRowsPerGroup) * kColumnsPerGroup + 2);
}

void TFormAsciiTable::PaintCharacterCells(const QColor& colour) {
  for (int code = 0; code < lorvex::kAsciiCodeCount; ++code) {
    CharacterCell(code)->setBackground(colour.isValid() ? QBrush(colour) : QBrush());
  }
}

void TFormAsciiTable::Open() {
  // A pick left its colours; the reference shows the plain table.
  PaintCharacterCells({});
  show();
  raise();
  activateWindow();
}

bool TFormAsciiTable::PickSeparator(QLineEdit* edit, const QColor& windowColour) {
  if (edit == nullptr) return false;
  const QColor colour =
      windowColour.isValid() ? windowColour : QPalette().color(QPalette::Window);
  QPalette p = palette();
  p.setColor(QPalette::Window, colour);
  setPalette(p);
  // Begin must come before the marking below, because PickedCode reads the code taken from the
  // edit's text.
  picker_.Begin(ToCp1251(edit->text()));
  PaintCharacterCells(colour);
  // An out-of-range picked code yields a null cell, so nothing turns yellow.
  if (QTableWidgetItem* picked = CharacterCell(picker_.PickedCode())) {
    picked->setBackground(kYellow);
  }
  // Result is only read after the runner returns, which is once the dialog has closed.
  runner_(*this);
  const std::optional<lorvex::AsciiPick> pick = picker_.Result();
  if (!pick) return false;
  edit->setText(FromCp1251(std::string(1, pick->character)));
  edit->setToolTip(FromCp1251(pick->hint));
  return true;
}

void TFormAsciiTable::CellClicked(int row, int column) {
  // Only the third column of each group is a character cell; column 7 is group 2's, giving code
  // 64+row.
  if (column % kColumnsPerGroup != 2) return;
  if (picker_.Click(CodeAt(row, column / kColumnsPerGroup))) close();
}

void TFormAsciiTable::done(int result) {
  // Closed is emitted after the base dialog has finished.
  QDialog::done(result);
  emit Closed();
}
