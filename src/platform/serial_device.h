#pragma once
// A serial device on POSIX termios: opened read/write, exclusive, with
// non-blocking reads. Applying the line settings doubles as the presence test:
// it fails once the device is gone.
//
// Linux behaviour this class is written for:
// - FIONREAD caps at 4095 on ttys and may lag a write, so callers drain with
//   Read() until it reports kEmpty rather than trusting InputCount().
// - A pty ignores the rate's effect and forces 8 data bits without parity; it
//   refuses the modem-line ioctls, so failing to set RTS there is not an error.
// - A device that is unplugged gives POLLHUP, read() returning 0 and ioctls
//   failing with EIO: every one of these is reported as ErrorCode::kDeviceGone.
//
// The descriptor may be polled and read by one thread while another writes or
// queries it; Open and Close must not run while another thread uses it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/error.h"
#include "platform/line_settings.h"
#include "platform/modem_lines.h"

namespace lorvex {

class SerialDevice {
 public:
  SerialDevice() = default;
  ~SerialDevice();
  SerialDevice(const SerialDevice&) = delete;
  SerialDevice& operator=(const SerialDevice&) = delete;

  // Opens an existing device path; closes any earlier one first. The error's
  // message is the reason alone, as the system words it ("Permission
  // denied"); the caller knows the path.
  Error Open(const std::string& path);
  // The system's error number of the last failed Open (0 after a success or
  // a failure that had none, such as a path that is not a terminal).
  int LastOpenErrno() const { return lastOpenErrno_; }
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }
  // For poll() by a reader thread; -1 when closed.
  int Fd() const { return fd_; }

  // Raw mode with the given framing; any rate, non-standard ones included.
  // A rate of 0 is refused (on termios it would hang up the line).
  Error Apply(const LineSettings& s);
  // What the device actually holds after Apply (handshake copied from the
  // last Apply, as it cannot be read back from every device).
  Error ReadBack(LineSettings& out) const;
  // Raises or lowers RTS; devices without modem lines (ptys) are not an error.
  Error SetRts(bool on);
  // Raises or lowers DTR or RTS; ErrorCode::kNotSupported from a device
  // without modem lines (a pty), for the user's switches to say so.
  enum class ControlLine { kDtr, kRts };
  Error SetControlLine(ControlLine line, bool on);
  // The user's RTS switch: Apply raises RTS while it is on or the handshake
  // holds RTS, and lowers it otherwise.
  void HoldRts(bool on) { rtsHeld_ = on; }

  // The input lines now (TIOCMGET); kNotSupported without modem lines.
  Error ReadModemLines(ModemLines& out) const;
  // How often each input line changed (TIOCGICOUNT); false where the driver
  // keeps no such counts.
  bool ReadLineChangeCounts(ModemLineCounts& out) const;
  // Blocks until CTS, DSR, DCD or RI changes (TIOCMIWAIT). kNotSupported at
  // once where the driver cannot wait; kIo with EINTR when a signal woke it.
  Error WaitModemLineChange() const;
  // Starts (on) or ends a break on the transmit line (TIOCSBRK, TIOCCBRK).
  // A pty takes both without acting on them: callers ask ReadModemLines
  // whether the device is a real line first.
  Error SetBreak(bool on);

  struct QueueCounts {
    uint32_t input = 0;   // bytes waiting to be read (FIONREAD)
    uint32_t output = 0;  // bytes not yet sent (TIOCOUTQ)
  };
  Error GetQueueCounts(QueueCounts& out) const;

  // What the driver counts of received bytes it had to drop (TIOCGICOUNT): a
  // hardware overrun of the UART and a full receive buffer in the kernel. Each
  // is a count of events, at least one byte each; both wrap at 2^32.
  struct LossCounters {
    uint32_t overrun = 0;
    uint32_t bufferOverrun = 0;
  };
  // False where the driver keeps no such counts (a pty) or the query fails.
  bool ReadLossCounters(LossCounters& out) const;

  enum class ReadStatus { kData, kEmpty, kGone, kError };
  struct ReadResult {
    std::size_t bytes = 0;
    ReadStatus status = ReadStatus::kEmpty;
  };
  // One non-blocking read of at most capacity bytes.
  ReadResult Read(uint8_t* buffer, std::size_t capacity);

  // One non-blocking write; bytesWritten may be short (0 when the queue is
  // full). Error kDeviceGone or kIo on failure.
  Error Write(const uint8_t* data, std::size_t n, std::size_t& bytesWritten);
  // Discards both driver queues (tcflush TCIOFLUSH).
  Error Purge();
  // Discards only what was received and not read (tcflush TCIFLUSH). After the
  // output has drained this is all a purge should do: on a pseudo-terminal,
  // discarding the output would also take bytes the peer has not read yet.
  Error PurgeInput();
  // Discards only what was written and not yet sent (tcflush TCOFLUSH): a
  // stuck output goes, received bytes stay.
  Error PurgeOutput();

 private:
  int fd_ = -1;
  std::string path_;
  Handshake lastHandshake_ = Handshake::kNone;
  bool rtsHeld_ = false;
  int lastOpenErrno_ = 0;
};

// Bytes dropped between two readings of the loss counters.
uint64_t BytesLostBetween(const SerialDevice::LossCounters& earlier,
                          const SerialDevice::LossCounters& later);

// Errno of a failed call turned into an Error value; EIO, ENXIO and ENODEV
// mean the device is gone.
Error SerialErrnoError(const char* what, int err);

}  // namespace lorvex
