#pragma once
// Where the TEXT parser's lines go in the terminal: "Main" into the main log
// (MemoUpd, not as a received packet, so the receive alerts do not read it),
// "Secondary" into the second log alone, event lines into the event log.

#include <string_view>

#include "core/clock.h"
#include "core/event_log.h"
#include "parsers/text_parser.h"
#include "receive/main_log.h"

namespace lorvex {

class TextParserLogOutputs : public TextParserOutputs {
 public:
  TextParserLogOutputs(MainLog& log, EventLog& events, const Clock& clock)
      : log_(log), events_(events), clock_(clock) {}

  void MainLogLine(std::string_view prefix, std::string_view text, TimeStamp t,
                   uint32_t colour) override {
    MemoUpdCall call;
    call.prefix = prefix;
    call.text = text;
    call.time = t;
    call.received = false;
    call.colour = colour;
    log_.MemoUpd(call);
  }
  void SecondLogLine(std::string_view line) override {
    log_.MemoUpdSecondLogOnly(line, kSecondLogColour);
  }
  void Event(std::string_view message) override { events_.WriteLogEvent(message, clock_.Now()); }

 private:
  static constexpr uint32_t kSecondLogColour = 0x000000;
  MainLog& log_;
  EventLog& events_;
  const Clock& clock_;
};

}  // namespace lorvex
