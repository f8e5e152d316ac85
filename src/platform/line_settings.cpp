/*
 * Maps stored setting indices to the line enums and turns the enums into display text. Any index
 * out of range falls back to no parity, one stop bit or no handshake.
 */
#include "platform/line_settings.h"

namespace lorvex {

// Indices 0..4 are cast directly onto Parity's order; anything else, such as -1 or 7, gives no
// parity.
Parity ParityFromIndex(int index) {
  return index >= 0 && index <= 4 ? static_cast<Parity>(index) : Parity::kNone;
}

StopBits StopBitsFromIndex(int index) {
  return index >= 0 && index <= 2 ? static_cast<StopBits>(index) : StopBits::kOne;
}

// Only index 1 selects RTS handshake; every other value gives none.
Handshake HandshakeFromIndex(int index) { return index == 1 ? Handshake::kRtsOn : Handshake::kNone; }

const char* ParityText(Parity p) {
  switch (p) {
    case Parity::kOdd: return "ODD";
    case Parity::kEven: return "EVEN";
    case Parity::kMark: return "MARK";
    case Parity::kSpace: return "SPACE";
    case Parity::kNone: break;
  }
  return "NO";
}

const char* StopBitsText(StopBits s) {
  switch (s) {
    case StopBits::kOneAndHalf: return "1,5";
    case StopBits::kTwo: return "2";
    case StopBits::kOne: break;
  }
  return "1";
}

const char* HandshakeText(Handshake h) { return h == Handshake::kRtsOn ? "RTC/CTS" : "None"; }

// Handshake is not part of the text. For example, 9600 baud, 8 bits, even parity and one stop bit
// give "9600 8 EVEN 1".
std::string LineSettingsText(const LineSettings& s) {
  std::string text = std::to_string(s.baudRate);
  text += ' ';
  text += std::to_string(s.dataBits);
  text += ' ';
  text += ParityText(s.parity);
  text += ' ';
  text += StopBitsText(s.stopBits);
  return text;
}

// Stop bits are compared only as one versus longer, so 1.5 and 2 count as the same framing; baud
// rate, data bits and parity must match exactly.
bool SameFraming(const LineSettings& wanted, const LineSettings& taken) {
  const bool wantedLongStop = wanted.stopBits != StopBits::kOne;
  const bool takenLongStop = taken.stopBits != StopBits::kOne;
  return wanted.baudRate == taken.baudRate && wanted.dataBits == taken.dataBits &&
         wanted.parity == taken.parity && wantedLongStop == takenLongStop;
}

}  // namespace lorvex
