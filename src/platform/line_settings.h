#pragma once
// The line settings of a serial port as the user chooses them: rate, data
// bits, parity, stop bits and whether RTS is held on. Plain values, shared by
// the main port and the additional ports.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lorvex {

// The items of every baud-rate list (a rate may be typed as well).
inline constexpr std::array<std::string_view, 12> kBaudRateItems = {
    "1200",  "2400",  "4800",   "9600",   "19200",  "38400",
    "57600", "115200", "230400", "460800", "921600", "1843200"};

// Index order of the parity list: "NO", "ODD", "EVEN", "MARK", "SPACE".
enum class Parity : uint8_t { kNone = 0, kOdd = 1, kEven = 2, kMark = 3, kSpace = 4 };

// Index order of the stop-bits list: "1", "1,5", "2". The kernel offers one
// long-stop setting (CSTOPB); with 5 data bits a UART sends 1.5 stop bits for
// it, with 6..8 data bits 2. Both kOneAndHalf and kTwo map to it.
enum class StopBits : uint8_t { kOne = 0, kOneAndHalf = 1, kTwo = 2 };

// Index order of the handshake list: "None", "RTC/CTS". kRtsOn raises RTS and
// keeps it raised; it enables no flow control.
enum class Handshake : uint8_t { kNone = 0, kRtsOn = 1 };

struct LineSettings {
  uint32_t baudRate = 1200;
  uint8_t dataBits = 8;  // 5..8
  Parity parity = Parity::kNone;
  StopBits stopBits = StopBits::kOne;
  Handshake handshake = Handshake::kNone;

  bool operator==(const LineSettings&) const = default;
};

// A list index outside the list gives the first item.
Parity ParityFromIndex(int index);
StopBits StopBitsFromIndex(int index);
Handshake HandshakeFromIndex(int index);

// "NO", "ODD", "EVEN", "MARK", "SPACE"
const char* ParityText(Parity p);
// "1", "1,5", "2"
const char* StopBitsText(StopBits s);
// "None", "RTC/CTS"
const char* HandshakeText(Handshake h);

// "115200 8 EVEN 1": rate, data bits, parity text and stop-bits text.
std::string LineSettingsText(const LineSettings& s);

// True when the device took the same rate, data bits, parity and stop bits
// (1.5 and 2 stop bits count as the same, see StopBits). RTS is not compared.
bool SameFraming(const LineSettings& wanted, const LineSettings& taken);

}  // namespace lorvex
