/*
 * Carries the emulator's work mode, list scope and shown list between GlobalSettings and
 * AnswerEmulator. The modes are stored as 1/0 flags.
 */
#include "emulator/emulator_settings.h"

namespace lorvex {

void LoadEmulatorModes(const GlobalSettings& g, AnswerEmulator& emulator) {
  // Any stored value other than 1 loads as manual, and likewise for scope as all lists.
  emulator.SetWorkMode(g.emulatorWorkMode == 1 ? EmulatorWorkMode::kAuto
                                               : EmulatorWorkMode::kManual);
  emulator.SetListScope(g.emulatorUseList == 1 ? EmulatorListScope::kOnlyThisOne
                                               : EmulatorListScope::kAll);
  emulator.ShowList(EmulatorListFromStored(g.emulatorListNumber));
}

void StoreEmulatorModes(const AnswerEmulator& emulator, GlobalSettings& g) {
  g.emulatorWorkMode = emulator.WorkMode() == EmulatorWorkMode::kAuto ? 1 : 0;
  g.emulatorUseList = emulator.ListScope() == EmulatorListScope::kOnlyThisOne ? 1 : 0;
  g.emulatorListNumber = emulator.CurrentListNumber();
}

}  // namespace lorvex
