#pragma once
// Errors are values: a code tests can assert and a message users can read.

#include <string>
#include <utility>

namespace lorvex {

enum class ErrorCode {
  kNone = 0,
  kUsage,
  kNotFound,
  kOpenFailed,
  kSettingsRejected,
  kDeviceGone,
  kIo,
  kBadInput,
};

struct Error {
  ErrorCode code = ErrorCode::kNone;
  std::string message;

  explicit operator bool() const { return code != ErrorCode::kNone; }
  static Error None() { return {}; }
  static Error Make(ErrorCode c, std::string m) { return {c, std::move(m)}; }
};

}  // namespace lorvex
