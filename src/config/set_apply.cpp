#include "config/set_apply.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "config/legacy_settings.h"

namespace lorvex {
namespace {

using Rule = SeparationSettings::AfterRule;

// Sequence k of the set (0..5) drives this rule of the separation.
constexpr std::array<Rule, TerminalSet::kSequenceCount> kSequenceRules = {
    SeparationSettings::kSequence1, SeparationSettings::kSequence2, SeparationSettings::kSequence3,
    SeparationSettings::kSequence4, SeparationSettings::kSequence5, SeparationSettings::kSequence6};

constexpr std::array<std::string_view, 12> kBaudItems = {
    "1200",  "2400",  "4800",   "9600",   "19200",  "38400",
    "57600", "115200", "230400", "460800", "921600", "1843200"};

constexpr int kMinDataBits = 5;
constexpr int kMaxDataBitsIndex = 3;
constexpr uint8_t kNoBaudItem = 0xFF;

uint8_t LowByte(int32_t value) { return static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFFu); }

bool IsSystemColour(uint32_t colour) { return (colour & 0xFF000000u) != 0; }

LogColour ExplicitColour(uint32_t stored, LogColour fallback) {
  return IsSystemColour(stored) ? fallback : stored;
}

std::string BaudTextFromConfig(const GlobalSettings& g) {
  if (!g.baudText.empty()) return g.baudText;
  if (g.baudIndex < kBaudItems.size()) return std::string(kBaudItems[g.baudIndex]);
  return std::string(kBaudItems[0]);
}

uint8_t BaudIndexOf(const std::string& text) {
  const auto it = std::find(kBaudItems.begin(), kBaudItems.end(), text);
  return it == kBaudItems.end() ? kNoBaudItem : static_cast<uint8_t>(it - kBaudItems.begin());
}

}  // namespace

SeparationSettings SeparationFromSet(const TerminalSet& set) {
  SeparationSettings s;
  s.pauseOn = set.pauseOn;
  s.pauseMs = std::clamp(set.pauseMs, 0, SeparationSettings::kMaxPauseMs);
  s.byteCountOn = set.byteCountOn;
  s.byteCount = std::clamp(set.packetLength, 0, SeparationSettings::kMaxByteCount);
  s.lineEnd0D = set.lineEnd0D;
  s.lineEnd0A = set.lineEnd0A;
  s.lineEnd00 = set.lineEnd00;
  s.lineEnd0D0A = set.lineEnd0D0A;
  for (std::size_t k = 0; k < kSequenceRules.size(); ++k) {
    SeparatorSequence& rule = s.after[kSequenceRules[k]];
    rule.on = set.sequenceOn[k];
    rule.bytes = set.sequences[k];
  }
  s.after[SeparationSettings::kSingleByte1].on = set.separatorByte1On;
  s.after[SeparationSettings::kSingleByte1].bytes = {LowByte(set.separatorByte1), 0, 0, 0};
  s.after[SeparationSettings::kSingleByte2].on = set.separatorByte2On;
  s.after[SeparationSettings::kSingleByte2].bytes = {LowByte(set.separatorByte2), 0, 0, 0};
  s.beforeByte1On = set.beforeByte1On;
  s.beforeByte1 = LowByte(set.beforeByte1);
  s.beforeByte2On = set.beforeByte2On;
  s.beforeByte2 = LowByte(set.beforeByte2);
  return s;
}

void SetFromSeparation(const SeparationSettings& s, TerminalSet& set) {
  set.pauseOn = s.pauseOn;
  set.pauseMs = s.pauseMs;
  set.byteCountOn = s.byteCountOn;
  set.packetLength = s.byteCount;
  set.lineEnd0D = s.lineEnd0D;
  set.lineEnd0A = s.lineEnd0A;
  set.lineEnd00 = s.lineEnd00;
  set.lineEnd0D0A = s.lineEnd0D0A;
  for (std::size_t k = 0; k < kSequenceRules.size(); ++k) {
    const SeparatorSequence& rule = s.after[kSequenceRules[k]];
    set.sequenceOn[k] = rule.on;
    set.sequences[k] = rule.bytes;
  }
  set.separatorByte1On = s.after[SeparationSettings::kSingleByte1].on;
  set.separatorByte1 = s.after[SeparationSettings::kSingleByte1].bytes[0];
  set.separatorByte2On = s.after[SeparationSettings::kSingleByte2].on;
  set.separatorByte2 = s.after[SeparationSettings::kSingleByte2].bytes[0];
  set.beforeByte1On = s.beforeByte1On;
  set.beforeByte1 = s.beforeByte1;
  set.beforeByte2On = s.beforeByte2On;
  set.beforeByte2 = s.beforeByte2;
}

DisplaySettings DisplayFromSet(const TerminalSet& set, const GlobalSettings& g) {
  DisplaySettings d;
  d.readMode = set.readMode <= static_cast<uint8_t>(ReadMode::kCustom)
                   ? static_cast<ReadMode>(set.readMode)
                   : ReadMode::kAscii;
  d.prefix.port = set.portPrefix;
  d.prefix.time = set.timePrefix;
  d.prefix.count = set.countPrefix;
  d.prefix.direction = set.directionPrefix;
  d.addDate = g.addDate;
  return d;
}

void SetFromDisplay(const DisplaySettings& d, TerminalSet& set, GlobalSettings& g) {
  set.readMode = static_cast<uint8_t>(d.readMode);
  set.portPrefix = d.prefix.port;
  set.timePrefix = d.prefix.time;
  set.countPrefix = d.prefix.count;
  set.directionPrefix = d.prefix.direction;
  g.addDate = d.addDate;
}

MainPortSettings MainPortFromConfig(const GlobalSettings& g, const TerminalSet& current) {
  MainPortSettings s;
  s.portName = g.portName;
  s.baudText = BaudTextFromConfig(g);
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
  g.portName = savedPortName;
  g.baudText = s.baudText;
  g.baudIndex = BaudIndexOf(s.baudText);
  g.dataBitsIndex = static_cast<uint8_t>(std::clamp(s.dataBits - kMinDataBits, 0, kMaxDataBitsIndex));
  g.parityIndex = static_cast<int32_t>(s.parity);
  g.stopBitsIndex = static_cast<uint8_t>(s.stopBits);
  g.handshakeIndex = static_cast<int32_t>(s.handshake);
  g.autoConnect = s.autoConnect;
  StoreGlobalOnlyFlags(g, StoredEventLogWriteInFile(g), s.autoConnectAtStart);
  g.sendOnConnect = s.sendOnConnect;
  current.resetFifoOnClose = s.resetFifoOnClose;
}

LogWindowSettings LogWindowFromGlobal(const GlobalSettings& g) {
  LogWindowSettings s;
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

LogRuleSettings LogRulesFromConfig(const TerminalSet& set, const GlobalSettings& g) {
  LogRuleSettings r;
  r.set.filterText = set.filterText;
  r.set.autoCleanHex = set.autoCleanHex;
  r.set.autoCleanAscii = set.autoCleanAscii;
  r.set.alertSubstring = set.alertSubstring;
  r.set.byteCountAlertThreshold = set.byteCountAlertThreshold;
  r.set.noDataAlertMs = set.noDataAlertMs;
  r.set.autoCleanLimit = set.autoCleanLimit;
  r.set.noDataAlert = set.noDataAlert;
  r.set.substringAlert = set.substringAlert;
  r.set.byteCountAlert = set.byteCountAlert;
  r.set.maximizeOnAlert = set.maximizeOnAlert;
  r.set.fileSentAlert = set.fileSentAlert;
  r.set.autoCleanHexOn = set.autoCleanHexOn;
  r.set.autoCleanAsciiOn = set.autoCleanAsciiOn;
  r.set.clearBeforeSend = set.clearBeforeSend;
  r.global.filterMode = g.filterMode >= 1 && g.filterMode <= 4 ? g.filterMode
                        : (g.filterMode == 0 && g.legacyFilterCapture) ? 1
                                                                       : 3;
  return r;
}

void StoreLogRules(const LogRuleSettings& r, TerminalSet& set, GlobalSettings& g) {
  set.filterText = r.set.filterText;
  set.autoCleanHex = r.set.autoCleanHex;
  set.autoCleanAscii = r.set.autoCleanAscii;
  set.alertSubstring = r.set.alertSubstring;
  set.byteCountAlertThreshold = r.set.byteCountAlertThreshold;
  set.noDataAlertMs = r.set.noDataAlertMs;
  set.autoCleanLimit = r.set.autoCleanLimit;
  set.noDataAlert = r.set.noDataAlert;
  set.substringAlert = r.set.substringAlert;
  set.byteCountAlert = r.set.byteCountAlert;
  set.maximizeOnAlert = r.set.maximizeOnAlert;
  set.fileSentAlert = r.set.fileSentAlert;
  set.autoCleanHexOn = r.set.autoCleanHexOn;
  set.autoCleanAsciiOn = r.set.autoCleanAsciiOn;
  set.clearBeforeSend = r.set.clearBeforeSend;
  g.filterMode = r.global.filterMode;
}

}  // namespace lorvex
