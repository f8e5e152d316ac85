// The demo device's request parser: a table of streams and the requests they
// hold, each stream fed whole, in two chunks at every split point and byte by
// byte, since a pty delivers whatever chunks the writer's timing makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/demo_frames.h"
#include "demo/demo_requests.h"

namespace lorvex {
namespace {

using Bytes = std::vector<uint8_t>;
using Kind = DemoRequest::Kind;

Bytes WithCrc(Bytes frame) {
  AppendDemoCrc16(frame);
  return frame;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

std::vector<DemoRequest> FeedInChunks(const Bytes& stream, const std::vector<std::size_t>& cuts) {
  DemoRequestParser parser;
  std::vector<DemoRequest> out;
  std::size_t from = 0;
  for (const std::size_t cut : cuts) {
    parser.Feed(stream.data() + from, cut - from, out);
    from = cut;
  }
  parser.Feed(stream.data() + from, stream.size() - from, out);
  return out;
}

TEST(DemoRequestParser, CutsModbusFramesAndTextCommandsAtEverySplitPoint) {
  const Bytes read = WithCrc({0x11, 0x03, 0x00, 0x00, 0x00, 0x0A});
  const Bytes write = WithCrc({0x11, 0x06, 0x00, 0x03, 0x12, 0x34});
  Bytes badCrc = read;
  badCrc.back() ^= 0x01;
  const Bytes otherFunction = WithCrc({0x11, 0x10, 0x00, 0x00, 0x00, 0x01, 0x02, 0xAB, 0xCD});
  // A function-16 frame whose data happens to hold CR and printable bytes.
  const Bytes crInside = WithCrc({0x11, 0x10, 0x00, 0x01, 0x00, 0x01, 0x02, 0x0D, 0x41});
  struct Case {
    const char* name;
    Bytes stream;
    std::vector<DemoRequest> expected;
  };
  const std::vector<Case> cases = {
      {"read request", read, {{Kind::kModbus, read}}},
      {"write request", write, {{Kind::kModbus, write}}},
      {"wrong CRC is dropped, the next frame counts", Join({badCrc, write}),
       {{Kind::kModbus, write}}},
      {"other function ends at its CRC", otherFunction, {{Kind::kModbus, otherFunction}}},
      {"CR inside a frame is data", crInside, {{Kind::kModbus, crInside}}},
      {"text command", Text("ID?\r"), {{Kind::kText, Text("ID?")}}},
      {"CR LF and empty lines", Text("\r\nECHO a b\r\n\r"), {{Kind::kText, Text("ECHO a b")}}},
      {"text then frame then text", Join({Text("X\r"), read, Text("ID?\r")}),
       {{Kind::kText, Text("X")}, {Kind::kModbus, read}, {Kind::kText, Text("ID?")}}},
      {"unfinished text waits for its CR", Text("ID"), {}},
      {"longest text", Text(std::string(256, 'a') + "\r"),
       {{Kind::kText, Text(std::string(256, 'a'))}}},
      {"too long text", Text(std::string(257, 'a') + "\rID?\r"),
       {{Kind::kTextTooLong, {}}, {Kind::kText, Text("ID?")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FeedInChunks(c.stream, {}), c.expected);
    for (std::size_t cut = 1; cut < c.stream.size(); ++cut) {
      SCOPED_TRACE("split at " + std::to_string(cut));
      EXPECT_EQ(FeedInChunks(c.stream, {cut}), c.expected);
    }
    std::vector<std::size_t> everyByte;
    for (std::size_t cut = 1; cut < c.stream.size(); ++cut) everyByte.push_back(cut);
    EXPECT_EQ(FeedInChunks(c.stream, everyByte), c.expected);
  }
}

TEST(DemoRequestParser, SilenceEndsFramesButNotTypedText) {
  DemoRequestParser parser;
  std::vector<DemoRequest> out;
  const Bytes read = WithCrc({0x11, 0x03, 0x00, 0x00, 0x00, 0x01});
  // A broken frame, then silence: the next frame is read from its start.
  parser.Feed(read.data(), 5, out);
  EXPECT_TRUE(parser.InFrame());
  parser.LineSilent();
  parser.Feed(read.data(), read.size(), out);
  // A frame for slave 5 is ignored up to the silence after it, printable
  // bytes and CR included.
  const Bytes foreign = WithCrc({0x05, 0x03, 0x41, 0x0D, 0x00, 0x01});
  parser.Feed(foreign.data(), foreign.size(), out);
  parser.LineSilent();
  // A command typed slowly survives pauses.
  const Bytes typed = Text("ECHO x\r");
  parser.Feed(typed.data(), 3, out);
  parser.LineSilent();
  parser.Feed(typed.data() + 3, typed.size() - 3, out);
  const std::vector<DemoRequest> expected = {{Kind::kModbus, read}, {Kind::kText, Text("ECHO x")}};
  EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace lorvex
