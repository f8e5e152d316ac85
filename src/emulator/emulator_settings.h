#pragma once
// The emulator's values kept in the global settings across runs: work mode,
// list scope and current list.

#include "config/global_settings.h"
#include "emulator/answer_emulator.h"

namespace lorvex {

// An invalid stored list number shows list 1.
void LoadEmulatorModes(const GlobalSettings& g, AnswerEmulator& emulator);
void StoreEmulatorModes(const AnswerEmulator& emulator, GlobalSettings& g);

}  // namespace lorvex
