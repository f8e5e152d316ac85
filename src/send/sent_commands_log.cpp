/*
 * Appends sent commands to the memo's store, with a mode mark in front when that option is on, and
 * empties the store once it passes its line limit.
 */
#include "send/sent_commands_log.h"

namespace lorvex {
namespace {

std::string_view ModeMark(SendMode mode) {
  switch (mode) {
    case SendMode::kHex:
      return "[H] ";
    case SendMode::kDec:
      return "[D] ";
    case SendMode::kAscii:
      break;
  }
  return "[A] ";
}

}  // namespace

void SentCommandsLog::WriteLogSendData(std::string_view text, SendMode mode) {
  lines_.Append(showSendMode_ ? ModeMark(mode) : std::string_view{}, text, 0);
  if (lines_.LineCount() > kMaxLines) lines_.Clear();
}

}  // namespace lorvex
