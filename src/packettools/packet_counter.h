#pragma once
// The packet counter: for every port of the program (the main port, A1 and A2,
// the hub ports B1..B16) it counts how many packets contain each substring of
// the port's list, and copies each matching packet of a row whose output flag
// is on, labelled with the row and the port, to a line sink (the "Filtered
// packets" window while it is shown) and to a text file. It counts from
// program start whether or not its window is shown; the window only chooses
// the visible list, whose cells it shows and whose rows it edits.
//
// Every packet shown or sent on any port passes through CountPacket, on the
// thread of the receive and send ticks, so it allocates nothing: the line is
// built in a buffer kept for the run.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/error.h"
#include "core/event_log.h"
#include "core/port_identity.h"
#include "logfiles/log_file.h"
#include "packettools/substr_config.h"
#include "receive/packet_text.h"

namespace lorvex {

// Where the matching lines go besides the file (the "Filtered packets" window).
class PacketLineSink {
 public:
  virtual ~PacketLineSink() = default;
  virtual void AddPacketLine(std::string_view line) = 0;
};

class PacketCounter {
 public:
  static constexpr int kPortCount = 19;
  static constexpr int kColumns = 16;  // count columns of the widest list
  static constexpr int kCells = kColumns * kSubstrRows;

  PacketCounter(const Clock& clock, EventLog& events);
  ~PacketCounter();
  PacketCounter(const PacketCounter&) = delete;
  PacketCounter& operator=(const PacketCounter&) = delete;

  // Port 0..18, direction sent or received, the caller's line prefix and the
  // packet's text as its log shows it; the substrings are searched in the text.
  void CountPacket(PortNumber port, std::string_view prefix, Direction direction,
                   std::string_view text);

  // --- Lists and options ---------------------------------------------------
  const SubstrSettings& Settings() const { return settings_; }
  // The lists read at start-up (the counters stay as they are).
  void LoadSettings(const SubstrSettings& settings) { settings_ = settings; }
  void SetRx(bool on) { settings_.rx = on; }
  void SetTx(bool on) { settings_.tx = on; }
  void SetLabel(bool on) { settings_.label = on; }

  // The list of a port: 0 MAIN, 1-2 A, 3-18 B; none for another number.
  static std::optional<SubstrListId> ListOf(PortNumber port);
  // The ports a list counts for, in column order.
  static int FirstPortOf(SubstrListId list);
  static int PortCountOf(SubstrListId list);

  // --- The window's view -------------------------------------------------------
  // The list whose tab is shown; none while the window is closed (counting
  // goes on, no cell changes).
  void SetVisibleList(std::optional<SubstrListId> list);
  std::optional<SubstrListId> VisibleList() const { return visible_; }
  uint32_t Count(PortNumber port, int row) const;
  // Cell 16 (column - 1) + row - 1 of the visible list, column and row from 1.
  static int CellOf(int column, int row) { return kSubstrRows * (column - 1) + row - 1; }
  uint32_t CellCount(int cell) const;
  bool Highlighted(int cell) const;
  // The colour timer: every highlight goes.
  void ClearHighlights();
  // Goes up whenever a shown count or highlight changes: the window repaints
  // only when it moved.
  uint64_t ViewChanges() const { return viewChanges_; }

  // Every change of a row's text of the visible list: an emptied row resets
  // that row of the list's ports (the non-zero cells turn yellow). A text
  // longer than the record holds is refused.
  [[nodiscard]] Error SetRowText(int row, std::string_view text);
  void SetRowOutput(int row, bool on);
  // "Reset" under column 1..16: the column's port, no highlight.
  void ResetColumn(int column);
  // Double click on a cell: a non-zero count becomes 0, in yellow.
  void ResetCell(int cell);
  // "Reset All": all nineteen ports.
  void ResetAll();
  // "Clear List": every row of the visible list emptied, then every counter of
  // its ports 0; the output flags stay.
  void ClearList();
  // "Copy list" / "Paste list": an internal clipboard for the run.
  void CopyList();
  bool PasteEnabled() const { return clipboardFilled_; }
  void PasteList();

  // --- Output ----------------------------------------------------------------------
  // The window's line sink (null detaches); lines go to it while show-log is set.
  void SetLineSink(PacketLineSink* sink) { sink_ = sink; }
  void SetShowLog(bool on) { showLog_ = on; }
  bool ShowLog() const { return showLog_; }
  // "Start log": the file is created anew (an existing one emptied).
  [[nodiscard]] Error StartFile(const std::string& path);
  // "Stop log": the file is closed; a failure to write its rest is an event line.
  void StopFile();
  bool FileOn() const { return file_.IsOpen(); }
  const std::string& FilePath() const { return filePath_; }
  // Writes what the file buffers (the housekeeping tick); a failure ends the
  // file output with an event line.
  void Flush();

 private:
  uint32_t& Counter(int port, int row) {
    return counters_[static_cast<std::size_t>(port * kSubstrRows + row)];
  }
  void Output(int port, int row, std::string_view prefix, std::string_view text);
  void EndFileAfterFailure(const Error& e);
  // Zeroes row `row` (0..15) of the visible list's ports, non-zero ones in yellow.
  void ResetVisibleRow(int row);
  void ResetVisiblePorts();
  void Touch() { ++viewChanges_; }

  const Clock& clock_;
  EventLog& events_;
  SubstrSettings settings_ = DefaultSubstrSettings();
  std::array<uint32_t, static_cast<std::size_t>(kPortCount* kSubstrRows)> counters_{};
  std::array<bool, kCells> highlight_{};
  std::optional<SubstrListId> visible_ = SubstrListId::kMain;
  std::array<std::string, kSubstrRows> clipboard_;
  bool clipboardFilled_ = false;
  uint64_t viewChanges_ = 0;
  PacketLineSink* sink_ = nullptr;
  bool showLog_ = false;
  LogFile file_;
  std::string filePath_;
  std::string line_;  // the output line, reused
};

}  // namespace lorvex
