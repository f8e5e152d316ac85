#pragma once
// Errors are values: a code tests can assert and a message users can read.
// A function that can fail returns one, and the caller must look at it: the
// type is [[nodiscard]], so a dropped result is a compiler warning. A result
// that is deliberately of no use says so with `(void)` and a comment why.
//
//   if (Error e = file.Open(path); e.failed()) return e;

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
  kNotSupported,  // the device has no such function (a pty has no modem lines)
};

struct [[nodiscard]] Error {
  ErrorCode code = ErrorCode::kNone;
  std::string message;

  bool failed() const { return code != ErrorCode::kNone; }
  static Error None() { return {}; }
  static Error Make(ErrorCode c, std::string m) { return {c, std::move(m)}; }
};

}  // namespace lorvex
