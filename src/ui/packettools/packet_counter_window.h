#pragma once
// The window "Counter of packets containing given substrings"
// (TFormPacketsCNT): the packet counter's three lists on the tabs "Port MAIN",
// "PortA1 .. PortA2" and "PortB1 .. PortB16", with a count cell per shown port
// and row, the resets, the list clipboard, the directions counted, the file
// output ("Start log") and the log window "Filtered packets". It is made once
// the settings are there and lives for the run; the counting itself is the
// core's (PacketCounter) and goes on while the window is closed. Closing it
// writes the lists ("FiltrSubstrConfig"), ends the file output and closes the
// log window.

#include <QColor>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "packettools/packet_counter.h"
#include "terminal/main_terminal.h"
#include "terminal/settings_session.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class TFormLogPort;

class TFormPacketsCNT : public QWidget, public lorvex::PacketLineSink {
  Q_OBJECT

 public:
  static constexpr int kWidth = 980;
  static constexpr int kHeight = 524;
  static constexpr int kColourClearMs = 1000;
  static constexpr int kRefreshMs = 100;  // the cells follow the counts while shown

  // Picks the file of "Start log": empty when cancelled.
  using FileChooser = std::function<QString(const QString& title, const QString& folder)>;

  TFormPacketsCNT(lorvex::MainTerminal& terminal, lorvex::SettingsSession& session,
                  QWidget* parent = nullptr);
  ~TFormPacketsCNT() override;

  // "Packet filtering": shown in the normal state in the main window's colour
  // (invalid: the system's).
  void Open(const QColor& windowColour);
  // Exit: closes the window when it has been shown during the run, which
  // writes the lists.
  void CloseAtExit();
  bool ShownDuringRun() const { return shownDuringRun_; }

  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  // The folder "Start log" starts in ("Log files dir:").
  void SetLogFolder(std::function<std::string()> folder) { logFolder_ = std::move(folder); }
  TFormLogPort* LogWindow() const { return log_; }
  // Shows the counts and highlights of the visible list now (the refresh
  // timer does it while the window is shown).
  void ShowCells();

  void AddPacketLine(std::string_view line) override;

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  // Lays the grid out for the chosen tab and shows its list.
  void TabChanged(int tab);
  void LoadRows();
  void RowEdited(int row, const QString& text);
  void PaintRow(int row);
  void OutputClicked(int row, bool on);
  void AllOutputsClicked(bool on);
  void ClearListClick();
  void PasteListClick();
  void StartLogClick();
  void ShowLogClick();
  void ShowFileState();
  std::optional<lorvex::SubstrListId> TabList() const;

  lorvex::MainTerminal& terminal_;
  lorvex::SettingsSession& session_;
  lorvex::PacketCounter& counter_;
  QTabBar* tabs_ = nullptr;                       // tbc1
  QLabel* substrHeader_ = nullptr;                // ctxtIncomingSubstr
  std::array<QLineEdit*, lorvex::kSubstrRows> edits_{};     // edt1..edt16
  std::array<QCheckBox*, lorvex::kSubstrRows> outputs_{};   // CheckBox1..CheckBox16
  std::array<QLabel*, lorvex::PacketCounter::kColumns> titles_{};     // ctxt1..ctxt16
  std::array<QPushButton*, lorvex::PacketCounter::kColumns> resets_{};  // btn1..btn16
  std::array<QLabel*, lorvex::PacketCounter::kCells> cells_{};        // ctxtCount1..256
  QCheckBox* allOutputs_ = nullptr;  // CheckBox17
  QPushButton* clearList_ = nullptr;  // btn17
  QPushButton* resetAll_ = nullptr;   // btn18
  QPushButton* copyList_ = nullptr;   // Bt1
  QPushButton* pasteList_ = nullptr;  // Bt2
  QPushButton* startLog_ = nullptr;   // Bt3
  QPushButton* showLog_ = nullptr;    // Bt4
  QCheckBox* rx_ = nullptr;           // chk2
  QCheckBox* tx_ = nullptr;           // chk3
  QCheckBox* label_ = nullptr;        // chk1
  TFormLogPort* log_ = nullptr;       // "Filtered packets"
  QTimer colourTimer_;                // tmrColorClr
  QTimer refreshTimer_;               // tmrRefresh
  uint64_t shownChanges_ = ~uint64_t{0};
  QColor windowColour_;
  FileChooser chooseFile_;
  std::function<std::string()> logFolder_;
  bool shownDuringRun_ = false;
};
