/*
 * Counts packets whose text contains the substrings of a list's rows, per port and row. The port's
 * number picks the list: one main port, then the A and B port ranges. The visible list maps its
 * ports and rows to grid cells, and matches on it raise highlights and call Touch. A matching row
 * with output set builds one line for the log sink and/or the file. A file failure abandons the
 * file and is noted in the event log.
 */
#include "packettools/packet_counter.h"

#include <algorithm>

namespace lorvex {
namespace {

// The label's longest form, "[F16 PB16]:".
constexpr std::size_t kLabelReserve = 16;
// Reserved once in the constructor, so each output line reuses the same buffer.
constexpr std::size_t kLineReserve = 4096;

void AppendTwoDigits(std::string& out, int n) {
  // Only the last two digits are written: 7 gives "07" and 123 gives "23".
  out.push_back(static_cast<char>('0' + n / 10 % 10));
  out.push_back(static_cast<char>('0' + n % 10));
}

// "[F02 MAIN]:", "[F02 PA 2]:", "[F02 PB07]:".
void AppendLabel(std::string& out, int port, int row) {
  out.append("[F");
  // Rows are 0-based here and shown 1-based, so row 0 prints as F01.
  AppendTwoDigits(out, row + 1);
  if (port == kMainPort) {
    out.append(" MAIN]:");
  } else if (port <= kLastAPort) {
    out.append(" PA ");
    // An A port is written as its own single digit, for example "PA 2".
    out.push_back(static_cast<char>('0' + port));
    out.append("]:");
  } else {
    out.append(" PB");
    // B ports are numbered from 1, so kFirstBPort prints as "PB01".
    AppendTwoDigits(out, port - kFirstBPort + 1);
    out.append("]:");
  }
}

}  // namespace

PacketCounter::PacketCounter(const Clock& clock, EventLog& events)
    : clock_(clock), events_(events) {
  line_.reserve(kLineReserve);
}

// Closes any open file, and a failure to close is logged as an event.
PacketCounter::~PacketCounter() { StopFile(); }

std::optional<SubstrListId> PacketCounter::ListOf(PortNumber port) {
  if (port == kMainPort) return SubstrListId::kMain;
  if (port >= kFirstAPort && port <= kLastAPort) return SubstrListId::kA;
  if (port >= kFirstBPort && port <= kLastBPort) return SubstrListId::kB;
  // Ports outside all three ranges belong to no list and are never counted.
  return std::nullopt;
}

int PacketCounter::FirstPortOf(SubstrListId list) {
  switch (list) {
    case SubstrListId::kMain: return kMainPort;
    case SubstrListId::kA: return kFirstAPort;
    case SubstrListId::kB: return kFirstBPort;
  }
  // Reached only for a value outside the enumerators.
  return kMainPort;
}

int PacketCounter::PortCountOf(SubstrListId list) {
  switch (list) {
    case SubstrListId::kMain: return 1;
    case SubstrListId::kA: return kLastAPort - kFirstAPort + 1;
    case SubstrListId::kB: return kLastBPort - kFirstBPort + 1;
  }
  return 1;
}

void PacketCounter::CountPacket(PortNumber port, std::string_view prefix, Direction direction,
                                std::string_view text) {
  // Rx and tx are ticked separately, so a packet counts only when its own direction is ticked.
  const bool take = (settings_.rx && direction == Direction::kReceived) ||
                    (settings_.tx && direction == Direction::kSent);
  if (!take) return;
  const std::optional<SubstrListId> list = ListOf(port);
  if (!list) return;
  const SubstrList& rows = settings_.List(*list);
  // Highlights are kept only for the list on show, since the grid shows one list at a time.
  const bool shown = visible_ == list;
  for (int row = 0; row < kSubstrRows; ++row) {
    const std::string& substring = rows.substrings[static_cast<std::size_t>(row)];
    // An empty row is contained in every text and still matches nothing.
    if (substring.empty() || text.find(substring) == std::string_view::npos) continue;
    // Each matching row counts, so one packet can count in several rows of its port.
    ++Counter(port, row);
    if (shown) {
      // The column is the port's 1-based place in its list, and the row is 1-based too.
      highlight_[static_cast<std::size_t>(CellOf(port - FirstPortOf(*list) + 1, row + 1))] = true;
      Touch();
    }
    if (rows.output[static_cast<std::size_t>(row)]) Output(port, row, prefix, text);
  }
}

void PacketCounter::Output(int port, int row, std::string_view prefix, std::string_view text) {
  // No line is built when neither the shown log nor the file would take it.
  const bool toLog = showLog_ && sink_ != nullptr;
  if (!toLog && !file_.IsOpen()) return;
  line_.clear();
  if (settings_.label) AppendLabel(line_, port, row);
  line_.append(prefix);
  line_.append(text);
  if (toLog) sink_->AddPacketLine(line_);
  if (!file_.IsOpen()) return;
  // The log has already received the line, so only the file's copy ends with CRLF.
  line_.append("\r\n");
  // After a failure the file is abandoned, so later calls see it closed and skip it.
  if (Error e = file_.Write(line_); e.failed()) EndFileAfterFailure(e);
}

void PacketCounter::EndFileAfterFailure(const Error& e) {
  file_.Abandon();
  events_.WriteLogEvent("Packet counter: the file output stopped: " + e.message, clock_.Now());
}

Error PacketCounter::StartFile(const std::string& path) {
  // Any earlier file is closed first. filePath_ changes only when opening succeeds.
  StopFile();
  if (Error e = file_.Open(path, LogFileMode::kReplace); e.failed()) return e;
  filePath_ = path;
  return Error::None();
}

void PacketCounter::StopFile() {
  if (!file_.IsOpen()) return;
  if (Error e = file_.Close(); e.failed()) EndFileAfterFailure(e);
}

void PacketCounter::Flush() {
  if (!file_.IsOpen()) return;
  if (Error e = file_.Flush(); e.failed()) EndFileAfterFailure(e);
}

void PacketCounter::SetVisibleList(std::optional<SubstrListId> list) {
  visible_ = list;
  Touch();
}

uint32_t PacketCounter::Count(PortNumber port, int row) const {
  if (port >= kPortCount || row < 0 || row >= kSubstrRows) return 0;
  // Counters lie port by port, kSubstrRows per port.
  return counters_[static_cast<std::size_t>(port * kSubstrRows + row)];
}

uint32_t PacketCounter::CellCount(int cell) const {
  if (!visible_ || cell < 0 || cell >= kCells) return 0;
  // A cell's column is cell / kSubstrRows and its row is cell % kSubstrRows. Columns past the
  // list's port count give 0, so the main list has one column.
  const int column = cell / kSubstrRows;
  if (column >= PortCountOf(*visible_)) return 0;
  return Count(static_cast<PortNumber>(FirstPortOf(*visible_) + column), cell % kSubstrRows);
}

bool PacketCounter::Highlighted(int cell) const {
  return cell >= 0 && cell < kCells && highlight_[static_cast<std::size_t>(cell)];
}

void PacketCounter::ClearHighlights() {
  // Touch is skipped when nothing was highlighted.
  if (std::find(highlight_.begin(), highlight_.end(), true) == highlight_.end()) return;
  highlight_.fill(false);
  Touch();
}

Error PacketCounter::SetRowText(int row, std::string_view text) {
  if (!visible_) return Error::Make(ErrorCode::kBadInput, "No list is shown");
  if (Error e = settings_.SetSubstring(*visible_, row, text); e.failed()) return e;
  // Emptying a row also clears that row's counts on the shown list's ports.
  if (text.empty()) ResetVisibleRow(row);
  return Error::None();
}

void PacketCounter::SetRowOutput(int row, bool on) {
  if (!visible_ || row < 0 || row >= kSubstrRows) return;
  settings_.List(*visible_).output[static_cast<std::size_t>(row)] = on;
}

void PacketCounter::ResetVisibleRow(int row) {
  // Needs a shown list, and its callers check for one. Cells that drop from non-zero are
  // highlighted to mark the change; ResetColumn clears highlights instead.
  const int first = FirstPortOf(*visible_);
  for (int k = 0; k < PortCountOf(*visible_); ++k) {
    uint32_t& count = Counter(first + k, row);
    if (count == 0) continue;
    count = 0;
    highlight_[static_cast<std::size_t>(CellOf(k + 1, row + 1))] = true;
  }
  Touch();
}

void PacketCounter::ResetColumn(int column) {
  // The column is 1-based, from 1 to the list's port count.
  if (!visible_ || column < 1 || column > PortCountOf(*visible_)) return;
  const int port = FirstPortOf(*visible_) + column - 1;
  for (int row = 0; row < kSubstrRows; ++row) {
    Counter(port, row) = 0;
    highlight_[static_cast<std::size_t>(CellOf(column, row + 1))] = false;
  }
  Touch();
}

void PacketCounter::ResetCell(int cell) {
  if (!visible_ || cell < 0 || cell >= kCells) return;
  const int column = cell / kSubstrRows;
  if (column >= PortCountOf(*visible_)) return;
  uint32_t& count = Counter(FirstPortOf(*visible_) + column, cell % kSubstrRows);
  // A cell already at zero is neither highlighted nor touched.
  if (count == 0) return;
  count = 0;
  highlight_[static_cast<std::size_t>(cell)] = true;
  Touch();
}

void PacketCounter::ResetAll() {
  // Clears every port of every list, but leaves the highlights as they were.
  counters_.fill(0);
  Touch();
}

void PacketCounter::ResetVisiblePorts() {
  // Needs a shown list; ClearList checks for it.
  const int first = FirstPortOf(*visible_);
  for (int k = 0; k < PortCountOf(*visible_); ++k)
    for (int row = 0; row < kSubstrRows; ++row) Counter(first + k, row) = 0;
  Touch();
}

void PacketCounter::ClearList() {
  if (!visible_) return;
  for (int row = 0; row < kSubstrRows; ++row) (void)SetRowText(row, "");  // "" always fits
  ResetVisiblePorts();
}

void PacketCounter::CopyList() {
  if (!visible_) return;
  // Only the texts are copied, not the rows' output flags.
  clipboard_ = settings_.List(*visible_).substrings;
  clipboardFilled_ = true;
}

void PacketCounter::PasteList() {
  if (!visible_ || !clipboardFilled_) return;
  // The clipboard holds texts of a list, so each fits.
  for (int row = 0; row < kSubstrRows; ++row)
    (void)SetRowText(row, clipboard_[static_cast<std::size_t>(row)]);
}

}  // namespace lorvex
