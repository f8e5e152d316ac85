#pragma once
// The data of the window "List of sent commands " (TDataSendLog): the lines of
// its memo WindowLog, the "Show send mode" option and the fill bar pbFlow.
// Recording runs while the window is open.

#include <cstddef>
#include <string_view>

#include "receive/log_store.h"
#include "send/send_mode.h"

namespace lorvex {

class SentCommandsLog {
 public:
  // The memo is emptied when it would hold more than this many lines; also
  // the range of the fill bar.
  static constexpr std::size_t kMaxLines = 500;
  static constexpr std::string_view kCaption = "List of sent commands ";

  // The window opens (button CSLbt) and closes; recording follows.
  void Open() { open_ = true; }
  void Close() { open_ = false; }
  bool IsOpen() const { return open_; }

  // "Show send mode" (ChMode), a global setting.
  void SetShowSendMode(bool on) { showSendMode_ = on; }
  bool ShowSendMode() const { return showSendMode_; }

  // WriteLogSendData: appends the text, behind "[A] ", "[H] " or "[D] " when
  // "Show send mode" is on; the memo is emptied once it holds more than 500
  // lines, so the 501st line leaves it empty.
  void WriteLogSendData(std::string_view text, SendMode mode);
  // "Clear" (ClrButton).
  void Clear() { lines_.Clear(); }

  const LogStore& Lines() const { return lines_; }
  // Position of the fill bar pbFlow, 0..500.
  std::size_t FillPosition() const { return lines_.LineCount(); }

 private:
  LogStore lines_;
  bool open_ = false;
  bool showSendMode_ = false;
};

}  // namespace lorvex
