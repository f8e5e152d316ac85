#pragma once
// The rules that cut a port's byte stream into packets ("lines"). The
// record is edited in place by the separation controls and replaced when a
// terminal settings set is loaded; the pump reads it on every tick, so a
// change takes effect at the next tick.

#include <array>
#include <cstddef>
#include <cstdint>

namespace lorvex {

// A byte sequence (or single byte) after which a packet ends.
struct SeparatorSequence {
  bool on = false;
  std::array<uint8_t, 4> bytes{};
  uint8_t length = 0;  // 1..4, fixed per rule

  bool operator==(const SeparatorSequence&) const = default;
};

struct SeparationSettings {
  // Order in which the after-sequence rules are tried; the first match cuts.
  enum AfterRule : std::size_t {
    kSequence1 = 0,  // chk1: edt100 edt101 edt102 edt103
    kSequence2,      // chk2: edt2 edt99 edt104
    kSequence3,      // CheckBox4: edt105 edt106
    kSingleByte1,    // ChSepSymbol: EdtSymAdd
    kSequence4,      // chk3: edt107 .. edt110
    kSequence5,      // chk4: edt111 edt112 edt113
    kSequence6,      // chk5: edt114 edt115
    kSingleByte2,    // CheckBox3: Edt98
    kAfterRuleCount
  };

  static constexpr int32_t kMaxPauseMs = 9'999'999;
  static constexpr int32_t kMaxByteCount = 10'000;

  // "Pause" (ChSepTime) with EdtPauseRx: a quiet line for more than pauseMs.
  bool pauseOn = true;
  int32_t pauseMs = 100;
  // "Bytes rec" (ChSepCnt) with EdtCntSep: packets of byteCount bytes.
  bool byteCountOn = false;
  int32_t byteCount = 10;
  // ASCII line ends, applied in ASCII read mode only.
  bool lineEnd0D = true;    // ChSep0D "$0D"
  bool lineEnd0A = true;    // ChSep0A "$0A"
  bool lineEnd00 = true;    // ChSep00 "$00"
  bool lineEnd0D0A = true;  // ChSep0D0A "$0D+$0A"

  std::array<SeparatorSequence, kAfterRuleCount> after = {{
      {false, {}, 4},
      {false, {}, 3},
      {false, {}, 2},
      {false, {0x0D, 0, 0, 0}, 1},
      {false, {}, 4},
      {false, {}, 3},
      {false, {}, 2},
      {false, {}, 1},
  }};

  // "Before byte": a packet ends in front of this byte, which opens the next.
  bool beforeByte1On = false;  // ChCBBefByte1 with EdtBefSym1
  uint8_t beforeByte1 = 0;
  bool beforeByte2On = false;  // ChCBBefByte2 with EdtBefSym2
  uint8_t beforeByte2 = 0;

  bool operator==(const SeparationSettings&) const = default;
};

}  // namespace lorvex
