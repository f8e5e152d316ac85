/*
 * Sends a file through a timer-driven state machine. Start checks the port and the file size and
 * begins reading. ReadTick steps the loader until the image is complete. SendTick then turns each
 * slice into hex text and hands it to the pipeline. Tick ignores the paused state, so pausing
 * keeps the position and the remaining count. GoIdle resets the counters whenever a run ends, and
 * notSent_ counts runs that did not finish.
 */
#include "send/timed_file_sender.h"

#include "core/code_page.h"

namespace lorvex {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

TimedFileSender::TimedFileSender(const Clock& clock, Prompt& prompt, EventLog& events,
                                 SendPipeline& pipeline, EventAlerts& alerts,
                                 std::size_t chunkBytes)
    : clock_(clock),
      prompt_(prompt),
      events_(events),
      pipeline_(pipeline),
      alerts_(alerts),
      loader_(buffer_.data(), buffer_.size(), chunkBytes) {}

bool TimedFileSender::Start(const std::string& path) {
  if (Running()) return false;
  if (!pipeline_.IsPortOpen()) {
    pipeline_.AskToOpenPort();
    return false;
  }
  path_ = path;
  pathText_ = PathText(path);
  Event("Open file ");
  if (loader_.Start(path) == FileImageState::kFailed) {
    const std::string message = "Cannot read " + pathText_ + ": " + loader_.Reason();
    events_.WriteLogEvent(message, clock_.Now());
    prompt_.ShowMessage(message);
    return false;
  }
  // The size is known before the first byte is read.
  if (loader_.FileSize() >= kRefusedSize) {
    loader_.Cancel();
    Event("Large file! Max size 16MB. ");
    prompt_.ShowMessage(std::string(kLargeFileMessage));
    return false;
  }
  position_ = 0;
  remaining_ = 0;
  state_ = State::kReading;
  label_ = "Read file: 0%";
  return true;
}

void TimedFileSender::Stop() {
  if (!Running()) return;
  // A stop counts as not sent unless the final slice was already handed over, so stopping while
  // reading or paused always counts.
  if (state_ != State::kSending || remaining_ > 0 || !lastSliceGiven_) ++notSent_;
  loader_.Cancel();
  GoIdle();
}

void TimedFileSender::TogglePause() {
  if (state_ == State::kSending) {
    state_ = State::kPaused;
    Event("Pause send file ");
  } else if (state_ == State::kPaused) {
    state_ = State::kSending;
    Event("File upload continued ");
  }
}

void TimedFileSender::Tick() {
  if (state_ == State::kReading) {
    ReadTick();
  } else if (state_ == State::kSending) {
    SendTick();
  }
}

void TimedFileSender::ReadTick() {
  switch (loader_.Step()) {
    case FileImageState::kReading:
      label_ = "Read file: " + std::to_string(loader_.Percent()) + "%";
      return;
    case FileImageState::kLoaded:
      break;
    default: {
      // Idle first: the message may hold the window while timers run.
      GoIdle();
      ++notSent_;
      const std::string message = "File not sent, " + loader_.Reason() + ": " + pathText_;
      events_.WriteLogEvent(message, clock_.Now());
      prompt_.ShowMessage(message);
      return;
    }
  }
  // The port may close while the file is read; the whole image is then dropped and the run counts
  // as not sent.
  if (!pipeline_.IsPortOpen()) {
    GoIdle();
    ++notSent_;
    pipeline_.AskToOpenPort();
    return;
  }
  Event("Start send file ");
  remaining_ = loader_.Loaded();
  position_ = 0;
  state_ = State::kSending;
  label_.clear();
}

void TimedFileSender::SendTick() {
  // 1. The alert waits until the last slice has left the program.
  if (remaining_ == 0 || !pipeline_.IsPortOpen()) {
    if (remaining_ == 0 && lastSliceGiven_) {
      if (pipeline_.IsSending()) return;
      if (pipeline_.IsPortOpen()) alerts_.RaiseFileSentAlert(pathText_);
    } else if (remaining_ > 0) {
      ++notSent_;  // the port closed
    }
    GoIdle();
    return;
  }
  // 2.
  if (pipeline_.IsSending()) return;
  // 3.
  const std::size_t n = remaining_ < kSliceBytes ? remaining_ : kSliceBytes;
  const uint8_t* bytes = loader_.Data() + position_;
  // Each byte takes three characters, such as "AB ". Reserving a full slice once lets later slices
  // reuse the same storage.
  hex_.reserve(kSliceBytes * 3);
  hex_.clear();
  for (std::size_t i = 0; i < n; ++i) {
    hex_ += kHexDigits[bytes[i] >> 4];
    hex_ += kHexDigits[bytes[i] & 0x0F];
    hex_ += ' ';
  }
  const std::size_t before = position_;
  position_ += n;
  remaining_ -= n;
  // 6 before 5: a slice the pipeline did not take is taken again on the next
  // tick.
  slicePending_ = true;
  const SendOutcome outcome = pipeline_.SendPortData(hex_, {}, SendMode::kHex, true);
  slicePending_ = false;
  // Only kSent and kWriting count as taken; any other outcome rolls the position and the remaining
  // count back.
  if (outcome != SendOutcome::kSent && outcome != SendOutcome::kWriting) {
    remaining_ += n;
    position_ = before;
    return;
  }
  // 5.
  label_ = "SendFile: " + std::to_string(position_) + " " + std::to_string(remaining_);
  // This is set only once the last slice is accepted, so a later tick with nothing remaining waits
  // for the pipeline and then raises the alert.
  lastSliceGiven_ = remaining_ == 0;
}

void TimedFileSender::GoIdle() {
  state_ = State::kIdle;
  lastSliceGiven_ = false;
  position_ = 0;
  remaining_ = 0;
}

void TimedFileSender::Event(std::string_view head) {
  std::string line(head);
  line += pathText_;
  events_.WriteLogEvent(line, clock_.Now());
}

TimedFileSendView TimedFileSender::View() const {
  TimedFileSendView v;
  v.running = Running();
  // The pause button shows while sending or paused, but not while the file is still being read.
  v.pauseVisible = state_ == State::kSending || state_ == State::kPaused;
  v.paused = Paused();
  v.label = label_;
  return v;
}

}  // namespace lorvex
