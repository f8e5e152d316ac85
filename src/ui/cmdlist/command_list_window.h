#pragma once
// The window "Command List" (TForm7): the 999 command lists with 32 rows each
// (active, command, tail, pause, ">>>"), the list chooser, "Manual" / "Auto",
// "Cyclic", "All Lists:", the data mode, "Tail for All", "TO for All", the
// counter line, "Copy list" / "Paste list" / "Clear list" and the editor
// "Command Edit" (TForm8). The rules and the sending live in
// cmdlist/command_list_sender; "Auto" runs on the terminal's 1 ms tick, so a
// list started by "[sendcmdlist:]" runs whether or not this window is shown.

#include <QColor>
#include <QWidget>
#include <array>

#include "cmdlist/command_list_sender.h"
#include "core/prompt.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;
class TForm8;

class TForm7 : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kRows = lorvex::CommandListSender::kRowCount;
  // How often the window shows what the sending changed.
  static constexpr int kViewRefreshMs = 20;

  TForm7(lorvex::CommandListSender& lists, lorvex::Prompt& prompt, QWidget* parent);

  // BtListCmd: the command-list mode on, the window in the main window's
  // colour (invalid: the normal one).
  void Open(const QColor& windowColour);
  TForm8* Editor() const { return editor_; }

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct RowControls {
    QCheckBox* active = nullptr;   // CheckBox<r>
    QLineEdit* command = nullptr;  // Edit<r>
    QLineEdit* tail = nullptr;     // Edit<32+r>
    QLineEdit* pause = nullptr;    // Edit<64+r>
    QPushButton* send = nullptr;   // Button<r>
  };

  void BuildRows(QWidget* rowsArea);
  QWidget* BuildListChooser();
  QWidget* BuildOptions();
  QWidget* BuildFooter();
  QPushButton* AddButton(const char* name, const QString& caption, const char* hint = nullptr);
  lorvex::CommandListRow& Row(int r);

  // UpdateListCmd: the current list into the controls.
  void ShowList();
  void PaintRow(int r);
  void ShowState();
  void RefreshView();
  void ShowOptions();
  void HidePopups();

  void ButtonCmdClick(int r);
  void CheckBoxActCmdClick(int r, bool on);
  void Button33Click();
  void ModeClick(bool automatic);
  void TailForAll();
  void TimeoutForAll();
  void NumListEnter();
  void OpenListGroup(bool refill);
  void ListGroupChosen();
  void OpenListTail(QLineEdit* target);
  void ListTailChosen();
  void EditCmdDblClick(int r);
  void TimeoutEnter();
  void CounterTick();

  lorvex::CommandListSender& lists_;
  lorvex::Prompt& prompt_;
  std::array<RowControls, kRows> rows_{};
  QLineEdit* numList_ = nullptr;              // NumListEdit
  QLineEdit* name_ = nullptr;                 // NameList
  QPushButton* prev_ = nullptr;               // ListPrev
  QPushButton* next_ = nullptr;               // ListNext
  QRadioButton* manual_ = nullptr;            // RBModeManual
  QRadioButton* auto_ = nullptr;              // RBModeAuto
  QCheckBox* cyclic_ = nullptr;               // isRound
  QCheckBox* allLists_ = nullptr;             // isAllList
  QLineEdit* first_ = nullptr;                // LStart
  QLineEdit* last_ = nullptr;                 // LEnd
  std::array<QRadioButton*, 3> dataModes_{};  // RBASCII, RBHEX, rbDEC
  QLineEdit* timeout_ = nullptr;              // Timeout
  QLineEdit* tailAll_ = nullptr;              // EditTailAll
  QLineEdit* pauseAll_ = nullptr;             // EditTOAll
  QPushButton* pauseAllButton_ = nullptr;     // BT_TO
  QPushButton* start_ = nullptr;              // Button33
  QCheckBox* oneTime_ = nullptr;              // chk1
  QCheckBox* all_ = nullptr;                  // CheckBox33
  QLabel* stat_ = nullptr;                    // StatText
  QListWidget* listTail_ = nullptr;           // ListTail
  QListWidget* listGroup_ = nullptr;          // ListGroup
  QRadioButton* arm_ = nullptr;               // rb1
  QPushButton* clear_ = nullptr;              // btn2
  QPushButton* paste_ = nullptr;              // btn4
  QTimer* counterTimer_ = nullptr;            // TimerCnt
  QTimer* viewTimer_ = nullptr;
  TForm8* editor_ = nullptr;
  QLineEdit* tailTarget_ = nullptr;  // the field a chosen tail template goes into
  uint64_t shownRevision_ = ~uint64_t{0};
  int shownList_ = 0;
  bool showing_ = false;  // the controls are being filled: their signals store nothing
  bool messageOpen_ = false;
  bool createdShown_ = false;  // "A new command list file has been created" was shown
};
