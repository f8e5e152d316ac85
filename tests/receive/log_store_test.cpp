// The log store keeps lines in fixed blocks; these cases cross the block
// borders where a mistake would show as wrong or torn lines.

#include "receive/log_store.h"

#include <gtest/gtest.h>

#include <string>

namespace lorvex {
namespace {

TEST(LogStoreTest, LinesSurviveBlockBordersAndOversizedLines) {
  LogStore store;
  const std::string big(3u << 20, 'x');  // longer than one character block
  std::size_t expectedChars = 0;
  for (int i = 0; i < 200'000; ++i) {  // several line blocks and character blocks
    const std::string line = "line " + std::to_string(i);
    store.Append(line, static_cast<LogColour>(i));
    expectedChars += line.size();
    if (i == 70'000) {
      store.Append("pre:", big, 7);
      expectedChars += 4 + big.size();
    }
  }
  ASSERT_EQ(store.LineCount(), 200'001u);
  EXPECT_EQ(store.CharCount(), expectedChars);
  EXPECT_EQ(store.Line(0), "line 0");
  EXPECT_EQ(store.Line(65'536), "line 65536");
  EXPECT_EQ(store.Colour(65'536), LogColour{65'536});
  EXPECT_EQ(store.Line(70'001).size(), 4 + big.size());
  EXPECT_EQ(store.Line(70'001).substr(0, 5), "pre:x");
  EXPECT_EQ(store.Line(70'002), "line 70001");
  EXPECT_EQ(store.Line(200'000), "line 199999");

  LogStore copy;
  copy.Append("old", 1);
  const uint64_t revision = copy.Revision();
  copy.Assign(store);
  EXPECT_GT(copy.Revision(), revision);
  EXPECT_EQ(copy.LineCount(), store.LineCount());
  EXPECT_EQ(copy.Line(123'456), store.Line(123'456));

  store.Clear();
  EXPECT_EQ(store.LineCount(), 0u);
  EXPECT_EQ(store.CharCount(), 0u);
  store.Append("", 3);
  EXPECT_EQ(store.Line(0), "");
  EXPECT_EQ(store.AllText(), "");
  store.Append("b", 3);
  EXPECT_EQ(store.AllText(), "\nb");
}

}  // namespace
}  // namespace lorvex
