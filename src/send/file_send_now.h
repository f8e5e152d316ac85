#pragma once
// "[sendfile:]" + path: a whole file sent to the main port as it is, past the
// encoder (no byte actions, no byte-value table, binary log or packet
// counters; only the sent-byte counter), with its progress in the log.
//
// The window never waits for it: the file is read a chunk per tick and then
// handed to the pipeline's packet writer in writes of 20480 bytes, which the
// driver takes as fast as the line allows. From the request to the last write
// the pipeline counts as sending, so every other request waits its turn and
// nothing is sent in between. Received input is never purged. A file that
// cannot be read whole, or changes while it is read, sends nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/event_log.h"
#include "core/reserved_array.h"
#include "core/traffic_counters.h"
#include "send/file_image.h"
#include "send/send_pipeline.h"

namespace lorvex {

inline constexpr std::string_view kReadFileText = "Read file: ";
inline constexpr std::string_view kSendingFileText = "Sending file: ";
inline constexpr std::string_view kFileSendOkText = "File send OK ";
inline constexpr std::string_view kFileSizeExceededText = "File size exceeded 16 MB ";
inline constexpr std::string_view kFileAccessErrorText =
    "File access error or file does not exist";

class FileSendNow {
 public:
  static constexpr std::size_t kWriteBytes = 20480;
  // A progress line at least every this many milliseconds while writing, and
  // at each tenth of the file.
  static constexpr int64_t kProgressMillis = 10'000;
  // Writes of one tick at most (1.25 MiB), when the driver takes them all.
  static constexpr int kWritesPerTick = 64;

  FileSendNow(const Clock& clock, SendPipeline& pipeline, TrafficCounters& counters,
              std::size_t chunkBytes = FileImageLoader::kChunkBytes);

  // The pipeline's hook: the path as it stands in the command text (code page).
  void Start(std::string_view commandPath);
  // RxTimer: reads the next chunk or hands the next write to the pipeline.
  void Tick();
  // Stops reading or writing; the log says how far the file got.
  void Cancel();

  bool Active() const { return state_ != State::kIdle; }
  // Bytes of the file written so far, and the bytes to write.
  std::size_t Written() const { return written_; }
  std::size_t Total() const { return loader_.Wanted(); }
  // Files asked for that did not go out whole (refused, unreadable, stopped).
  int NotSent() const { return notSent_; }

 private:
  enum class State : uint8_t { kIdle, kReading, kWriting };

  void StartWriting();
  void WriteNext();
  // The write the pipeline has finished: counted; false when it was given up.
  bool AccountWrite();
  void Finish(std::string_view line);
  void LogProgress();
  void Log(std::string_view text, bool withPortName, bool withCount);

  const Clock& clock_;
  SendPipeline& pipeline_;
  TrafficCounters& counters_;
  ReservedArray<uint8_t> buffer_{kFileBufferBytes};
  FileImageLoader loader_;
  State state_ = State::kIdle;
  std::string pathText_;  // the path as the log shows it (code page)
  std::size_t written_ = 0;
  std::size_t inFlight_ = 0;  // bytes of the write the writer holds
  int lastTenth_ = 0;
  int notSent_ = 0;
  int64_t lastProgressMs_ = 0;
};

}  // namespace lorvex
