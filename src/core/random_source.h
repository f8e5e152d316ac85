#pragma once
// The one source of random numbers for the parts whose behaviour draws lots
// (the answer emulator's answers, replacements and delays). The program uses
// a seeded Mersenne twister; tests give a scripted source so that every draw
// is known in advance.

#include <cstdint>
#include <random>

namespace lorvex {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A uniformly drawn integer in [0, bound); 0 when bound is 0.
  virtual uint32_t Below(uint32_t bound) = 0;
};

class MersenneRandomSource final : public RandomSource {
 public:
  explicit MersenneRandomSource(uint32_t seed) : engine_(seed) {}
  uint32_t Below(uint32_t bound) override {
    if (bound == 0) return 0;
    return std::uniform_int_distribution<uint32_t>(0, bound - 1)(engine_);
  }

 private:
  std::mt19937 engine_;
};

}  // namespace lorvex
