/*
 * WaitUntil checks cond before the deadline, so a condition already true returns true even with a
 * zero timeout, and cond always runs at least once.
 */
#pragma once
#include <thread>

namespace lorvex::test {

template <typename Cond>
bool WaitUntil(Cond cond, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!cond()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace lorvex::test
