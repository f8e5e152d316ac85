#pragma once
// The TEXT parser engine: every text line handed to it is tested against the
// parameters of every working list; a parameter cuts its field out of the
// line by its rules and takes it as it is (String) or as a number (Int,
// Float). Numbers are counted, tracked for minimum and maximum, compared with
// the colour zones and stored in the plot buffers; the results of a list go
// out as one log line and one file-log line.
//
// The engine shows nothing itself: the window reads the current list's rows
// and the status once per timer tick. Log lines and chart points go out
// through TextParserOutputs. A line costs no allocation once the reused
// buffers have grown to it: the fields are views into the line, numbers are
// read with std::from_chars, and the rules are compiled once per change of
// the lists (lines of many lists share their field splits).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/display_tables.h"
#include "core/port_identity.h"
#include "core/time_stamp.h"
#include "parsers/hex_parser_file_log.h"
#include "parsers/plot_buffer.h"
#include "parsers/text_parser_settings_store.h"

namespace lorvex {

// Where the engine's results go. Every method does nothing by default.
class TextParserOutputs {
 public:
  virtual ~TextParserOutputs() = default;
  // "Main": one line of the main log (MemoUpd) in the list's log colour.
  virtual void MainLogLine(std::string_view /*prefix*/, std::string_view /*text*/,
                           TimeStamp /*t*/, uint32_t /*colour*/) {}
  // "Secondary": the whole line into the second log only.
  virtual void SecondLogLine(std::string_view /*line*/) {}
  // "Parser": the TEXT parser's log window.
  virtual void ParserLogLine(std::string_view /*line*/, uint32_t /*colour*/) {}
  virtual void AddGraphPoint(TimeStamp /*t*/, int64_t /*value*/) {}
  virtual void AddBarValue(int64_t /*value*/) {}
  // An event line (WriteLogEvent).
  virtual void Event(std::string_view /*message*/) {}
};

// The line without leading and trailing blanks and control characters.
std::string_view TrimTextLine(std::string_view line);
// The field of parameter p in a line from port (trimmed here): empty when the
// parameter is off, listens to another port, the line does not begin as
// required, the starting substring is missing or the field is not there.
// A view into line. The settings window's sample uses it with p's own port.
std::string_view ExtractTextParameter(const TextParamSettings& p, PortNumber port,
                                      std::string_view line);
// The whole text as an int32 (an optional sign and digits); out of range or
// anything else is no number.
bool ParseTextInt(std::string_view text, int32_t& value);
// The whole text as a finite number with "." or "," as the decimal separator,
// whatever the locale.
bool ParseTextFloat(std::string_view text, double& value);

inline constexpr std::array<uint32_t, 4> kTextZoneColours = {0x0000FF, 0x00FFFF, 0x00FF00,
                                                             0xFFFF00};
// Whether v lies in zone s (0..3) of p.
bool TextZoneContains(const TextParamSettings& p, int s, int32_t v);

// One row of the current list as the window shows it.
struct TextRowView {
  bool bold = false;       // matched in the last line
  bool underline = false;  // the Int or Float conversion failed
  bool zoneColour = false; // colour is the last zone hit, else the row colour
  uint32_t colour = 0;
};

class TextParser {
 public:
  static constexpr int kListCount = kTextParserListCount;
  static constexpr int kParamCount = 16;
  static constexpr int kNoGraph = 0;

  explicit TextParser(const DisplayTables& tables);
  TextParser(const TextParser&) = delete;
  TextParser& operator=(const TextParser&) = delete;

  void SetOutputs(TextParserOutputs* outputs);

  // --- Lists ---------------------------------------------------------------
  // Takes the 200 lists (anything else is ignored); the current list is the
  // marked one and becomes the buffered list; the running data starts again.
  void SetLists(const TextParserLists& lists);
  const TextParserLists& Lists() const { return lists_; }
  // One list (1..200) edited: its rules are compiled again.
  void SetList(int number, const TextListSettings& list);
  int CurrentList() const { return currentList_; }
  // Marks list n (1..200) current in all lists.
  void ShowList(int n);
  // The terminal settings set changed to n: followed when "Sync. with
  // terminal list" is on.
  bool SelectParserList(int n);

  // --- Packet input --------------------------------------------------------
  // One packet as the caller's display mode shows it. Never throws: a
  // failure becomes an event line.
  void ParseTextPacket(PortNumber port, std::string_view text, std::size_t length,
                       TimeStamp time, bool hexMode);

  // --- Switches ------------------------------------------------------------
  void SetResultLogging(bool on) { resultLogging_ = on; }
  bool ResultLogging() const { return resultLogging_; }
  void UseBuffersForCurrentList() { bufferedList_ = currentList_; }
  int BufferedList() const { return bufferedList_; }
  // A row's radio button: parameter 1..16, kNoGraph for none.
  void SetGraphParam(int param) { graphParam_ = param; }
  int GraphParam() const { return graphParam_; }
  void Deactivated() { alreadyExpanded_ = false; }
  // A zone with "Expand parser window" was hit: the window comes forward (once).
  bool TakeExpandRequest();
  HexParserFileLog& FileLog() { return fileLog_; }

  // --- Resets ----------------------------------------------------------------
  void ResetMinMax(int list, int param);
  void ResetCounts(int list);
  void ClearPlotBuffer(int param);
  void ClearAllBuffers();
  // Closing the window: the running data of every list cleared.
  void ClearRunningData();

  // --- What the window reads; list 1..200, param 0..15 ---
  int32_t Count(int list, int param) const { return At(list, param).count; }
  double Minimum(int list, int param) const { return At(list, param).min; }
  double Maximum(int list, int param) const { return At(list, param).max; }
  TimeStamp MinimumTime(int list, int param) const { return At(list, param).minTime; }
  TimeStamp MaximumTime(int list, int param) const { return At(list, param).maxTime; }
  bool HasMinMax(int list, int param) const { return At(list, param).minTime > 0.0; }
  TimeStamp LastTime(int list, int param) const { return At(list, param).lastTime; }
  // The value text of the last value: a String in double quotes, an Int as
  // received, a Float as multiplier x value. Made when read.
  std::string LastText(int list, int param) const;
  const TextRowView& Row(int param) const { return rows_[static_cast<std::size_t>(param)]; }
  int64_t PlotMinimum(int param) const { return plotMin_[static_cast<std::size_t>(param)]; }
  int64_t PlotMaximum(int param) const { return plotMax_[static_cast<std::size_t>(param)]; }
  const PlotBuffer& Buffer(int param) const { return *buffers_[static_cast<std::size_t>(param)]; }
  // The input field: the last line as text.
  const std::string& InputText() const { return input_; }
  PortNumber LastPort() const { return lastPort_; }
  TimeStamp LastPacketTime() const { return lastTime_; }
  std::size_t LastLength() const { return lastLength_; }
  // The status labels' colour; port 0 takes the window's own.
  bool StatusInWindowColour() const { return lastPort_ == kMainPort; }
  uint32_t StatusColour() const;
  uint64_t Changes() const { return changes_; }

 private:
  struct Slot {
    int32_t count = 0;
    double min = 0.0;
    double max = 0.0;
    TimeStamp minTime = 0.0;  // 0: no value yet
    TimeStamp maxTime = 0.0;
    TimeStamp lastTime = 0.0;
    TextValueType lastType = TextValueType::kString;
    double lastValue = 0.0;   // of a Float
    std::string lastText;     // the field of a String or an Int
    std::string fragment;  // pending file-log fragment
    bool notify = true;
  };
  // A parameter's rules as the line test reads them.
  struct Rule {
    bool active = false;  // enabled
    uint8_t port = 0;
    uint8_t type = 0;
    int16_t beginning = -1;  // index into beginnings_, -1: none required
    uint16_t split = 0;      // index into splits_
    int32_t number = 0;
    double multiplier = 1.0;
  };
  // One way of cutting a line into fields, shared by the rules that use it.
  struct Split {
    std::array<bool, 256> separator{};
    std::string start;  // starting substring, empty: from the first character
    // Per line:
    bool done = false;
    bool found = false;
    std::size_t from = 0;  // first character scanned
    std::vector<uint32_t> seps;  // separator positions
  };
  static std::size_t SlotIndex(int list, int param) {
    return static_cast<std::size_t>(list - 1) * kParamCount + static_cast<std::size_t>(param);
  }
  const Slot& At(int list, int param) const { return slots_[SlotIndex(list, param)]; }
  Slot& At(int list, int param) { return slots_[SlotIndex(list, param)]; }

  void Compile();
  void CompileList(int list);
  uint16_t SplitOf(const TextParamSettings& p);
  std::string_view Field(Split& split, int32_t number);
  bool BeginsAsRequired(int16_t beginning);
  void Parse(PortNumber port, std::string_view text, std::size_t length, TimeStamp time,
             bool hexMode);
  void ProcessList(int list, PortNumber port, TimeStamp time);
  void Matched(int list, int j, const TextParamSettings& p, double value, int64_t v,
               TimeStamp time, bool& event);
  void WriteResults(int list, const TextListSettings& settings, TimeStamp time, bool event);
  void ResetPlotExtremes();

  const DisplayTables& tables_;
  TextParserOutputs defaultOutputs_;
  TextParserOutputs* out_ = &defaultOutputs_;
  HexParserFileLog fileLog_;

  TextParserLists lists_;
  std::vector<Rule> rules_;        // 200 x 16
  std::vector<Split> splits_;
  std::vector<std::string> beginnings_;
  std::vector<int8_t> beginningState_;  // per line: -1 unknown, 0 no, 1 yes
  // A working list with what all its parameters ask of a line, so a line
  // that none of them can take skips the list at once.
  struct WorkingList {
    int list = 0;
    uint32_t ports = 0;          // bit p: a parameter listens to port p
    int16_t beginning = -1;      // shared by all its parameters, -1: none or mixed
  };
  std::vector<WorkingList> workingLists_;
  std::vector<Slot> slots_;
  std::array<TextRowView, kParamCount> rows_{};
  std::array<int64_t, kParamCount> plotMin_{};
  std::array<int64_t, kParamCount> plotMax_{};
  std::vector<std::unique_ptr<PlotBuffer>> buffers_;

  int currentList_ = 1;
  int bufferedList_ = 1;
  int graphParam_ = kNoGraph;
  bool resultLogging_ = false;
  bool alreadyExpanded_ = false;
  bool expandRequest_ = false;
  uint64_t changes_ = 0;

  // Reused from line to line.
  std::string input_;
  std::string_view line_;
  PortNumber lastPort_ = kMainPort;
  TimeStamp lastTime_ = 0.0;
  std::size_t lastLength_ = 0;
  std::string valueText_;
  std::string logLine_;
  std::string lineOut_;
  std::string prefixAndLine_;
  std::string stamp_;
};

}  // namespace lorvex
