/*
 * Converts between the stored shapes (TerminalSet, GlobalSettings) and the live settings of packet
 * separation, display, the main port and the log window. Each conversion is a pair: the From side
 * limits or defaults values a damaged record might hold, and the Store side writes the live values
 * back. Switches that match one to one go through the kSeparationLinks table. Numbers, single
 * bytes and the ordered separator rules are copied by hand.
 */
#include "config/set_apply.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "config/legacy_settings.h"
#include "platform/line_settings.h"
#include "core/record_fields.h"

namespace lorvex {
namespace {

using Rule = SeparationSettings::AfterRule;
using Sep = SeparationSettings;
using record::Link;

// The separation switches kept alike in both shapes; the numbers have rules
// of their own (limits, one byte of a 32-bit field, the rules' order).
constexpr auto kSeparationLinks = record::Table(
    Link(&TerminalSet::pauseOn, &Sep::pauseOn),
    Link(&TerminalSet::byteCountOn, &Sep::byteCountOn),
    Link(&TerminalSet::lineEnd0D, &Sep::lineEnd0D),
    Link(&TerminalSet::lineEnd0A, &Sep::lineEnd0A),
    Link(&TerminalSet::lineEnd00, &Sep::lineEnd00),
    Link(&TerminalSet::lineEnd0D0A, &Sep::lineEnd0D0A),
    Link(&TerminalSet::beforeByte1On, &Sep::beforeByte1On),
    Link(&TerminalSet::beforeByte2On, &Sep::beforeByte2On));

// Sequence k of the set (0..5) drives this rule of the separation.
constexpr std::array<Rule, TerminalSet::kSequenceCount> kSequenceRules = {
    SeparationSettings::kSequence1, SeparationSettings::kSequence2, SeparationSettings::kSequence3,
    SeparationSettings::kSequence4, SeparationSettings::kSequence5, SeparationSettings::kSequence6};


// Data bits are stored as an index counted from 5: index 0 means 5 bits and index 3 means 8 bits.
constexpr int kMinDataBits = 5;
constexpr int kMaxDataBitsIndex = 3;
// The baud index stored when the text is not one of kBaudRateItems.
constexpr uint8_t kNoBaudItem = 0xFF;

// Keeps the low 8 bits of the 32-bit field: 0x1230D gives 0x0D, and -1 gives 0xFF.
uint8_t LowByte(int32_t value) { return static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFFu); }

// A colour with any of its top eight bits set counts as a system colour code rather than an
// explicit colour.
bool IsSystemColour(uint32_t colour) { return (colour & 0xFF000000u) != 0; }

LogColour ExplicitColour(uint32_t stored, LogColour fallback) {
  return IsSystemColour(stored) ? fallback : stored;
}

std::string BaudTextFromConfig(const GlobalSettings& g) {
  // The order is: the stored text, then the stored index when it is in range, otherwise the first
  // list item.
  if (!g.baudText.empty()) return g.baudText;
  if (g.baudIndex < kBaudRateItems.size()) return std::string(kBaudRateItems[g.baudIndex]);
  return std::string(kBaudRateItems[0]);
}

uint8_t BaudIndexOf(const std::string& text) {
  const auto it = std::find(kBaudRateItems.begin(), kBaudRateItems.end(), text);
  // Gives the item's position, or kNoBaudItem when the text is not listed; reading back then
  // depends on the stored text.
  return it == kBaudRateItems.end() ? kNoBaudItem : static_cast<uint8_t>(it - kBaudRateItems.begin());
}

}  // namespace

SeparationSettings SeparationFromSet(const TerminalSet& set) {
  SeparationSettings s;
  record::CopyLinks(kSeparationLinks, set, s);
  // Clamping keeps a damaged negative or oversized value inside 0..limit; SetFromSeparation writes
  // the live values back without clamping.
  s.pauseMs = std::clamp(set.pauseMs, 0, SeparationSettings::kMaxPauseMs);
  s.byteCount = std::clamp(set.packetLength, 0, SeparationSettings::kMaxByteCount);
  // Set sequence k feeds the rule kSequenceRules[k], so the table, not k itself, decides the slot
  // in after.
  for (std::size_t k = 0; k < kSequenceRules.size(); ++k) {
    SeparatorSequence& rule = s.after[kSequenceRules[k]];
    rule.on = set.sequenceOn[k];
    rule.bytes = set.sequences[k];
  }
  SeparatorSequence& single1 = s.after[SeparationSettings::kSingleByte1];
  single1.on = set.separatorByte1On;
  // A single separator byte becomes the first byte of the sequence, and the other three bytes are
  // zero.
  single1.bytes = {LowByte(set.separatorByte1), 0, 0, 0};
  SeparatorSequence& single2 = s.after[SeparationSettings::kSingleByte2];
  single2.on = set.separatorByte2On;
  single2.bytes = {LowByte(set.separatorByte2), 0, 0, 0};
  s.beforeByte1 = LowByte(set.beforeByte1);
  s.beforeByte2 = LowByte(set.beforeByte2);
  return s;
}

void SetFromSeparation(const SeparationSettings& s, TerminalSet& set) {
  record::CopyLinksBack(kSeparationLinks, s, set);
  set.pauseMs = s.pauseMs;
  set.packetLength = s.byteCount;
  for (std::size_t k = 0; k < kSequenceRules.size(); ++k) {
    const SeparatorSequence& rule = s.after[kSequenceRules[k]];
    set.sequenceOn[k] = rule.on;
    set.sequences[k] = rule.bytes;
  }
  const SeparatorSequence& single1 = s.after[SeparationSettings::kSingleByte1];
  set.separatorByte1On = single1.on;
  // Only byte 0 of a single-byte rule is stored back; its other bytes are dropped.
  set.separatorByte1 = single1.bytes[0];
  const SeparatorSequence& single2 = s.after[SeparationSettings::kSingleByte2];
  set.separatorByte2On = single2.on;
  set.separatorByte2 = single2.bytes[0];
  set.beforeByte1 = s.beforeByte1;
  set.beforeByte2 = s.beforeByte2;
}

DisplaySettings DisplayFromSet(const TerminalSet& set, const GlobalSettings& g) {
  DisplaySettings d;
  // Stored modes 0..kCustom are taken as the enum value; any larger byte becomes ASCII.
  d.readMode = set.readMode <= static_cast<uint8_t>(ReadMode::kCustom)
                   ? static_cast<ReadMode>(set.readMode)
                   : ReadMode::kAscii;
  d.prefix = set.prefix;
  d.addDate = g.addDate;
  return d;
}

void SetFromDisplay(const DisplaySettings& d, TerminalSet& set, GlobalSettings& g) {
  set.readMode = static_cast<uint8_t>(d.readMode);
  set.prefix = d.prefix;
  g.addDate = d.addDate;
}

MainPortSettings MainPortFromConfig(const GlobalSettings& g, const TerminalSet& current) {
  MainPortSettings s;
  s.portName = g.portName;
  s.baudText = BaudTextFromConfig(g);
  // Indices above 3 are capped: a stored 7 gives 5 + 3 = 8 data bits.
  s.dataBits = kMinDataBits + std::min<int>(g.dataBitsIndex, kMaxDataBitsIndex);
  s.parity = ParityFromIndex(ParityIndexFromStored(g.parityIndex));
  s.stopBits = StopBitsFromIndex(g.stopBitsIndex);
  s.handshake = HandshakeFromIndex(g.handshakeIndex);
  s.autoConnect = g.autoConnect;
  s.autoConnectAtStart = StoredAutoConnectAtStart(g);
  s.sendOnConnect = g.sendOnConnect;
  s.resetFifoOnClose = current.resetFifoOnClose;
  return s;
}

void StoreMainPort(const MainPortSettings& s, const std::string& savedPortName, GlobalSettings& g,
                   TerminalSet& current) {
  // The port field takes savedPortName, not s.portName.
  g.portName = savedPortName;
  g.baudText = s.baudText;
  // Both the text and the index are stored; a text that is not listed stores kNoBaudItem as the
  // index.
  g.baudIndex = BaudIndexOf(s.baudText);
  // Example: 8 data bits store index 3, while 4 or 9 bits are clamped to index 0 or 3.
  g.dataBitsIndex = static_cast<uint8_t>(std::clamp(s.dataBits - kMinDataBits, 0, kMaxDataBitsIndex));
  g.parityIndex = static_cast<int32_t>(s.parity);
  g.stopBitsIndex = static_cast<uint8_t>(s.stopBits);
  g.handshakeIndex = static_cast<int32_t>(s.handshake);
  g.autoConnect = s.autoConnect;
  // The currently stored event-log flag is passed back together with the new auto-connect-at-start
  // switch.
  StoreGlobalOnlyFlags(g, StoredEventLogWriteInFile(g), s.autoConnectAtStart);
  g.sendOnConnect = s.sendOnConnect;
  current.resetFifoOnClose = s.resetFifoOnClose;
}

LogWindowSettings LogWindowFromGlobal(const GlobalSettings& g) {
  LogWindowSettings s;
  // Outside 2..100 the size keeps the LogWindowSettings default; inside that range, ClampFontSize
  // decides the final size.
  if (g.logFontSize >= 2 && g.logFontSize <= 100) s.fontSize = ClampFontSize(g.logFontSize);
  s.bold = g.logFontBold;
  s.sentColour = ExplicitColour(g.sentColour, LogWindowSettings::kDefaultSentColour);
  s.receivedColour = ExplicitColour(g.receivedColour, LogWindowSettings::kDefaultReceivedColour);
  s.backgroundColour =
      ExplicitColour(g.commandBackgroundColour, LogWindowSettings::kDefaultBackgroundColour);
  s.quietIndication = g.activityColouring;
  s.quietSeconds = QuietSecondsFromStored(g.activityHoldSeconds);
  s.quietColour = ExplicitColour(g.idleColour, LogWindowSettings::kDefaultQuietColour);
  return s;
}

void StoreLogWindow(const LogWindowSettings& s, GlobalSettings& g) {
  g.logFontSize = s.fontSize;
  g.logFontBold = s.bold;
  g.sentColour = s.sentColour;
  g.commandFontColour = s.sentColour;  // the command fields take the sent colour
  g.receivedColour = s.receivedColour;
  g.commandBackgroundColour = s.backgroundColour;
  g.activityColouring = s.quietIndication;
  g.activityHoldSeconds = s.quietSeconds;
  g.idleColour = s.quietColour;
}

int32_t FilterModeFromConfig(const GlobalSettings& g) {
  if (g.filterMode >= 1 && g.filterMode <= 4) return g.filterMode;
  // Examples: a stored 2 gives 2; 0 with legacyFilterCapture gives 1; 0 without it, 5 or -1 give
  // 3.
  return g.filterMode == 0 && g.legacyFilterCapture ? 1 : 3;
}

}  // namespace lorvex
