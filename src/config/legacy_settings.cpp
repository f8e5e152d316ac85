#include "config/legacy_settings.h"

namespace lorvex {
namespace {

constexpr uint8_t kSendModeHex = 1;

bool Has(uint32_t word, uint32_t bit) { return (word & bit) != 0; }

uint32_t Bit(bool on, uint32_t bit) { return on ? bit : 0; }

void MigrateSecondLogFlags(const GlobalSettings& g, bool sendModeHex, TerminalSet& set) {
  namespace b = second_log_bits;
  const uint32_t w = g.secondLogFlags;
  if (w == 0) {
    set.secondLogAscii = sendModeHex;
    set.secondLogHex = !sendModeHex;
    set.secondLogTx = true;
    set.secondLogRx = true;
    set.secondLogIgnoreFilter = false;
    set.secondLogShowMode = false;
    set.secondLogDec = false;
    set.secondLogCustom = false;
    return;
  }
  set.secondLogAscii = Has(w, b::kAscii);
  set.secondLogHex = Has(w, b::kHex);
  set.secondLogTx = Has(w, b::kTx);
  set.secondLogRx = Has(w, b::kRx);
  set.secondLogIgnoreFilter = Has(w, b::kIgnoreFilter);
  set.secondLogShowMode = Has(w, b::kShowMode);
  set.secondLogDec = Has(w, b::kDec);
  set.secondLogCustom = Has(w, b::kCustom);
}

// A word of 0 means nothing was stored: the separators "$0D", "$0A", "$00",
// "$0D+$0A" and "Pause" and maximize-on-alert, everything else off.
uint32_t EffectiveDisplayFlags(uint32_t stored) {
  namespace b = display_bits;
  if (stored != 0) return stored;
  return b::kLineEnd0D | b::kLineEnd0A | b::kLineEnd00 | b::kLineEnd0D0A | b::kPause |
         b::kMaximizeOnAlert;
}

void MigrateDisplayFlags(const GlobalSettings& g, TerminalSet& set) {
  namespace b = display_bits;
  const uint32_t w = EffectiveDisplayFlags(g.displayFlags);
  set.lineEnd0D = Has(w, b::kLineEnd0D);
  set.lineEnd0A = Has(w, b::kLineEnd0A);
  set.lineEnd00 = Has(w, b::kLineEnd00);
  set.lineEnd0D0A = Has(w, b::kLineEnd0D0A);
  set.pauseOn = Has(w, b::kPause);
  set.byteCountOn = Has(w, b::kByteCount);
  set.separatorByte1On = Has(w, b::kSeparatorByte1);
  set.resetFifoOnClose = Has(w, b::kResetFifo);
  set.noDataAlert = Has(w, b::kNoDataAlert);
  set.substringAlert = Has(w, b::kSubstringAlert);
  set.byteCountAlert = Has(w, b::kByteCountAlert);
  set.maximizeOnAlert = Has(w, b::kMaximizeOnAlert);
  set.fileSentAlert = Has(w, b::kFileSentAlert);
  set.autoCleanHexOn = Has(w, b::kAutoCleanHex);
  set.autoCleanAsciiOn = Has(w, b::kAutoCleanAscii);
  set.beforeByte1On = Has(w, b::kBeforeByte1);
  set.beforeByte2On = Has(w, b::kBeforeByte2);
  set.separatorByte2On = Has(w, b::kSeparatorByte2);
}

uint32_t EncodeSecondLogFlags(const TerminalSet& set) {
  namespace b = second_log_bits;
  return b::kStored | Bit(set.secondLogAscii, b::kAscii) | Bit(set.secondLogHex, b::kHex) |
         Bit(set.secondLogTx, b::kTx) | Bit(set.secondLogRx, b::kRx) |
         Bit(set.secondLogIgnoreFilter, b::kIgnoreFilter) |
         Bit(set.secondLogShowMode, b::kShowMode) | Bit(set.secondLogDec, b::kDec) |
         Bit(set.secondLogCustom, b::kCustom);
}

uint32_t EncodeSetDisplayFlags(const TerminalSet& set) {
  namespace b = display_bits;
  return b::kStored | Bit(set.lineEnd0D, b::kLineEnd0D) | Bit(set.lineEnd0A, b::kLineEnd0A) |
         Bit(set.lineEnd00, b::kLineEnd00) | Bit(set.lineEnd0D0A, b::kLineEnd0D0A) |
         Bit(set.pauseOn, b::kPause) | Bit(set.byteCountOn, b::kByteCount) |
         Bit(set.separatorByte1On, b::kSeparatorByte1) | Bit(set.resetFifoOnClose, b::kResetFifo) |
         Bit(set.noDataAlert, b::kNoDataAlert) | Bit(set.substringAlert, b::kSubstringAlert) |
         Bit(set.byteCountAlert, b::kByteCountAlert) |
         Bit(set.maximizeOnAlert, b::kMaximizeOnAlert) |
         Bit(set.fileSentAlert, b::kFileSentAlert) | Bit(set.autoCleanHexOn, b::kAutoCleanHex) |
         Bit(set.autoCleanAsciiOn, b::kAutoCleanAscii) | Bit(set.beforeByte1On, b::kBeforeByte1) |
         Bit(set.beforeByte2On, b::kBeforeByte2) |
         Bit(set.separatorByte2On, b::kSeparatorByte2);
}

constexpr uint32_t kGlobalOnlyBits =
    display_bits::kEventLogWriteInFile | display_bits::kAutoConnectAtStart;

}  // namespace

bool StoredEventLogWriteInFile(const GlobalSettings& g) {
  return Has(g.displayFlags, display_bits::kEventLogWriteInFile);
}

bool StoredAutoConnectAtStart(const GlobalSettings& g) {
  return Has(g.displayFlags, display_bits::kAutoConnectAtStart);
}

void StoreGlobalOnlyFlags(GlobalSettings& g, bool eventLogWriteInFile, bool autoConnectAtStart) {
  g.displayFlags = (g.displayFlags & ~kGlobalOnlyBits) | display_bits::kStored |
                   Bit(eventLogWriteInFile, display_bits::kEventLogWriteInFile) |
                   Bit(autoConnectAtStart, display_bits::kAutoConnectAtStart);
}

void MigrateGlobalIntoSet(const GlobalSettings& g, bool sendModeHex, TerminalSet& set) {
  set.commandLine = g.legacyCommandLine;
  set.filterText = g.legacyFilterText;
  set.timePrefix = g.legacyTimePrefix;
  set.countPrefix = g.legacyCountPrefix;
  MigrateDisplayFlags(g, set);
  MigrateSecondLogFlags(g, sendModeHex, set);
  set.autoCleanHex = g.legacyAutoCleanHex;
  set.autoCleanAscii = g.legacyAutoCleanAscii;
  set.alertSubstring = g.legacyAlertSubstring;
  if ((g.legacyFilterIsAlert & 1) != 0) {
    set.substringAlert = true;
    set.alertSubstring = g.legacyFilterText;
  }
  set.clearBeforeSend = (g.legacyClearBeforeSend & 1) != 0;
  set.pauseMs = g.displayFlags == 0 ? 100 : g.legacyPauseMs;
  set.byteCountAlertThreshold = g.legacyByteCountThreshold;
  set.packetLength = g.legacyPacketLength;
  set.separatorByte1 = g.legacySeparatorByte1;
  set.noDataAlertMs = g.legacyNoDataMs;
  set.autoCleanLimit =
      g.legacyAutoCleanLimit <= 0 ? kAutoCleanLimitWhenNoneStored : g.legacyAutoCleanLimit;
}

void MigrateGlobalIntoSets(const GlobalSettings& g, TerminalSets& sets) {
  const bool sendModeHex = sets.At(CurrentSetFromStored(g.currentSet)).sendMode == kSendModeHex;
  for (int n = 1; n <= TerminalSets::kCount; ++n) MigrateGlobalIntoSet(g, sendModeHex, sets.At(n));
}

void StoreLegacyCopies(const TerminalSet& current, GlobalSettings& g) {
  g.legacyPauseMs = current.pauseMs;
  g.legacyFilterText = current.filterText;
  g.legacyTimePrefix = current.timePrefix;
  g.legacyCommandLine = current.commandLine;
  g.legacyCountPrefix = current.countPrefix;
  g.legacyAlertSubstring = current.alertSubstring;
  g.legacyAutoCleanHex = current.autoCleanHex;
  g.legacyAutoCleanAscii = current.autoCleanAscii;
  g.legacyFilterIsAlert = 0;  // the alert substring is stored on its own
  g.secondLogFlags = EncodeSecondLogFlags(current);
  g.displayFlags = EncodeSetDisplayFlags(current) | (g.displayFlags & kGlobalOnlyBits);
  g.legacyClearBeforeSend = current.clearBeforeSend ? 1 : 0;
  g.legacyAutoCleanLimit = current.autoCleanLimit;
  g.legacyPacketLength = current.packetLength;
  g.legacySeparatorByte1 = current.separatorByte1;
  g.legacyNoDataMs = current.noDataAlertMs;
  g.legacyByteCountThreshold = current.byteCountAlertThreshold;
  g.legacySeparatorByte2 = current.separatorByte2;
}

}  // namespace lorvex
