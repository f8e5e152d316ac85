#pragma once
// The panel pnlSep: six page buttons, the page "Line separator in log" with
// the packet separation rules, and the page "FIFO". The other pages are
// placeholders the subsystems that own them fill through Page().
//
// Controls write the live SeparationSettings record at once; the pump reads
// it on its next tick.

#include <QFrame>
#include <QTimer>
#include <array>
#include <vector>

#include "terminal/main_terminal.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class DigitEdit;
class HexByteEdit;
class UpDownButtons;

class SeparationPanel : public QFrame {
  Q_OBJECT

 public:
  enum PageIndex { kLineSep = 0, kAutoClear, kFifo, kEventAlert, kEventLog, kAddSettings, kPageCount };

  explicit SeparationPanel(lorvex::MainTerminal& terminal, QWidget* parent = nullptr);

  // Shows the core's separation rules and FIFO switches (start-up, settings
  // sets).
  void LoadFromCore();

  QWidget* Page(int index) const { return pages_[static_cast<std::size_t>(index)]; }
  QPushButton* PageButton(int index) const { return pageButtons_[static_cast<std::size_t>(index)]; }
  // The page on show, or -1.
  int ShownPage() const { return shownPage_; }
  // A page button's click: shows its page, or hides it when already shown.
  void PageButtonClick(int index);

 private:
  // One after-sequence or single-byte rule: its check box and byte edits.
  struct AfterRuleControls {
    QCheckBox* box = nullptr;
    std::vector<HexByteEdit*> edits;
  };
  struct BeforeByteControls {
    QCheckBox* box = nullptr;
    HexByteEdit* edit = nullptr;
  };

  void BuildPageButtons(class QGridLayout* grid);
  QGroupBox* BuildLineSeparatorPage();
  QWidget* BuildPauseAndCountRows();
  QGroupBox* BuildLineEndGroup();
  QGroupBox* BuildAfterSequenceGroup();
  QGroupBox* BuildBeforeByteGroup();
  QGroupBox* BuildFifoPage();

  // Handlers.
  void ChSepTimeClick(bool on);
  void EdtPauseRxChange();
  void ud1Click(bool up);
  void ChSepCntClick(bool on);
  void EdtCntSepChange();
  void ud2Click(bool up);
  void LineEndClick();
  void AfterRuleClick(std::size_t rule, bool on);
  void AfterByteEditChange(std::size_t rule, std::size_t position);
  void BeforeByteClick(int which, bool on);
  void BeforeByteEditChange(int which);
  void ResRingBufClick();
  void chk6Click(bool on);
  void tmrAutoResetFIFOTimer();

  void PaintRules();

  lorvex::MainTerminal& terminal_;
  lorvex::SeparationSettings& settings_;
  std::array<QPushButton*, kPageCount> pageButtons_{};
  std::array<QWidget*, kPageCount> pages_{};
  int shownPage_ = -1;

  QCheckBox* sepTime_ = nullptr;
  DigitEdit* pauseEdit_ = nullptr;
  UpDownButtons* ud1_ = nullptr;
  QCheckBox* sepCnt_ = nullptr;
  DigitEdit* countEdit_ = nullptr;
  UpDownButtons* ud2_ = nullptr;
  QCheckBox* sep0D_ = nullptr;
  QCheckBox* sep0A_ = nullptr;
  QCheckBox* sep00_ = nullptr;
  QCheckBox* sep0D0A_ = nullptr;
  std::array<AfterRuleControls, lorvex::SeparationSettings::kAfterRuleCount> after_{};
  std::array<BeforeByteControls, 2> before_{};

  QPushButton* resRingBuf_ = nullptr;
  QCheckBox* resetFifo_ = nullptr;
  QCheckBox* autoResetFifo_ = nullptr;
  QTimer tmrAutoResetFIFO_;
  bool loading_ = false;
};
