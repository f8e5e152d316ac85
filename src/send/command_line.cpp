/*
 * Carries out the command line's keys: both sends go through the pipeline's SendPortData with
 * history on and return the text the line keeps afterwards.
 */
#include "send/command_line.h"

namespace lorvex {

std::string SendLineAndClear(SendPipeline& pipeline, std::string_view line, std::string_view suffix,
                             SendMode mode) {
  const SendOutcome outcome = pipeline.SendPortData(line, suffix, mode, true);
  // kBusy and kPortClosed mean the command never went out, so the typed text goes back to the
  // line.
  const bool taken = outcome != SendOutcome::kBusy && outcome != SendOutcome::kPortClosed;
  if (taken && pipeline.IsPortOpen()) return {};
  return std::string(line);
}

std::string SendLineAndKeep(SendPipeline& pipeline, std::string_view line, std::string_view suffix,
                            SendMode mode) {
  const SendHooks& hooks = pipeline.hooks();
  // Both the flag hook and the send hook must be set; with either one missing the line is sent
  // whole instead.
  if (pipeline.IsPortOpen() && hooks.byteByByteModeActive && hooks.byteByByteModeActive() &&
      hooks.sendByteByByte) {
    return hooks.sendByteByByte(line, suffix, mode);
  }
  pipeline.SendPortData(line, suffix, mode, true);
  return std::string(line);
}

void ClearLogsAndViews(MainLog& log) {
  log.ClearLogs();       // live main and second log, both counts
  log.ClearLogAndSnapshots();  // the frozen views
}

}  // namespace lorvex
