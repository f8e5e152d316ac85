/*
 * Wraps one POSIX terminal descriptor. Open takes the device exclusively and non-blocking. Apply
 * puts it in raw mode with the chosen framing, sets listed rates through termios and any other
 * rate through SetArbitraryBaudRate, and then sets RTS. ReadBack decodes what the driver holds.
 * Failed calls become Error values through SerialErrnoError, which classes EIO, ENXIO and ENODEV
 * as device gone, while ModemLineError turns the errors of devices without modem lines into
 * kNotSupported. Each method that uses the port checks the descriptor first: a closed port gives
 * kDeviceGone, ReadStatus::kGone or, for the counters, false.
 */
#include "platform/serial_device.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/arbitrary_baud_rate.h"

namespace lorvex {
namespace {

// Pairs a numeric rate with the termios speed code that selects it.
struct StandardRate {
  uint32_t rate;
  speed_t code;
};

// Rates termios names directly; any other goes through termios2.
constexpr StandardRate kStandardRates[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},
    {150, B150},       {200, B200},       {300, B300},       {600, B600},
    {1200, B1200},     {1800, B1800},     {2400, B2400},     {4800, B4800},
    {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

// Searches the table in order. On a miss, code is left untouched, so the caller's default stays:
// 1843200 from the baud list is not in the table and returns false.
bool StandardRateCode(uint32_t rate, speed_t& code) {
  for (const StandardRate& r : kStandardRates) {
    if (r.rate == rate) {
      code = r.code;
      return true;
    }
  }
  return false;
}

// Any value other than 5, 6 or 7 gives CS8; Apply refuses values outside 5..8 before this is
// called.
tcflag_t DataBitsFlag(uint8_t bits) {
  switch (bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
  }
}

tcflag_t ParityFlags(Parity p) {
  switch (p) {
    case Parity::kOdd: return PARENB | PARODD;
    case Parity::kEven: return PARENB;
    // CMSPAR turns the parity bit into a fixed one: with PARODD it is mark, without it space.
    // ReadBack decodes the same pairs.
    case Parity::kMark: return PARENB | CMSPAR | PARODD;
    case Parity::kSpace: return PARENB | CMSPAR;
    case Parity::kNone: break;
  }
  return 0;
}

// The bits RawTermios clears before it sets the framing; CRTSCTS is cleared but never set again,
// so hardware flow control ends up off.
constexpr tcflag_t kFramingMask = CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS;

// Raw bytes in both directions, no parity check, no flow control, modem status
// lines ignored. VMIN 1 makes an empty non-blocking read fail with EAGAIN, so
// a read of 0 bytes means only one thing: the device has hung up.
termios RawTermios(const termios& current, const LineSettings& s) {
  // Starting from current keeps the c_cflag bits outside the mask and every control character
  // except VMIN and VTIME as the driver had them.
  termios t = current;
  t.c_iflag = 0;
  t.c_oflag = 0;
  t.c_lflag = 0;
  t.c_cflag &= ~kFramingMask;
  // CLOCAL makes the driver ignore DCD, so the port works without a carrier; CREAD enables the
  // receiver.
  t.c_cflag |= CREAD | CLOCAL | DataBitsFlag(s.dataBits) | ParityFlags(s.parity);
  // Both kOneAndHalf and kTwo set CSTOPB.
  if (s.stopBits != StopBits::kOne) t.c_cflag |= CSTOPB;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

// Compares only the three flag words, c_cflag and the two timing characters RawTermios writes;
// other c_cc entries are ignored.
bool SameTermios(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

bool IsGoneErrno(int err) { return err == EIO || err == ENXIO || err == ENODEV; }

// Errors of the modem-line ioctls from devices that have no modem lines.
bool IsNoModemLinesErrno(int err) { return err == ENOTTY || err == EINVAL || err == ENOTSUP; }

// what names the failing call in the message, such as "RTS" or "TIOCMGET".
Error ModemLineError(const char* what, int err) {
  if (IsNoModemLinesErrno(err)) {
    return Error::Make(ErrorCode::kNotSupported, "not supported by this device");
  }
  return SerialErrnoError(what, err);
}

}  // namespace

// The message is the call's name and the strerror text, for example "tcgetattr: " followed by the
// system's wording.
Error SerialErrnoError(const char* what, int err) {
  std::string message = what;
  message += ": ";
  message += std::strerror(err);
  return Error::Make(IsGoneErrno(err) ? ErrorCode::kDeviceGone : ErrorCode::kIo, message);
}

SerialDevice::~SerialDevice() { Close(); }

// Closing first means that a failed Open leaves the object closed, even if it held a port before.
Error SerialDevice::Open(const std::string& path) {
  Close();
  lastOpenErrno_ = 0;
  if (path.empty()) return Error::Make(ErrorCode::kNotFound, "no device path");
  // O_NOCTTY keeps the port from becoming the controlling terminal, O_NONBLOCK makes reads and
  // writes return EAGAIN instead of waiting, and O_CLOEXEC keeps the descriptor out of programs
  // started later.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // errno is saved at once, before close or strerror can change it.
    lastOpenErrno_ = errno;
    const ErrorCode code = lastOpenErrno_ == ENOENT ? ErrorCode::kNotFound : ErrorCode::kOpenFailed;
    return Error::Make(code, std::strerror(lastOpenErrno_));
  }
  // This failure sets no errno, so LastOpenErrno stays 0.
  if (!isatty(fd)) {
    ::close(fd);
    return Error::Make(ErrorCode::kOpenFailed, "not a serial device");
  }
  // Further opens by other programs fail with EBUSY while this one is open.
  if (ioctl(fd, TIOCEXCL) != 0) {
    lastOpenErrno_ = errno;
    ::close(fd);
    return SerialErrnoError("TIOCEXCL", lastOpenErrno_);
  }
  // fd_ is set only after every check passed, so a failed Open leaves it at -1.
  fd_ = fd;
  path_ = path;
  return Error::None();
}

void SerialDevice::Close() {
  if (fd_ < 0) return;
  // TIOCNXCL gives up exclusive mode, and its result is ignored. With fd_ at -1 the method returns
  // at once, so the destructor after an explicit Close does nothing.
  ioctl(fd_, TIOCNXCL);
  ::close(fd_);
  fd_ = -1;
}

Error SerialDevice::Apply(const LineSettings& s) {
  if (fd_ < 0) return Error::Make(ErrorCode::kDeviceGone, "port not open");
  if (s.baudRate == 0) return Error::Make(ErrorCode::kSettingsRejected, "baud rate 0");
  if (s.dataBits < 5 || s.dataBits > 8) {
    return Error::Make(ErrorCode::kSettingsRejected, "data bits must be 5..8");
  }
  termios current{};
  if (tcgetattr(fd_, &current) != 0) return SerialErrnoError("tcgetattr", errno);
  termios wanted = RawTermios(current, s);
  // B38400 is only a starting value. For a rate not in the table it goes unused, and the speed
  // fields of wanted stay those of current.
  speed_t code = B38400;
  const bool standard = StandardRateCode(s.baudRate, code);
  if (standard) {
    cfsetispeed(&wanted, code);
    cfsetospeed(&wanted, code);
  }
  uint32_t currentRate = 0;
  // GetBaudRate reads the rate the driver actually runs, including rates that termios cannot name.
  if (const int err = GetBaudRate(fd_, currentRate); err != 0) return SerialErrnoError("TCGETS2", err);
  // The presence check applies the settings every second; reprogramming an
  // unchanged line would disturb some adapters for nothing.
  const bool rateChanges = currentRate != s.baudRate;
  // For a listed rate, tcsetattr also runs when only the rate changes. For an unlisted rate it
  // runs only when the framing differs, and it comes before the termios2 call so that its old
  // speed fields cannot undo the new rate.
  if (!SameTermios(current, wanted) || (standard && rateChanges)) {
    if (tcsetattr(fd_, TCSANOW, &wanted) != 0) return SerialErrnoError("tcsetattr", errno);
  }
  // Example: 1843200 goes through SetArbitraryBaudRate, but only when the device does not already
  // run at it.
  if (!standard && rateChanges) {
    if (const int err = SetArbitraryBaudRate(fd_, s.baudRate); err != 0) {
      return SerialErrnoError("TCSETS2", err);
    }
  }
  // Stored before RTS is set, so ReadBack reports this handshake even when SetRts then fails.
  lastHandshake_ = s.handshake;
  // Every Apply sets RTS again: high when the user's switch or the kRtsOn handshake asks for it,
  // low otherwise.
  return SetRts(rtsHeld_ || s.handshake == Handshake::kRtsOn);
}

Error SerialDevice::ReadBack(LineSettings& out) const {
  if (fd_ < 0) return Error::Make(ErrorCode::kDeviceGone, "port not open");
  termios t{};
  if (tcgetattr(fd_, &t) != 0) return SerialErrnoError("tcgetattr", errno);
  uint32_t rate = 0;
  if (const int err = GetBaudRate(fd_, rate); err != 0) return SerialErrnoError("TCGETS2", err);
  out.baudRate = rate;
  // Any size field other than CS5, CS6 or CS7 reads back as 8 data bits.
  switch (t.c_cflag & CSIZE) {
    case CS5: out.dataBits = 5; break;
    case CS6: out.dataBits = 6; break;
    case CS7: out.dataBits = 7; break;
    default: out.dataBits = 8; break;
  }
  if ((t.c_cflag & PARENB) == 0) {
    out.parity = Parity::kNone;
  } else if ((t.c_cflag & CMSPAR) != 0) {
    out.parity = (t.c_cflag & PARODD) != 0 ? Parity::kMark : Parity::kSpace;
  } else {
    out.parity = (t.c_cflag & PARODD) != 0 ? Parity::kOdd : Parity::kEven;
  }
  // CSTOPB always reads back as kTwo, even with 5 data bits; SameFraming counts 1.5 and 2 as the
  // same.
  out.stopBits = (t.c_cflag & CSTOPB) != 0 ? StopBits::kTwo : StopBits::kOne;
  out.handshake = lastHandshake_;
  return Error::None();
}

Error SerialDevice::SetRts(bool on) {
  Error e = SetControlLine(ControlLine::kRts, on);
  // Only RTS through this path hides kNotSupported, so Apply succeeds on a pty; SetControlLine
  // still reports it for the user's switches.
  if (e.code == ErrorCode::kNotSupported) return Error::None();
  return e;
}

Error SerialDevice::SetControlLine(ControlLine line, bool on) {
  if (fd_ < 0) return Error::Make(ErrorCode::kDeviceGone, "port not open");
  // Any line other than kDtr means RTS.
  int bit = line == ControlLine::kDtr ? TIOCM_DTR : TIOCM_RTS;
  // TIOCMBIS raises and TIOCMBIC lowers only the bits passed; the other lines keep their level.
  if (ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit) != 0) {
    return ModemLineError(line == ControlLine::kDtr ? "DTR" : "RTS", errno);
  }
  return Error::None();
}

Error SerialDevice::ReadModemLines(ModemLines& out) const {
  if (fd_ < 0) return Error::Make(ErrorCode::kDeviceGone, "port not open");
  int bits = 0;
  if (ioctl(fd_, TIOCMGET, &bits) != 0) return ModemLineError("TIOCMGET", errno);
  out.cts = (bits & TIOCM_CTS) != 0;
  out.dsr = (bits & TIOCM_DSR) != 0;
  out.dcd = (bits & TIOCM_CD) != 0;
  out.ri = (bits & TIOCM_RNG) != 0;
  return Error::None();
}

bool SerialDevice::ReadLineChangeCounts(ModemLineCounts& out) const {
  if (fd_ < 0) return false;
  serial_icounter_struct counts{};
  if (ioctl(fd_, TIOCGICOUNT, &counts) != 0) return false;
  out.cts = counts.cts;
  out.dsr = counts.dsr;
  out.dcd = counts.dcd;
  out.ri = counts.rng;
  return true;
}

Error SerialDevice::WaitModemLineChange() const {
  if (fd_ < 0) return Error::Make(ErrorCode::kDeviceGone, "port not open");
  // TIOCMIWAIT takes the line mask as a value, not as a pointer.
  if (ioctl(fd_, TIOCMIWAIT, TIOCM_CTS | TIOCM_DSR | TIOCM_CD | TIOCM_RNG) != 0) {
    return ModemLineError("TIOCMIWAIT", errno);
  }
  return Error::None();
}

Error SerialDevice::SetBreak(bool on) {
  if (fd_ < 0) return Error::Make(ErrorCode::kDeviceGone, "port not open");
  if (ioctl(fd_, on ? TIOCSBRK : TIOCCBRK) != 0) return ModemLineError("break", errno);
  return Error::None();
}

Error SerialDevice::GetQueueCounts(QueueCounts& out) const {
  if (fd_ < 0) return Error::Make(ErrorCode::kDeviceGone, "port not open");
  int input = 0;
  int output = 0;
  if (ioctl(fd_, FIONREAD, &input) != 0) return SerialErrnoError("FIONREAD", errno);
  if (ioctl(fd_, TIOCOUTQ, &output) != 0) return SerialErrnoError("TIOCOUTQ", errno);
  // A negative count is clamped to 0.
  out.input = input > 0 ? static_cast<uint32_t>(input) : 0;
  out.output = output > 0 ? static_cast<uint32_t>(output) : 0;
  return Error::None();
}

bool SerialDevice::ReadLossCounters(LossCounters& out) const {
  if (fd_ < 0) return false;
  serial_icounter_struct counts{};
  if (ioctl(fd_, TIOCGICOUNT, &counts) != 0) return false;
  // The casts keep the low 32 bits, which is why the loss counters wrap at 2^32.
  out.overrun = static_cast<uint32_t>(counts.overrun);
  out.bufferOverrun = static_cast<uint32_t>(counts.buf_overrun);
  return true;
}

// Each difference is taken modulo 2^32 before it is widened: an earlier count of 4294967295 and a
// later one of 2 give 3. The sum is taken in 64 bits, so two large differences cannot overflow.
uint64_t BytesLostBetween(const SerialDevice::LossCounters& earlier,
                          const SerialDevice::LossCounters& later) {
  // Unsigned differences stay right across a wrap of either count.
  return uint64_t{static_cast<uint32_t>(later.overrun - earlier.overrun)} +
         uint64_t{static_cast<uint32_t>(later.bufferOverrun - earlier.bufferOverrun)};
}

SerialDevice::ReadResult SerialDevice::Read(uint8_t* buffer, std::size_t capacity) {
  if (fd_ < 0) return {0, ReadStatus::kGone};
  // A read of 0 bytes would return 0, which means a hang-up here, so capacity 0 returns kEmpty
  // without calling read.
  if (capacity == 0) return {0, ReadStatus::kEmpty};
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, capacity);
    if (n > 0) return {static_cast<std::size_t>(n), ReadStatus::kData};
    if (n == 0) return {0, ReadStatus::kGone};
    // A signal interrupted the read before any byte arrived; retrying loses nothing.
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return {0, ReadStatus::kEmpty};
    // errno is not kept: the caller learns only gone or error.
    return {0, IsGoneErrno(errno) ? ReadStatus::kGone : ReadStatus::kError};
  }
}

Error SerialDevice::Write(const uint8_t* data, std::size_t n, std::size_t& bytesWritten) {
  bytesWritten = 0;
  if (fd_ < 0) return Error::Make(ErrorCode::kDeviceGone, "port not open");
  // Zero bytes return at once, without calling write.
  if (n == 0) return Error::None();
  for (;;) {
    const ssize_t w = ::write(fd_, data, n);
    if (w >= 0) {
      // A short write still counts as success; the caller must send the rest again.
      bytesWritten = static_cast<std::size_t>(w);
      return Error::None();
    }
    if (errno == EINTR) continue;
    // A full queue is success with 0 bytes written; the caller tries again later.
    if (errno == EAGAIN || errno == EWOULDBLOCK) return Error::None();
    return SerialErrnoError("write", errno);
  }
}

Error SerialDevice::Purge() {
  if (fd_ < 0) return Error::Make(ErrorCode::kDeviceGone, "port not open");
  if (tcflush(fd_, TCIOFLUSH) != 0) return SerialErrnoError("tcflush", errno);
  return Error::None();
}

Error SerialDevice::PurgeInput() {
  if (fd_ < 0) return Error::Make(ErrorCode::kDeviceGone, "port not open");
  if (tcflush(fd_, TCIFLUSH) != 0) return SerialErrnoError("tcflush", errno);
  return Error::None();
}

Error SerialDevice::PurgeOutput() {
  if (fd_ < 0) return Error::Make(ErrorCode::kDeviceGone, "port not open");
  if (tcflush(fd_, TCOFLUSH) != 0) return SerialErrnoError("tcflush", errno);
  return Error::None();
}

}  // namespace lorvex
