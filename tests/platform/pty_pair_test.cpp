// The test device side of a pty: Read gives what was asked for, never more,
// even when the program has already sent more (a periodic mode read late).
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pty_pair.h"

namespace lorvex {
namespace {

using namespace std::chrono_literals;

TEST(PtyPairRead, GivesNoMoreThanAskedAndKeepsTheRestForTheNextRead) {
  test::PtyPair pty;
  const int slave = open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  const std::string sent = "0123456789";
  ASSERT_EQ(write(slave, sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
  tcdrain(slave);
  EXPECT_EQ(pty.Read(4, 5s), (std::vector<uint8_t>{'0', '1', '2', '3'}));
  EXPECT_EQ(pty.Read(6, 5s), (std::vector<uint8_t>{'4', '5', '6', '7', '8', '9'}));
  close(slave);
}

}  // namespace
}  // namespace lorvex
