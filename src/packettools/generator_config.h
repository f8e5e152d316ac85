#pragma once
// One configuration of the packet generator as stored in "CfgPacketGenerator":
// its name, the send mode and the way the bytes are drawn, the period range,
// the values each of the 32 byte positions may take, and the length range.
// Reserved areas are kept as read.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/error.h"

namespace lorvex {

inline constexpr int kGeneratorPositions = 32;
inline constexpr int kGeneratorConfigCount = 100;

// The values one byte position may take.
using AllowedValues = std::bitset<256>;

enum class GeneratorSendMode : uint8_t { kManual = 0, kAuto = 1 };
enum class ByteBusting : uint8_t { kSequential = 0, kRandom = 1 };

struct GeneratorConfig {
  static constexpr std::size_t kRecordSize = 24660;
  static constexpr std::size_t kNameCapacity = 64;
  static constexpr int32_t kDefaultPeriodMs = 1000;
  static constexpr uint8_t kMaxLength = kGeneratorPositions;

  // The defaults of configuration 1.
  GeneratorConfig() : GeneratorConfig(1) {}
  // The defaults of configuration `number` (1..100): only the name depends on it.
  explicit GeneratorConfig(int number);

  std::string name;      // in the code page, at most 64 characters
  uint8_t sendMode = 0;  // 0 "Manual", 1 "Auto" (other values read as "Manual")
  uint8_t busting = 0;   // 0 "Sequential ", 1 "Random" (others read as "Sequential ")
  uint8_t reserved67 = 0;
  int32_t minPeriodMs = kDefaultPeriodMs;
  std::array<AllowedValues, kGeneratorPositions> allowed{};  // position 1 first
  std::array<uint8_t, 8192> reserved8264{};
  int32_t reserved16456 = -1;
  int32_t maxPeriodMs = kDefaultPeriodMs;
  std::array<uint8_t, 8192> reserved16464{};
  uint8_t minLength = kMaxLength;
  uint8_t maxLength = kMaxLength;
  std::array<uint8_t, 2> reserved24658{};

  GeneratorSendMode SendMode() const {
    return sendMode == 1 ? GeneratorSendMode::kAuto : GeneratorSendMode::kManual;
  }
  ByteBusting Busting() const {
    return busting == 1 ? ByteBusting::kRandom : ByteBusting::kSequential;
  }

  // A name longer than its field is refused (kBadInput) and the old one stays:
  // a cut name would be another name.
  [[nodiscard]] Error SetName(std::string_view text);

  bool operator==(const GeneratorConfig&) const = default;
};

// Writes the record (reserved areas as kept). A name too long for its field is
// stored empty and reported (kBadInput); every other field is written.
[[nodiscard]] Error WriteGeneratorConfig(const GeneratorConfig& config,
                                         std::span<uint8_t, GeneratorConfig::kRecordSize> rec);
GeneratorConfig ReadGeneratorConfig(std::span<const uint8_t, GeneratorConfig::kRecordSize> rec);

}  // namespace lorvex
