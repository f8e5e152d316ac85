/*
 * Clears the logs on size, before a send, or when a received line holds the current read mode's
 * rule text, writing an event for the text rules. Settings are read through references, so changes
 * take effect on the next call.
 */
#include "receive/auto_clean.h"

#include <string>

namespace lorvex {

AutoClean::AutoClean(const LogRuleSetSettings& settings, const DisplaySettings& display,
                     MainLog& log, EventLog& events)
    : settings_(settings), display_(display), log_(log), events_(events) {}

void AutoClean::CheckLogSize() {
  // Only a count above the limit clears: a log exactly at the limit is kept.
  if (log_.CharCount() > settings_.autoCleanLimit) log_.ClearLogs();
  CheckSecondLogSize();
}

void AutoClean::CheckSecondLogSize() {
  SecondLogSink& second = log_.SecondLog();
  if (second.CharCount() > settings_.autoCleanLimit) second.Clear();
}

void AutoClean::ClearBeforeSend() {
  if (settings_.clearBeforeSend) log_.ClearLogs();
}

bool AutoClean::CheckReceivedLine(std::string_view text, TimeStamp lineTime) {
  switch (display_.readMode) {
    case ReadMode::kAscii:
      return ClearOnText(settings_.autoCleanAsciiOn, settings_.autoCleanAscii, text,
                         "AutoClrASCII", lineTime);
    case ReadMode::kHex:
      // Matched against the HEX form as shown: "0D 0A" finds the two bytes.
      return ClearOnText(settings_.autoCleanHexOn, settings_.autoCleanHex, text, "AutoClrHEX",
                         lineTime);
    case ReadMode::kDec:
    case ReadMode::kCustom:
      // DEC and CUSTOM lines never trigger a text rule.
      break;
  }
  return false;
}

bool AutoClean::ClearOnText(bool on, std::string_view needle, std::string_view text,
                            std::string_view eventName, TimeStamp lineTime) {
  // An empty needle would match every line, so it counts as off.
  if (!on || needle.empty() || text.find(needle) == std::string_view::npos) return false;
  std::string message(eventName);
  message += " ( ";
  message += needle;
  message += " )";
  // The event, e.g. "AutoClrHEX ( 0D 0A )", is written at the line's time before the logs are
  // cleared.
  events_.WriteLogEvent(message, lineTime);
  log_.ClearLogs();
  return true;
}

}  // namespace lorvex
