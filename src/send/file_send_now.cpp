/*
 * Sends a whole file to the port in two phases driven by Tick(). In kReading it steps the
 * FileImageLoader until the file is in the fixed buffer. In kWriting it hands kWriteBytes slices
 * to the pipeline's raw writer and counts each one once the writer is idle again. The raw-stream
 * claim taken in Start() is held until Finish(), which releases it, logs the outcome and counts
 * any failure in notSent_.
 */
#include "send/file_send_now.h"

#include <algorithm>

#include "core/code_page.h"

namespace lorvex {

FileSendNow::FileSendNow(const Clock& clock, SendPipeline& pipeline, TrafficCounters& counters,
                         std::size_t chunkBytes)
    : clock_(clock),
      pipeline_(pipeline),
      counters_(counters),
      loader_(buffer_.data(), buffer_.size(), chunkBytes) {}

void FileSendNow::Start(std::string_view commandPath) {
  // The pipeline calls only while no packet is on its way; the stream holds
  // the port from here on.
  if (state_ != State::kIdle || !pipeline_.ClaimRawStream()) {
    Log("File send refused: another file is being sent", false, false);
    ++notSent_;
    return;
  }
  pathText_.assign(commandPath);
  written_ = 0;
  inFlight_ = 0;
  lastTenth_ = 0;
  // A command text is code page text; the file system wants its own bytes.
  if (loader_.Start(Cp1251ToUtf8(commandPath)) == FileImageState::kFailed) {
    Finish(kFileAccessErrorText);
    return;
  }
  std::string line(kReadFileText);
  line += pathText_;
  line += "...";
  Log(line, true, false);
  state_ = State::kReading;
}

void FileSendNow::Tick() {
  switch (state_) {
    case State::kIdle:
      return;
    case State::kReading:
      switch (loader_.Step()) {
        case FileImageState::kLoaded:
          StartWriting();
          return;
        case FileImageState::kFailed:
          Finish("File not sent, " + loader_.Reason() + ": " + pathText_);
          return;
        default:
          return;
      }
    case State::kWriting:
      // As many writes as the driver takes at once, within a bound that
      // keeps the tick short.
      for (int i = 0; i < kWritesPerTick && state_ == State::kWriting; ++i) {
        // A busy writer still holds inFlight_, so the loop resumes on a later tick.
        if (pipeline_.RawWriteBusy()) return;
        if (!AccountWrite()) return;
        WriteNext();
      }
      return;
  }
}

bool FileSendNow::AccountWrite() {
  if (inFlight_ == 0) return true;
  // Capping at inFlight_ keeps written_ from counting more than was handed over. For a 20480-byte
  // write with 480 unsent, 20000 are counted and the send stops.
  const std::size_t unsent = std::min(pipeline_.LastUnsent(), inFlight_);
  written_ += inFlight_ - unsent;
  counters_.Sent += static_cast<uint32_t>(inFlight_ - unsent);
  inFlight_ = 0;
  if (unsent > 0) {
    // The writer has written why (port closed, stalled, write failed).
    Finish("File send stopped after " + std::to_string(written_) + " of " +
           std::to_string(Total()) + " bytes");
    return false;
  }
  LogProgress();
  return true;
}

void FileSendNow::Cancel() {
  if (state_ == State::kIdle) return;
  loader_.Cancel();
  // A write the driver already holds goes out; nothing after it.
  written_ += inFlight_ - std::min(inFlight_, pipeline_.PendingBytes());
  Finish("File send cancelled after " + std::to_string(written_) + " of " +
         std::to_string(Total()) + " bytes");
}

void FileSendNow::StartWriting() {
  if (loader_.Truncated()) Log(kFileSizeExceededText, true, true);
  std::string line(kSendingFileText);
  line += pathText_;
  line += "...";
  Log(line, true, true);
  state_ = State::kWriting;
  lastProgressMs_ = clock_.NowWeekMillis();
  WriteNext();
}


void FileSendNow::WriteNext() {
  if (written_ >= Total()) {
    Finish(kFileSendOkText);
    return;
  }
  inFlight_ = std::min(kWriteBytes, Total() - written_);
  // Only the first write waits for the port's output queue to drain. A refused write leaves
  // nothing in flight, so the next tick counts nothing and retries the same offset.
  if (!pipeline_.WriteRaw(loader_.Data() + written_, inFlight_, written_ > 0)) inFlight_ = 0;
}

void FileSendNow::Finish(std::string_view line) {
  const bool withCount = state_ == State::kWriting;
  // This also covers a loader failure in Start, where state_ is still kIdle but the claim was
  // already taken.
  if (state_ != State::kIdle || pipeline_.RawStreamClaimed()) pipeline_.ReleaseRawStream();
  state_ = State::kIdle;
  inFlight_ = 0;
  if (line != kFileSendOkText) ++notSent_;
  Log(line, withCount, withCount);
}

void FileSendNow::LogProgress() {
  // tenth is the completed tenth of the file: 61440 of 204800 bytes gives 3. A line is logged when
  // the tenth changes or kProgressMillis have passed, but not at the end, where Finish logs
  // instead.
  const int tenth = Total() == 0 ? 10 : static_cast<int>(written_ * 10 / Total());
  const int64_t now = clock_.NowWeekMillis();
  const int64_t since = WeekMillisSince(lastProgressMs_, now);
  if (written_ >= Total() || (tenth == lastTenth_ && since < kProgressMillis)) return;
  lastTenth_ = tenth;
  lastProgressMs_ = now;
  Log("Sent " + std::to_string(written_) + " of " + std::to_string(Total()) + " bytes", true,
      true);
}

void FileSendNow::Log(std::string_view text, bool withPortName, bool withCount) {
  pipeline_.LogSentLine(text, withPortName, withCount, loader_.Wanted());
}

}  // namespace lorvex
