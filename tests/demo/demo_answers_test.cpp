// The demo device's answers to Modbus frames and text commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/demo_answers.h"
#include "demo/demo_frames.h"

namespace lorvex {
namespace {

using Bytes = std::vector<uint8_t>;

// Appends the device's CRC, so cases are written without it and compared whole.
Bytes WithCrc(Bytes frame) {
  AppendDemoCrc16(frame);
  return frame;
}

// Always draws the same lot.
class FixedRandom final : public RandomSource {
 public:
  explicit FixedRandom(uint32_t lot) : lot_(lot) {}
  // Returns lot_ modulo bound, so every call with the same bound gives the same draw.
  uint32_t Below(uint32_t bound) override { return lot_ % bound; }

 private:
  uint32_t lot_;
};

TEST(DemoAnswers, ModbusReadsWritesAndExceptions) {
  DemoRegisters registers;
  struct Case {
    const char* name;
    Bytes request;  // without CRC
    Bytes answer;   // without CRC
  };
  // The cases run in order on one register set, so the read of 8 and 9 returns the value written
  // to register 9 just before.
  const std::vector<Case> cases = {
      {"read two from 0", {0x11, 0x03, 0x00, 0x00, 0x00, 0x02},
       {0x11, 0x03, 0x04, 0x03, 0xE8, 0x07, 0xD0}},
      {"write 9", {0x11, 0x06, 0x00, 0x09, 0xBE, 0xEF}, {0x11, 0x06, 0x00, 0x09, 0xBE, 0xEF}},
      {"read back 8 and 9", {0x11, 0x03, 0x00, 0x08, 0x00, 0x02},
       {0x11, 0x03, 0x04, 0x23, 0x28, 0xBE, 0xEF}},
      {"read past 9", {0x11, 0x03, 0x00, 0x09, 0x00, 0x02}, {0x11, 0x83, 0x02}},
      {"read none", {0x11, 0x03, 0x00, 0x00, 0x00, 0x00}, {0x11, 0x83, 0x03}},
      {"read 126", {0x11, 0x03, 0x00, 0x00, 0x00, 0x7E}, {0x11, 0x83, 0x03}},
      {"write 10", {0x11, 0x06, 0x00, 0x0A, 0x00, 0x01}, {0x11, 0x86, 0x02}},
      {"function 16", {0x11, 0x10, 0x00, 0x00, 0x00, 0x01, 0x02, 0x00, 0x01}, {0x11, 0x90, 0x01}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The CRC is appended to both the request and the expected answer, so a wrong CRC in the
    // answer fails the comparison.
    EXPECT_EQ(ModbusAnswer(WithCrc(c.request), registers), WithCrc(c.answer));
  }
}

TEST(DemoAnswers, RegistersDriftByOneStepAtATime) {
  DemoRegisters registers;
  FixedRandom up(2);
  FixedRandom down(0);
  FixedRandom stay(1);
  // Register 0 reads 1000 at first, and two draws with lot 2 bring it to 1002; register 9 ends one
  // above its start after up, up, down and stay.
  registers.Drift(up);
  registers.Drift(up);
  EXPECT_EQ(registers.Get(0), 1002);
  registers.Drift(down);
  registers.Drift(stay);
  EXPECT_EQ(registers.Get(9), 10001);
}

TEST(DemoAnswers, TextCommands) {
  const auto text = [](const std::string& s) {
    return DemoRequest{DemoRequest::Kind::kText, Bytes(s.begin(), s.end())};
  };
  EXPECT_EQ(TextAnswer(text("ID?")), "Lorvex demo device 1.0\r\n");
  EXPECT_EQ(TextAnswer(text("ECHO hello world")), "hello world\r\n");
  EXPECT_EQ(TextAnswer(text("ECHO ")), "\r\n");
  // Commands are matched exactly: no missing argument, no other letter case and no trailing blank.
  for (const char* other : {"ECHO", "id?", "ID? ", "HELP"}) {
    EXPECT_EQ(TextAnswer(text(other)), "ERR\r\n") << other;
  }
  // An over-long text request gets ERR, whatever its bytes.
  EXPECT_EQ(TextAnswer(DemoRequest{DemoRequest::Kind::kTextTooLong, {}}), "ERR\r\n");
}

}  // namespace
}  // namespace lorvex
