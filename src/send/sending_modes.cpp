#include "send/sending_modes.h"

#include "core/code_page.h"
#include "send/byte_by_byte.h"

namespace lorvex {
namespace {

// Clears a flag when the scope ends, however it ends.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

SendingModes::SendingModes(const SendingModesParts& parts)
    : clock_(parts.clock),
      prompt_(parts.prompt),
      pipeline_(parts.pipeline),
      connection_(parts.connection),
      fifo_(parts.fifo),
      periodic_(parts.clock.Now()) {}

void SendingModes::SetMode(SendingMode mode) {
  mode_ = mode;
  // In the first second after start-up (the stored mode applied, the
  // command-line program's options) tmrDelay starts TimerPeriod when it fires.
  if (mode_ == SendingMode::kPeriodic && !periodic_.StartUpDelayRunning()) periodic_.Start();
}

// --- Command file ---------------------------------------------------------------

ReadFileStep SendingModes::ToggleCommandFile() {
  if (fileLoaded_ || Loading()) {
    UnloadCommandFile();
    return ReadFileStep::kUnloaded;
  }
  return ReadFileStep::kAskForFile;
}

CommandFileLoadState SendingModes::LoadCommandFile(const std::string& path) {
  UnloadCommandFile();
  path_ = path;
  loadStart_ = clock_.Now();
  const CommandFileLoadState state = loader_.Start(path, list_);
  if (state != CommandFileLoadState::kReading) EndLoading(state);
  return state;
}

CommandFileLoadState SendingModes::ContinueLoading() {
  if (!loader_.Reading()) return loader_.State();
  const CommandFileLoadState state = loader_.Step();
  if (state != CommandFileLoadState::kReading) EndLoading(state);
  return state;
}

CommandFileLoadState SendingModes::LoadCommandFileNow(const std::string& path,
                                                      const std::function<bool()>& stop) {
  CommandFileLoadState state = LoadCommandFile(path);
  while (state == CommandFileLoadState::kReading) {
    if (stop && stop()) {
      CancelLoading();
      return CommandFileLoadState::kIdle;
    }
    state = ContinueLoading();
  }
  return state;
}

void SendingModes::EndLoading(CommandFileLoadState state) {
  switch (state) {
    case CommandFileLoadState::kLargeFile:
      prompt_.ShowMessage(std::string(kLargeFileText));
      [[fallthrough]];
    case CommandFileLoadState::kLoaded:
      fileLoaded_ = true;
      next_ = 0;
      selected_ = 0;
      break;
    case CommandFileLoadState::kInvalid:
      // What was wrong, when there is more to say than that no line was read.
      prompt_.ShowMessage(loader_.Reason().empty()
                              ? std::string(kInvalidCommandFileText)
                              : std::string(kInvalidCommandFileText) + "\n" + PathText(path_) +
                                    ": " + Utf8ToCp1251(loader_.Reason()));
      UnloadCommandFile();
      break;
    case CommandFileLoadState::kIdle:
    case CommandFileLoadState::kReading:
      break;
  }
}

bool SendingModes::LoadingShowsProgress() const {
  if (!Loading()) return false;
  const double elapsedMs = (clock_.Now() - loadStart_) * static_cast<double>(kMillisPerDay);
  return elapsedMs > static_cast<double>(kProgressAfterMs);
}

void SendingModes::CancelLoading() {
  if (Loading()) UnloadCommandFile();
}

void SendingModes::UnloadCommandFile() {
  loader_.Cancel();
  list_.Clear();
  path_.clear();
  fileLoaded_ = false;
  next_ = 0;
  selected_ = 0;
}

// --- Clicks -----------------------------------------------------------------------

ChoiceOutcome SendingModes::ChooseListLine(std::size_t index) {
  // The list is disabled while its click is handled: a modal message of the
  // send must not let a second click in.
  if (clickInProgress_ || !fileLoaded_ || index >= list_.Size()) return ChoiceOutcome::kIgnored;
  FlagScope busy(clickInProgress_);
  const std::string line(list_.Line(index));
  next_ = index;
  selected_ = index;
  if (mode_ == SendingMode::kWhenChoosing) {
    Send(line);
    return ChoiceOutcome::kSent;
  }
  panel_.commandLine = line;
  return ChoiceOutcome::kPutInCommandLine;
}

ChoiceOutcome SendingModes::ChooseCommand(std::string_view command) {
  if (mode_ == SendingMode::kWhenChoosing) {
    Send(command);
    return ChoiceOutcome::kSent;
  }
  panel_.commandLine.assign(command);
  return ChoiceOutcome::kPutInCommandLine;
}

void SendingModes::StartSendCommands() {
  if (!fileLoaded_ || Loading()) return;
  switch (mode_) {
    case SendingMode::kManual:
    case SendingMode::kAfterAnswer:
      if (next_ < list_.Size()) {
        SendNextLine();
      } else {
        next_ = 0;
        if (!cyclic_) prompt_.ShowMessage(std::string(kAllCommandsSentText));
      }
      break;
    case SendingMode::kPeriodic:
      periodic_.Start();
      break;
    case SendingMode::kWhenChoosing:
    case SendingMode::kByteByByte:
      break;
  }
  selected_ = next_ < list_.Size() ? next_ : 0;
}

// --- Timers and hand-offs ---------------------------------------------------------

void SendingModes::TimerTick() {
  // A modal message shown from a tick must not let the tick run again.
  if (inTimerTick_) return;
  FlagScope inTick(inTimerTick_);
  periodic_.TickDelay(clock_.Now());
  if (periodic_.Running()) PeriodTick();
  if (afterAnswerPending_ && !pipeline_.IsSending()) {
    afterAnswerPending_ = false;
    if (mode_ == SendingMode::kAfterAnswer && connection_.IsPortOpen()) AfterAnswerSend();
  }
}

void SendingModes::PeriodTick() {
  if (mode_ != SendingMode::kPeriodic || !connection_.IsPortOpen()) return;
  // A packet still on its way: this tick does not count, nothing is lost.
  if (Loading() || pipeline_.IsSending()) return;
  if (!periodic_.Due(clock_.NowWeekMillis())) return;
  if (!fileLoaded_) {
    SendCommandLine();
    return;
  }
  if (next_ < list_.Size()) {
    SendNextLine();
    return;
  }
  if (cyclic_) {
    next_ = 0;  // the first line goes out at the next due tick
    return;
  }
  periodic_.Stop();
  next_ = 0;
  prompt_.ShowMessage(std::string(kAllCommandsSentText));
}

void SendingModes::HousekeepingTick() {
  // A running pause line starts TimerPeriod itself when it ends; starting it
  // here would cut the pause short.
  if (cyclic_ && mode_ == SendingMode::kPeriodic && !periodic_.DelayRunning()) periodic_.Start();
}

void SendingModes::SendAfterAnswer() {
  if (mode_ != SendingMode::kAfterAnswer || !connection_.IsPortOpen()) return;
  if (!NoFurtherBytesWaiting() || Loading()) return;
  if (pipeline_.IsSending()) {
    afterAnswerPending_ = true;  // TimerTick sends once the packet is out
    return;
  }
  AfterAnswerSend();
}

void SendingModes::AfterAnswerSend() {
  if (!fileLoaded_) {
    if (!SendCommandLine()) afterAnswerPending_ = true;
    return;
  }
  if (next_ >= list_.Size()) {
    next_ = 0;
    if (!cyclic_) {
      prompt_.ShowMessage(std::string(kAllCommandsSentText));
      return;
    }
  }
  if (next_ < list_.Size() && !SendNextLine()) afterAnswerPending_ = true;
}

bool SendingModes::NoFurtherBytesWaiting() {
  SerialDevice* device = connection_.Device();
  if (device == nullptr) return false;
  SerialDevice::QueueCounts queues;
  if (device->GetQueueCounts(queues).failed()) return false;
  // The reader thread moves the driver's bytes into the FIFO at once, so the
  // bytes not yet cut into packets wait there.
  return queues.input == 0 && fifo_.Count() == 0;
}

void SendingModes::CheckSendDataAftConnect() {
  if (fileLoaded_) {
    StartSendCommands();
  } else {
    SendCommandLine();
  }
}

std::string SendingModes::SendByteByByte(std::string_view line, std::string_view suffix,
                                         SendMode mode) {
  const ByteByByteItem item = SplitByteByByte(line, mode);
  const SendOutcome outcome =
      pipeline_.SendPortData(item.send, item.withSuffix ? suffix : std::string_view(), mode, true);
  if (outcome == SendOutcome::kBusy) return std::string(line);  // nothing taken
  panel_.commandLine = item.rest;
  return item.rest;
}

// --- Sending ----------------------------------------------------------------------

bool SendingModes::Send(std::string_view text) {
  return pipeline_.SendPortData(text, panel_.suffix, panel_.sendMode, true) != SendOutcome::kBusy;
}

bool SendingModes::SendCommandLine() {
  // A copy: a modal message of the send may let the window change the line.
  const std::string line = panel_.commandLine;
  return Send(line);
}

bool SendingModes::SendNextLine() {
  const std::string line(list_.Line(next_));
  if (!Send(line)) return false;
  // The send may have dropped the file (a modal dialog lets the user click).
  if (!fileLoaded_) return true;
  ++next_;
  selected_ = next_ < list_.Size() ? next_ : 0;
  return true;
}

}  // namespace lorvex
