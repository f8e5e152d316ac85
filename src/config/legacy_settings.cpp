/*
 * Moves terminal-set values between the global record and the sets in both directions.
 * kLegacyLinks pairs each global legacy field with a set field, and the two bit tables map the
 * flag words onto set switches. MigrateGlobalIntoSet(s) reads global into sets; StoreLegacyCopies
 * writes the current set back. A flag word of 0 means nothing stored and yields defaults, so every
 * write sets the kStored bit to keep a written word non-zero. The global-only display bits are
 * preserved by masking with kGlobalOnlyBits.
 */
#include "config/legacy_settings.h"

#include "core/record_fields.h"

namespace lorvex {
namespace {

using namespace record;
using G = GlobalSettings;
using S = TerminalSet;
using R = LogRuleSetSettings;

// The sendMode value compared in MigrateGlobalIntoSets to pick the default second-log form.
constexpr uint8_t kSendModeHex = 1;
// Pause used when the display word is 0, replacing the linked legacyPauseMs.
constexpr int32_t kPauseWhenNoneStored = 100;

// The values the global record keeps in a field of the same type as the set's.
constexpr auto kLegacyLinks = Table(
    Link(&G::legacyPauseMs, &S::pauseMs),
    Link(&G::legacyFilterText, In(&S::logRules, &R::filterText)),
    Link(&G::legacyTimePrefix, In(&S::prefix, &PrefixSwitches::time)),
    Link(&G::legacyCommandLine, &S::commandLine),
    Link(&G::legacyCountPrefix, In(&S::prefix, &PrefixSwitches::count)),
    Link(&G::legacyAlertSubstring, In(&S::logRules, &R::alertSubstring)),
    Link(&G::legacyAutoCleanHex, In(&S::logRules, &R::autoCleanHex)),
    Link(&G::legacyAutoCleanAscii, In(&S::logRules, &R::autoCleanAscii)),
    Link(&G::legacyAutoCleanLimit, In(&S::logRules, &R::autoCleanLimit)),
    Link(&G::legacyPacketLength, &S::packetLength),
    Link(&G::legacySeparatorByte1, &S::separatorByte1),
    Link(&G::legacyNoDataMs, In(&S::logRules, &R::noDataAlertMs)),
    Link(&G::legacyByteCountThreshold, In(&S::logRules, &R::byteCountAlertThreshold)));

// Each entry ties one bit of the second-log word to one set switch; PackBits and UnpackBits walk
// the same table, so a bit read back lands where it was written.
constexpr auto kSecondLogBits = Table(
    Bit(second_log_bits::kAscii, &S::secondLogAscii),
    Bit(second_log_bits::kHex, &S::secondLogHex),
    Bit(second_log_bits::kTx, &S::secondLogTx),
    Bit(second_log_bits::kRx, &S::secondLogRx),
    Bit(second_log_bits::kIgnoreFilter, &S::secondLogIgnoreFilter),
    Bit(second_log_bits::kShowMode, &S::secondLogShowMode),
    Bit(second_log_bits::kDec, &S::secondLogDec),
    Bit(second_log_bits::kCustom, &S::secondLogCustom));

// The switches of the display word that belong to a set.
constexpr auto kDisplayBits = Table(
    Bit(display_bits::kLineEnd0D, &S::lineEnd0D),
    Bit(display_bits::kLineEnd0A, &S::lineEnd0A),
    Bit(display_bits::kLineEnd00, &S::lineEnd00),
    Bit(display_bits::kLineEnd0D0A, &S::lineEnd0D0A),
    Bit(display_bits::kPause, &S::pauseOn),
    Bit(display_bits::kByteCount, &S::byteCountOn),
    Bit(display_bits::kSeparatorByte1, &S::separatorByte1On),
    Bit(display_bits::kResetFifo, &S::resetFifoOnClose),
    Bit(display_bits::kNoDataAlert, In(&S::logRules, &R::noDataAlert)),
    Bit(display_bits::kSubstringAlert, In(&S::logRules, &R::substringAlert)),
    Bit(display_bits::kByteCountAlert, In(&S::logRules, &R::byteCountAlert)),
    Bit(display_bits::kMaximizeOnAlert, In(&S::logRules, &R::maximizeOnAlert)),
    Bit(display_bits::kFileSentAlert, In(&S::logRules, &R::fileSentAlert)),
    Bit(display_bits::kAutoCleanHex, In(&S::logRules, &R::autoCleanHexOn)),
    Bit(display_bits::kAutoCleanAscii, In(&S::logRules, &R::autoCleanAsciiOn)),
    Bit(display_bits::kBeforeByte1, &S::beforeByte1On),
    Bit(display_bits::kBeforeByte2, &S::beforeByte2On),
    Bit(display_bits::kSeparatorByte2, &S::separatorByte2On));

bool Has(uint32_t word, uint32_t bit) { return (word & bit) != 0; }

uint32_t BitIf(bool on, uint32_t bit) { return on ? bit : 0; }

// A word of 0 means nothing was stored: "HEX" on when sending ASCII ("ASCII"
// when sending HEX), "TxD" and "RxD" on, everything else off.
uint32_t EffectiveSecondLogFlags(uint32_t stored, bool sendModeHex) {
  namespace b = second_log_bits;
  // Any non-zero word, even one holding only kStored, is taken as stored.
  if (stored != 0) return stored;
  // E.g. sending HEX: kAscii|kTx|kRx = 0x0D; sending ASCII: kHex|kTx|kRx = 0x0E.
  return (sendModeHex ? b::kAscii : b::kHex) | b::kTx | b::kRx;
}

// A word of 0 means nothing was stored: the separators "$0D", "$0A", "$00",
// "$0D+$0A" and "Pause" and maximize-on-alert, everything else off.
uint32_t EffectiveDisplayFlags(uint32_t stored) {
  namespace b = display_bits;
  if (stored != 0) return stored;
  // Gives 0x101F.
  return b::kLineEnd0D | b::kLineEnd0A | b::kLineEnd00 | b::kLineEnd0D0A | b::kPause |
         b::kMaximizeOnAlert;
}

// Mask 0x30000: the display bits not in kDisplayBits, which set packing must never touch.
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
  // Clears both global bits, sets kStored, then adds those asked for; e.g. 0x30011 with (false,
  // true) gives 0x11|0x20|0x20000 = 0x20031.
  g.displayFlags = (g.displayFlags & ~kGlobalOnlyBits) | display_bits::kStored |
                   BitIf(eventLogWriteInFile, display_bits::kEventLogWriteInFile) |
                   BitIf(autoConnectAtStart, display_bits::kAutoConnectAtStart);
}

// Called by the GlobalSettings constructor, so a missing "CnfgLVX" migrates into default sets.
void SeedLegacyCopies(GlobalSettings& g) {
  const TerminalSet defaults;
  CopyLinksBack(kLegacyLinks, defaults, g);
  // separatorByte2 has no link entry, so it is copied by hand.
  g.legacySeparatorByte2 = defaults.separatorByte2;
}

void MigrateGlobalIntoSet(const GlobalSettings& g, bool sendModeHex, TerminalSet& set) {
  // Links run first; the lines below then override alertSubstring, pauseMs and autoCleanLimit in
  // chosen cases.
  CopyLinks(kLegacyLinks, g, set);
  UnpackBits(kDisplayBits, EffectiveDisplayFlags(g.displayFlags), set);
  UnpackBits(kSecondLogBits, EffectiveSecondLogFlags(g.secondLogFlags, sendModeHex), set);
  LogRuleSetSettings& rules = set.logRules;
  // Bit 0 of legacyFilterIsAlert makes the filter text the alert substring and turns the substring
  // alert on, replacing the linked alertSubstring.
  if ((g.legacyFilterIsAlert & 1) != 0) {
    rules.substringAlert = true;
    rules.alertSubstring = g.legacyFilterText;
  }
  rules.clearBeforeSend = (g.legacyClearBeforeSend & 1) != 0;
  if (g.displayFlags == 0) set.pauseMs = kPauseWhenNoneStored;
  // A stored limit of 0 or less becomes 1500000.
  if (rules.autoCleanLimit <= 0) rules.autoCleanLimit = kAutoCleanLimitWhenNoneStored;
}

void MigrateGlobalIntoSets(const GlobalSettings& g, TerminalSets& sets) {
  // Computed once from the stored current set (out of range gives set 1), so all 100 sets get the
  // same default second-log form.
  const bool sendModeHex = sets.At(CurrentSetFromStored(g.currentSet)).sendMode == kSendModeHex;
  for (int n = 1; n <= TerminalSets::kCount; ++n) MigrateGlobalIntoSet(g, sendModeHex, sets.At(n));
}

void StoreLegacyCopies(const TerminalSet& current, GlobalSettings& g) {
  CopyLinksBack(kLegacyLinks, current, g);
  g.legacySeparatorByte2 = current.separatorByte2;  // stored, but never migrated into a set
  g.legacyFilterIsAlert = 0;  // the alert substring is stored on its own
  g.legacyClearBeforeSend = current.logRules.clearBeforeSend ? 1 : 0;
  // kStored keeps the word non-zero even when every switch is off, so the next load does not fall
  // back to defaults.
  g.secondLogFlags = second_log_bits::kStored | PackBits(kSecondLogBits, current);
  g.displayFlags =
      display_bits::kStored | PackBits(kDisplayBits, current) | (g.displayFlags & kGlobalOnlyBits);
}

}  // namespace lorvex
