/*
 * Builds the demo device's replies. Modbus frames are read as big-endian words, checked against
 * the register block, and answered with a read, an echoed write or an exception frame with its own
 * CRC. Text commands become CR LF lines. DemoRegisters holds the values that ModbusAnswer reads
 * and writes.
 */
#include "demo/demo_answers.h"

#include "demo/demo_frames.h"

namespace lorvex {
namespace {

constexpr uint8_t kIllegalFunction = 1;
constexpr uint8_t kIllegalAddress = 2;
constexpr uint8_t kIllegalValue = 3;
constexpr uint16_t kMaxReadCount = 125;

uint16_t WordAt(const std::vector<uint8_t>& frame, std::size_t i) {
  // Big-endian: bytes 0x03 0xE8 give 1000.
  return static_cast<uint16_t>(frame[i] << 8 | frame[i + 1]);
}

void AppendWord(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value & 0xFF));
}

std::vector<uint8_t> Exception(uint8_t address, uint8_t function, uint8_t code) {
  // An exception sets the top bit of the function, so function 3 comes back as 0x83, then the
  // code, then the CRC.
  std::vector<uint8_t> out{address, static_cast<uint8_t>(function | 0x80), code};
  AppendDemoCrc16(out);
  return out;
}

}  // namespace

DemoRegisters::DemoRegisters() {
  for (std::size_t i = 0; i < kCount; ++i) values_[i] = static_cast<uint16_t>(1000 * (i + 1));
}

void DemoRegisters::Drift(RandomSource& random) {
  for (uint16_t& value : values_) value = static_cast<uint16_t>(value + random.Below(3) - 1);
}

std::vector<uint8_t> ModbusAnswer(const std::vector<uint8_t>& frame, DemoRegisters& registers) {
  const uint8_t address = frame.at(0);
  const uint8_t function = frame.at(1);
  if ((function != 3 && function != 6) || frame.size() != 8) {
    return Exception(address, function, kIllegalFunction);
  }
  const uint16_t first = WordAt(frame, 2);
  const uint16_t second = WordAt(frame, 4);
  if (function == 6) {
    if (first >= DemoRegisters::kCount) return Exception(address, function, kIllegalAddress);
    registers.Set(first, second);
    return frame;
  }
  // The count is checked before the range, so a bad count gives exception 3 even with a bad start.
  // first + second is summed in int and cannot wrap: start 8 with count 3 reaches 11 > 10 and
  // gives exception 2.
  if (second == 0 || second > kMaxReadCount) return Exception(address, function, kIllegalValue);
  if (first + second > DemoRegisters::kCount) {
    return Exception(address, function, kIllegalAddress);
  }
  std::vector<uint8_t> out{address, function, static_cast<uint8_t>(2 * second)};
  for (uint16_t i = 0; i < second; ++i) AppendWord(out, registers.Get(first + i));
  AppendDemoCrc16(out);
  return out;
}

std::string TextAnswer(const DemoRequest& request) {
  const std::string command(request.bytes.begin(), request.bytes.end());
  constexpr std::string_view kEcho = "ECHO ";
  // Only kText is matched, so kTextTooLong answers ERR, and "ECHO " alone answers an empty line.
  if (request.kind == DemoRequest::Kind::kText) {
    if (command == "ID?") return std::string(kDemoIdentity) + "\r\n";
    if (command.starts_with(kEcho)) return command.substr(kEcho.size()) + "\r\n";
  }
  return "ERR\r\n";
}

}  // namespace lorvex
