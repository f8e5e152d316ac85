#pragma once
// The parser log window ("ParserHEX Log") keeps its text by the rules of
// every log window: the cap that clears it, the file copy of its lines and
// the background colour every list takes.

#include <string_view>

#include "logfiles/window_text_log.h"

namespace lorvex {

inline constexpr std::string_view kParserLogCaption = "ParserHEX Log";
inline constexpr std::string_view kParserLogStartCaption = kWindowLogStartCaption;
inline constexpr std::string_view kParserLogStopCaption = kWindowLogStopCaption;

using ParserLog = WindowTextLog;

}  // namespace lorvex
