#pragma once
// What the opener hands the graph window: the title, the range, the zones
// and their background colour, the plot buffer and the opener's plot maximum
// and minimum (autoscale reads and writes them).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "charts/graph_bounds.h"
#include "charts/graph_scale.h"
#include "parsers/hex_parser.h"
#include "parsers/plot_buffer.h"

namespace lorvex {

inline constexpr uint32_t kGraphPausedColour = 0x0088FF;  // buffering paused

struct GraphInputs {
  std::string title;             // "Graph [ ... ]"
  bool loggingPaused = false;    // the window takes kGraphPausedColour
  GraphRange range;
  std::array<GraphZone, 4> zones{};
  uint32_t zoneBackground = 0;   // the row colour; 0 with useWindowBackground
  bool useWindowBackground = false;
  const PlotBuffer* buffer = nullptr;
  int64_t* plotMaximum = nullptr;
  int64_t* plotMinimum = nullptr;
  bool buffered = true;          // oscilloscope mode needs it
  int param = 0;                 // 0..15 or HexParser::kMathBuffer
};

// Row `param` (0..15) of the HEX parser's current list.
GraphInputs HexRowGraphInputs(HexParser& parser, const HexParserSettingsStore& store, int param);

// The math transformation; the texts as the parser window shows them. The
// plot maximum and minimum (1 and 0) live in `limits` while the window shows.
GraphInputs HexMathGraphInputs(HexParser& parser, const HexParserSettingsStore& store,
                               std::string_view operandA,
                               std::string_view operation, std::string_view operandB,
                               std::string_view scale, std::array<int64_t, 2>& limits);

}  // namespace lorvex
