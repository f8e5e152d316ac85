#pragma once
// The HEX parser engine: every packet handed to it is decoded into bytes once
// and tested against every parameter of every enabled list; matching
// parameters give values that are counted, tracked for minimum and maximum,
// compared with the colour zones, written to the logs, stored in the plot
// buffers and passed on to the charts.
//
// The engine shows nothing itself. The window reads the current list's rows
// (Row), the status and the math result once per timer tick; alerts that
// would bring the window forward are recorded (TakeAlert) and shown by the
// window after the tick, never from inside packet processing. Log lines,
// chart points and event lines go out through HexParserOutputs.
//
// Nothing is allocated per packet: the packet buffer and the 17 plot buffers
// are reserved once, the texts are reused strings.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "core/error.h"
#include "core/port_identity.h"
#include "core/reserved_array.h"
#include "core/time_stamp.h"
#include "parsers/hex_packet_values.h"
#include "parsers/hex_parser_file_log.h"
#include "parsers/hex_parser_settings_store.h"
#include "parsers/plot_buffer.h"

namespace lorvex {

// Where the engine's results go. Every method does nothing by default; the
// chart calls stay no-ops until the chart windows exist.
class HexParserOutputs {
 public:
  virtual ~HexParserOutputs() = default;
  // "Main": one line of the main log (MemoUpd) in the list's log colour.
  virtual void MainLogLine(std::string_view /*prefix*/, std::string_view /*text*/,
                           TimeStamp /*t*/, uint32_t /*colour*/) {}
  // "Secondary": the line prefix + text into the second log only.
  virtual void SecondLogLine(std::string_view /*line*/) {}
  // "Parser": the parser log window, while open.
  virtual void ParserLogLine(std::string_view /*line*/, uint32_t /*colour*/) {}
  // The graph (while open).
  virtual void AddGraphPoint(TimeStamp /*t*/, int64_t /*value*/) {}
  // The bar chart (while open).
  virtual void AddBarValue(int64_t /*value*/) {}
  // The multigraph (while open); true when a redraw is due.
  virtual bool AddMultiGraphPoint(int /*param*/, TimeStamp /*t*/, int64_t /*value*/) {
    return false;
  }
  virtual void RedrawMultiGraph() {}
  // An event line (WriteLogEvent).
  virtual void Event(std::string_view /*message*/) {}
};

// What the engine needs to know of the windows around it.
struct HexParserWindows {
  bool mainMinimised = false;
  bool graphOpen = false;
  bool multigraphOpen = false;
  bool barChartOpen = false;
  bool parserLogOpen = false;
  bool fullDates = false;  // the main window shows dates in its time stamps
};

// Fixed colours of the four zones (0x00BBGGRR).
inline constexpr std::array<uint32_t, 4> kHexZoneColours = {0x0000FF, 0x00FFFF, 0x00FF00,
                                                            0xFFFF00};
inline constexpr uint32_t kHexAPortStatusColour = 0xC0DCC0;
inline constexpr uint32_t kHexBPortStatusColour = 0xF0CAA6;
inline constexpr std::string_view kHexOnlyText = "Parser works only for HEX mode!";

// One row of the current list as the window shows it.
struct HexRowView {
  std::string timeText;   // "Время" cell
  std::string valueText;  // "Значение" cell
  std::string hexText;    // "HEX" cell
  uint32_t colour = 0;    // name, time and value cells; 0 with useWindowColour
  bool useWindowColour = true;
  bool bold = false;      // time and count cells: matched in the last packet
};

// A value alert that wants the window brought forward; the window restores
// itself, and shows the notice window (not modal) when `notice` is set.
struct HexParserAlert {
  int list = 1;
  int param = 0;  // 0..15
  bool notice = false;
  std::string text;  // "N: name"
};

class HexParser {
 public:
  static constexpr std::size_t kPacketRoom = 520'760;
  static constexpr int kListCount = HexParserConfig::kListCount;
  static constexpr int kParamCount = 16;
  static constexpr int kMathBuffer = 16;
  static constexpr int kNone = 16;
  static constexpr int kNoGraph = -1;  // no graph parameter (16 is the math result)
  static constexpr int64_t kMinStart = 2147483647;
  static constexpr int64_t kMaxStart = -2147483647;

  HexParser(const Clock& clock, HexParserSettingsStore& store);
  HexParser(const HexParser&) = delete;
  HexParser& operator=(const HexParser&) = delete;

  void SetOutputs(HexParserOutputs* outputs);
  void SetWindows(const HexParserWindows& windows) { windows_ = windows; }
  const HexParserWindows& Windows() const { return windows_; }

  // --- Packet input --------------------------------------------------------
  // A packet as its HEX text ("XX " per byte; K = the final index).
  void ParseHexPacket(PortNumber port, std::string_view hexText, TimeStamp time, bool hexMode);
  // A packet as bytes (the additional ports' windows have them).
  void ParseHexBytes(PortNumber port, const uint8_t* bytes, std::size_t length, TimeStamp time);

  // The terminal settings set changed to n (the switch is on): with "Sync.
  // with terminal list" on and n in 1..200, list n becomes current and is shown.
  void SelectParserList(int n);
  // Shows the current list: live display, rows refreshed, controlled parameter
  // none, time sync from the list's options, math operands reset.
  void ShowCurrentList();
  // One row of the current list again after its settings changed (saved,
  // pasted, deleted) or the list was enabled or disabled; its file-log
  // fragment is dropped (it described the old settings). An enabled row
  // shows "Wait..." in the row colour; in a disabled list "--:--:--:---" and
  // "----------" in the window colour; a disabled row is empty.
  void ShowRow(int param);
  // Grows whenever something the window shows may have changed (a packet,
  // a list shown, a reset): the window repaints only when it differs from
  // the value of its last repaint.
  uint64_t Changes() const { return changes_; }

  // --- Window life ---------------------------------------------------------
  void Activated();    // live display, file-log fragments cleared, counter 0
  void Deactivated();  // the already-expanded flag cleared, live display
  // The alert recorded during the last packets, if any (taken once).
  std::optional<HexParserAlert> TakeAlert();
  // The notice of an alert has ended; true "Do not notify" stops further
  // notices of (param, list) until its settings are saved or pasted.
  void NoticeAnswered(int list, int param, bool doNotNotify);
  // Takes the store's re-arm requests (settings saved or pasted).
  void TakeNotifyRequests();
  bool NotifyArmed(int list, int param) const { return At(list, param).notify; }

  // --- Switches --------------------------------------------------------------
  // ">" / "||" of the output group.
  void SetResultLogging(bool on) { resultLogging_ = on; }
  bool ResultLogging() const { return resultLogging_; }
  // "Write plotter data to buffers" unchecked pauses buffering.
  void SetBufferingPaused(bool paused) { bufferingPaused_ = paused; }
  bool BufferingPaused() const { return bufferingPaused_; }
  // "Use graphics buffers for this parser": the current list is buffered.
  void UseBuffersForCurrentList() { bufferedList_ = store_.CurrentList(); }
  int BufferedList() const { return bufferedList_; }
  void SetTimeSync(bool on) { timeSync_ = on; }
  bool TimeSync() const { return timeSync_; }
  void SetLiveDisplay(bool on) { live_ = on; }
  bool LiveDisplay() const { return live_; }
  // Radio button of a row (0..15), the math result (16) or none (kNoGraph).
  void SetGraphParam(int param);
  int GraphParam() const { return graphParam_; }
  // A value cell click (0..15); kNone clears.
  void SetControlledParam(int param) { controlledParam_ = param; }
  int ControlledParam() const { return controlledParam_; }

  // --- Math transformation -------------------------------------------------
  struct Math {
    bool enabled = false;
    int operandA = kNone;  // parameter numbers of the current list
    int operandB = kNone;
    int operation = 0;     // 0 "+", 1 "-", 2 "/", 3 "*"
    int scale = 9;         // index of "1" among "10e9" .. "10e-9"
  };
  void SetMath(const Math& math) { math_ = math; }
  const Math& MathSettings() const { return math_; }
  const std::string& MathResultText() const { return mathText_; }  // "Wait...", "ERROR"
  bool MathError() const { return mathError_; }

  // --- Resets ----------------------------------------------------------------
  void ResetMinMax(int param);  // controlled parameter of the current list
  void ResetCounts();           // all lists
  void ResetCount(int param);   // a count cell's double click, current list
  void ClearPlotBuffer(int param);  // a row's "Clear plotter buffer"
  void ClearAllBuffers();           // "Clear buffer"
  void ClearMathBuffer();           // "Buf Clr"

  // --- File log --------------------------------------------------------------
  HexParserFileLog& FileLog() { return fileLog_; }
  const HexParserFileLog& FileLog() const { return fileLog_; }

  // --- What the window reads once per tick -----------------------------------
  // Texts are made here, when the window reads them, not once per packet.
  const HexRowView& Row(int param) const;
  int32_t PacketCounter() const { return packetCounter_; }
  // "Cnt : N"
  std::string CounterText() const;
  const std::string& InputText() const { return inputText_; }
  bool InputWarning() const { return inputWarning_; }  // the "HEX mode" text on yellow
  const std::string& SizeText() const { return sizeText_; }
  PortNumber LastPort() const { return lastPort_; }
  // "hh:mm:ss:zzz" of the last packet, or "--:--:--:---".
  const std::string& StatusTimeText() const;
  // The status labels' colour: kNone-like 0 with useWindow true for port 0.
  bool StatusInWindowColour() const { return lastPort_ == kMainPort; }
  uint32_t StatusColour() const;
  // The line under the table for the controlled parameter (empty for none).
  std::string ControlledLineText() const;
  // "Buf N Fill: x.xx%" for the graph parameter.
  std::string GraphFillText() const;
  // "x.xx%": the fill of buffer 0..16 (a row's "Clear plotter buffer").
  std::string FillText(int buffer) const;
  // The window closed: the next packet shows its text even when it repeats
  // the last one.
  void ForgetInputText();

  // --- Per (list, parameter) state; list 1..200, param 0..15 ---
  int64_t Value(int list, int param) const { return At(list, param).value; }
  int32_t Count(int list, int param) const { return At(list, param).count; }
  bool MatchedInPacket(int list, int param) const { return At(list, param).matched; }
  int64_t Minimum(int list, int param) const { return At(list, param).min; }
  int64_t Maximum(int list, int param) const { return At(list, param).max; }
  TimeStamp MinimumTime(int list, int param) const { return At(list, param).minTime; }
  TimeStamp MaximumTime(int list, int param) const { return At(list, param).maxTime; }
  int64_t PlotMinimum(int param) const { return plotMin_[static_cast<std::size_t>(param)]; }
  int64_t PlotMaximum(int param) const { return plotMax_[static_cast<std::size_t>(param)]; }
  // The graph window's autoscale reads and writes them.
  int64_t& PlotMinimumSlot(int param) { return plotMin_[static_cast<std::size_t>(param)]; }
  int64_t& PlotMaximumSlot(int param) { return plotMax_[static_cast<std::size_t>(param)]; }

  // Buffers 0..15 and the MathBuffer (16).
  const PlotBuffer& Buffer(int index) const { return *buffers_[static_cast<std::size_t>(index)]; }

  // --- Buffer files and tools (load, check, recalc, statistics) -------------
  // Buffers 0..15 and the MathBuffer (16), to be rewritten by a buffer tool.
  PlotBuffer& WritableBuffer(int index) {
    ++changes_;
    return *buffers_[static_cast<std::size_t>(index)];
  }
  // A buffer file is loaded into the current list: the running and plot
  // extremes of its 16 parameters start again, the write indices go to 0
  // (the entries stay until overwritten) and the entry counts to 0.
  void BeginBufferLoad();
  // One loaded entry of buffer `param`: appended, counted, and taken into the
  // running extremes of (param, current list) and the plot extremes.
  void AddLoadedPoint(int param, TimeStamp time, int64_t value);
  // A row's time and value cells show a computed result; the display stops
  // being live so that packets do not write over it.
  void ShowRowResult(int param, std::string_view timeText, std::string_view valueText);
  // A note in the input field, shown on lime until the next packet.
  void ShowInputNote(std::string_view text);
  bool InputNote() const { return inputNote_; }

 private:
  // The running state of one (list, parameter), in one cache line: a match
  // touches all of it.
  struct alignas(64) SlotState {
    int64_t value = 0;
    int64_t previous = 0;  // the change key of the last value
    int64_t min = kMinStart;
    int64_t max = kMaxStart;
    TimeStamp minTime = 0.0;
    TimeStamp maxTime = 0.0;
    int32_t count = 0;
    bool matched = false;  // in the last packet
    bool notify = true;    // the notice of its alert is wanted
  };
  static std::size_t Slot(int list, int param) {
    return static_cast<std::size_t>(list - 1) * kParamCount + static_cast<std::size_t>(param);
  }
  const SlotState& At(int list, int param) const { return slots_[Slot(list, param)]; }
  SlotState& At(int list, int param) { return slots_[Slot(list, param)]; }

  void ParseBytes(PortNumber port, std::size_t k, TimeStamp time);
  void RefreshMatchers();
  void RefreshEnabledLists();
  // The state every match updates; true when the value changed.
  inline bool RecordMatch(SlotState& slot, std::size_t j, const HexValue& v, TimeStamp time);
  void ProcessList(int list, PortNumber port, std::size_t k, TimeStamp time);
  void AfterMatch(int list, int j, const HexParamSettings& p, const HexListOptions& options,
                  const HexValue& v, TimeStamp time, bool logTargets);
  void ZonesAndAlerts(int list, int j, const HexParamSettings& p, const HexListOptions& options,
                      int64_t v, bool changed);
  void BringForward(int list, int j, const HexParamSettings& p);
  void WriteLogLines(int list, const HexListSettings& settings, const HexListOptions& options,
                     TimeStamp time, bool logTargets);
  void ComputeMath(TimeStamp time);
  void ResetMinMaxState();

  const Clock& clock_;
  HexParserSettingsStore& store_;
  HexParserOutputs defaultOutputs_;
  HexParserOutputs* out_ = &defaultOutputs_;
  HexParserWindows windows_;
  HexParserFileLog fileLog_;

  ReservedArray<uint8_t> packet_{kPacketRoom, ReservedPages::kSmall};

  // Runtime state.
  uint64_t changes_ = 0;
  int bufferedList_ = 1;
  bool bufferingPaused_ = false;
  bool timeSync_ = false;
  int32_t packetCounter_ = 0;
  bool live_ = true;
  bool alreadyExpanded_ = false;
  bool eventSeen_ = false;
  bool resultLogging_ = false;
  int controlledParam_ = kNone;
  int graphParam_ = kNoGraph;
  Math math_;
  std::string mathText_ = "Wait...";
  bool mathError_ = false;
  bool multigraphRedraw_ = false;  // an AddMultiGraphPoint of this list asked for a redraw

  std::array<SlotState, static_cast<std::size_t>(kListCount) * kParamCount> slots_{};
  // The settings of every parameter as the match test reads them, remade
  // when the store's parameter revision moves.
  std::array<HexParamMatcher, static_cast<std::size_t>(kListCount) * kParamCount> matchers_{};
  uint64_t matchersRevision_ = ~uint64_t{0};
  // The enabled lists in order, remade when the store's options revision moves.
  std::array<int, static_cast<std::size_t>(kListCount)> enabledLists_{};
  std::size_t enabledCount_ = 0;
  uint64_t enabledRevision_ = ~uint64_t{0};
  std::array<int64_t, kParamCount> plotMin_{};
  std::array<int64_t, kParamCount> plotMax_{};
  std::array<std::string, kParamCount> fileFragment_;
  std::array<bool, kParamCount> fragmentSet_{};

  std::vector<std::unique_ptr<PlotBuffer>> buffers_;  // 16 + MathBuffer, made once

  // The current list's rows: the last match of each is kept raw and turned
  // into texts when Row() is read.
  struct RowMatch {
    TimeStamp time = 0.0;
    HexValue value;
    uint8_t hexDigits = 2;
    bool pending = false;
  };
  mutable std::array<HexRowView, kParamCount> rows_;
  mutable std::array<RowMatch, kParamCount> rowMatches_{};
  std::optional<HexParserAlert> alert_;

  // Texts reused from packet to packet.
  TimeStamp packetTime_ = 0.0;
  mutable std::string statusTime_;  // made on reading
  mutable bool statusTimeStale_ = true;
  std::string stampText_;    // " [hh:nn:ss:zzz] " or "NO Time", made on first use
  bool stampStale_ = true;
  const std::string& StampText();
  std::string inputText_;
  std::string sizeText_;
  bool inputWarning_ = false;
  bool inputNote_ = false;
  PortNumber lastPort_ = kMainPort;
  std::string logLine_;
  std::string fileLine_;
  std::string lineOut_;
};

}  // namespace lorvex
