#pragma once
// The keys of the command line MainStrCmd, as the window calls them. Each
// send returns the text the line shows afterwards.

#include <cstddef>
#include <string>
#include <string_view>

#include "receive/main_log.h"
#include "send/send_mode.h"
#include "send/send_pipeline.h"

namespace lorvex {

// While the line is shorter than this, each change of it is stored as the
// command line of the current terminal settings set.
inline constexpr std::size_t kStoredCommandLineLimit = 250;

inline bool CommandLineStoredInSet(std::string_view line) {
  return line.size() < kStoredCommandLineLimit;
}

// Help texts of the command line, in the 8-bit code page (the Ctrl line
// begins with the Cyrillic capital Es, 0xD1).
inline constexpr std::string_view kHelpEnter = "ENTER - send command with deletion";
inline constexpr std::string_view kHelpCtrlEnter =
    "\xD1trl + ENTER - send command without deleting";
inline constexpr std::string_view kHelpEsc = "Esc - clear a line without sending";
inline constexpr std::string_view kHelpDown = "DOWN arrow - show previously sent commands";
inline constexpr std::string_view kHelpUp = "UP arrow - clear log.";

// Enter: sends the line with the suffix, history on. The line is emptied when
// the port is open afterwards, except when the command was not taken (a send
// in progress, or the port was closed and the "Open port" dialog opened it),
// so nothing typed is lost.
std::string SendLineAndClear(SendPipeline& pipeline, std::string_view line, std::string_view suffix,
                             SendMode mode);
// Ctrl+Enter and the button "->" (BtSend): in "Byte by byte" with the port
// open, one item of the line goes out (the sendByteByByte hook); otherwise the
// line is sent like Enter and kept.
std::string SendLineAndKeep(SendPipeline& pipeline, std::string_view line, std::string_view suffix,
                            SendMode mode);
// Up arrow (on release): clears the live logs and both frozen views and zeroes
// the log character counts.
void ClearLogsAndViews(MainLog& log);

}  // namespace lorvex
