#pragma once
// "Send File...": a file read into a 16 MiB buffer and sent in slices of
// 20480 bytes, one slice per tick of the timer TimerSendFile (1 ms) while the
// pipeline is free, each as a "HEX" packet through SendPortData, echoed and
// counted like any other packet. It can be paused (the position is kept),
// continued and stopped; the label shows "SendFile: " with the bytes taken so
// far and the bytes left.
//
// The file is read a chunk per tick as well, so the window stays responsive;
// "Stop send" cancels the reading too. A file that changes or fails while it
// is read is reported and nothing of it is sent.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/event_log.h"
#include "core/prompt.h"
#include "core/reserved_array.h"
#include "receive/event_alerts.h"
#include "send/file_image.h"
#include "send/send_pipeline.h"

namespace lorvex {

inline constexpr std::string_view kSendFileButtonCaption = "Send File...";
inline constexpr std::string_view kStopSendCaption = "Stop send";
inline constexpr std::string_view kPauseFileSendCaption = "Pause file send";
inline constexpr std::string_view kContinueFileSendCaption = "Continue file send";
inline constexpr std::string_view kLargeFileMessage = "Large file! Max size 16MB.";
// The window does not freeze while the file is read: the hint says what happens.
inline constexpr std::string_view kSendFileButtonHint =
    "Send a file to the port in packets of 20480 bytes; the file is read in parts while the "
    "program keeps working";

// What the buttons and the label show.
struct TimedFileSendView {
  bool running = false;       // Button49 "Stop send", bold and underlined
  bool pauseVisible = false;  // SendFilePause shown
  bool paused = false;        // its caption "Continue file send"
  std::string label;          // SendFileLavel
};

class TimedFileSender {
 public:
  static constexpr int kTimerMs = 1;
  static constexpr std::size_t kSliceBytes = 20480;
  // A file that fills the buffer to this size or more is refused.
  static constexpr int64_t kRefusedSize = int64_t{16 << 20} - 1;

  TimedFileSender(const Clock& clock, Prompt& prompt, EventLog& events, SendPipeline& pipeline,
                  EventAlerts& alerts, std::size_t chunkBytes = FileImageLoader::kChunkBytes);

  // Button49 while idle, after the file dialog (path in the file system's
  // bytes). False when nothing was started (port closed, file refused or
  // unreadable: said in a message and the event log).
  bool Start(const std::string& path);
  // Button49 while running ("Stop send"), also while the file is being read.
  void Stop();
  // SendFilePause.
  void TogglePause();
  // TimerSendFile; the timer runs exactly while TimerWanted() is true.
  void Tick();
  bool TimerWanted() const { return state_ == State::kReading || state_ == State::kSending; }

  bool Running() const { return state_ != State::kIdle; }
  bool Paused() const { return state_ == State::kPaused; }
  // True while a slice is handed to SendPortData: the history leaves it out.
  bool SlicePending() const { return slicePending_; }
  std::size_t Taken() const { return position_; }
  std::size_t Remaining() const { return remaining_; }
  TimedFileSendView View() const;
  // Files started that did not go out whole (unreadable, port closed, stopped).
  int NotSent() const { return notSent_; }

 private:
  enum class State : uint8_t { kIdle, kReading, kSending, kPaused };

  void ReadTick();
  void SendTick();
  void GoIdle();
  void Event(std::string_view head);

  const Clock& clock_;
  Prompt& prompt_;
  EventLog& events_;
  SendPipeline& pipeline_;
  EventAlerts& alerts_;
  ReservedArray<uint8_t> buffer_{kFileBufferBytes};
  FileImageLoader loader_;
  State state_ = State::kIdle;
  std::string path_;      // the file system's bytes
  std::string pathText_;  // as events show it
  std::size_t position_ = 0;
  std::size_t remaining_ = 0;
  bool slicePending_ = false;
  bool lastSliceGiven_ = false;
  int notSent_ = 0;  // the alert is due once the pipeline is free
  std::string hex_;  // the slice as "HEX" command text, reserved once
  std::string label_;
};

}  // namespace lorvex
