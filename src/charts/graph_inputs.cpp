/*
 * Builds the GraphInputs a graph window opens with, either for one row of the HEX parser's current
 * list or for its math buffer. The row variant copies the row's name, zones and colour from the
 * store and points buffer, plot maximum and minimum at the parser's own slots, so autoscale writes
 * straight into the parser. The math variant points them at the caller's `limits` array instead.
 * Both mark the title when buffering is paused.
 */
#include "charts/graph_inputs.h"

namespace lorvex {

namespace {

// The pause note is appended after the bracket, e.g. Title("Speed", true) gives "Graph [ Speed ] (
// Plotter data logging paused )".
std::string Title(std::string_view text, bool paused) {
  std::string title = "Graph [ " + std::string(text) + " ]";
  if (paused) title += " ( Plotter data logging paused )";
  return title;
}

}  // namespace

GraphInputs HexRowGraphInputs(HexParser& parser, const HexParserSettingsStore& store, int param) {
  // `param` indexes the current list's params unchecked; a negative value turns into a huge index
  // through the size_t cast, so callers keep it within the list.
  const HexParamSettings& p =
      store.List(store.CurrentList()).params[static_cast<std::size_t>(param)];
  GraphInputs in;
  in.param = param;
  in.loggingPaused = parser.BufferingPaused();
  in.title = Title(p.name, in.loggingPaused);
  in.range = GraphRange{parser.PlotMaximum(param), parser.PlotMinimum(param)};
  // Zone s takes its two used flags from the bits ZoneBoundBit gives for zone s; unused bounds
  // still copy their stored values.
  for (std::size_t s = 0; s < in.zones.size(); ++s) {
    const auto zone = static_cast<int>(s);
    in.zones[s] = GraphZone{(p.zoneFlags & ZoneBoundBit(zone, ZoneBound::kUpper)) != 0,
                            (p.zoneFlags & ZoneBoundBit(zone, ZoneBound::kLower)) != 0,
                            p.zones[s].upper, p.zones[s].lower};
  }
  in.zoneBackground = p.rowColour;
  in.buffer = &parser.Buffer(param);
  in.plotMaximum = &parser.PlotMaximumSlot(param);
  in.plotMinimum = &parser.PlotMinimumSlot(param);
  // False when the parser buffers a different list than the one the store shows.
  in.buffered = parser.BufferedList() == store.CurrentList();
  return in;
}

GraphInputs HexMathGraphInputs(HexParser& parser, const HexParserSettingsStore& store,
                               std::string_view operandA,
                               std::string_view operation, std::string_view operandB,
                               std::string_view scale, std::array<int64_t, 2>& limits) {
  GraphInputs in;
  in.param = HexParser::kMathBuffer;
  in.loggingPaused = parser.BufferingPaused();
  in.title = Title("( " + std::string(operandA) + " " + std::string(operation) + " " +
                       std::string(operandB) + " ) X " + std::string(scale),
                   in.loggingPaused);
  // Both the caller's limits and the range restart at 1 and 0 on each open, so an earlier window's
  // autoscale does not carry over.
  limits = {1, 0};
  in.range = GraphRange{1, 0};
  // The math buffer has no row colour or zones; zoneBackground stays 0 and every zone stays
  // unused.
  in.useWindowBackground = true;
  in.buffer = &parser.Buffer(HexParser::kMathBuffer);
  in.plotMaximum = &limits[0];
  in.plotMinimum = &limits[1];
  in.buffered = parser.BufferedList() == store.CurrentList();
  return in;
}

}  // namespace lorvex
