#pragma once
// Two tools over the HEX parser's buffers: "Сheck buffers" closes the gaps a
// loaded file may leave (positions empty in all 16 buffers), and "Recalc"
// rebuilds the MathBuffer from two parameter buffers with the math
// transformation's operation and scale.

#include <cstdint>
#include <string>
#include <vector>

#include "parsers/hex_parser.h"

namespace lorvex {

// Every position up to the last one used by any of the 16 buffers that is
// empty in all of them is removed: later positions move down, the positions
// freed at the end are cleared; the write indices stay. Returns the number
// removed.
uint32_t RemoveUnwrittenBlocks(HexParser& engine);
// "N unwritten blocks removed"
std::string UnwrittenBlocksText(uint32_t removed);

struct RecalcResult {
  uint32_t unsynchronised = 0;  // positions where the two times differ
  uint32_t errors = 0;          // positions whose result could not be computed
};

// Positions 0..N (N the larger write index of the operands' buffers): the
// result of a op b times the scale, truncated towards zero, with operand
// A's time at the same position of the MathBuffer. A position whose result
// fails (division by zero, a result beyond 64 bits) is left empty, and so is
// one empty in both operand buffers (it has nothing to compute). The
// MathBuffer's write index ends behind the last position written.
RecalcResult RecalcMathBuffer(HexParser& engine);
// The messages of a recalculation, in order (none when all went well):
// "N points are not synchronized", "N division errors by 0".
std::vector<std::string> RecalcMessages(const RecalcResult& result);

}  // namespace lorvex
