#include "logfiles/log_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

namespace lorvex {
namespace {

std::ptrdiff_t OpenDescriptors() {
  return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                       std::filesystem::directory_iterator());
}

// A disk that is full refuses the buffered lines at the close; the file is
// closed all the same, so that a log stopped by a full disk holds no
// descriptor until the program ends.
TEST(LogFile, CloseGivesTheDescriptorBackWhenTheLastFlushFails) {
  const std::ptrdiff_t before = OpenDescriptors();
  LogFile file;
  ASSERT_FALSE(file.Open("/dev/full", LogFileMode::kAppend).failed());
  ASSERT_FALSE(file.Write("buffered, not yet written").failed());
  ASSERT_EQ(OpenDescriptors(), before + 1);

  const Error e = file.Close();
  EXPECT_EQ(e.code, ErrorCode::kIo);
  EXPECT_EQ(e.message, "Cannot write file \"/dev/full\": No space left on device");
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Pending(), 0u);
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_FALSE(file.Close().failed()) << "closing a closed file does nothing";
}

}  // namespace
}  // namespace lorvex
