#pragma once
// Writes one packet to the main port without holding the window: it waits for
// the driver to finish the previous packet, hands over what the driver
// accepts now and keeps the rest for the next ticks. It never discards
// received bytes; a stuck output queue is purged, the input queue never.
// A 65000-byte packet at 1200 baud takes about nine minutes; the window keeps
// running meanwhile, and the pipeline counts as sending.
//
// Every wait is bounded: when the driver makes no progress (its output queue
// does not shrink, it accepts no byte) for one second plus the time of 64
// characters at the port's rate, the writer goes on (while waiting for the
// queue) or gives the rest up (while writing) and writes an event line.

#include <cstddef>
#include <cstdint>

#include "core/clock.h"
#include "core/event_log.h"
#include "ports/main_port_connection.h"

namespace lorvex {

class PacketWriter {
 public:
  static constexpr int64_t kStallBaseMillis = 1000;
  static constexpr uint32_t kStallChars = 64;

  PacketWriter(const Clock& clock, MainPortConnection& connection, EventLog& events);

  // True while a packet is held: waiting for the driver, or partly written.
  bool Busy() const { return state_ != State::kIdle; }
  // Takes the packet; the bytes must stay unchanged until the writer is idle
  // again. Returns true when the packet is already finished (all handed to the
  // driver, or given up). A continuation of the bytes just written (the next
  // part of one file) does not wait for the driver to drain first.
  bool Start(const uint8_t* data, std::size_t n, bool continuation = false);
  // Tick: carries on with the packet held. Returns true when this call
  // finished it; false when idle or still busy.
  bool Continue();

  // Bytes of the current packet not yet handed to the driver.
  std::size_t Remaining() const { return size_ - done_; }
  // Bytes the last finished packet gave up (port closed, write failed, stall).
  std::size_t LastUnsent() const { return lastUnsent_; }

 private:
  enum class State { kIdle, kAwaitDrain, kWriting };

  bool AwaitDrain();
  bool WriteMore();
  bool Finish(std::size_t unsent, const char* why);
  void ArmStallDeadline();
  bool Stalled() const;
  void Event(const std::string& message);

  const Clock& clock_;
  MainPortConnection& connection_;
  EventLog& events_;

  State state_ = State::kIdle;
  const uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t done_ = 0;
  uint32_t lastOutputQueue_ = 0;
  TimeStamp progressAt_ = 0.0;
  std::size_t lastUnsent_ = 0;
};

}  // namespace lorvex
