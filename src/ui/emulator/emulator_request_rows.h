#pragma once
// The request side of the answer emulator window: the caption "Expected data
// packet ", the column buttons "A" ("Display in ASCII mode ") and "H"
// ("Display in HEX mode"), the box that marks all requests used, and the 16
// request rows (TItemCmd) with the marker beside the selected one. Every
// edit goes to the terminal's EmulatorEditor; selecting goes to the
// emulator.

#include <QWidget>
#include <array>

#include "terminal/main_terminal.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class StoredLineEdit;

// One request row: its edit, "+" button, used box and its two mode buttons.
struct TItemCmd {
  StoredLineEdit* edit = nullptr;   // EdCmd<i>
  QPushButton* select = nullptr;    // BtSelCmd<i> "+"
  QCheckBox* used = nullptr;        // ChCmdUsed<i>
  QPushButton* ascii = nullptr;     // BtCmdAscii<i> "A"
  QPushButton* hex = nullptr;       // BtCmdHex<i> "H"
};

class EmulatorRequestRows : public QWidget {
  Q_OBJECT

 public:
  EmulatorRequestRows(lorvex::MainTerminal& terminal, QWidget* parent);

  // Shows the 16 requests of the current list and the marker; typing in
  // progress is dropped.
  void ShowFromCore();
  // Only the marker (the selected request changed).
  void ShowMarker();
  // A key pressed anywhere in the window: Shift and Ctrl with the pointer
  // over the marker select the previous / next request (wrapping). True
  // when the key was taken.
  bool MarkerKeyPressed(int key);

 signals:
  // Another request became the selected one: its answers are to be shown.
  void RequestSelected();

 private:
  void BuildHeader(QGridLayout* grid);
  void BuildRow(QGridLayout* grid, int i);
  void ShowRow(int i);
  void Select(int i);

  void RequestStore(int i, const QString& text);
  void ModeClick(int i, bool hex);
  void UsedClick(int i, bool used);
  void AllModesClick(bool hex);
  void AllUsedClick();

  lorvex::EmulatorEditor& editor() { return terminal_.emulatorEditor(); }
  lorvex::AnswerEmulator& emulator() { return terminal_.emulator(); }

  lorvex::MainTerminal& terminal_;
  std::array<TItemCmd, lorvex::kEmulatorRequestCount> rows_{};
  QGridLayout* grid_ = nullptr;
  QLabel* marker_ = nullptr;           // ImgMarker
  QCheckBox* allUsed_ = nullptr;       // ChAllCmdUsed
  QPushButton* allAscii_ = nullptr;    // BtAllCmdAscii
  QPushButton* allHex_ = nullptr;      // BtAllCmdHex
  int markerRow_ = 0;
};
