#pragma once
// What the demo device hears on its line, cut into requests. One byte stream
// carries Modbus RTU frames and text commands ending in CR; the parser tells
// them apart by the first byte of each request:
// - 17 (the device's slave address) starts a Modbus frame. Functions 3 and 6
//   are complete at eight bytes; any other function once the bytes so far end
//   with their own CRC (at most 256 bytes). A frame whose CRC is wrong is
//   dropped without a word, as a real slave drops it.
// - A printable character starts a text command, which CR ends (an LF after
//   the CR is skipped). A command longer than 256 characters is reported as
//   such once its CR comes.
// - Any other byte starts a frame for another slave: everything up to the
//   next silence of the line is ignored.
// Bytes may come in any chunks; the state carries over between Feed calls.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lorvex {

struct DemoRequest {
  enum class Kind {
    kModbus,       // bytes: the whole frame, CRC included and correct
    kText,         // bytes: the command without its CR
    kTextTooLong,  // a command over kMaxTextLength characters; bytes empty
  };
  Kind kind = Kind::kText;
  std::vector<uint8_t> bytes;

  bool operator==(const DemoRequest&) const = default;
};

class DemoRequestParser {
 public:
  static constexpr uint8_t kSlaveAddress = 17;
  static constexpr std::size_t kMaxFrameLength = 256;
  static constexpr std::size_t kMaxTextLength = 256;

  // Appends each request the bytes complete to out.
  void Feed(const uint8_t* data, std::size_t n, std::vector<DemoRequest>& out);
  // The line has been silent for longer than a Modbus frame may pause: a
  // frame in progress (ours or another slave's) is over. A text command is
  // kept: a user may type it slowly.
  void LineSilent();
  // Whether a Modbus frame (ours or another slave's) is in progress.
  bool InFrame() const { return state_ == State::kFrame || state_ == State::kForeignFrame; }

 private:
  enum class State { kIdle, kFrame, kForeignFrame, kText, kTextTooLong };
  void FeedByte(uint8_t b, std::vector<DemoRequest>& out);
  void FrameByte(uint8_t b, std::vector<DemoRequest>& out);

  State state_ = State::kIdle;
  std::vector<uint8_t> pending_;
};

}  // namespace lorvex
