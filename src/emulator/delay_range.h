#pragma once
// The answer delay fields ("Delay, ms") of a list: minimum and maximum in
// 0..10000 ms. The up-down buttons step by 1 below 50, by 10 below 500, by
// 100 below 5000 and by 200 above; raising the minimum above the maximum
// raises the maximum with it, lowering the maximum below the minimum lowers
// the minimum with it.

#include <cstdint>

#include "emulator/emulator_list.h"
#include "emulator/list_editing.h"

namespace lorvex {

// The value one click up / down gives. Down takes the step of the value just
// below, so that a step up and a step down undo each other (49 <-> 50, 490 <->
// 500, 4900 <-> 5000, 5000 <-> 5200).
int32_t DelayStepUp(int32_t ms);
int32_t DelayStepDown(int32_t ms);

// A typed or stepped value; a value outside 0..10000 is refused.
EditOutcome SetDelayMinimum(EmulatorList& list, int32_t ms);
EditOutcome SetDelayMaximum(EmulatorList& list, int32_t ms);
void DelayMinimumUp(EmulatorList& list);
void DelayMinimumDown(EmulatorList& list);
void DelayMaximumUp(EmulatorList& list);
void DelayMaximumDown(EmulatorList& list);
// The button "0".
void ZeroDelays(EmulatorList& list);

}  // namespace lorvex
