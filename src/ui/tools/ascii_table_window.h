#pragma once
// The window "ASCII Table" (TFormAsciiTable): the 256 byte values in 8 column
// groups of 32 rows, each row a decimal code, a hexadecimal code and the
// character cell whose hint is the code in binary. Opened from the tool menu
// it is a reference; PickSeparator runs it modally as the character picker of
// a one-character edit. The table and the pick state live in tools/ascii_table.

#include <QColor>
#include <QDialog>
#include <functional>

#include "tools/ascii_table.h"

class QLineEdit;
class QTableWidget;
class QTableWidgetItem;

class TFormAsciiTable : public QDialog {
  Q_OBJECT

 public:
  // Runs the window modally until it closes. Tests replace it to click a
  // cell (or close the window) without a modal loop.
  using ModalRunner = std::function<void(TFormAsciiTable& window)>;

  static constexpr int kGroups = 8;
  static constexpr int kRowsPerGroup = 32;
  static constexpr int kColumnsPerGroup = 3;  // DEC, HEX, ASCII

  explicit TFormAsciiTable(QWidget* parent);

  // The reference use: shows the window with its cells in their normal look.
  void Open();
  // The picker: the edit's first character is the picked code, every
  // character cell takes the window colour (the system one when invalid) and
  // the picked cell turns yellow; after a click the edit holds the clicked
  // character and its hint the cell's text. Closed without a click, the edit
  // is left as it was. Returns whether a character was picked.
  bool PickSeparator(QLineEdit* edit, const QColor& windowColour = {});
  void SetModalRunner(ModalRunner runner) { runner_ = std::move(runner); }

  // The character cell of a code (0..255) and where the grid shows it.
  QTableWidgetItem* CharacterCell(int code) const;
  QTableWidget* Grid() const { return grid_; }
  const lorvex::AsciiPicker& Picker() const { return picker_; }

  void done(int result) override;

 signals:
  void Closed();

 private:
  void Fill();
  void PaintCharacterCells(const QColor& colour);
  void CellClicked(int row, int column);

  QTableWidget* grid_ = nullptr;  // AsciiGrid
  lorvex::AsciiPicker picker_;
  ModalRunner runner_;
};
