#include "receive/receive_pump.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace lorvex {
namespace {

// True when the last rule.length bytes of bytes[0..n) equal the rule's bytes.
bool EndsWith(const uint8_t* bytes, std::size_t n, const SeparatorSequence& rule) {
  if (!rule.on || rule.length == 0 || rule.length > rule.bytes.size() || n < rule.length) {
    return false;
  }
  return std::equal(rule.bytes.begin(), rule.bytes.begin() + rule.length,
                    bytes + (n - rule.length));
}

// The after-sequence rules in their order; the first match cuts.
bool AfterSequenceMatches(const SeparationSettings& s, const uint8_t* bytes, std::size_t n) {
  for (const SeparatorSequence& rule : s.after) {
    if (EndsWith(bytes, n, rule)) return true;
  }
  return false;
}

bool IsBeforeByte(const SeparationSettings& s, uint8_t b) {
  return (s.beforeByte1On && b == s.beforeByte1) || (s.beforeByte2On && b == s.beforeByte2);
}

// Bytes after which a take pass has to look closer: a line end (ASCII mode) or
// the last byte of a ticked after-sequence rule. Everything else goes by at
// the cost of one table lookup.
std::array<bool, 256> TailBytes(const SeparationSettings& s, bool ascii) {
  std::array<bool, 256> tail{};
  if (ascii) {
    tail[0x0A] = s.lineEnd0A || s.lineEnd0D0A;
    tail[0x0D] = s.lineEnd0D;
    tail[0x00] = s.lineEnd00;
  }
  for (const SeparatorSequence& rule : s.after) {
    if (rule.on && rule.length > 0 && rule.length <= rule.bytes.size()) {
      tail[rule.bytes[rule.length - 1]] = true;
    }
  }
  return tail;
}

// n bytes of a ring of size bytes from index from on, across its end if need be.
void CopyFromRing(const uint8_t* ring, uint32_t size, uint32_t from, uint32_t n, uint8_t* out) {
  const uint32_t first = std::min(n, size - from);
  std::memcpy(out, ring + from, first);
  std::memcpy(out + first, ring, n - first);
}

// How often the tick looks at the steady clock: every few passes, or after
// any pass that moved a lot of bytes.
constexpr uint32_t kPassesPerBudgetCheck = 8;
constexpr uint32_t kBytesForBudgetCheck = 4096;

}  // namespace

ReceivePump::ReceivePump(const ReceivePumpParts& parts, const ReceiverSizes& sizes,
                         ReceivePumpOptions options)
    : fifo_(parts.fifo),
      counters_(parts.counters),
      tables_(parts.tables),
      separation_(parts.separation),
      display_(parts.display),
      windowSettings_(parts.windowSettings),
      log_(parts.log),
      clock_(parts.clock),
      maxCollected_(sizes.maxCollected),
      maxPassBytes_(sizes.MaxPassBytes()),
      options_(options),
      // Packets are written from the start: small pages, so that short ones
      // commit only what they touch.
      packet_(sizes.PacketBufferBytes(), ReservedPages::kSmall) {}

void ReceivePump::SetConsumers(ReceiveConsumers* consumers) {
  consumers_ = consumers != nullptr ? consumers : &defaultConsumers_;
}

void ReceivePump::ReceiveTick(const DriverReadReport& report, bool portOpen) {
  if (inTick_) return;
  inTick_ = true;
  AcceptDriverReport(report, portOpen);
  consumers_->CheckByteCountAlert(counters_.ReceivedTotal, byteAlertMark_);

  const bool budgeted = options_.tickBudget.count() > 0;
  const auto start = budgeted ? std::chrono::steady_clock::now()
                              : std::chrono::steady_clock::time_point{};
  uint32_t passes = 0;
  uint32_t bytesSinceCheck = 0;
  for (;;) {
    const TakeResult pass = RunPass(passes == 0, portOpen);
    ++passes;
    if (pass.fifoEmpty) break;
    if (options_.maxPassesPerTick > 0 &&
        passes >= static_cast<uint32_t>(options_.maxPassesPerTick)) {
      break;
    }
    bytesSinceCheck += pass.taken;
    if (budgeted &&
        (passes % kPassesPerBudgetCheck == 0 || bytesSinceCheck >= kBytesForBudgetCheck)) {
      bytesSinceCheck = 0;
      if (std::chrono::steady_clock::now() - start >= options_.tickBudget) break;
    }
  }
  passesInLastTick_ = passes;
  inTick_ = false;
}

void ReceivePump::FlushPacket() {
  if (inTick_ || length_ == 0) return;
  counters_.Output += static_cast<uint32_t>(length_);
  ReadBufRxInLog();
}

void ReceivePump::AcceptDriverReport(const DriverReadReport& report, bool portOpen) {
  if (report.bytes > 0) {
    counters_.Received += report.bytes;
    counters_.ReceivedTotal += report.bytes;
    const TimeStamp readTime = report.lastReadTime > 0 ? report.lastReadTime : clock_.Now();
    lastReadStamp_ = std::max(lastReadStamp_, readTime);
    lastReadTime_ = WeekMillis(lastReadStamp_);
    lastDataTime_ = lastReadTime_;
    log_.RestartQuietCountdown();
  }
  counters_.DriverLost += report.lostBytes;
  if (!portOpen) lastDataTime_ = clock_.NowWeekMillis();
}

ReceivePump::TakeResult ReceivePump::RunPass(bool firstPass, bool portOpen) {
  const SeparationSettings& s = separation_;
  const bool ascii = display_.readMode == ReadMode::kAscii;
  const TakeResult pass = ReadRingBuf(!ascii);
  const bool eop = EndOfPacket(pass, ascii);
  length_ += pass.taken;

  // The reader thread may have brought bytes after the report this tick
  // collected; their stamp is the time of that driver read.
  if (pass.taken > 0 && packetTime_ > lastReadStamp_) {
    lastReadStamp_ = packetTime_;
    lastReadTime_ = WeekMillis(packetTime_);
  }
  if (firstPass || pass.fifoEmpty) {
    nowWeekMillis_ = clock_.NowWeekMillis();
    if (nowWeekMillis_ < lastReadTime_) lastReadTime_ = nowWeekMillis_;  // the weekly wrap
  }
  if (firstPass) consumers_->CheckNoDataAlert(portOpen, nowWeekMillis_, lastDataTime_);

  // Bytes still queued were read within the pause, so only a pass that
  // emptied the FIFO can end its packet by pause.
  const bool pauseCut = s.pauseOn && pass.fifoEmpty && length_ > 0 &&
                        nowWeekMillis_ - lastReadTime_ > s.pauseMs;
  const bool countCut =
      s.byteCountOn && static_cast<int64_t>(length_) >= static_cast<int64_t>(s.byteCount);
  if (eop || pauseCut || length_ > maxCollected_ || countCut) {
    counters_.Output += static_cast<uint32_t>(length_);
    ReadBufRxInLog();
  }
  return pass;
}

ReceivePump::TakeResult ReceivePump::ReadRingBuf(bool nonAscii) {
  TakeResult result;
  const SeparationSettings& s = separation_;
  // The pass stops at i = limit: the byte-count rule (PacketBuffer length + i
  // >= N) or more than maxCollected bytes taken.
  uint32_t limit = maxPassBytes_;
  if (s.byteCountOn) {
    const int64_t toCount = static_cast<int64_t>(s.byteCount) - static_cast<int64_t>(length_);
    limit = static_cast<uint32_t>(std::clamp<int64_t>(toCount, 1, maxPassBytes_));
  }
  // One byte more than the pass may take: the rules look at the next byte.
  ReceiveFifo::TakePass fifo(fifo_, limit + 1);
  const uint32_t queued = fifo.Queued();
  if (queued == 0) {
    result.fifoEmpty = true;
    return result;
  }
  const std::array<bool, 256> tail = TailBytes(s, !nonAscii);
  const bool anyBefore = s.beforeByte1On || s.beforeByte2On;

  // Locals, so that the byte stores below cannot make the compiler reload them.
  const uint8_t* const ring = fifo.Ring();
  const uint32_t start = fifo.Start();
  const uint32_t mask = fifo.Mask();
  auto at = [ring, start, mask](uint32_t k) { return ring[(start + k) & mask]; };
  uint8_t* const out = packet_.data() + length_;
  const uint8_t first = at(0);
  const bool anyTail = std::find(tail.begin(), tail.end(), true) != tail.end();
  // Up to here no byte can end the pass unless it is a tail byte or a before
  // rule is ticked: such bytes are copied in runs.
  const uint32_t plainStop = anyBefore ? 0 : std::min(queued, limit - 1);
  uint32_t i = 0;
  bool cut = false;
  do {
    if (i < plainStop) {
      uint32_t k = plainStop;
      if (anyTail) {
        k = i;
        while (k < plainStop && !tail[at(k)]) ++k;
      }
      CopyFromRing(ring, mask + 1, (start + i) & mask, k - i, out + i);
      i = k;
      if (i == queued) break;
    }
    const uint8_t b = at(i);
    out[i++] = b;
    const bool more = i < queued;
    cut = i >= limit;
    if (!cut && tail[b]) {
      if (!nonAscii) {
        cut = (b == 0x0A && s.lineEnd0A) || (b == 0x00 && s.lineEnd00) ||
              (i > 1 && out[i - 2] == 0x0D && b == 0x0A && s.lineEnd0D0A) ||
              (b == 0x0D && s.lineEnd0D && (!more || at(i) != 0x0A));
      }
      if (!cut) cut = AfterSequenceMatches(s, out, i);
    }
    if (anyBefore) {
      if (more) {
        if (IsBeforeByte(s, at(i))) cut = result.before = true;
      } else if (IsBeforeByte(s, first)) {
        cut = result.before = true;
      }
    }
  } while (!cut && i < queued);

  packetTime_ = fifo.Commit(i);
  result.taken = i;
  result.fifoEmpty = i == queued;
  return result;
}

bool ReceivePump::EndOfPacket(const TakeResult& pass, bool ascii) const {
  const std::size_t n = pass.taken;
  if (n == 0) return false;
  const SeparationSettings& s = separation_;
  const uint8_t* taken = packet_.data() + length_;
  bool eop = pass.before;
  if (ascii) {
    // In ASCII mode the line ends decide; a before byte alone ends nothing.
    const uint8_t t = taken[n - 1];
    eop = (t == 0x0A && s.lineEnd0A) || (t == 0x0D && s.lineEnd0D) ||
          (t == 0x00 && s.lineEnd00) ||
          (n > 1 && taken[n - 2] == 0x0D && t == 0x0A && s.lineEnd0D0A);
  }
  if (!eop) eop = AfterSequenceMatches(s, taken, n);
  return eop;
}

void ReceivePump::ReadBufRxInLog() {
  if (length_ == 0) return;
  const uint8_t* bytes = packet_.data();
  const std::size_t n = length_;
  consumers_->EmulatorRawPacket(bytes, n);
  consumers_->BinaryLogPacket(bytes, n);
  const ReadMode mode = display_.readMode;
  // Rendering all four forms costs three times the shown one; they are only
  // made when someone reads them.
  if (consumers_->WantsAllTextForms() || log_.WantsAllTextForms()) {
    texts_.Render(tables_, bytes, n);
  } else {
    texts_.RenderOnly(mode, tables_, bytes, n);
  }
  length_ = 0;

  const std::string& shown = texts_.ForMode(mode);
  prefix_.clear();
  AppendLinePrefix(prefix_, display_.prefix, display_.addDate, portName_, packetTime_, n,
                   Direction::kReceived);

  consumers_->PacketStatistics(packetTime_);
  consumers_->CountPacket(route_.port, prefix_, Direction::kReceived, shown);
  MemoUpdCall line;
  line.prefix = prefix_;
  line.text = shown;
  line.time = packetTime_;
  line.ascii = texts_.ascii;
  line.hex = texts_.hex;
  line.dec = texts_.dec;
  line.custom = texts_.custom;
  line.received = true;
  line.colour = consumers_->PacketColour(
      shown, route_.ownColour ? route_.colour : windowSettings_.receivedColour);
  if (route_.mainLog) log_.MemoUpd(line);
  consumers_->PacketLine(prefix_, shown, line.colour);
  consumers_->EmulatorTextPacket(prefix_, shown, mode);
  const bool hexMode = mode == ReadMode::kHex;
  consumers_->HexParserPacket(route_.port, texts_.hex, packetTime_, hexMode);
  consumers_->TextParserPacket(route_.port, shown, n, packetTime_, hexMode);
  consumers_->AfterAnswer();
}

}  // namespace lorvex
