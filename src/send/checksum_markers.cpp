#include "send/checksum_markers.h"

#include "core/display_tables.h"

namespace lorvex {
namespace {

constexpr std::size_t kMaxChecksumBytes = 65535;
constexpr char kHexDigits[] = "0123456789ABCDEF";

// CRC-8/MAXIM one byte at a time: the register after x is the XOR of one
// constant per set bit of x.
constexpr std::array<uint8_t, 8> kCrc8BitTerms = {0x5E, 0xBC, 0x61, 0xC2, 0x9D, 0x23, 0x46, 0x8C};

uint8_t Crc8Step(uint8_t crc, uint8_t b) {
  const unsigned x = static_cast<unsigned>(crc ^ b);
  uint8_t out = 0;
  for (unsigned bit = 0; bit < 8; ++bit) {
    if (x & (1u << bit)) out = static_cast<uint8_t>(out ^ kCrc8BitTerms[bit]);
  }
  return out;
}

uint16_t Crc16Step(uint16_t crc, uint8_t b) {
  crc = static_cast<uint16_t>(crc ^ b);
  for (int i = 0; i < 8; ++i) {
    crc =
        (crc & 1u) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001u) : static_cast<uint16_t>(crc >> 1);
  }
  return crc;
}

// Calls fn with each byte of the command as the mode reads it, without
// building the byte string.
template <typename Fn>
void ForEachCommandByte(std::string_view command, SendMode mode, Fn fn) {
  std::size_t produced = 0;
  if (mode == SendMode::kHex) {
    // A group is taken while its first character is not the text's last one.
    for (std::size_t i = 0; i + 1 < command.size() && produced < kMaxChecksumBytes; i += 3) {
      fn(static_cast<uint8_t>(HexDigitValue(command[i]) * 16 + HexDigitValue(command[i + 1])));
      ++produced;
    }
    return;
  }
  for (char c : command) {
    if (produced++ == kMaxChecksumBytes) return;
    fn(static_cast<uint8_t>(c));
  }
}

// Algorithms 1..9 are three range variants of three folds.
enum class Fold { kSum, kXor, kFfSum };

uint32_t RangeFold(std::string_view command, SendMode mode, Fold fold, std::size_t skip) {
  std::size_t index = 0;
  unsigned acc = 0;
  ForEachCommandByte(command, mode, [&](uint8_t b) {
    if (index++ < skip) return;
    acc = fold == Fold::kXor ? (acc ^ b) : ((acc + b) & 0xFFu);
  });
  return fold == Fold::kFfSum ? (0xFFu - acc) : acc;
}

}  // namespace

uint16_t Crc16Modbus(const uint8_t* bytes, std::size_t n) {
  uint16_t crc = 0xFFFF;
  for (std::size_t i = 0; i < n; ++i) crc = Crc16Step(crc, bytes[i]);
  return crc;
}

uint8_t Crc8Maxim(const uint8_t* bytes, std::size_t n) {
  uint8_t crc = 0;
  for (std::size_t i = 0; i < n; ++i) crc = Crc8Step(crc, bytes[i]);
  return crc;
}

uint32_t CalcCsum(std::string_view command, int algorithm, SendMode mode) {
  if (mode == SendMode::kDec || algorithm < 1 || algorithm > kChecksumMarkerCount) return 0;
  if (algorithm == kAlgoSumMbus) {
    uint16_t crc = 0xFFFF;
    ForEachCommandByte(command, mode, [&](uint8_t b) { crc = Crc16Step(crc, b); });
    return crc;
  }
  if (algorithm == kAlgoSumLls) {
    uint8_t crc = 0;
    ForEachCommandByte(command, mode, [&](uint8_t b) { crc = Crc8Step(crc, b); });
    return crc;
  }
  // 1..3 SUM_8, 4..6 XOR_8, 7..9 FF - SUM_8, each over (0..n), (1..n), (2..n).
  const int zeroBased = algorithm - 1;
  const Fold fold = zeroBased < 3 ? Fold::kSum : zeroBased < 6 ? Fold::kXor : Fold::kFfSum;
  return RangeFold(command, mode, fold, static_cast<std::size_t>(zeroBased % 3));
}

void AppendChecksumText(std::string& out, int algorithm, uint32_t value) {
  const auto appendByte = [&out](uint32_t b) {
    out.push_back(kHexDigits[(b >> 4) & 0x0F]);
    out.push_back(kHexDigits[b & 0x0F]);
  };
  appendByte(value & 0xFF);
  if (algorithm == kAlgoSumMbus) {
    out.push_back(' ');
    appendByte((value >> 8) & 0xFF);
  }
}

}  // namespace lorvex
