/*
 * Splits the device's input into requests byte by byte with a small state machine. FeedByte picks
 * the kind from the first byte, FrameByte grows a Modbus frame until it is complete or dropped,
 * and pending_ carries bytes between Feed calls. LineSilent is the only way out of a frame for
 * another slave.
 */
#include "demo/demo_requests.h"

#include "demo/demo_frames.h"

namespace lorvex {
namespace {

constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
// Functions 3 (read holding registers) and 6 (write one register): address,
// function, two words, CRC.
constexpr std::size_t kFixedRequestLength = 8;

bool Printable(uint8_t b) { return b >= 0x20 && b <= 0x7E; }

bool EndsWithItsCrc(const std::vector<uint8_t>& frame) {
  // Address, function and two CRC bytes are the least a frame can hold.
  if (frame.size() < 4) return false;
  const std::size_t body = frame.size() - 2;
  const uint16_t crc = DemoCrc16(frame.data(), body);
  return frame[body] == (crc & 0xFF) && frame[body + 1] == (crc >> 8);
}

}  // namespace

void DemoRequestParser::Feed(const uint8_t* data, std::size_t n, std::vector<DemoRequest>& out) {
  for (std::size_t i = 0; i < n; ++i) FeedByte(data[i], out);
}

void DemoRequestParser::LineSilent() {
  if (!InFrame()) return;
  state_ = State::kIdle;
  pending_.clear();
}

void DemoRequestParser::FeedByte(uint8_t b, std::vector<DemoRequest>& out) {
  switch (state_) {
    case State::kIdle:
      if (b == kCr || b == kLf) return;  // an empty command, or the LF of CR LF
      if (b == kSlaveAddress) {
        state_ = State::kFrame;
        pending_.assign(1, b);
      } else if (Printable(b)) {
        state_ = State::kText;
        pending_.assign(1, b);
      } else {
        state_ = State::kForeignFrame;
      }
      return;
    case State::kFrame:
      FrameByte(b, out);
      return;
    case State::kForeignFrame:
      return;
    case State::kText:
      if (b == kCr) {
        out.push_back(DemoRequest{DemoRequest::Kind::kText, std::move(pending_)});
        // Clearing after the move gives pending_ a known empty state.
        pending_.clear();
        state_ = State::kIdle;
      } else if (pending_.size() == kMaxTextLength) {
        pending_.clear();
        state_ = State::kTextTooLong;
      } else {
        pending_.push_back(b);
      }
      return;
    case State::kTextTooLong:
      if (b == kCr) {
        out.push_back(DemoRequest{DemoRequest::Kind::kTextTooLong, {}});
        state_ = State::kIdle;
      }
      return;
  }
}

void DemoRequestParser::FrameByte(uint8_t b, std::vector<DemoRequest>& out) {
  pending_.push_back(b);
  const uint8_t function = pending_.size() > 1 ? pending_[1] : 0;
  const bool fixedLength = function == 3 || function == 6;
  bool complete = false;
  if (fixedLength) {
    if (pending_.size() < kFixedRequestLength) return;
    complete = EndsWithItsCrc(pending_);
  } else {
    complete = EndsWithItsCrc(pending_);
    // For other functions, the first prefix that ends with its own CRC ends the frame; without
    // one, the frame is dropped at kMaxFrameLength bytes.
    if (!complete && pending_.size() < kMaxFrameLength) return;
  }
  // A fixed-length frame with a wrong CRC is dropped at eight bytes and yields no request.
  if (complete) out.push_back(DemoRequest{DemoRequest::Kind::kModbus, std::move(pending_)});
  pending_.clear();
  state_ = State::kIdle;
}

}  // namespace lorvex
