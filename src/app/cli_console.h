#pragma once
// The console of lorvex-cli: log lines go to standard output and event lines
// to standard error, both converted from the 8-bit code page to UTF-8.

#include <string>
#include <string_view>

#include "core/event_log.h"
#include "receive/main_log.h"

namespace lorvex::cli {

class ConsoleOutput final : public TextLogSink, public EventLogListener {
 public:
  ConsoleOutput();
  // One main-log line: prefix + text.
  void WriteTextLogLine(std::string_view prefix, std::string_view text, TimeStamp t,
                        bool received) override;
  void OnEventLogCleared() override {}
  void OnEventLineAppended(std::string_view line) override;

  // Writes what is buffered; false once standard output is closed.
  bool Flush();
  bool StdoutClosed() const { return stdoutClosed_; }

 private:
  std::string pending_;
  bool stdoutClosed_ = false;
};

}  // namespace lorvex::cli
