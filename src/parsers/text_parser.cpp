/*
 * Extracts numbered fields from received text lines for every working list and parameter. Matches
 * become counts, extremes, zone colours, plot buffer points, graph points and log lines. The
 * settings are first compiled into per-slot Rules that point into shared Splits (one per distinct
 * separator set and starting substring) and into a table of distinct line beginnings. One packet
 * therefore scans its line once per split and tests each beginning once. A packet flows Parse →
 * ProcessList for each working list on its port → Matched for each numeric value → WriteResults,
 * and each change of state increments changes_.
 */
#include "parsers/text_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

namespace lorvex {
namespace {

// Status colour for the last packet: ports up to kLastAPort use the first colour, all others the
// second.
constexpr uint32_t kAPortStatusColour = 0xC0DCC0;
constexpr uint32_t kBPortStatusColour = 0xF0CAA6;
// Min starts at +infinity and max at -infinity, so the first value replaces both.
constexpr double kNoMin = std::numeric_limits<double>::infinity();

// Any byte up to 0x20 (space and control characters) counts as blank. The unsigned cast keeps
// code-page bytes of 0x80 and above as text.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// Only the two lowest decimal digits are written: 7 gives "07" and 123 gives "23".
void AppendTwo(std::string& out, int v) {
  out.push_back(static_cast<char>('0' + v / 10 % 10));
  out.push_back(static_cast<char>('0' + v % 10));
}

// "yyyy/mm/dd hh:mm:ss:zzz"
void AppendDateTime(std::string& out, TimeStamp t) {
  const DateTimeParts d = DecodeTimeStamp(t);
  // The year goes out as two pairs, e.g. 2024 as "20" then "24"; AppendClockText adds the time
  // part.
  AppendTwo(out, d.year / 100);
  AppendTwo(out, d.year % 100);
  out.push_back('/');
  AppendTwo(out, d.month);
  out.push_back('/');
  AppendTwo(out, d.day);
  out.push_back(' ');
  AppendClockText(out, t);
}

// The value text of a Float: up to 15 significant digits, "." whatever the locale.
void AppendFloat(std::string& out, double v) {
  // to_chars ignores the locale. With 15 significant digits, 0.1 prints as "0.1" and 25.0 prints
  // as "25".
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  out.append(buf, r.ptr);
}

// Clamping to ±9.2e18 keeps the value inside int64's range, so the cast is defined even for
// infinities. The cast drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
int64_t Truncated(double v) {
  constexpr double kLimit = 9.2e18;
  return static_cast<int64_t>(std::clamp(v, -kLimit, kLimit));
}

// The field `number` of the text scanned from `from`: what lies between
// separator number-1 and separator number.
std::string_view FieldOf(std::string_view line, std::size_t from, const std::vector<uint32_t>& seps,
                         int32_t number) {
  // Take the line "a,b,c" with from 0 and separators at {1, 3}. Number 0 gives "a", 1 gives "b"
  // and 2 gives "c" (up to the line end); 3 or a negative number gives an empty result.
  if (number < 0) return {};
  const auto n = static_cast<std::size_t>(number);
  if (n > seps.size()) return {};
  const std::size_t begin = n == 0 ? from : seps[n - 1] + 1u;
  const std::size_t end = n < seps.size() ? seps[n] : line.size();
  return line.substr(begin, end - begin);
}

}  // namespace

std::string_view TrimTextLine(std::string_view line) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  return line;
}

// Does the whole match for one parameter without the compiled tables: enabled and port, line
// beginning, starting substring, then the field after separator number paramNumber. The scan
// starts at the substring itself. For "x;T=5;6" with starting substring "T=" and separator ';',
// field 0 is "T=5" and field 1 is "6".
std::string_view ExtractTextParameter(const TextParamSettings& p, PortNumber port,
                                      std::string_view line) {
  line = TrimTextLine(line);
  if (!p.enabled || p.sourcePort != port) return {};
  // The beginning is tested on the trimmed line, so leading blanks do not prevent a match.
  if (!p.lineBeginning.empty() && !line.starts_with(p.lineBeginning)) return {};
  if (line.empty()) return {};
  std::size_t from = 0;
  if (!p.startSubstring.empty()) {
    from = line.find(p.startSubstring);
    if (from == std::string_view::npos) return {};
  }
  // A 256-entry table indexed by byte. Zero marks an unused separator slot, so a NUL byte never
  // separates.
  std::array<bool, 256> isSeparator{};
  for (uint8_t s : p.separators)
    if (s != 0) isSeparator[s] = true;
  int64_t counter = 0;
  std::size_t begin = std::string_view::npos;
  std::size_t end = line.size();
  for (std::size_t i = from; i < line.size(); ++i) {
    if (isSeparator[static_cast<unsigned char>(line[i])]) {
      ++counter;
      // The separator after the wanted field ends it. A negative paramNumber stops at the first
      // separator with no start set, giving an empty result.
      if (counter > p.paramNumber) {
        end = i;
        break;
      }
      if (counter == p.paramNumber) begin = i + 1;
    }
  }
  if (p.paramNumber == 0) begin = from;
  if (begin == std::string_view::npos || begin > end) return {};
  return line.substr(begin, end - begin);
}

// from_chars rejects a leading '+', so one is stripped unless a '-' follows ("+-5" keeps it and
// fails). The whole text must be consumed and fit int32, so "12a", "" and "3000000000" all fail.
bool ParseTextInt(std::string_view text, int32_t& value) {
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, value);
  return r.ec == std::errc() && r.ptr == end && !text.empty();
}

namespace {

// Plain decimals of up to 15 digits ("4916.45", "-0.5") are exact as an
// integer over a power of ten, and one division rounds them correctly: the
// same value std::from_chars gives, without its general path.
bool ParsePlainDecimal(std::string_view text, double& value) {
  // Accepts an optional sign, digits and at most one '.' or ',' as the decimal point. Anything
  // else, such as an exponent, sends the text to the general path. "4916.45" gives 491645 / 1e2,
  // "5." gives 5, and "-" alone fails for lack of digits.
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  uint64_t mantissa = 0;
  int digits = 0;
  int decimals = -1;  // digits after the separator; -1: none seen
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      // Checked after the digit is added, so a sixteenth digit fails. Fifteen digits stay below
      // 2^53 and convert to double exactly.
      if (++digits > 15) return false;
      if (decimals >= 0) ++decimals;
    } else if ((c == '.' || c == ',') && decimals < 0) {
      decimals = 0;
    } else {
      return false;
    }
  }
  if (digits == 0) return false;
  const double m = static_cast<double>(mantissa);
  value = decimals > 0 ? m / kPowers[decimals] : m;
  if (negative) value = -value;
  return true;
}

}  // namespace

// The fallback copies the text, at most 127 bytes, into a local buffer and turns every ',' into
// '.'. from_chars then reads exponents such as "1e3". Infinite or NaN results, as from "inf", are
// refused.
bool ParseTextFloat(std::string_view text, double& value) {
  if (ParsePlainDecimal(text, value)) return true;
  char buf[128];
  if (text.empty() || text.size() >= sizeof buf) return false;
  std::size_t n = 0;
  std::size_t i = 0;
  if (text.front() == '+' && text.size() > 1 && text[1] != '-') i = 1;
  for (; i < text.size(); ++i) buf[n++] = text[i] == ',' ? '.' : text[i];
  const auto r = std::from_chars(buf, buf + n, value, std::chars_format::general);
  return r.ec == std::errc() && r.ptr == buf + n && std::isfinite(value);
}

// Zone s (0..3, not checked). With both bounds, lo <= hi tests the band and lo > hi the outside.
// lo 10 with hi 20 holds 15; lo 20 with hi 10 holds 5 and 25 but not 15. A single bound is
// one-sided, and no bound holds nothing.
bool TextZoneContains(const TextParamSettings& p, int s, int32_t v) {
  const auto z = static_cast<std::size_t>(s);
  const int32_t hi = p.upper[z];
  const int32_t lo = p.lower[z];
  if (p.upperUsed[z] && p.lowerUsed[z]) return lo <= hi ? (lo <= v && v <= hi) : (v <= hi || v >= lo);
  if (p.upperUsed[z]) return v <= hi;
  if (p.lowerUsed[z]) return v >= lo;
  return false;
}

// Slots exist for every list and parameter, but there is one plot buffer per parameter index, fed
// only by the buffered list. The reserves size the working strings before the first packet, and
// SetLists then installs and compiles the default lists.
TextParser::TextParser(const DisplayTables& tables)
    : tables_(tables),
      slots_(static_cast<std::size_t>(kListCount) * kParamCount) {
  buffers_.reserve(kParamCount);
  for (int i = 0; i < kParamCount; ++i) buffers_.push_back(std::make_unique<PlotBuffer>());
  input_.reserve(1024);
  valueText_.reserve(256);
  logLine_.reserve(2048);
  lineOut_.reserve(2048);
  prefixAndLine_.reserve(2048);
  stamp_.reserve(64);
  for (Slot& s : slots_) s.lastText.reserve(24);
  SetLists(DefaultTextParserLists());
}

void TextParser::SetOutputs(TextParserOutputs* outputs) {
  // A null pointer selects the internal defaults, so out_ is never null.
  out_ = outputs != nullptr ? outputs : &defaultOutputs_;
}

void TextParser::SetLists(const TextParserLists& lists) {
  // A set of the wrong size is ignored without an error.
  if (lists.size() != static_cast<std::size_t>(kListCount)) return;
  lists_ = lists;
  // Both the shown and the buffered list restart at the list marked current. All running data is
  // cleared before the rules are recompiled.
  currentList_ = MarkedCurrentList(lists_);
  bufferedList_ = currentList_;
  ClearRunningData();
  Compile();
}

// Only the rules change; running data and the shown and buffered lists stay.
void TextParser::SetList(int number, const TextListSettings& list) {
  if (number < 1 || number > kListCount) return;
  lists_[static_cast<std::size_t>(number - 1)] = list;
  Compile();
}

// Leaves exactly list n marked current, so settings saved afterwards record it as the shown list.
void TextParser::ShowList(int n) {
  if (n < 1 || n > kListCount) return;
  currentList_ = n;
  for (std::size_t i = 0; i < lists_.size(); ++i)
    lists_[i].currentMarker = static_cast<int>(i) + 1 == n;
  // Row views and plot extremes belong to the shown list, so they restart; slots and buffers are
  // kept.
  rows_ = {};
  ResetPlotExtremes();
  ++changes_;
}

bool TextParser::SelectParserList(int n) {
  // Follows the terminal only when the shown list has syncWithTerminal. That test runs before the
  // range check and needs currentList_ to be in 1..kListCount.
  if (!lists_[static_cast<std::size_t>(currentList_ - 1)].syncWithTerminal) return false;
  if (n < 1 || n > kListCount) return false;
  ShowList(n);
  return true;
}

// Resets every slot; the plot buffers are not cleared here.
void TextParser::ClearRunningData() {
  for (Slot& s : slots_) {
    s.count = 0;
    s.min = kNoMin;
    s.max = -kNoMin;
    s.minTime = s.maxTime = s.lastTime = 0.0;
    s.lastType = TextValueType::kString;
    s.lastText.clear();
    s.fragment.clear();
    s.notify = true;
  }
  rows_ = {};
  ResetPlotExtremes();
  ++changes_;
}

void TextParser::ResetPlotExtremes() {
  plotMin_.fill(std::numeric_limits<int32_t>::max());
  plotMax_.fill(-std::numeric_limits<int32_t>::max());
}

// list is 1-based and param is 0-based. Counts and last values are kept.
void TextParser::ResetMinMax(int list, int param) {
  if (list < 1 || list > kListCount || param < 0 || param >= kParamCount) return;
  Slot& s = At(list, param);
  s.min = kNoMin;
  s.max = -kNoMin;
  s.minTime = s.maxTime = 0.0;
  ++changes_;
}

void TextParser::ResetCounts(int list) {
  if (list < 1 || list > kListCount) return;
  for (int j = 0; j < kParamCount; ++j) At(list, j).count = 0;
  ++changes_;
}

void TextParser::ClearPlotBuffer(int param) {
  if (param < 0 || param >= kParamCount) return;
  // Clearing one buffer also restarts its plot extremes, unlike ClearAllBuffers, which leaves
  // them.
  buffers_[static_cast<std::size_t>(param)]->Clear();
  plotMin_[static_cast<std::size_t>(param)] = std::numeric_limits<int32_t>::max();
  plotMax_[static_cast<std::size_t>(param)] = -std::numeric_limits<int32_t>::max();
  ++changes_;
}

void TextParser::ClearAllBuffers() {
  for (auto& b : buffers_) b->Clear();
  ++changes_;
}

// Reading clears the flag, so each raised request is returned once.
bool TextParser::TakeExpandRequest() {
  const bool r = expandRequest_;
  expandRequest_ = false;
  return r;
}

std::string TextParser::LastText(int list, int param) const {
  const Slot& s = At(list, param);
  std::string text;
  // Empty while lastTime is not positive, as after ClearRunningData.
  if (s.lastTime <= 0.0) return text;
  switch (s.lastType) {
    // Int shows the field as received, "+5" included. Float reformats the value after the
    // multiplier, so "1,5" with multiplier 2 shows "3". Anything else is shown in quotes.
    case TextValueType::kInt:
      return s.lastText;
    case TextValueType::kFloat:
      AppendFloat(text, s.lastValue);
      return text;
    default:
      return "\"" + s.lastText + "\"";
  }
}

uint32_t TextParser::StatusColour() const {
  return lastPort_ <= kLastAPort ? kAPortStatusColour : kBPortStatusColour;
}

// --- Compiled rules ----------------------------------------------------------

uint16_t TextParser::SplitOf(const TextParamSettings& p) {
  // Parameters with the same separator set and starting substring share one Split, so the line is
  // scanned once for all of them. The order and repeats of separator bytes do not matter, because
  // the comparison is on the 256-entry table.
  Split wanted;
  for (uint8_t s : p.separators)
    if (s != 0) wanted.separator[s] = true;
  wanted.start = p.startSubstring;
  for (std::size_t i = 0; i < splits_.size(); ++i)
    if (splits_[i].separator == wanted.separator && splits_[i].start == wanted.start)
      return static_cast<uint16_t>(i);
  wanted.seps.reserve(64);
  splits_.push_back(std::move(wanted));
  return static_cast<uint16_t>(splits_.size() - 1);
}

void TextParser::Compile() {
  // All rules, splits and beginnings are rebuilt, so indices from an earlier compile no longer
  // apply.
  rules_.assign(static_cast<std::size_t>(kListCount) * kParamCount, Rule{});
  splits_.clear();
  beginnings_.clear();
  workingLists_.clear();
  for (int list = 1; list <= kListCount; ++list) {
    // Rules are compiled even for disabled lists, but only working lists are reached from Parse.
    CompileList(list);
    if (!lists_[static_cast<std::size_t>(list - 1)].enabled) continue;
    WorkingList w;
    w.list = list;
    bool first = true;
    for (int j = 0; j < kParamCount; ++j) {
      const Rule& r = rules_[SlotIndex(list, j)];
      if (!r.active) continue;
      // Ports from 32 up are left out of the mask, and Parse gives them a zero bit, so such rules
      // never run.
      if (r.port < 32) w.ports |= uint32_t{1} << r.port;
      // The list keeps a beginning only if all its active rules share it. Beginnings 2 and 2 give
      // 2, 2 and -1 give -1, and once the result is -1 it stays -1.
      w.beginning = first || w.beginning == r.beginning ? r.beginning : int16_t{-1};
      first = false;
    }
    // A list with no active rule on a port below 32 is not a working list.
    if (w.ports != 0) workingLists_.push_back(w);
  }
  // One cache entry per distinct beginning; -1 means not yet tested for this packet.
  beginningState_.assign(beginnings_.size(), -1);
  ++changes_;
}

void TextParser::CompileList(int list) {
  const TextListSettings& l = lists_[static_cast<std::size_t>(list - 1)];
  for (int j = 0; j < kParamCount; ++j) {
    const TextParamSettings& p = l.params[static_cast<std::size_t>(j)];
    Rule& r = rules_[SlotIndex(list, j)];
    // Inactive rules keep the Rule{} values that Compile assigned.
    r.active = p.enabled;
    if (!r.active) continue;
    r.port = p.sourcePort;
    r.type = p.type;
    r.number = p.paramNumber;
    r.multiplier = static_cast<double>(p.multiplier);
    r.split = SplitOf(p);
    r.beginning = -1;
    if (!p.lineBeginning.empty()) {
      const auto it = std::find(beginnings_.begin(), beginnings_.end(), p.lineBeginning);
      // The index is taken before the push, so a new beginning gets size(), which is the position
      // it is appended at.
      r.beginning = static_cast<int16_t>(it - beginnings_.begin());
      if (it == beginnings_.end()) beginnings_.push_back(p.lineBeginning);
    }
  }
}

bool TextParser::BeginsAsRequired(int16_t beginning) {
  if (beginning < 0) return true;
  int8_t& state = beginningState_[static_cast<std::size_t>(beginning)];
  // Tested lazily against the trimmed line and cached as 1 or 0 until Parse resets the cache.
  if (state < 0) state = line_.starts_with(beginnings_[static_cast<std::size_t>(beginning)]) ? 1 : 0;
  return state == 1;
}

std::string_view TextParser::Field(Split& split, int32_t number) {
  // A split is computed at most once per packet, because Parse clears done before the line is
  // used.
  if (!split.done) {
    split.done = true;
    split.seps.clear();
    split.from = 0;
    split.found = true;
    if (!split.start.empty()) {
      split.from = line_.find(split.start);
      // When the starting substring is missing, every field of this split is empty.
      split.found = split.from != std::string_view::npos;
    }
    if (split.found) {
      for (std::size_t i = split.from; i < line_.size(); ++i)
        if (split.separator[static_cast<unsigned char>(line_[i])])
          split.seps.push_back(static_cast<uint32_t>(i));
    }
  }
  if (!split.found) return {};
  return FieldOf(line_, split.from, split.seps, number);
}

// --- Packet input --------------------------------------------------------------

void TextParser::ParseTextPacket(PortNumber port, std::string_view text, std::size_t length,
                                 TimeStamp time, bool hexMode) {
  // An exception from parsing becomes an event instead of propagating to the caller.
  try {
    Parse(port, text, length, time, hexMode);
  } catch (const std::exception& e) {
    out_->Event(std::string("TEXT parser: the line was not parsed: ") + e.what());
  }
}

void TextParser::Parse(PortNumber port, std::string_view text, std::size_t length, TimeStamp time,
                       bool hexMode) {
  // Counted even for an empty line, since the last port, time and length change.
  ++changes_;
  lastPort_ = port;
  lastTime_ = time;
  lastLength_ = length;
  input_.clear();
  if (hexMode) {
    // Hex text comes as groups of three characters: two digits and a separator. "41 0A" gives two
    // bytes, each replaced by its display text from tables_, and a trailing lone digit is dropped.
    for (std::size_t i = 0; i + 1 < text.size(); i += 3) {
      const auto b = static_cast<uint8_t>(HexDigitValue(text[i]) * 16 + HexDigitValue(text[i + 1]));
      input_.append(tables_.AsciiDisplayText(b));
    }
  } else {
    input_.assign(text);
  }
  // line_ is a view into input_, so input_ must not change until the packet is processed.
  line_ = TrimTextLine(input_);
  // The per-packet caches are reset before any field or beginning is looked at.
  for (Split& s : splits_) s.done = false;
  std::fill(beginningState_.begin(), beginningState_.end(), int8_t{-1});
  // Bold and underline mark the last packet only, so they are cleared even when the line turns out
  // empty.
  for (TextRowView& row : rows_) row.bold = row.underline = false;
  if (line_.empty()) return;
  const uint32_t portBit = port < 32 ? uint32_t{1} << port : 0;
  for (const WorkingList& w : workingLists_) {
    // The port mask and the shared beginning filter whole lists before their rules are checked one
    // by one.
    if ((w.ports & portBit) == 0 || !BeginsAsRequired(w.beginning)) continue;
    ProcessList(w.list, port, time);
  }
}

void TextParser::ProcessList(int list, PortNumber port, TimeStamp time) {
  const TextListSettings& l = lists_[static_cast<std::size_t>(list - 1)];
  const bool current = list == currentList_;
  // fileOn and logging decide, once per list, whether value text and file fragments are built at
  // all.
  const bool fileOn = fileLog_.IsOpen() && !fileLog_.Paused();
  const bool logging = resultLogging_ && (l.logMain || l.logSecondary || l.logParser);
  bool event = false;
  bool any = false;
  logLine_.clear();
  for (int j = 0; j < kParamCount; ++j) {
    const Rule& r = rules_[SlotIndex(list, j)];
    if (!r.active || r.port != port || !BeginsAsRequired(r.beginning)) continue;
    const std::string_view field = Field(splits_[r.split], r.number);
    // An empty field is skipped without marking the row.
    if (field.empty()) continue;
    const TextParamSettings& p = l.params[static_cast<std::size_t>(j)];
    Slot& slot = At(list, j);
    // The value text is made only for the logs; the window makes its own.
    const bool wantText = logging || fileOn;
    valueText_.clear();
    bool zoneHit = false;
    const auto type = static_cast<TextValueType>(r.type);
    switch (type) {
      case TextValueType::kInt: {
        int32_t v = 0;
        if (!ParseTextInt(field, v)) {
          // A field that is not a number underlines the shown list's row and does not count as a
          // match: no lastTime, no count and no log.
          if (current) rows_[static_cast<std::size_t>(j)].underline = true;
          continue;
        }
        // The raw text is kept for LastText.
        slot.lastText.assign(field);
        if (wantText) valueText_.assign(field);
        Matched(list, j, p, v, v, time, zoneHit);
        break;
      }
      case TextValueType::kFloat: {
        double f = 0.0;
        if (!ParseTextFloat(field, f)) {
          if (current) rows_[static_cast<std::size_t>(j)].underline = true;
          continue;
        }
        // The multiplier applies before extremes, zones and buffers, which get the truncated
        // value. "2,5" × 10 gives 25, and "0,29" × 1 gives 0.
        const double value = r.multiplier * f;
        slot.lastValue = value;
        if (wantText) AppendFloat(valueText_, value);
        Matched(list, j, p, value, Truncated(value), time, zoneHit);
        break;
      }
      // Strings never reach Matched, so they get no count, extremes, zones, buffer point or graph
      // point.
      default:  // String: shown and logged, never counted
        slot.lastText.assign(field);
        if (wantText) {
          valueText_.push_back('"');
          valueText_.append(field);
          valueText_.push_back('"');
        }
        break;
    }
    event = event || zoneHit;
    any = true;
    if (current) rows_[static_cast<std::size_t>(j)].bold = true;
    slot.lastTime = time;
    // Type bytes other than Int and Float are remembered as String, matching the default branch.
    slot.lastType = type == TextValueType::kInt || type == TextValueType::kFloat
                        ? type
                        : TextValueType::kString;
    // Each slot keeps its own piece of the file line; WriteResults joins the 16 pieces and clears
    // them.
    if (fileOn && (zoneHit || !fileLog_.EventsOnly())) {
      slot.fragment.clear();
      AppendDateTime(slot.fragment, time);
      slot.fragment.push_back(':');
      slot.fragment.append(p.name);
      slot.fragment.push_back('=');
      slot.fragment.append(valueText_);
      slot.fragment.push_back(' ');
    }
    if (logging) {
      logLine_.append(p.name);
      logLine_.push_back('=');
      logLine_.append(valueText_);
      logLine_.push_back(' ');
    }
  }
  // Results are written only when at least one parameter of the list matched, strings included.
  if (any) WriteResults(list, l, time, event);
}

void TextParser::Matched(int list, int j, const TextParamSettings& p, double value, int64_t v,
                         TimeStamp time, bool& event) {
  Slot& slot = At(list, j);
  const auto uj = static_cast<std::size_t>(j);
  // Using >= and <= moves the stored time to the latest of equal extremes.
  if (value >= slot.max) {
    slot.max = value;
    slot.maxTime = time;
  }
  if (value <= slot.min) {
    slot.min = value;
    slot.minTime = time;
  }
  const bool current = list == currentList_;
  // Zones compare the low 32 bits of v as int32, so 4,294,967,297 wraps to 1. Int values are
  // already int32 and pass unchanged; only multiplied Floats can wrap.
  const auto v32 = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
  int lastZone = -1;
  // All four zones are tested. Any hit raises the event, and the last zone hit gives the row
  // colour.
  for (int s = 0; s < 4; ++s) {
    if (!TextZoneContains(p, s, v32)) continue;
    lastZone = s;
    event = true;
    // The expand request is raised only while alreadyExpanded_ is false. A hit on another list
    // also makes that list the shown one.
    if (p.expand[static_cast<std::size_t>(s)] && !alreadyExpanded_) {
      alreadyExpanded_ = true;
      expandRequest_ = true;
      if (!current) ShowList(list);
    }
  }
  // currentList_ is read again because ShowList above may have just made this list the shown one,
  // which `current` does not reflect.
  if (list == currentList_) {
    TextRowView& row = rows_[uj];
    row.zoneColour = lastZone >= 0;
    row.colour = lastZone >= 0 ? kTextZoneColours[static_cast<std::size_t>(lastZone)] : p.rowColour;
  }
  ++slot.count;
  // Buffer j is shared by index across lists, so only the buffered list feeds it.
  if (list == bufferedList_) buffers_[uj]->Append(time, v);
  if (list == currentList_) {
    // graphParam_ counts parameters from 1.
    if (j + 1 == graphParam_) {
      out_->AddGraphPoint(time, v);
      out_->AddBarValue(v);
    }
    plotMin_[uj] = std::min(plotMin_[uj], v);
    plotMax_[uj] = std::max(plotMax_[uj], v);
  }
}

void TextParser::WriteResults(int list, const TextListSettings& l, TimeStamp time, bool event) {
  // Builds "[ParsA", three digits and "]": list 3 gives "[ParsA003]", ten characters. A larger
  // number uses only its last three digits.
  char prefix[16] = "[ParsA";
  prefix[6] = static_cast<char>('0' + list / 100 % 10);
  prefix[7] = static_cast<char>('0' + list / 10 % 10);
  prefix[8] = static_cast<char>('0' + list % 10);
  prefix[9] = ']';
  const std::string_view prefixText(prefix, 10);
  if (!logLine_.empty()) {
    stamp_.clear();
    AppendTimeStampText(stamp_, true, false, time);
    lineOut_.assign(stamp_);
    lineOut_.append(logLine_);
    if (l.logMain) out_->MainLogLine(prefixText, lineOut_, time, l.logColour);
    // The prefixed copy is built once and shared by the secondary and parser logs. The main log
    // takes the prefix and the line separately.
    if (l.logSecondary || l.logParser) {
      prefixAndLine_.assign(prefixText);
      prefixAndLine_.append(lineOut_);
      if (l.logSecondary) out_->SecondLogLine(prefixAndLine_);
      if (l.logParser) out_->ParserLogLine(prefixAndLine_, l.logColour);
    }
  }
  // Like the log-line string, the file line needs one of the three targets.
  const bool targets = l.logMain || l.logSecondary || l.logParser;
  // The file line needs a log target, an open and unpaused file, and either a zone event in this
  // list or a file that logs everything.
  if (targets && fileLog_.IsOpen() && !fileLog_.Paused() && (event || !fileLog_.EventsOnly())) {
    prefixAndLine_.assign(prefixText);
    prefixAndLine_.append(": ");
    // All 16 fragments are appended and cleared; a slot without a fragment adds nothing.
    for (int j = 0; j < kParamCount; ++j) {
      std::string& f = At(list, j).fragment;
      prefixAndLine_.append(f);
      f.clear();
    }
    // A failed file write is reported as an event and does not stop parsing.
    if (Error e = fileLog_.WriteLine(prefixAndLine_); e.failed()) out_->Event(e.message);
  }
}

}  // namespace lorvex
