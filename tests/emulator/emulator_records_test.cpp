// The emulator's two records: every field at its offset and back, the
// defaults of a created list, damaged values, and the replacement text rule.
#include <gtest/gtest.h>

#include <memory>

#include "emulator/emulator_list.h"
#include "emulator/template_store.h"
#include "emulator_test_data.h"

namespace lorvex {
namespace {

using test::Bytes;

// Encodes into a heap-allocated array of the record's fixed size N, then copies it into a vector
// so it can be compared with golden bytes.
template <std::size_t N>
Bytes Encoded(const auto& value, auto encode) {
  auto rec = std::make_unique<std::array<uint8_t, N>>();
  encode(value, *rec);
  return Bytes(rec->begin(), rec->end());
}

Bytes EncodedList(const EmulatorList& list) {
  return Encoded<EmulatorList::kRecordSize>(list, EncodeEmulatorList);
}

// The fixed-extent span requires the vector to hold exactly kRecordSize bytes.
std::unique_ptr<EmulatorList> DecodedList(const Bytes& bytes) {
  auto list = std::make_unique<EmulatorList>();
  DecodeEmulatorList(
      std::span<const uint8_t, EmulatorList::kRecordSize>(bytes.data(), bytes.size()), *list);
  return list;
}

TEST(EmulatorListRecord, EveryFieldAtItsOffsetAndBack) {
  auto list = std::make_unique<EmulatorList>();
  test::FillDistinctList(*list);
  const Bytes golden = test::DistinctListBytes();
  const Bytes bytes = EncodedList(*list);
  ASSERT_EQ(bytes.size(), golden.size());
  // Comparing byte by byte reports the first offset that differs, which a whole-vector comparison
  // of this size would not point to.
  for (std::size_t at = 0; at < golden.size(); ++at)
    ASSERT_EQ(bytes[at], golden[at]) << "offset " << at;
  EXPECT_TRUE(*DecodedList(golden) == *list);
}

TEST(EmulatorListRecord, DamagedLengthsAndDelaysReadWithinTheirLimits) {
  Bytes bytes = test::DistinctListBytes();
  // Damaged values are written at fixed offsets: the 4-byte request lengths from 4332 onward, four
  // bytes per request, the delays at 220096 and 220100, and answer 1.1's length byte at 4396.
  test::Le32(bytes, 4332, 70000);                 // request 1
  test::Le32(bytes, 4332 + 4 * 15, 0xFFFFFFFFu);  // request 16
  test::Le32(bytes, 220096, static_cast<uint32_t>(-5));
  test::Le32(bytes, 220100, 10001);
  bytes[4396] = 255;  // answer 1.1 claims all 255 characters
  // Decoding clamps the values: request lengths above 255 read as 255, a negative minimum delay as
  // 0, and a maximum above 10000 as 10000.
  const auto list = DecodedList(bytes);
  EXPECT_EQ(list->Request(1).length, 255u);
  EXPECT_EQ(list->Request(16).length, 255u);
  EXPECT_EQ(list->delayMinMs, 0);
  EXPECT_EQ(list->delayMaxMs, 10000);
  EXPECT_EQ(list->Answer(1, 1).text.size(), 255u);
}

TEST(EmulatorListRecord, StringsLongerThanTheirFieldsAreCut) {
  EmulatorList list;
  list.name = std::string(300, 'n');
  list.Answer(2, 3).text = std::string(300, 'a');
  list.Answer(2, 3).tail = std::string(40, 't');
  // Encoding cuts each string to its field: 250 characters for the name, 255 for an answer text
  // and 32 for a tail.
  const auto back = DecodedList(EncodedList(list));
  EXPECT_EQ(back->name, std::string(250, 'n'));
  EXPECT_EQ(back->Answer(2, 3).text, std::string(255, 'a'));
  EXPECT_EQ(back->Answer(2, 3).tail, std::string(32, 't'));
}

TEST(EmulatorListRecord, DefaultsOfACreatedList) {
  const struct {
    int n, i, j;
    const char* request;
    const char* answer;
  } cases[] = {{1, 1, 1, "Cmd_1_1", "Ans_1_1_1"},
               {7, 16, 9, "Cmd_7_16", "Ans_7_16_9"},
               {20, 3, 16, "Cmd_20_3", "Ans_20_3_16"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    auto list = std::make_unique<EmulatorList>();
    // Starting from a list with every field distinct shows that SetDefaultList overwrites
    // everything, not only the texts it sets.
    test::FillDistinctList(*list);  // everything is replaced
    SetDefaultList(*list, c.n);
    EXPECT_EQ(list->name, "List " + std::to_string(c.n));
    const EmulatorRequest& q = list->Request(c.i);
    EXPECT_EQ(std::string(q.Bytes().begin(), q.Bytes().end()), c.request);
    EXPECT_FALSE(q.used);
    EXPECT_FALSE(q.hex);
    EXPECT_EQ(list->Answer(c.i, c.j).text, c.answer);
    EXPECT_EQ(list->Answer(c.i, c.j).tail, "$0D");
    EXPECT_FALSE(list->Answer(c.i, c.j).enabled);
    EXPECT_FALSE(list->Answer(c.i, c.j).hex);
    EXPECT_EQ(list->delayMinMs, 0);
    EXPECT_EQ(list->delayMaxMs, 0);
    // Everything else zero: a fresh list with the same texts encodes alike.
    auto expected = std::make_unique<EmulatorList>();
    expected->name = list->name;
    for (std::size_t i = 0; i < 16; ++i) {
      expected->requests[i].bytes = list->requests[i].bytes;
      expected->requests[i].length = list->requests[i].length;
      for (std::size_t j = 0; j < 16; ++j) {
        expected->requests[i].answers[j].text = list->requests[i].answers[j].text;
        expected->requests[i].answers[j].tail = "$0D";
      }
    }
    EXPECT_TRUE(*list == *expected);
  }
}

TEST(TemplateStoreRecord, EveryFieldAtItsOffsetAndBack) {
  auto store = std::make_unique<TemplateStore>();
  test::FillDistinctTemplates(*store);
  const Bytes golden = test::DistinctTemplateBytes();
  EXPECT_EQ(Encoded<TemplateStore::kRecordSize>(*store, EncodeTemplateStore), golden);
  auto back = std::make_unique<TemplateStore>();
  DecodeTemplateStore(
      std::span<const uint8_t, TemplateStore::kRecordSize>(golden.data(), golden.size()), *back);
  EXPECT_TRUE(*back == *store);
}

TEST(TemplateBlock, FlagsAndClearing) {
  ListTemplates block;
  block.Template(1).text = "#";
  block.Template(1).Replacement(1).text = "1";
  block.Template(1).Replacement(2).on = true;  // on without text
  block.Template(2).on = true;                 // on without text

  // Flags are switched on only where there is text, and entries that are on without text are
  // switched off.
  SwitchTemplatesOnWhereText(block);  // "SET Flags"
  EXPECT_TRUE(block.Template(1).on);
  EXPECT_TRUE(block.Template(1).Replacement(1).on);
  EXPECT_FALSE(block.Template(1).Replacement(2).on);
  EXPECT_FALSE(block.Template(2).on);

  // Switching off clears the flags but keeps the texts.
  SwitchTemplatesOff(block);  // "CLR Flags"
  EXPECT_FALSE(block.Template(1).on);
  EXPECT_FALSE(block.Template(1).Replacement(1).on);
  EXPECT_EQ(block.Template(1).text, "#");

  block.Template(5).Replacement(10).on = true;
  // Clearing resets the whole block, texts and flags, to a default-constructed one.
  ClearTemplates(block);  // "Clear List"
  EXPECT_TRUE(block == ListTemplates{});
}

// A text made only of "$" plus two hex digits, repeated, becomes bytes, or in HEX mode upper-case
// pairs separated by spaces. A non-hex digit counts as 0. Any other text is appended unchanged.
// Appending to "<" checks that the function appends rather than replacing the output.
TEST(ReplacementText, ByteCodesBecomeBytesOrHexPairs) {
  const struct {
    const char* text;
    bool hex;
    std::string expected;
    bool yellow;
  } cases[] = {
      {"$41$42", false, "AB", false},
      {"$41$42", true, "41 42", false},
      {"$0d$0A", true, "0D 0A", false},
      {"$0D", false, "\r", false},
      {"$41$00", false, std::string("A\0", 2), true},
      {"$4G", true, "40", false},          // not a hex digit: 0
      {"$41$4", false, "$41$4", false},    // length not a multiple of 3: plain text
      {"x41$42", false, "x41$42", false},  // does not begin with "$": plain text
      {"plain", true, "plain", false},
      {"", false, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.hex ? " HEX" : " ASCII"));
    std::string out = "<";
    AppendReplacementText(c.text, c.hex, out);
    EXPECT_EQ(out, "<" + c.expected);
    // Only byte-code text that contains $00 reports a zero.
    EXPECT_EQ(ByteCodeTextHasZero(c.text), c.yellow);
  }
}

TEST(ReplacementText, FieldIsYellowForAZeroCodeElseLimeWhileOn) {
  // A zero code makes the field yellow whether or not it is on. Otherwise the field is lime only
  // while on. "00" is not byte-code text, so it is simply lime.
  EXPECT_EQ(ReplacementFieldSignal({"$41", false}), ReplacementSignal::kNone);
  EXPECT_EQ(ReplacementFieldSignal({"$41", true}), ReplacementSignal::kLime);
  EXPECT_EQ(ReplacementFieldSignal({"$00", false}), ReplacementSignal::kYellow);
  EXPECT_EQ(ReplacementFieldSignal({"$41$00", true}), ReplacementSignal::kYellow);
  EXPECT_EQ(ReplacementFieldSignal({"00", true}), ReplacementSignal::kLime);
}

}  // namespace
}  // namespace lorvex
