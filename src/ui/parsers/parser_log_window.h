#pragma once
// The window "ParserHEX Log" (TfrmParserLog): the lines the HEX parser writes
// for lists whose "Parser" target is on, each in its list's log colour, with
// what every log window of lines has (TextLogWindow). Closing hands back the
// background colour every list takes (closed()).

#include <cstdint>
#include <string_view>

#include "core/prompt.h"
#include "parsers/parser_log.h"
#include "ui/logfiles/text_log_window.h"

class ParserLogWindow : public TextLogWindow {
  Q_OBJECT

 public:
  ParserLogWindow(lorvex::Prompt& prompt, QWidget* parent);

  // Shows the window; a window not yet open takes backgroundColour (0x00BBGGRR).
  void Open(uint32_t backgroundColour);
  // A parser line (code page bytes) in colour (0x00BBGGRR); ignored while the
  // window is closed.
  void AddLine(std::string_view line, uint32_t colour) { QueueLine(line, colour); }
};
