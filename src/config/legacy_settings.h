#pragma once
// The settings that the global record "CnfgLVX" still carries for the terminal
// settings sets (legacy copies and two flag words). They seed all 100 sets when
// "ListConfig" has to be created, and are refreshed from the current set at
// exit so that an older program reading the file finds them.

#include <cstdint>

#include "config/global_settings.h"
#include "config/list_config_file.h"
#include "config/terminal_set.h"

namespace lorvex {

// Bits of the second-log flag word (CnfgLVX offset 5112).
namespace second_log_bits {
inline constexpr uint32_t kAscii = 0x01;
inline constexpr uint32_t kHex = 0x02;
inline constexpr uint32_t kTx = 0x04;
inline constexpr uint32_t kRx = 0x08;
inline constexpr uint32_t kIgnoreFilter = 0x10;
inline constexpr uint32_t kStored = 0x20;  // always set when written
inline constexpr uint32_t kShowMode = 0x40;
inline constexpr uint32_t kDec = 0x80;
inline constexpr uint32_t kCustom = 0x100;
}  // namespace second_log_bits

// Bits of the display, separator and alert flag word (CnfgLVX offset 5116).
namespace display_bits {
inline constexpr uint32_t kLineEnd0D = 0x01;
inline constexpr uint32_t kLineEnd0A = 0x02;
inline constexpr uint32_t kLineEnd00 = 0x04;
inline constexpr uint32_t kLineEnd0D0A = 0x08;
inline constexpr uint32_t kPause = 0x10;
inline constexpr uint32_t kStored = 0x20;  // always set when written
inline constexpr uint32_t kByteCount = 0x40;
inline constexpr uint32_t kSeparatorByte1 = 0x80;
inline constexpr uint32_t kResetFifo = 0x100;
inline constexpr uint32_t kNoDataAlert = 0x200;
inline constexpr uint32_t kSubstringAlert = 0x400;
inline constexpr uint32_t kByteCountAlert = 0x800;
inline constexpr uint32_t kMaximizeOnAlert = 0x1000;
inline constexpr uint32_t kFileSentAlert = 0x2000;
inline constexpr uint32_t kAutoCleanHex = 0x4000;
inline constexpr uint32_t kAutoCleanAscii = 0x8000;
inline constexpr uint32_t kEventLogWriteInFile = 0x10000;
inline constexpr uint32_t kAutoConnectAtStart = 0x20000;
inline constexpr uint32_t kBeforeByte1 = 0x40000;
inline constexpr uint32_t kBeforeByte2 = 0x80000;
inline constexpr uint32_t kSeparatorByte2 = 0x100000;
}  // namespace display_bits

inline constexpr int32_t kAutoCleanLimitWhenNoneStored = 1500000;

// Event log "Write in file" and "Auto connect to the last port when starting
// the program": the two switches of the display flag word that are not part of
// a set. A word of 0 (nothing stored) gives both off.
bool StoredEventLogWriteInFile(const GlobalSettings& g);
bool StoredAutoConnectAtStart(const GlobalSettings& g);
void StoreGlobalOnlyFlags(GlobalSettings& g, bool eventLogWriteInFile, bool autoConnectAtStart);

// A fresh global record: the legacy copies take the values of a default set.
void SeedLegacyCopies(GlobalSettings& g);

// Gives a set the values the global record carries for it: command line,
// filter text, prefixes, separator flags, FIFO reset, alerts, auto-clean with
// its strings, the alert substring, clear-before-send, the second-log flags,
// before-byte and separator-byte-2 switches, and the numbers pause, byte-count
// threshold, packet length, separator byte 1, no-data time and auto-clean
// limit. A flag word of 0 gives the defaults; sendModeHex decides whether the
// default second-log form is "ASCII" (HEX sending) or "HEX".
void MigrateGlobalIntoSet(const GlobalSettings& g, bool sendModeHex, TerminalSet& set);
// The same for all 100 sets; the send mode is that of the stored current set.
void MigrateGlobalIntoSets(const GlobalSettings& g, TerminalSets& sets);

// At exit: the legacy copies and the flag words take the current set's values;
// the global-only switches of the display word are kept.
void StoreLegacyCopies(const TerminalSet& current, GlobalSettings& g);

}  // namespace lorvex
