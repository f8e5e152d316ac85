/*
 * Matches incoming packets, given as hex text or raw bytes, against the sixteen parameters of each
 * enabled list and keeps a count, the last value and the extremes for each (list, parameter) slot.
 * Every matched value also updates the shown list's rows, graphs, zones and alerts, the buffers of
 * the buffered list and the file and log lines. ParseBytes refreshes the cached matchers and the
 * enabled-list order, which are keyed to store revisions, before it processes the lists in
 * ascending order. Texts are not formatted per packet: stale flags and pending row matches defer
 * the work until the window reads Row, StatusTimeText or StampText. Every visible change bumps
 * changes_.
 */
#include "parsers/hex_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>
#include <utility>

namespace lorvex {

namespace {

constexpr std::string_view kWait = "Wait...";
constexpr std::string_view kNoTimeCell = "--:--:--:---";
constexpr char kHexDigits[] = "0123456789ABCDEF";

// 24 characters hold any int64 with its sign (at most 20), so r.ptr always ends the written
// digits.
void AppendNumber(std::string& out, int64_t v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// Writes two decimals, so 12.5 becomes "12.50".
void AppendFixed2(std::string& out, double v) {
  char buf[48];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  out.append(buf, r.ptr);
}

// The 19 scales "10e9" .. "10e-9": 10^(9 - index).
double ApplyScale(double r, int index) {
  const int power = 9 - std::clamp(index, 0, 18);
  double f = 1.0;
  for (int i = 0; i < std::abs(power); ++i) f *= 10.0;
  return power >= 0 ? r * f : r / f;
}

}  // namespace

HexParser::HexParser(const Clock& clock, HexParserSettingsStore& store)
    : clock_(clock), store_(store) {
  // Extremes start from kMinStart and kMaxStart, so the first value a slot records replaces both.
  ResetMinMaxState();
  plotMin_.fill(kMinStart);
  plotMax_.fill(kMaxStart);
  // kParamCount + 1 buffers: one for each parameter index of the buffered list and one more for
  // the math results that kMathBuffer addresses.
  buffers_.reserve(kParamCount + 1);
  for (int i = 0; i <= kParamCount; ++i) buffers_.push_back(std::make_unique<PlotBuffer>());
  // The text capacities are reserved once here, so formatting on the packet path reuses storage.
  for (HexRowView& row : rows_) {
    row.timeText.reserve(32);
    row.valueText.reserve(32);
    row.hexText.reserve(16);
  }
  for (std::string& f : fileFragment_) f.reserve(192);
  statusTime_.reserve(32);
  stampText_.reserve(40);
  inputText_.reserve(256);
  sizeText_.reserve(16);
  logLine_.reserve(2048);
  fileLine_.reserve(4096);
  lineOut_.reserve(4096);
  mathText_.reserve(40);
  // The buffered list starts as the list that is shown, and ShowCurrentList puts its rows in the
  // waiting state.
  bufferedList_ = store_.CurrentList();
  ShowCurrentList();
}

void HexParser::SetOutputs(HexParserOutputs* outputs) {
  // A null pointer falls back to defaultOutputs_, so out_ is never null and callers never need to
  // check it.
  out_ = outputs != nullptr ? outputs : &defaultOutputs_;
}

void HexParser::ResetMinMaxState() {
  // Covers the slots of every list; counts, values and match flags stay as they are.
  for (SlotState& s : slots_) {
    s.min = kMinStart;
    s.max = kMaxStart;
    s.minTime = 0.0;
    s.maxTime = 0.0;
  }
}

// --- Packet input ------------------------------------------------------------

void HexParser::ParseHexPacket(PortNumber port, std::string_view hexText, TimeStamp time,
                               bool hexMode) {
  ++changes_;
  // Outside hex mode the packet is counted and timed but not parsed: the input line shows the
  // hex-only warning and "---" as the size.
  if (!hexMode) {
    ++packetCounter_;
    inputText_.assign(kHexOnlyText);
    inputWarning_ = true;
    inputNote_ = false;
    sizeText_.assign("---");
    lastPort_ = port;
    packetTime_ = time;
    statusTimeStale_ = true;
    return;
  }
  // DecodeHexText fills at most kPacketRoom bytes, and k is the number of bytes decoded.
  const std::size_t k = DecodeHexText(hexText, std::span<uint8_t>(packet_.data(), kPacketRoom));
  // The input line is rewritten only when the text differs or a warning or note is showing, so a
  // repeated packet costs no copy.
  if (inputWarning_ || inputNote_ || hexText != inputText_) {
    inputText_.assign(hexText);
    inputWarning_ = false;
    inputNote_ = false;
    sizeText_.clear();
    // The size comes from the text, counting three characters per byte: "AB CD EF" has 8
    // characters, and (8 + 1) / 3 gives 3.
    AppendNumber(sizeText_, static_cast<int64_t>((hexText.size() + 1) / 3));
  }
  ParseBytes(port, k, time);
}

void HexParser::ParseHexBytes(PortNumber port, const uint8_t* bytes, std::size_t length,
                              TimeStamp time) {
  // Bytes beyond kPacketRoom are dropped, and the size shown is the count that was kept.
  const std::size_t k = std::min(length, kPacketRoom);
  std::copy_n(bytes, k, packet_.data());
  inputText_.clear();
  for (std::size_t i = 0; i < k; ++i) {
    // Each byte becomes two upper-case digits and a space, so {0x0A, 0xFF} shows as "0A FF ".
    inputText_.push_back(kHexDigits[bytes[i] >> 4]);
    inputText_.push_back(kHexDigits[bytes[i] & 0xF]);
    inputText_.push_back(' ');
  }
  inputWarning_ = false;
  inputNote_ = false;
  sizeText_.clear();
  AppendNumber(sizeText_, static_cast<int64_t>(k));
  ParseBytes(port, k, time);
}

void HexParser::ParseBytes(PortNumber port, std::size_t k, TimeStamp time) {
  ++changes_;
  packetTime_ = time;
  // Marks the time texts stale instead of formatting them, so they are rebuilt only when they are
  // read.
  statusTimeStale_ = true;
  stampStale_ = true;
  ++packetCounter_;
  // Matchers must be current before any list is tested, so an edit made in the store takes effect
  // from the next packet on.
  RefreshMatchers();
  // Bold is cleared on every row first, so only rows matched by this packet end up bold.
  for (HexRowView& row : rows_) row.bold = false;
  RefreshEnabledLists();
  for (std::size_t i = 0; i < enabledCount_; ++i)
    ProcessList(enabledLists_[i], port, k, time);
  // lastPort_ changes only after all lists have been processed, so StatusColour follows the last
  // port that was parsed.
  lastPort_ = port;
}

void HexParser::RefreshEnabledLists() {
  // The enabled lists are rebuilt only when the store's option revision changes, and they come out
  // in ascending list order.
  if (enabledRevision_ == store_.OptionsRevision()) return;
  enabledRevision_ = store_.OptionsRevision();
  enabledCount_ = 0;
  for (int list = 1; list <= kListCount; ++list)
    if (std::as_const(store_).Options(list).enabled) enabledLists_[enabledCount_++] = list;
}

void HexParser::RefreshMatchers() {
  // All kListCount × kParamCount matchers are rebuilt together whenever the parameter revision
  // moves.
  if (matchersRevision_ == store_.ParamRevision()) return;
  matchersRevision_ = store_.ParamRevision();
  for (int list = 1; list <= kListCount; ++list) {
    const HexListSettings& settings = store_.List(list);
    for (int j = 0; j < kParamCount; ++j)
      matchers_[Slot(list, j)] = MakeHexParamMatcher(settings.params[static_cast<std::size_t>(j)]);
  }
}

void HexParser::ProcessList(int list, PortNumber port, std::size_t k, TimeStamp time) {
  // eventSeen_ is kept per list, so the events-only file log writes a line only for the list where
  // a zone or change occurred.
  eventSeen_ = false;
  logLine_.clear();
  const HexListSettings& settings = store_.List(list);
  const HexListOptions& options = std::as_const(store_).Options(list);
  const bool current = list == store_.CurrentList();
  const bool buffered = list == bufferedList_ && !bufferingPaused_;
  const bool syncBuffers = buffered && timeSync_;
  const bool logTargets =
      resultLogging_ &&
      (options.logMain || options.logSecondary || (options.logParser && windows_.parserLogOpen));
  // With time sync on, every buffer of the buffered list first repeats its last value at this
  // time. A matching parameter steps back over that point and appends its new value instead, so
  // all buffers keep the same time points.
  if (syncBuffers) {
    for (int b = 0; b < kParamCount; ++b) {
      PlotBuffer& buffer = *buffers_[static_cast<std::size_t>(b)];
      buffer.Append(time, buffer.Last().value);
    }
  }
  // A list that is neither shown, buffered nor logged only keeps its counts,
  // values and extremes: the common case when many lists are enabled.
  const bool quiet = !current && list != bufferedList_ && !logTargets && !fileLog_.IsOpen();
  bool anyMatched = false;
  // AfterMatch only raises this flag, so the multigraph is redrawn once per list after the loop
  // instead of once per point.
  multigraphRedraw_ = false;
  const uint8_t* bytes = packet_.data();
  const HexBeyondMask beyond = BeyondMaskFor(k);
  for (int j = 0; j < kParamCount; ++j) {
    const std::size_t slot = Slot(list, j);
    // The match flag is cleared before the test, so it reflects this packet only.
    slots_[slot].matched = false;
    const HexParamMatcher& m = matchers_[slot];
    if (!HexParamMatches(m, port, bytes, k, beyond)) continue;
    anyMatched = true;
    const HexValue v = ExtractHexValue(m, bytes);
    if (quiet) {
      RecordMatch(slots_[slot], static_cast<std::size_t>(j), v, time);
      continue;
    }
    AfterMatch(list, j, settings.params[static_cast<std::size_t>(j)], options, v, time,
               logTargets);
  }
  // If nothing matched, the repeated points added above are removed again, so a packet that
  // matched nothing leaves the synced buffers as they were.
  if (syncBuffers && !anyMatched) {
    for (int b = 0; b < kParamCount; ++b) buffers_[static_cast<std::size_t>(b)]->RemoveLast();
  }
  WriteLogLines(list, settings, options, time, logTargets);
  if (multigraphRedraw_) out_->RedrawMultiGraph();
  // Math runs only for the shown list and only when at least one of its parameters matched this
  // packet.
  if (current && math_.enabled && anyMatched) ComputeMath(time);
}

bool HexParser::RecordMatch(SlotState& slot, std::size_t j, const HexValue& v, TimeStamp time) {
  slot.matched = true;
  ++slot.count;
  fragmentSet_[j] = false;
  slot.value = v.value;
  // The change test compares changeKey, not the value, with the key of the previous match.
  const bool changed = v.changeKey != slot.previous;
  slot.previous = v.changeKey;
  // The comparisons are strict, so equal values keep the earliest time: for 5, 3, 3 the minimum 3
  // keeps the time of the first 3.
  if (v.value < slot.min) {
    slot.min = v.value;
    slot.minTime = time;
  }
  if (v.value > slot.max) {
    slot.max = v.value;
    slot.maxTime = time;
  }
  return changed;
}

void HexParser::AfterMatch(int list, int j, const HexParamSettings& p,
                           const HexListOptions& options, const HexValue& v, TimeStamp time,
                           bool logTargets) {
  SlotState& slot = At(list, j);
  const std::size_t uj = static_cast<std::size_t>(j);
  const bool current = list == store_.CurrentList();
  const bool fileOn = fileLog_.IsOpen();
  const bool changed = RecordMatch(slot, uj, v, time);
  fileFragment_[uj].clear();

  char valueBuf[40];
  std::size_t valueLen = 0;
  // The value is formatted only when a file or log line will use it.
  if (fileOn || logTargets) valueLen = FormatHexValueText(v, valueBuf);
  const std::string_view valueText(valueBuf, valueLen);

  if (current && live_) {
    rows_[uj].bold = true;
    // Only the match is stored here; Row formats it when it is read. The hex cell shows two digits
    // per byte of the type, so an int16 gets 4.
    rowMatches_[uj] = {time, v, static_cast<uint8_t>(TypeBytes(p.type) * 2), true};
  }


  if (current && windows_.multigraphOpen && out_->AddMultiGraphPoint(j, time, v.value))
    multigraphRedraw_ = true;

  if (list == bufferedList_ && !bufferingPaused_) {
    PlotBuffer& buffer = *buffers_[uj];
    // Replaces the repeated point that ProcessList appended for this packet with the matched
    // value.
    if (timeSync_) buffer.StepBack();
    buffer.Append(time, v.value);
  }
  if (j == graphParam_ && !bufferingPaused_ && current) {
    if (windows_.graphOpen) out_->AddGraphPoint(time, v.value);
    if (windows_.barChartOpen) out_->AddBarValue(v.value);
  }
  // Zones, colours and alerts are handled only for the shown list.
  if (current) ZonesAndAlerts(list, j, p, options, v.value, changed);

  if (fileOn) {
    // The file fragment reads "name stamp value " and replaces the "Wait..." cell in
    // WriteLogLines.
    std::string& f = fileFragment_[uj];
    f.append(p.name);
    f.push_back(' ');
    f.append(StampText());
    f.push_back(' ');
    f.append(valueText);
    f.push_back(' ');
    fragmentSet_[uj] = true;
  }
  if (logTargets) {
    logLine_.append(p.name);
    logLine_.push_back('=');
    logLine_.append(valueText);
    logLine_.push_back(' ');
  }

  if (current) {
    plotMin_[uj] = std::min(plotMin_[uj], v.value);
    plotMax_[uj] = std::max(plotMax_[uj], v.value);
  }
}

void HexParser::ZonesAndAlerts(int list, int j, const HexParamSettings& p,
                               const HexListOptions& options, int64_t v, bool changed) {
  HexRowView& row = rows_[static_cast<std::size_t>(j)];
  bool painted = false;
  // Zones are tested from 0 to 3, and a later zone's colour overwrites an earlier one: a value
  // inside zones 1 and 2 paints the colour of zone 2.
  for (int s = 0; s < 4; ++s) {
    if (!HexZoneContains(p, s, v)) continue;
    eventSeen_ = true;
    if (live_) {
      row.colour = kHexZoneColours[static_cast<std::size_t>(s)];
      row.useWindowColour = false;
      painted = true;
    }
    if ((p.zoneFlags & ZoneExpandBit(s)) != 0) BringForward(list, j, p);
  }
  const ParamChangeOptions change = ChangeOptionsOf(options, static_cast<std::size_t>(j));
  // The change colour is applied after the zones, so it overrides any zone colour.
  if (changed && change.changeColourOn) {
    eventSeen_ = true;
    if (live_) {
      row.colour = change.changeColour;
      row.useWindowColour = false;
      painted = true;
    }
  }
  // A row that no zone or change painted returns to the parameter's own row colour.
  if (live_ && !painted) {
    row.colour = p.rowColour;
    row.useWindowColour = false;
  }
  if (changed && change.expandOnChange) {
    eventSeen_ = true;
    BringForward(list, j, p);
  }
}

void HexParser::BringForward(int list, int j, const HexParamSettings& p) {
  // Only one alert is made between Deactivated calls, and none while the main window is minimised
  // or the graph is open.
  if (windows_.mainMinimised || alreadyExpanded_ || windows_.graphOpen) return;
  alreadyExpanded_ = true;
  HexParserAlert alert;
  alert.list = list;
  alert.param = j;
  alert.notice = At(list, j).notify;
  // Parameter 0 named "Temp" gives the text "1: Temp".
  alert.text = std::to_string(j + 1) + ": " + p.name;
  alert_ = std::move(alert);
}

void HexParser::WriteLogLines(int list, const HexListSettings& settings,
                              const HexListOptions& options, TimeStamp time, bool logTargets) {
  // A file line is written while the file is open and not paused, and in events-only mode only
  // when this list saw an event. Each enabled parameter contributes its fragment or its name
  // followed by two "Wait...".
  if (fileLog_.IsOpen() && !fileLog_.Paused() && (!fileLog_.EventsOnly() || eventSeen_)) {
    fileLine_.clear();
    for (std::size_t j = 0; j < HexListSettings::kParamCount; ++j) {
      const HexParamSettings& p = settings.params[j];
      if (!p.enabled) continue;
      if (fragmentSet_[j]) {
        fileLine_.append(fileFragment_[j]);
      } else {
        fileLine_.append(p.name);
        fileLine_.append(" Wait... Wait... ");
      }
    }
    if (Error e = fileLog_.WriteLine(fileLine_); e.failed()) out_->Event(e.message);
  }
  if (!logTargets || logLine_.empty()) return;
  // The three digits are the list number with leading zeros, so list 7 gives "[ParsH007]", which
  // is always 10 characters long.
  char prefix[16] = "[ParsH";
  prefix[6] = static_cast<char>('0' + list / 100 % 10);
  prefix[7] = static_cast<char>('0' + list / 10 % 10);
  prefix[8] = static_cast<char>('0' + list % 10);
  prefix[9] = ']';
  const std::string_view prefixText(prefix, 10);
  lineOut_.assign(StampText());
  lineOut_.append(logLine_);
  // The main log gets the prefix as a separate argument, while the secondary and parser logs get
  // it at the front of the line. fileLine_ is free to use as scratch here because the file line
  // has already been written.
  if (options.logMain) out_->MainLogLine(prefixText, lineOut_, time, options.logColour);
  if (options.logSecondary || (options.logParser && windows_.parserLogOpen)) {
    fileLine_.assign(prefixText);
    fileLine_.append(lineOut_);
    if (options.logSecondary) out_->SecondLogLine(fileLine_);
    if (options.logParser && windows_.parserLogOpen)
      out_->ParserLogLine(fileLine_, options.logColour);
  }
}

void HexParser::ComputeMath(TimeStamp time) {
  const int list = store_.CurrentList();
  const auto fail = [this] {
    mathText_.assign("ERROR");
    mathError_ = true;
  };
  // ShowCurrentList sets both operands to the first enabled parameter, and any index outside the
  // parameter range shows "ERROR".
  if (math_.operandA < 0 || math_.operandA >= kParamCount || math_.operandB < 0 ||
      math_.operandB >= kParamCount) {
    fail();
    return;
  }
  const int64_t a = Value(list, math_.operandA);
  const int64_t b = Value(list, math_.operandB);
  double r = 0.0;
  switch (math_.operation) {
    case 0:
      r = static_cast<double>(a) + static_cast<double>(b);
      break;
    case 1:
      r = static_cast<double>(a) - static_cast<double>(b);
      break;
    // Division by zero is refused instead of giving an infinite value.
    case 2:
      if (b == 0) {
        fail();
        return;
      }
      r = static_cast<double>(a) / static_cast<double>(b);
      break;
    default: {
      int64_t product = 0;
      // An int64 product that overflows is refused.
      if (__builtin_mul_overflow(a, b, &product)) {
        fail();
        return;
      }
      r = static_cast<double>(product);
      break;
    }
  }
  r = ApplyScale(r, math_.scale);
  int64_t rounded = 0;
  // Besides the finite check, the result must also round to an int64. For example, 5 / 2 at scale
  // index 9 shows "2.5", while the buffer and the graph get 2 because ties round to even.
  if (!std::isfinite(r) || !RoundHalfEven(r, rounded)) {
    fail();
    return;
  }
  char buf[40];
  // The text keeps up to 15 significant digits of the unrounded result.
  const auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::general, 15);
  mathText_.assign(buf, res.ptr);
  mathError_ = false;
  // list is always the shown list here, so the math buffer fills only while the shown list is also
  // the buffered list.
  if (list == bufferedList_ && !bufferingPaused_) buffers_[kMathBuffer]->Append(time, rounded);
  if (graphParam_ == kMathBuffer && !bufferingPaused_) {
    if (windows_.graphOpen) out_->AddGraphPoint(time, rounded);
    if (windows_.barChartOpen) out_->AddBarValue(rounded);
  }
}

// --- Lists -------------------------------------------------------------------

const HexRowView& HexParser::Row(int param) const {
  const auto j = static_cast<std::size_t>(param);
  HexRowView& row = rows_[j];
  RowMatch& m = rowMatches_[j];
  // Only the latest match of a row is formatted, and only when the window reads that row, however
  // many packets arrived in between.
  if (!m.pending) return row;
  m.pending = false;
  row.timeText.clear();
  // A time of 0 or less shows the empty clock cell.
  if (m.time > 0) {
    AppendClockText(row.timeText, m.time);
    row.timeText.push_back(' ');
  } else {
    row.timeText.assign(kNoTimeCell);
  }
  char buf[40];
  row.valueText.assign(buf, FormatHexValueText(m.value, buf));
  row.hexText.assign(buf, FormatHexCellDigits(m.value, m.hexDigits, buf));
  return row;
}

const std::string& HexParser::StatusTimeText() const {
  if (statusTimeStale_) {
    statusTimeStale_ = false;
    statusTime_.clear();
    if (packetTime_ > 0) AppendClockText(statusTime_, packetTime_); else statusTime_.assign(kNoTimeCell);
  }
  return statusTime_;
}

const std::string& HexParser::StampText() {
  if (stampStale_) {
    stampStale_ = false;
    stampText_.clear();
    // The stamp is built once per packet and shared by the file fragments and log lines of every
    // list that packet reaches.
    AppendTimeStampText(stampText_, true, windows_.fullDates, packetTime_);
  }
  return stampText_;
}

void HexParser::SelectParserList(int n) {
  (void)store_.FollowTerminalSet(n);  // the list stays when sync is off or n is out of range
  ShowCurrentList();
}

void HexParser::ShowCurrentList() {
  ++changes_;
  live_ = true;
  const int list = store_.CurrentList();
  const HexListSettings& settings = store_.List(list);
  const HexListOptions& options = std::as_const(store_).Options(list);
  int firstEnabled = kNone;
  for (int j = 0; j < kParamCount; ++j) {
    const HexParamSettings& p = settings.params[static_cast<std::size_t>(j)];
    HexRowView& row = rows_[static_cast<std::size_t>(j)];
    row.bold = false;
    rowMatches_[static_cast<std::size_t>(j)].pending = false;
    if (p.enabled) {
      if (firstEnabled == kNone) firstEnabled = j;
      row.timeText.assign(kWait);
      row.valueText.assign(kWait);
      row.hexText.assign(kWait);
      row.colour = p.rowColour;
      // Enabled rows of a disabled list are drawn in the window colour.
      row.useWindowColour = !options.enabled;
    } else {
      row.timeText.clear();
      row.valueText.clear();
      row.hexText.clear();
      row.colour = 0;
      row.useWindowColour = true;
    }
  }
  // Switching lists drops the controlled line, and the math operands move to the first enabled
  // parameter of the new list. bufferedList_ stays as it was.
  controlledParam_ = kNone;
  math_.operandA = firstEnabled;
  math_.operandB = firstEnabled;
  mathText_.assign(kWait);
  mathError_ = false;
  timeSync_ = options.syncGraphsByTime;
}

void HexParser::ShowRow(int param) {
  if (param < 0 || param >= kParamCount) return;
  ++changes_;
  const int list = store_.CurrentList();
  const HexParamSettings& p = store_.List(list).params[static_cast<std::size_t>(param)];
  fileFragment_[static_cast<std::size_t>(param)].clear();
  fragmentSet_[static_cast<std::size_t>(param)] = false;
  HexRowView& row = rows_[static_cast<std::size_t>(param)];
  rowMatches_[static_cast<std::size_t>(param)].pending = false;
  row.bold = false;
  row.colour = 0;
  row.useWindowColour = true;
  if (!p.enabled) {
    row.timeText.clear();
    row.valueText.clear();
    row.hexText.clear();
  } else if (!std::as_const(store_).Options(list).enabled) {
    row.timeText.assign(kNoTimeCell);
    row.valueText.assign("----------");
    row.hexText.assign(kWait);
  } else {
    row.timeText.assign(kWait);
    row.valueText.assign(kWait);
    row.hexText.assign(kWait);
    row.colour = p.rowColour;
    row.useWindowColour = false;
  }
}

// --- Window life -----------------------------------------------------------------

void HexParser::Activated() {
  live_ = true;
  // Fragments from before the window was activated are dropped, so the next file line falls back
  // to "Wait..." for parameters that have not matched since.
  for (std::size_t j = 0; j < fileFragment_.size(); ++j) {
    fileFragment_[j].clear();
    fragmentSet_[j] = false;
  }
  packetCounter_ = 0;
}

void HexParser::Deactivated() {
  // Lets the next zone or change hit create an alert again, and turns row painting back on.
  alreadyExpanded_ = false;
  live_ = true;
}

std::optional<HexParserAlert> HexParser::TakeAlert() {
  // The optional stays engaged after being moved from, hence the reset, so each alert is returned
  // only once.
  std::optional<HexParserAlert> a = std::move(alert_);
  alert_.reset();
  return a;
}

void HexParser::NoticeAnswered(int list, int param, bool doNotNotify) {
  if (list < 1 || list > kListCount || param < 0 || param >= kParamCount) return;
  // Answering "do not notify" clears the slot's notify flag, and that flag is what later alerts
  // carry as their notice.
  At(list, param).notify = !doNotNotify;
}

void HexParser::TakeNotifyRequests() {
  const HexNotifyRequests requests = store_.TakeNotifyRequests();
  if (!requests.Any()) return;
  for (int list = 1; list <= kListCount; ++list)
    for (int j = 0; j < kParamCount; ++j)
      if (requests.Test(list, j)) At(list, j).notify = true;
}

void HexParser::SetGraphParam(int param) {
  // Any index is stored as the graph feed, including the math buffer, but only a parameter index
  // becomes the controlled line.
  graphParam_ = param;
  if (param >= 0 && param < kParamCount) controlledParam_ = param;
}

// --- Resets --------------------------------------------------------------------

void HexParser::ResetMinMax(int param) {
  if (param < 0 || param >= kParamCount) return;
  ++changes_;
  // Only the shown list's slot is reset, together with its plot extremes.
  SlotState& slot = At(store_.CurrentList(), param);
  slot.min = kMinStart;
  slot.max = kMaxStart;
  slot.minTime = 0.0;
  slot.maxTime = 0.0;
  plotMin_[static_cast<std::size_t>(param)] = kMinStart;
  plotMax_[static_cast<std::size_t>(param)] = kMaxStart;
}

void HexParser::ResetCounts() {
  ++changes_;
  // Resets the counts of every list's slots.
  for (SlotState& s : slots_) s.count = 0;
}

void HexParser::ResetCount(int param) {
  // changes_ is bumped even when param is out of range.
  ++changes_;
  if (param >= 0 && param < kParamCount) At(store_.CurrentList(), param).count = 0;
}

void HexParser::ClearPlotBuffer(int param) {
  if (param < 0 || param >= kParamCount) return;
  ++changes_;
  buffers_[static_cast<std::size_t>(param)]->Clear();
  plotMin_[static_cast<std::size_t>(param)] = kMinStart;
  plotMax_[static_cast<std::size_t>(param)] = kMaxStart;
  // Clearing any buffer also stops the graph and bar chart feed until SetGraphParam is called
  // again.
  graphParam_ = kNoGraph;
}

void HexParser::ClearAllBuffers() {
  // Clears the parameter buffers only, leaving the math buffer, then resets the extremes of every
  // list.
  for (int j = 0; j < kParamCount; ++j) ClearPlotBuffer(j);
  ResetMinMaxState();
}

void HexParser::BeginBufferLoad() {
  ++changes_;
  const int list = store_.CurrentList();
  // Resets counts and extremes of the shown list so that AddLoadedPoint rebuilds them from the
  // loaded points alone.
  for (int j = 0; j < kParamCount; ++j) {
    SlotState& slot = At(list, j);
    slot.min = kMinStart;
    slot.max = kMaxStart;
    slot.minTime = 0.0;
    slot.maxTime = 0.0;
    slot.count = 0;
    plotMin_[static_cast<std::size_t>(j)] = kMinStart;
    plotMax_[static_cast<std::size_t>(j)] = kMaxStart;
    buffers_[static_cast<std::size_t>(j)]->Rewind();
  }
}

void HexParser::AddLoadedPoint(int param, TimeStamp time, int64_t value) {
  if (param < 0 || param >= kParamCount) return;
  const auto j = static_cast<std::size_t>(param);
  // Updates count and extremes the same way RecordMatch does, but the slot's value, change key and
  // match flag stay untouched.
  buffers_[j]->Append(time, value);
  SlotState& slot = At(store_.CurrentList(), param);
  ++slot.count;
  if (value < slot.min) {
    slot.min = value;
    slot.minTime = time;
  }
  if (value > slot.max) {
    slot.max = value;
    slot.maxTime = time;
  }
  plotMin_[j] = std::min(plotMin_[j], value);
  plotMax_[j] = std::max(plotMax_[j], value);
}

void HexParser::ShowRowResult(int param, std::string_view timeText, std::string_view valueText) {
  if (param < 0 || param >= kParamCount) return;
  ++changes_;
  // Setting live_ to false stops matches from repainting rows and storing pending matches until
  // ShowCurrentList, Activated or Deactivated sets it again. The row's pending match is dropped so
  // it cannot overwrite the text given here.
  live_ = false;
  const auto j = static_cast<std::size_t>(param);
  rowMatches_[j].pending = false;
  rows_[j].timeText.assign(timeText);
  rows_[j].valueText.assign(valueText);
}

void HexParser::ShowInputNote(std::string_view text) {
  ++changes_;
  inputText_.assign(text);
  inputWarning_ = false;
  // The note flag makes the next hex packet replace this text even if the packet text is the same.
  inputNote_ = true;
  sizeText_.clear();
}

void HexParser::ClearMathBuffer() { ++changes_; buffers_[kMathBuffer]->Clear(); }

// --- Texts for the window -----------------------------------------------------------

std::string HexParser::CounterText() const {
  std::string s = "Cnt : ";
  AppendNumber(s, packetCounter_);
  return s;
}

uint32_t HexParser::StatusColour() const {
  // Ports up to kLastAPort get one status colour and all other ports get the other.
  return lastPort_ <= kLastAPort ? kHexAPortStatusColour : kHexBPortStatusColour;
}

std::string HexParser::ControlledLineText() const {
  if (controlledParam_ < 0 || controlledParam_ >= kParamCount) return {};
  const int list = store_.CurrentList();
  const int j = controlledParam_;
  std::string s = " ";
  AppendNumber(s, j + 1);
  s += ". ";
  s += store_.List(list).params[static_cast<std::size_t>(j)].name;
  // With no match counted, or with the start values still in place (min above max), the extremes
  // show as dashes.
  if (Count(list, j) == 0 || Minimum(list, j) > Maximum(list, j)) {
    s += "  Min: --- Max: ---";
    return s;
  }
  s += "  Min: ";
  AppendNumber(s, Minimum(list, j));
  s += " [";
  AppendClockText(s, MinimumTime(list, j));
  s += "]   Max: ";
  AppendNumber(s, Maximum(list, j));
  s += " [";
  AppendClockText(s, MaximumTime(list, j));
  s += "]";
  return s;
}

std::string HexParser::GraphFillText() const {
  // The buffer number is shown one-based: graph index 2 gives "Buf 3 Fill: " followed by the fill
  // percentage with two decimals.
  if (graphParam_ < 0 || graphParam_ > kMathBuffer) return {};
  std::string s = "Buf ";
  AppendNumber(s, graphParam_ + 1);
  s += " Fill: ";
  AppendFixed2(s, Buffer(graphParam_).FillPercent());
  s += "%";
  return s;
}

std::string HexParser::FillText(int buffer) const {
  if (buffer < 0 || buffer > kMathBuffer) return {};
  std::string s;
  AppendFixed2(s, Buffer(buffer).FillPercent());
  s += "%";
  return s;
}

void HexParser::ForgetInputText() {
  ++changes_;
  inputText_.clear();
  sizeText_.clear();
}

}  // namespace lorvex
