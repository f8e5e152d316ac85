/*
 * Steps and stores a list's delay minimum and maximum. The up and down helpers pass the stepped
 * value through the same setters as typed values, so the range check and the rule that each setter
 * leaves the minimum at or below the maximum apply to both.
 */
#include "emulator/delay_range.h"

#include <algorithm>

namespace lorvex {
namespace {

int32_t StepAt(int32_t ms) {
  if (ms < 50) return 1;
  if (ms < 500) return 10;
  if (ms < 5000) return 100;
  return 200;
}

bool InRange(int32_t ms) { return ms >= 0 && ms <= EmulatorList::kMaxDelayMs; }

}  // namespace

int32_t DelayStepUp(int32_t ms) {
  return std::clamp(ms + StepAt(ms), 0, EmulatorList::kMaxDelayMs);
}

int32_t DelayStepDown(int32_t ms) {
  // Down uses the step of ms - 1: 50 gives 50 - StepAt(49) = 49, 5200 gives 5000, and 0 gives -1,
  // which the clamp turns back into 0.
  return std::clamp(ms - StepAt(ms - 1), 0, EmulatorList::kMaxDelayMs);
}

EditOutcome SetDelayMinimum(EmulatorList& list, int32_t ms) {
  if (!InRange(ms)) return EditOutcome::kRefused;
  list.delayMinMs = ms;
  list.delayMaxMs = std::max(list.delayMaxMs, ms);
  return EditOutcome::kStored;
}

EditOutcome SetDelayMaximum(EmulatorList& list, int32_t ms) {
  if (!InRange(ms)) return EditOutcome::kRefused;
  list.delayMaxMs = ms;
  list.delayMinMs = std::min(list.delayMinMs, ms);
  return EditOutcome::kStored;
}

void DelayMinimumUp(EmulatorList& list) { SetDelayMinimum(list, DelayStepUp(list.delayMinMs)); }
void DelayMinimumDown(EmulatorList& list) { SetDelayMinimum(list, DelayStepDown(list.delayMinMs)); }
void DelayMaximumUp(EmulatorList& list) { SetDelayMaximum(list, DelayStepUp(list.delayMaxMs)); }
void DelayMaximumDown(EmulatorList& list) { SetDelayMaximum(list, DelayStepDown(list.delayMaxMs)); }

void ZeroDelays(EmulatorList& list) {
  list.delayMinMs = 0;
  list.delayMaxMs = 0;
}

}  // namespace lorvex
