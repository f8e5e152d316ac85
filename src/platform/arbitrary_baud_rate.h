#pragma once
// Any baud rate through the kernel's termios2 interface (BOTHER with TCSETS2).
// Kept apart because <asm/termbits.h> clashes with <termios.h>.

#include <cstdint>

namespace lorvex {

// Sets input and output rate of an open tty; returns 0 or an errno value.
int SetArbitraryBaudRate(int fd, uint32_t rate);
// The output rate the tty holds; returns 0 or an errno value.
int GetBaudRate(int fd, uint32_t& rate);

}  // namespace lorvex
