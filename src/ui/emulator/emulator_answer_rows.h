#pragma once
// The answer side of the answer emulator window: the caption "Possible
// Answers ", the column buttons "A" ("Send in ASCII mode ") and "H" ("Send in
// HEX mode"), the box that enables all answers, and the 16 answer rows
// (TItemAns) of the selected request. A double click on an answer edit picks
// a file to send; the Down arrow or a double click on a tail edit drops down
// the checksum markers. Every edit goes to the terminal's EmulatorEditor.

#include <QString>
#include <QWidget>
#include <array>
#include <functional>

#include "terminal/main_terminal.h"

class QCheckBox;
class QGridLayout;
class QListWidget;
class QPushButton;
class StoredLineEdit;

// One answer row: its enabled box, two mode buttons, answer and tail edits
// and its "Send manual" button.
struct TItemAns {
  QCheckBox* enabled = nullptr;     // ChAnsEnabled<j>
  QPushButton* ascii = nullptr;     // BtAnsAscii<j> "A"
  QPushButton* hex = nullptr;       // BtAnsHex<j> "H"
  StoredLineEdit* text = nullptr;   // EdAns<j>
  StoredLineEdit* tail = nullptr;   // EdTail<j>
  QPushButton* send = nullptr;      // BtSendManual<j> ">"
};

class EmulatorAnswerRows : public QWidget {
  Q_OBJECT

 public:
  // Picks the file an answer sends; empty: cancelled.
  using FileChooser = std::function<QString()>;

  EmulatorAnswerRows(lorvex::MainTerminal& terminal, QWidget* parent);

  // Shows the 16 answers of the selected request; typing in progress is
  // dropped.
  void ShowFromCore();
  // The "Send manual" buttons follow the run state.
  void ShowRunning();
  // Replaces the file dialog of the answer edits (tests).
  void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildHeader(QGridLayout* grid);
  void BuildRow(QGridLayout* grid, int j);
  void BuildMarkerList();
  void ShowRow(int j);
  TItemAns& Row(int j) { return rows_[static_cast<std::size_t>(j - 1)]; }

  void AnswerStore(int j, const QString& text);
  void TailStore(int j, const QString& text);
  void AnswerDoubleClick(int j);
  void ModeClick(int j, bool hex);
  void EnabledClick(int j, bool enabled);
  void SendManualClick(int j);
  void AllModesClick(bool hex);
  void AllEnabledClick();

  void ShowMarkerList(int j);
  void PickMarker();
  void CloseMarkerList(bool focusBack);

  lorvex::EmulatorEditor& editor() { return terminal_.emulatorEditor(); }
  lorvex::AnswerEmulator& emulator() { return terminal_.emulator(); }

  lorvex::MainTerminal& terminal_;
  FileChooser chooser_;
  std::array<TItemAns, lorvex::kEmulatorAnswerCount> rows_{};
  QCheckBox* allEnabled_ = nullptr;   // ChAllAnsEnabled
  QPushButton* allAscii_ = nullptr;   // BtAllAnsAscii
  QPushButton* allHex_ = nullptr;     // BtAllAnsHex
  QListWidget* markers_ = nullptr;    // LbTailMarkers
  int markerRow_ = 0;                 // the tail the marker list belongs to
};
