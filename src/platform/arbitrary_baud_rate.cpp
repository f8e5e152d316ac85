/*
 * Sets and reads a tty's baud rate through termios2, so rates outside the fixed B-constants can be
 * used.
 */
#include "platform/arbitrary_baud_rate.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>

namespace lorvex {

int SetArbitraryBaudRate(int fd, uint32_t rate) {
  termios2 tio{};
  if (ioctl(fd, TCGETS2, &tio) != 0) return errno;
  // The output and input speed fields (the input one shifted by IBSHIFT) are cleared and set to
  // BOTHER, so the kernel takes c_ispeed and c_ospeed as plain numbers.
  tio.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
  tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  tio.c_ispeed = rate;
  tio.c_ospeed = rate;
  if (ioctl(fd, TCSETS2, &tio) != 0) return errno;
  return 0;
}

int GetBaudRate(int fd, uint32_t& rate) {
  termios2 tio{};
  if (ioctl(fd, TCGETS2, &tio) != 0) return errno;
  rate = tio.c_ospeed;
  return 0;
}

}  // namespace lorvex
