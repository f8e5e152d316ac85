#pragma once
// The parameter the parser window tests feed: parameter 1 of the current list,
// "Level", a uint16 at bytes 1 (low) and 2 (high) of packets starting with
// 0x55, and such a packet.

#include <string>

#include "config/global_settings.h"
#include "parsers/hex_param_editor.h"
#include "parsers/hex_parser_settings_store.h"

namespace lorvex::uitest {

inline void SetUpLevel(HexParserSettingsStore& store) {
  HexParamEditor e = store.OpenParameter(0, kWindowColour);
  e.SetEnabled(true);
  e.SetName("Level");
  e.SetType(2);
  (void)e.EditPosition(0, "1");
  (void)e.EditPosition(1, "2");
  e.SetMaskUsed(0, true);
  (void)e.EditMaskHex(0, "55");
  e.SaveAndExit();
  store.CloseParameter(e);
}

inline std::string LevelPacket(int value) {
  return std::string{'\x55', static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

}  // namespace lorvex::uitest
