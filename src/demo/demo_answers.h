#pragma once
// How the demo device answers: the ten holding registers of its Modbus slave
// and the answers to Modbus frames and text commands.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/random_source.h"
#include "demo/demo_requests.h"

namespace lorvex {

// The device's name and version line, the answer to "ID?".
inline constexpr std::string_view kDemoIdentity = "Lorvex demo device 1.0";

// Holding registers 0..9. They start at 1000, 2000, .. 10000 and drift: each
// Drift() moves every one by -1, 0 or +1 (a write by the master moves it
// elsewhere, from where it drifts on).
class DemoRegisters {
 public:
  static constexpr std::size_t kCount = 10;
  DemoRegisters();
  uint16_t Get(std::size_t address) const { return values_.at(address); }
  void Set(std::size_t address, uint16_t value) { values_.at(address) = value; }
  void Drift(RandomSource& random);

 private:
  std::array<uint16_t, kCount> values_{};
};

// The answer to a Modbus frame for the device (a DemoRequest of kind
// kModbus, its CRC checked): function 3 reads 1..125 registers, function 6
// writes one and echoes the request; a register outside 0..9 gives exception
// 2, a count outside 1..125 exception 3, any other function exception 1.
std::vector<uint8_t> ModbusAnswer(const std::vector<uint8_t>& frame, DemoRegisters& registers);

// The answer to a text command, with its CR LF: "ID?" the identity, "ECHO
// <text>" the text, anything else "ERR".
std::string TextAnswer(const DemoRequest& request);

}  // namespace lorvex
