#pragma once
// The main window TForm1: the connection bar, the status line and counters,
// the display switches, the main log with its snapshot views, the statistics
// panel with the event memo and the separation panel. It owns the QTimers
// that drive the core's ticks; every rule lives in MainTerminal.

#include <QMainWindow>
#include <functional>

#include "core/event_log.h"
#include "terminal/main_terminal.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class CommandTools;
class LogTools;
class LogView;
class MacroTools;
class ModemLinesPanel;
class PortPanel;
class SendingModePanel;
class SeparationPanel;
class TFormFont;
namespace lorvex {
class SettingsSession;
}

class TForm1 : public QMainWindow, private lorvex::EventLogListener {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Lorvex v7.137v";
  // The column of the tool menu, the option pages and the statistics.
  static constexpr int kRightColumnWidth = 400;

  // The terminal must outlive the window. Building the window scans the
  // ports, starts the timers and, when asked, arms the start-up connection.
  explicit TForm1(lorvex::MainTerminal& terminal, QWidget* parent = nullptr);
  ~TForm1() override;

  // Puts the core's settings into every control (after a settings set or the
  // configuration was loaded).
  void LoadFromCore();
  // Runs once when the window closes, before the port is closed: the place
  // where the settings files are written.
  void SetShutdownHook(std::function<void()> hook) { shutdownHook_ = std::move(hook); }

  // The settings files of this run, once they are loaded (SettingsSession::
  // StartUp has run): the window shows the loaded values, keeps the session's
  // records up to date and saves the files when it closes. Null in windows
  // started without settings files.
  void SetSettingsSession(lorvex::SettingsSession* session);
  lorvex::SettingsSession* Session() const { return session_; }

  lorvex::MainTerminal& Terminal() { return terminal_; }
  TFormFont* FontWindow() const { return fontWindow_; }
  SeparationPanel* SeparationPages() const { return separationPanel_; }
  LogTools* LogRulesTools() const { return logTools_; }
  CommandTools* CommandSide() const { return commandTools_; }
  // The settings sets and macros; null until the window has its settings session.
  MacroTools* MacroSide() const { return macroTools_; }
  SendingModePanel* SendingModesSide() const { return sendingModes_; }
  QFrame* StatisticsPanel() const { return statsPanel_; }

 signals:
  // A click in a log; panels that close on it listen here.
  void LogClicked();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Keeps the port panel under the top panel.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Building.
  QFrame* BuildTopPanel();
  QWidget* BuildOutModePanel();
  QWidget* BuildLogArea();
  QWidget* BuildRightColumn();
  void CreateTimers();
  void ResizeToScreen();
  void ConnectHandlers();

  // Button handlers.
  void BTConnectClick();
  void BtOptConnClick();
  void BTResetCntClick();
  void sendAnsBTStartStopClick();
  void sendAnsBTBTLogClick();
  void Bt1Click();
  void BTFontClick();
  // Display switches.
  void cbbReadModeChange(int index);
  void PrefixSwitchClick();
  void chkAddDateClick(bool on);
  void chkOutNonPrintASCIIClick(bool on);
  // Logs.
  void CMainWindowClick();
  void CMainWindowDblClick();
  // Timers.
  void RxTimerTimer();
  void CustomFunctionsTimer();
  void CheckConnectTimer();
  void tmrMinutesTimer();
  void tmrAutoConnectTimer();

  void ShowConnectionState();
  void PlacePortPanel();
  void ShowLogViews();
  void ApplyLogWindowSettings();
  void LoadDisplayFromCore();

  // EventLogListener: the event memo follows the core's event log.
  void OnEventLogCleared() override;
  void OnEventLineAppended(std::string_view line) override;

  lorvex::MainTerminal& terminal_;
  lorvex::SettingsSession* session_ = nullptr;
  std::function<void()> shutdownHook_;
  bool shutDown_ = false;

  QFrame* topPanel_ = nullptr;
  QPushButton* connectButton_ = nullptr;  // BTConnect
  QPushButton* optConnButton_ = nullptr;  // BtOptConn
  QLabel* statusLine_ = nullptr;          // StaticText3
  QPushButton* resetCounters_ = nullptr;  // BTResetCnt
  QLabel* lostData_ = nullptr;            // lblLostData
  QLabel* logChars_ = nullptr;            // ctxt1
  QLabel* operatingTime_ = nullptr;       // ctxt2
  QLabel* timeOfDay_ = nullptr;           // TextTime
  PortPanel* portPanel_ = nullptr;        // ConnOpt
  ModemLinesPanel* modemLines_ = nullptr; // pnlModemLines: DTR, RTS, lamps, Break

  QComboBox* readMode_ = nullptr;  // cbbReadMode
  QCheckBox* visPort_ = nullptr;   // ChVisPort
  QCheckBox* visTime_ = nullptr;   // VisTime
  QCheckBox* visCount_ = nullptr;  // CntBytesBox
  QCheckBox* visDir_ = nullptr;    // ChDir
  QCheckBox* addDate_ = nullptr;   // chkAddDate
  QCheckBox* hideNonPrinting_ = nullptr;  // chkOutNonPrintASCII
  QPushButton* pauseButton_ = nullptr;    // sendAnsBTStartStop
  QPushButton* clearButton_ = nullptr;    // sendAnsBTBTLog
  QPushButton* copyButton_ = nullptr;     // Bt1
  QPushButton* fontButton_ = nullptr;     // BTFont

  LogView* mainLog_ = nullptr;        // CMainWindow
  LogView* snapshot_ = nullptr;       // SecondWindow
  LogView* secondSnapshot_ = nullptr; // SecondWindowAdd
  bool secondLogOn_ = false;          // the second log window is switched on

  QFrame* statsPanel_ = nullptr;     // PStats
  QPlainTextEdit* eventMemo_ = nullptr;  // EventLog
  SeparationPanel* separationPanel_ = nullptr;  // pnlSep
  TFormFont* fontWindow_ = nullptr;
  LogTools* logTools_ = nullptr;  // filter, log files, alert pages, statistics
  CommandTools* commandTools_ = nullptr;  // command panel, tool menu, position memory
  MacroTools* macroTools_ = nullptr;  // set selector, macro panel, help panel, macro editor
  SendingModePanel* sendingModes_ = nullptr;  // CBModeSend, command file, period

  QTimer* rxTimer_ = nullptr;
  QTimer* customFunctions_ = nullptr;
  QTimer* checkConnect_ = nullptr;
  QTimer* tmrMinutes_ = nullptr;
  QTimer* tmrAutoConnect_ = nullptr;
};
