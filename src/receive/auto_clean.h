#pragma once
// Automatic clearing of the logs: by size (housekeeping tick), before each
// packet is sent, and when a received line holds a given HEX or ASCII text.
// A text rule clears before MemoUpd writes its line, so the line that
// triggered the clear becomes the first line of the emptied log.

#include <string_view>

#include "core/event_log.h"
#include "core/time_stamp.h"
#include "receive/display_settings.h"
#include "receive/log_rule_settings.h"
#include "receive/main_log.h"

namespace lorvex {

class AutoClean {
 public:
  AutoClean(const LogRuleSetSettings& settings, const DisplaySettings& display, MainLog& log,
            EventLog& events);

  // Housekeeping tick: the main log over the limit clears both logs; then a
  // second log still over the limit is emptied alone.
  void CheckLogSize();
  // The same check for the second log alone, after a second-log-only line.
  void CheckSecondLogSize();
  // Called by the send pipeline before each packet it sends: clears both logs
  // when "Before sending the next package" is ticked.
  void ClearBeforeSend();
  // A received line (MemoUpd step 4): "A:" in ASCII mode, "H:" in HEX mode.
  // Writes the rule's event at the line's time and clears both logs; true
  // when it did.
  bool CheckReceivedLine(std::string_view text, TimeStamp lineTime);

 private:
  bool ClearOnText(bool on, std::string_view needle, std::string_view text,
                   std::string_view eventName, TimeStamp lineTime);

  const LogRuleSetSettings& settings_;
  const DisplaySettings& display_;
  MainLog& log_;
  EventLog& events_;
};

}  // namespace lorvex
