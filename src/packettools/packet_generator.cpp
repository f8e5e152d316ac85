/*
 * Builds generator packets from a working copy of per-position allowed-value sets and sends them
 * as hex text through the send pipeline. Every edit of a set goes both to positions_ and to the
 * store's current configuration. The current value each position steps through lives only in the
 * working copy, and SelectConfig and LoadWorkingCopy reset it. BuildPacket draws a length, takes
 * each active position's byte at random or from the odometer, then steps the odometer. Tick,
 * driven by the caller's milliseconds, sends once nextDueMs_ is reached and the pipeline is idle,
 * then draws the next interval from the period bounds.
 */
#include "packettools/packet_generator.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace lorvex {
namespace {

// Indexed by a nibble 0..15 to spell each byte as two uppercase hex digits.
constexpr char kHexDigits[] = "0123456789ABCDEF";

// A random source that never gives an allowed value must not hold the
// program: after this many misses the value is picked among the allowed ones.
constexpr int kMaxRejections = 4096;

// A length outside the range is pulled to the nearest bound: 0 gives 1, and 40 gives
// kGeneratorPositions.
int ClampLength(int length) { return std::clamp(length, 1, kGeneratorPositions); }

// The stored value of a period edit's text: 1000 when it is not a number.
int32_t StoredPeriod(std::string_view digits) {
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars must consume the whole text. So "12a" stops at 'a' and gives 1000, as do an empty
  // text, a value past int32_t (result_out_of_range) and "-5".
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || value < 0) {
    return GeneratorConfig::kDefaultPeriodMs;
  }
  return value;
}

// The timer's interval for a period edit's text.
int64_t TimerInterval(std::string_view digits) {
  // An empty edit means 1 ms here, not the 1000 stored. Texts of 9 or more characters are not
  // parsed, so even "999999999" gives kLongestIntervalMs. A shorter text uses its stored value,
  // with 0 raised to 1.
  if (digits.empty()) return 1;
  if (digits.size() >= 9) return PacketGenerator::kLongestIntervalMs;
  return std::max<int64_t>(1, StoredPeriod(digits));
}

}  // namespace

PacketGenerator::PacketGenerator(const PacketGeneratorParts& parts)
    : random_(parts.random),
      send_(parts.send),
      events_(parts.events),
      clock_(parts.clock),
      store_(parts.store) {
  // Reserves the longest packet text up front, so BuildPacket's appends need no allocation.
  text_.reserve(kMaxTextLength);
  LoadWorkingCopy();
}

PacketGenerator::~PacketGenerator() {
  // The hooks are read, one member is cleared and they are written back, so the pipeline's other
  // hooks are kept.
  if (!hookConnected_) return;
  SendHooks hooks = send_.hooks();
  hooks.stopPacketGenerator = nullptr;
  send_.SetHooks(std::move(hooks));
}

void PacketGenerator::ConnectStopHook() {
  SendHooks hooks = send_.hooks();
  // The lambda captures this, which is why the destructor removes it. It only reports a stop while
  // Auto runs, so a closed-port prompt during Manual sends changes nothing.
  hooks.stopPacketGenerator = [this] {
    if (autoRunning_) StoppedByItself();
  };
  send_.SetHooks(std::move(hooks));
  hookConnected_ = true;
}

// --- Configurations -------------------------------------------------------------

void PacketGenerator::SelectConfig(int n) {
  // Auto is stopped first, so a running timer does not go on with another configuration's sets.
  StopAuto();
  store_.SetCurrent(n);
  LoadWorkingCopy();
}

void PacketGenerator::LoadWorkingCopy() {
  const GeneratorConfig& config = Config();
  // The cached count is recomputed from the bits, and current values restart at 0, so Sequential
  // mode begins again.
  for (std::size_t p = 0; p < positions_.size(); ++p) {
    positions_[p].allowed = config.allowed[p];
    positions_[p].count = static_cast<int>(config.allowed[p].count());
    positions_[p].current = 0;
  }
  // The interval starts at the stored minimum period, raised to 1 ms when that is 0 or negative.
  intervalMs_ = std::max<int64_t>(1, config.minPeriodMs);
}

void PacketGenerator::ReadFile() {
  const int number = store_.Current();
  const GeneratorLoadReport report = store_.Load();
  store_.SetCurrent(number);  // the configuration shown stays the current one
  const TimeStamp now = clock_.Now();
  // Notes are logged before errors, all with one timestamp taken after the load.
  for (const std::string& line : report.notes) events_.WriteLogEvent(line, now);
  for (const Error& e : report.errors) events_.WriteLogEvent(e.message, now);
}

void PacketGenerator::ClearWorkingCopy() {
  // Every working-copy position is emptied, but only position 1's stored flags are. A later
  // LoadWorkingCopy brings the other positions back from the store. Touched(1) drops the clipboard
  // only if it was copied from position 1.
  for (Position& p : positions_) p = Position{};
  StoredConfig().allowed[0].reset();
  Touched(1);
}

Error PacketGenerator::SetName(std::string_view cp1251) { return StoredConfig().SetName(cp1251); }

// --- Positions -------------------------------------------------------------------

void PacketGenerator::Touched(int position) {
  // copiedFrom_ is 1-based, with 0 meaning nothing is copied. Changing the copied position empties
  // it, so CanPaste becomes false.
  if (copiedFrom_ == position) copiedFrom_ = 0;
}

void PacketGenerator::SetAllowed(int position, uint8_t value, bool on) {
  // Slot maps an invalid number to slot 0, so the edit lands on position 1.
  Position& p = positions_[Slot(position)];
  p.allowed[value] = on;
  p.count = static_cast<int>(p.allowed.count());
  StoredConfig().allowed[Slot(position)][value] = on;
  Touched(position);
}

void PacketGenerator::SetAllowedValues(int position, const AllowedValues& values) {
  Position& p = positions_[Slot(position)];
  p.allowed = values;
  p.count = static_cast<int>(values.count());
  StoredConfig().allowed[Slot(position)] = values;
  Touched(position);
}

void PacketGenerator::Copy(int position) {
  clipboard_ = Allowed(position);
  // Stored 1-based from the slot, so Copy(0) and Copy(99) both record position 1.
  copiedFrom_ = static_cast<int>(Slot(position)) + 1;
}

void PacketGenerator::Paste(int position) {
  if (!CanPaste()) return;
  // SetAllowedValues ends in Touched, which zeroes copiedFrom_ when the target is the copied
  // position. The saved number is put back afterwards.
  const int from = copiedFrom_;
  SetAllowedValues(position, clipboard_);
  copiedFrom_ = from;  // pasting into the copied position leaves it as it was
}

// --- Modes, lengths and periods ------------------------------------------------

void PacketGenerator::SetSendMode(GeneratorSendMode mode) {
  // Only a switch to Manual affects the timer: a switch to Auto does not start it.
  if (mode == GeneratorSendMode::kManual) StopAuto();
  StoredConfig().sendMode = static_cast<uint8_t>(mode);
}

void PacketGenerator::SetBusting(ByteBusting busting) {
  StoredConfig().busting = static_cast<uint8_t>(busting);
}

// Stored lengths are clamped on reading as well, so a stored 0 reads as 1.
int PacketGenerator::MinLength() const { return ClampLength(Config().minLength); }

int PacketGenerator::MaxLength() const {
  // Never below the minimum: stored min 10 and max 4 read as 10.
  return std::max(MinLength(), ClampLength(Config().maxLength));
}

void PacketGenerator::SetMinLength(int length) {
  GeneratorConfig& c = StoredConfig();
  c.minLength = static_cast<uint8_t>(ClampLength(length));
  // The stored max is compared after clamping. Setting min 20 with max 12 raises the max to 20.
  if (ClampLength(c.maxLength) < c.minLength) c.maxLength = c.minLength;
}

void PacketGenerator::SetMaxLength(int length) {
  GeneratorConfig& c = StoredConfig();
  c.maxLength = static_cast<uint8_t>(ClampLength(length));
  if (ClampLength(c.minLength) > c.maxLength) c.minLength = c.maxLength;
}

void PacketGenerator::SetMinPeriodText(std::string_view digits) {
  // A running Auto keeps its nextDueMs_. Tick replaces intervalMs_ with a drawn value after its
  // next send.
  intervalMs_ = TimerInterval(digits);
  GeneratorConfig& c = StoredConfig();
  c.minPeriodMs = StoredPeriod(digits);
  // Example: min text "abc" stores 1000, and a stored max of 500 is raised to 1000.
  if (c.maxPeriodMs < c.minPeriodMs) c.maxPeriodMs = c.minPeriodMs;
}

void PacketGenerator::SetMaxPeriodText(std::string_view digits) {
  intervalMs_ = TimerInterval(digits);
  GeneratorConfig& c = StoredConfig();
  c.maxPeriodMs = StoredPeriod(digits);
  if (c.minPeriodMs > c.maxPeriodMs) c.minPeriodMs = c.maxPeriodMs;
}

// --- Packets -------------------------------------------------------------------------

uint8_t PacketGenerator::DrawValue(const Position& p) {
  for (int tries = 0; tries < kMaxRejections; ++tries) {
    // Rejection sampling: each try keeps a uniform byte only if it is allowed.
    const auto v = static_cast<uint8_t>(random_.Below(256));
    if (p.allowed[v]) return v;
  }
  // After the misses, the k-th allowed value in ascending order is taken, with k below count.
  // Callers pass only active positions, so count is at least 1.
  std::size_t k = random_.Below(static_cast<uint32_t>(p.count));
  for (std::size_t v = 0; v < 256; ++v) {
    if (p.allowed[v] && k-- == 0) return static_cast<uint8_t>(v);
  }
  return 0;  // not reached: the position is active
}

// From the last position of the packet down: a position steps to its next
// allowed value; one that wraps past 255 passes the carry to the one before
// it (an inactive position passes it on as it is). When position 1 wraps,
// every position starts again from its first allowed value.
void PacketGenerator::StepOdometer(int n) {
  // Only positions 1..n are stepped, so those past the drawn length keep their values. A wrap
  // resets current to 0, not to the first allowed value; BuildPacket moves it up later. Example:
  // last position allowed {3,7}. Current 3 steps to 7 and returns. Current 7 climbs to 255, wraps
  // and carries.
  for (int k = n; k >= 1; --k) {
    Position& p = positions_[static_cast<std::size_t>(k - 1)];
    if (p.count == 0) continue;
    bool wrapped = false;
    do {
      if (p.current == 255) {
        p.current = 0;
        wrapped = true;
        break;
      }
      ++p.current;
    } while (!p.allowed[p.current]);
    // A position that moved without wrapping absorbs the carry. When all of them wrap, every
    // current value ends at 0.
    if (!wrapped) return;
  }
}

std::string_view PacketGenerator::BuildPacket() {
  const int lo = MinLength();
  const int hi = MaxLength();
  // Uniform over lo..hi: lo 2 and hi 5 call Below(4) and add 2.
  const int n = lo + static_cast<int>(random_.Below(static_cast<uint32_t>(hi - lo + 1)));
  const bool random = Busting() == ByteBusting::kRandom;
  text_.clear();
  byteCount_ = 0;
  for (int k = 0; k < n; ++k) {
    Position& p = positions_[static_cast<std::size_t>(k)];
    // Skipping inactive positions can make bytes_ shorter than n, and the text empty.
    if (p.count == 0) continue;
    uint8_t value = 0;
    if (random) {
      value = DrawValue(p);
    } else {
      while (!p.allowed[p.current]) ++p.current;  // wraps as an 8-bit value; the set is not empty
      value = p.current;
    }
    // byteCount_ never exceeds n, so bytes_ cannot overflow. Each byte adds three characters, with
    // a trailing blank.
    bytes_[byteCount_++] = value;
    text_ += kHexDigits[value >> 4];
    text_ += kHexDigits[value & 0x0F];
    text_ += ' ';
  }
  // Stepped in Random mode too, although that mode never reads the current values.
  StepOdometer(n);
  return text_;
}

bool PacketGenerator::CanBuild() const {
  // Checks up to MaxLength, not the drawn length. So this can be true while BuildPacket still
  // returns empty text.
  const int hi = MaxLength();
  for (int k = 0; k < hi; ++k) {
    if (positions_[static_cast<std::size_t>(k)].count > 0) return true;
  }
  return false;
}

void PacketGenerator::Reset() {
  // The allowed sets and the clipboard stay as they are.
  for (Position& p : positions_) p.current = 0;
  sendCount_ = 0;
}

// --- Sending ---------------------------------------------------------------------

void PacketGenerator::SayNothingToSend() {
  events_.WriteLogEvent(kGeneratorNothingToSendText, clock_.Now());
}

SendOutcome PacketGenerator::SendManual() {
  if (!CanBuild()) {
    SayNothingToSend();
    return SendOutcome::kNothingToSend;
  }
  const std::string_view text = BuildPacket();
  // Returns before sending, so sendCount_ is not raised here, unlike for a closed port.
  if (text.empty()) return SendOutcome::kNothingToSend;  // a drawn length of inactive positions
  const SendOutcome outcome = send_.SendPortData(text, {}, SendMode::kHex, false);
  ++sendCount_;
  return outcome;
}

void PacketGenerator::StartAuto(int64_t nowMs) {
  if (!CanBuild()) {
    SayNothingToSend();
    return;
  }
  autoRunning_ = true;
  // The first send is due one intervalMs_ from now, that is, the minimum period or the last edit,
  // not a drawn interval.
  nextDueMs_ = nowMs + intervalMs_;
}

void PacketGenerator::StopAuto() { autoRunning_ = false; }

void PacketGenerator::StoppedByItself() {
  autoRunning_ = false;
  if (autoStopped_) autoStopped_();
}

void PacketGenerator::ToggleAuto(int64_t nowMs) {
  if (autoRunning_) {
    StopAuto();
  } else {
    StartAuto(nowMs);
  }
}

int64_t PacketGenerator::DrawInterval() {
  const int64_t lo = std::clamp<int64_t>(MinPeriodMs(), 1, kLongestIntervalMs);
  const int64_t hi = std::clamp<int64_t>(MaxPeriodMs(), 1, kLongestIntervalMs);
  // Both bounds are clamped to 1..kLongestIntervalMs. Equal or reversed bounds give lo.
  if (hi <= lo) return lo;
  // The result lies in lo..hi-1, so 100..300 draws 100..299 and hi itself never comes.
  return lo + random_.Below(static_cast<uint32_t>(hi - lo));
}

bool PacketGenerator::Tick(int64_t nowMs) {
  // A late tick sends once, and the next due time counts from this now, so missed intervals are
  // not caught up.
  if (!autoRunning_ || nowMs < nextDueMs_) return false;
  // A packet still being written: this one waits for the next tick rather
  // than being refused and lost.
  if (send_.IsSending()) return false;
  if (!CanBuild()) {  // the sets were emptied while running
    SayNothingToSend();
    StoppedByItself();
    return false;
  }
  bool sent = false;
  // An empty packet sends nothing and does not count, but the next interval is still drawn.
  if (!BuildPacket().empty()) {
    const SendOutcome outcome = send_.SendPortData(text_, {}, SendMode::kHex, false);
    ++sendCount_;
    sent = outcome == SendOutcome::kSent || outcome == SendOutcome::kWriting;
    // The autoRunning_ test avoids a second autoStopped_ call when the pipeline's stop hook
    // already ended Auto during the send.
    if (outcome == SendOutcome::kPortClosed && autoRunning_) StoppedByItself();
  }
  intervalMs_ = DrawInterval();
  nextDueMs_ = nowMs + intervalMs_;
  return sent;
}

}  // namespace lorvex
