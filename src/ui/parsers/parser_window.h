#pragma once
// The window "Parser HEX" (TFormParser): the current HEX parser list as 16
// rows and, below them, the list, log, output, buffer and math controls. It
// owns the engine (HexParser over the session's settings store) and hands it
// to the terminal's receive feed, which parses only while this window is
// open (the tool menu's "Parser HEX" switch).
//
// The window never repaints per packet: a 50 ms timer compares the engine's
// change count with the one last shown and repaints the current list only
// when they differ; after each tick it takes the engine's alert, brings the
// window forward and shows the non-modal notice. Every rule is the engine's
// or the store's; the window binds its controls to them.

#include <QColor>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "parsers/buffer_statistics.h"
#include "parsers/buffer_time_window.h"
#include "parsers/hex_parser.h"
#include "parsers/plot_buffer_file.h"
#include "terminal/main_terminal.h"

class ParserRows;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;
class TFormParserEvent;
class TFormSaveBufData;
class TFormSettParser;
class TFormWarnMG;

namespace lorvex {
class HexParserLogOutputs;
}

class TFormParser : public QWidget {
  Q_OBJECT

 public:
  using ParserLogSink = std::function<void(std::string_view line, uint32_t colour)>;
  using FileChooser = std::function<QString()>;
  using BarValueSink = std::function<void(int64_t value)>;
  using GraphSink = std::function<void(lorvex::TimeStamp t, int64_t value)>;
  using MultiGraphPointSink = std::function<bool(int param, lorvex::TimeStamp t, int64_t value)>;
  using MultiGraphRedrawSink = std::function<void()>;

  TFormParser(lorvex::MainTerminal& terminal, QWidget* mainWindow);
  ~TFormParser() override;

  // Switches on the "Parsers" receiver of the port a parser was given as its
  // source; false when that port cannot feed the parsers (yet).
  void SetParserFeedHook(std::function<bool(int port)> hook) { feedHook_ = std::move(hook); }
  // The session's lists, once they are loaded: the engine is made over them
  // and handed to the terminal's receive feed (switched off). Until then the
  // window cannot be opened.
  void SetSettingsStore(lorvex::HexParserSettingsStore* store);
  bool HasEngine() const { return engine_ != nullptr; }

  // "Parser HEX": shows the window in the main window's colour, follows the
  // terminal settings set and switches the parser on.
  void Open(const QColor& windowColour, int terminalSet);
  bool IsOn() const { return on_; }
  // The terminal settings set changed (the switch is on).
  void SelectParserList(int n);

  lorvex::HexParser* Engine() { return engine_.get(); }
  TFormSettParser* SettingsWindow() const { return settings_; }

  // Where the "Parser" log target's lines go while the parser log is open.
  void SetParserLogSink(ParserLogSink sink);
  void SetParserLogOpen(bool open);

  // Where the bar chart's values go, and whether the bar chart is open.
  void SetBarValueSink(BarValueSink sink);
  void SetBarChartOpen(bool open);
  // The graph window: where AddGraphPoint goes while it is open.
  void SetGraphSink(GraphSink sink) { graphSink_ = std::move(sink); }
  void SetGraphOpen(bool open);
  // The multigraph: where AddMultiGraphPoint and RedrawMultiGraph go while it is open.
  void SetMultiGraphSinks(MultiGraphPointSink point, MultiGraphRedrawSink redraw) {
    multiGraphPointSink_ = std::move(point);
    multiGraphRedrawSink_ = std::move(redraw);
  }
  void SetMultiGraphOpen(bool open);
  TFormWarnMG* MultiGraphWarning() const { return warnMG_; }
  lorvex::HexParserSettingsStore* Store() const { return store_; }
  // Operand A, operation, operand B and scale as the math group shows them.
  QStringList MathTexts() const;

  // Replaces the file dialog of "Start LOG in file" (tests).
  void SetLogFileChooser(FileChooser chooser) { chooseLogFile_ = std::move(chooser); }

  // The file dialogs of "Save buffer" ("Save plotter data", with the list
  // name as the default) and "Load buffer" ("Download plotter data"):
  // caption and default name in, the chosen path out (empty: cancelled).
  using BufferFileChooser = std::function<QString(const QString& caption, const QString& name)>;
  void SetBufferFileChooser(BufferFileChooser chooser) { chooseBufferFile_ = std::move(chooser); }
  // Runs the filled dialog "Save buf data as..." instead of showing it
  // modally (tests); true for OK.
  using SaveDialogRunner = std::function<bool(TFormSaveBufData& dialog)>;
  void SetSaveDialogRunner(SaveDialogRunner runner) { runSaveDialog_ = std::move(runner); }
  const lorvex::BufferTimeWindow& TimeWindow() const { return timeWindow_; }

 signals:
  // The window has closed (the switch is off).
  void Closed();
  // "Parser log": the parser log window is to be shown.
  void parserLogRequested();
  // The window closes: the parser log window is to be closed too.
  void parserLogCloseRequested();
  // "Chart" of a row (0..15) or of the math result (16): the bar chart is to
  // open with this title; the parameter is the graph parameter now.
  void barChartRequested(int param, const QString& title);
  // "Graph" of a row (0..15) or of the math result (HexParser::kMathBuffer).
  void graphRequested(int param);
  // "MultiGraph" (after the warning dialog's "ОК" when an option was off):
  // the multigraph of the current list is to open.
  void multiGraphRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildListLine();
  QGroupBox* BuildLogGroup();
  QGroupBox* BuildOutputGroup();
  QGroupBox* BuildBufferGroup();
  QGroupBox* BuildListGroup();
  QGroupBox* BuildMathGroup();
  QWidget* BuildStatusLine();
  void ConnectRows();

  // Shows the current list (after stepping, picking, pasting, clearing).
  void ShowList();
  // The list-dependent controls only.
  void ShowListControls();
  void RefillMathOperands();
  void ApplyMath();
  // Repaints from the engine when its change count moved (or force).
  void Repaint(bool force);
  void RepaintTimerTimer();
  void UpdateWindows();
  void ShowFileLogState();
  void NotAvailable(const std::string& what);
  void Event(const std::string& message);
  QColor WindowColour() const;

  // Rows.
  void NumberClick(int param);
  void ParserSettingsClosed();
  void ParserFeedRequested(int port);
  void ChartClick(int param, const char* chart);
  void OpenGraph(int param);
  void OpenBarChart(int param);
  void MultiGraphClick();
  void MultiGraphOptionClicked(int option, bool on);

  // List controls.
  void ListNameEdited(const QString& text);
  void ShowDropDown();
  void PickListEntry();
  void StepList(int delta);

  // Log group.
  void LogFileClick();
  void LogPauseClick();

  // Output group.
  void LogColourClick();
  void OutputClick();
  void ResetAllClick();

  // Buffer files, tools and statistics (parser_window_buffers.cpp).
  QGroupBox* BuildStatisticsGroup();
  void SaveBufferClick();
  void LoadBufferClick();
  void CheckBuffersClick();
  void RecalcClick();
  void StatisticClick(lorvex::BufferStatistic statistic);
  void CurrentClick();
  void TimeEdited(lorvex::WindowEnd end);
  void ShowTimeWindow();
  QString ChooseBufferFile(const QString& caption, const QString& name, bool save);

  lorvex::MainTerminal& terminal_;
  lorvex::HexParserSettingsStore* store_ = nullptr;
  std::function<bool(int port)> feedHook_;
  QWidget* mainWindow_;
  ParserLogSink parserLogSink_;  // before outputs_, which refers to it
  BarValueSink barValueSink_;    // likewise
  GraphSink graphSink_;          // likewise
  MultiGraphPointSink multiGraphPointSink_;    // likewise
  MultiGraphRedrawSink multiGraphRedrawSink_;  // likewise
  bool multiGraphOpen_ = false;
  TFormWarnMG* warnMG_ = nullptr;
  bool graphOpen_ = false;
  std::unique_ptr<lorvex::HexParser> engine_;
  std::unique_ptr<lorvex::HexParserLogOutputs> outputs_;
  TFormSettParser* settings_ = nullptr;
  TFormParserEvent* notice_ = nullptr;
  FileChooser chooseLogFile_;
  QColor windowColour_;
  bool on_ = false;
  bool parserLogOpen_ = false;
  bool barChartOpen_ = false;
  uint64_t shownChanges_ = 0;
  int editedParam_ = -1;
  std::vector<int> operandParams_;  // math operand entries -> parameter numbers

  ParserRows* rows_ = nullptr;
  QTimer* repaintTimer_ = nullptr;  // tmrRepaint
  QLineEdit* input_ = nullptr;            // EdtInput
  QLabel* packetCount_ = nullptr;         // LbPacketCount
  QLabel* listNumber_ = nullptr;          // LbListNum
  QLineEdit* listName_ = nullptr;         // EdtListName
  QPushButton* dropDown_ = nullptr;       // BtListDrop
  QListWidget* listChoice_ = nullptr;     // LBLists
  QPushButton* prev_ = nullptr;           // BtPrev
  QPushButton* next_ = nullptr;           // BtNext
  QCheckBox* syncTerminal_ = nullptr;     // CBSyncTerminal
  QLabel* controlled_ = nullptr;          // LbControlled
  QPushButton* resetMinMax_ = nullptr;    // BtResetMinMax
  QPushButton* resetCounts_ = nullptr;    // BtResetCounts
  QPushButton* logFile_ = nullptr;        // BtLogFile
  QPushButton* logPause_ = nullptr;       // BtLogPause
  QCheckBox* logEvents_ = nullptr;        // CBLogEvents
  QLabel* logLines_ = nullptr;            // LbLogLines
  QLabel* logFileName_ = nullptr;         // LbLogFile
  QLabel* outputLabel_ = nullptr;         // LbOutput
  QPushButton* logColour_ = nullptr;      // BtLogColor
  QCheckBox* logMain_ = nullptr;          // CBMain
  QCheckBox* logSecondary_ = nullptr;     // CBSecondary
  QCheckBox* logParser_ = nullptr;        // CBParser
  QPushButton* parserLog_ = nullptr;      // BtParserLog
  QPushButton* output_ = nullptr;         // BtOutput
  QPushButton* resetAll_ = nullptr;       // BtResetAll
  QCheckBox* writeBuffers_ = nullptr;     // CBWriteBuffers
  QCheckBox* useBuffers_ = nullptr;       // CBUseBuffers
  QLabel* bufferFill_ = nullptr;          // LbBufFill
  QPushButton* clearBuffers_ = nullptr;   // BtClearBuffers
  QPushButton* saveBuffer_ = nullptr;     // BtSaveBuffer
  QPushButton* loadBuffer_ = nullptr;     // BtLoadBuffer
  QCheckBox* enableList_ = nullptr;       // CBEnableList
  QPushButton* otherLists_ = nullptr;     // BtOtherLists
  QCheckBox* syncGraphs_ = nullptr;       // CBSyncGraphs
  QPushButton* checkBuffers_ = nullptr;   // BtCheckBuffers
  QRadioButton* clearArm_ = nullptr;      // RBClearArm
  QPushButton* clearList_ = nullptr;      // BtClearList
  QPushButton* copyList_ = nullptr;       // BtCopyList
  QPushButton* pasteList_ = nullptr;      // BtPasteList
  QPushButton* multiGraph_ = nullptr;     // BtMultiGraph
  QComboBox* operandA_ = nullptr;         // CBOperandA
  QComboBox* operation_ = nullptr;        // CBOperation
  QComboBox* operandB_ = nullptr;         // CBOperandB
  QComboBox* scale_ = nullptr;            // CBScale
  QLineEdit* mathResult_ = nullptr;       // EdtMathResult
  QCheckBox* useMath_ = nullptr;          // CBUseMath
  QLabel* statusPort_ = nullptr;          // LbStatusPort
  QLabel* statusTime_ = nullptr;          // LbStatusTime
  QLabel* statusSize_ = nullptr;          // LbStatusSize

  // Buffer files and statistics.
  BufferFileChooser chooseBufferFile_;
  SaveDialogRunner runSaveDialog_;
  TFormSaveBufData* saveDialog_ = nullptr;
  lorvex::BufferTextOptions bufferTextOptions_;  // kept while the program runs
  lorvex::BufferTimeWindow timeWindow_;
  QPushButton* current_ = nullptr;              // BtCurrent
  std::array<QLineEdit*, lorvex::BufferTimeWindow::kFields> startEdits_{};  // EdtStart...
  std::array<QLineEdit*, lorvex::BufferTimeWindow::kFields> stopEdits_{};   // EdtStop...
};
