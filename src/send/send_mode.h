#pragma once
// How command text is read: the items of cbbSendMode, in their order. The
// number is what the settings sets store.

#include <cstdint>

namespace lorvex {

enum class SendMode : uint8_t { kAscii = 0, kHex = 1, kDec = 2 };

// A stored number outside 0..2 reads as "ASCII".
inline SendMode SendModeFromIndex(int index) {
  return index == 1 ? SendMode::kHex : index == 2 ? SendMode::kDec : SendMode::kAscii;
}

// "ASCII", "HEX", "DEC".
inline const char* SendModeText(SendMode mode) {
  switch (mode) {
    case SendMode::kHex:
      return "HEX";
    case SendMode::kDec:
      return "DEC";
    case SendMode::kAscii:
      break;
  }
  return "ASCII";
}

}  // namespace lorvex
