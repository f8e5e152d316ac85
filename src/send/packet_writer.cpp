#include "send/packet_writer.h"

#include <algorithm>
#include <string>

namespace lorvex {

PacketWriter::PacketWriter(const Clock& clock, MainPortConnection& connection, EventLog& events)
    : clock_(clock), connection_(connection), events_(events) {}

bool PacketWriter::Start(const uint8_t* data, std::size_t n, bool continuation) {
  data_ = data;
  size_ = n;
  done_ = 0;
  lastUnsent_ = 0;
  lastOutputQueue_ = UINT32_MAX;
  state_ = continuation ? State::kWriting : State::kAwaitDrain;
  ArmStallDeadline();
  return Continue();
}

bool PacketWriter::Continue() {
  if (state_ == State::kIdle) return false;
  if (connection_.Device() == nullptr) return Finish(Remaining(), "port closed");
  if (state_ == State::kAwaitDrain && !AwaitDrain()) return false;
  return WriteMore();
}

// Waits until the previous packet has left the driver. Received bytes are
// never discarded here: the reader thread takes them from the driver as they
// come, and a purge between its reads would throw requests away that the
// device has already sent. Only an output that is stuck is discarded, and
// only the output.
bool PacketWriter::AwaitDrain() {
  SerialDevice* device = connection_.Device();
  SerialDevice::QueueCounts counts;
  // A failing status query means the device is gone; the write will tell.
  if (!device->GetQueueCounts(counts).failed() && counts.output != 0) {
    if (counts.output < lastOutputQueue_) {
      lastOutputQueue_ = counts.output;
      ArmStallDeadline();
      return false;
    }
    if (!Stalled()) return false;
    Event("Port output queue not sent in time, " + std::to_string(counts.output) + " bytes left");
    // A device that cannot purge is gone: the write that follows says so.
    (void)device->PurgeOutput();
  }
  state_ = State::kWriting;
  ArmStallDeadline();
  return true;
}

bool PacketWriter::WriteMore() {
  SerialDevice* device = connection_.Device();
  while (done_ < size_) {
    std::size_t written = 0;
    if (Error e = device->Write(data_ + done_, size_ - done_, written); e.failed()) {
      return Finish(Remaining(), e.message.c_str());
    }
    if (written == 0) break;
    done_ += written;
    ArmStallDeadline();
  }
  if (done_ == size_) return Finish(0, nullptr);
  if (Stalled()) return Finish(Remaining(), "port did not take the data in time");
  return false;
}

bool PacketWriter::Finish(std::size_t unsent, const char* why) {
  if (unsent != 0)
    Event(std::string("Packet not sent whole, ") + why + ", " + std::to_string(unsent) +
          " bytes not sent");
  lastUnsent_ = unsent;
  state_ = State::kIdle;
  data_ = nullptr;
  return true;
}

void PacketWriter::ArmStallDeadline() { progressAt_ = clock_.Now(); }

bool PacketWriter::Stalled() const {
  const LineSettings& s = connection_.AppliedSettings();
  const uint64_t baud = std::max<uint32_t>(s.baudRate, 1);
  const uint64_t bitsPerChar = 1u + s.dataBits + (s.parity != Parity::kNone ? 1u : 0u) +
                               (s.stopBits != StopBits::kOne ? 2u : 1u);
  const int64_t bound =
      kStallBaseMillis + static_cast<int64_t>(kStallChars * bitsPerChar * 1000u / baud);
  const double elapsedMs = (clock_.Now() - progressAt_) * static_cast<double>(kMillisPerDay);
  return elapsedMs >= static_cast<double>(bound);
}

void PacketWriter::Event(const std::string& message) {
  events_.WriteLogEvent(message, clock_.Now());
}

}  // namespace lorvex
