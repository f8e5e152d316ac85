// Edits of the emulator lists: request texts in both modes, length limits,
// the delay fields, clearing with its undo, and the clipboards.
#include "emulator/list_editing.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "emulator/answer_emulator.h"
#include "emulator/delay_range.h"
#include "emulator/emulator_editor.h"
#include "emulator/request_text.h"
#include "emulator_test_data.h"

namespace lorvex {
namespace {

using test::Bytes;

// The record sits on the heap because it is at least 220128 bytes long; comparing the returned
// vectors compares whole encoded lists.
Bytes EncodedList(const EmulatorList& list) {
  auto rec = std::make_unique<std::array<uint8_t, EmulatorList::kRecordSize>>();
  EncodeEmulatorList(list, *rec);
  return Bytes(rec->begin(), rec->end());
}

std::string Text(std::span<const uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(RequestText, EditedTextBecomesBytes) {
  const struct {
    const char* text;
    bool hex;
    std::string bytes;
  } cases[] = {
      {"AT+GMR", false, "AT+GMR"},
      {"01 02 F3", true, "\x01\x02\xF3"},
      {"01 02 f3 ", true, "\x01\x02\xF3"},
      {"0102F3", true, std::string("\x01\x2F", 2)},  // pairs at every third position
      {"4x 41", true, std::string("\x40\x41", 2)},   // a non-hex digit counts as 0
      {"41 4", true, "A"},                           // a lone digit is no pair
      {"", true, ""},
  };
  // In hex mode a pair is read at positions 0, 3, 6 and so on whatever the separators are, so
  // "0102F3" yields 01 and 2F; RequestBytesFromText returns how many bytes it wrote into out.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::array<uint8_t, 255> out{};
    const std::size_t n = RequestBytesFromText(c.text, c.hex, out);
    EXPECT_EQ(Text({out.data(), n}), c.bytes);
  }
}

TEST(RequestText, ShownInEitherMode) {
  const std::string bytes = "AT\r";
  const std::span<const uint8_t> b(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  EXPECT_EQ(RequestDisplayText(b, false), "AT\r");
  // Hex display writes each byte as two upper-case digits followed by a space, trailing space
  // included.
  EXPECT_EQ(RequestDisplayText(b, true), "41 54 0D ");
}

TEST(ListEdits, TextsAboveTheirLimitsAreRefusedAndNothingIsStored) {
  EmulatorList list;
  SetDefaultList(list, 1);
  EmulatorRequest& q = list.Request(1);
  EmulatorAnswer& a = list.Answer(1, 1);
  const struct {
    const char* what;
    std::size_t limit;
    std::function<EditOutcome(const std::string&)> edit;
    std::function<std::string()> stored;
  } cases[] = {
      {"name", 249, [&](const std::string& t) { return StoreListName(list, t); },
       [&] { return list.name; }},
      {"request", 254, [&](const std::string& t) { return StoreRequestText(q, t); },
       [&] { return Text(q.Bytes()); }},
      {"answer", 254, [&](const std::string& t) { return StoreAnswerText(a, t); },
       [&] { return a.text; }},
      {"tail", 31, [&](const std::string& t) { return StoreAnswerTail(a, t); },
       [&] { return a.tail; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case stores a text of exactly its limit and then one character more; the refused edit
    // must leave the earlier text in place.
    const std::string fits(c.limit, 'x');
    EXPECT_EQ(c.edit(fits), EditOutcome::kStored);
    EXPECT_EQ(c.stored(), fits);
    EXPECT_EQ(c.edit(fits + "y"), EditOutcome::kRefused);
    EXPECT_EQ(c.stored(), fits);
  }
}

TEST(ListEdits, SendFileAnswerMustStayBelow255Characters) {
  EmulatorAnswer a;
  // The stored text is the 11-character "[sendfile:]" prefix plus the file name, so 243 characters
  // give 254 and fit, while 244 give 255 and are refused.
  const std::string fits(255 - 11 - 1, 'p');
  EXPECT_EQ(StoreAnswerFile(a, fits), EditOutcome::kStored);
  EXPECT_EQ(a.text, "[sendfile:]" + fits);
  EXPECT_EQ(StoreAnswerFile(a, fits + "p"), EditOutcome::kRefused);
  EXPECT_EQ(a.text, "[sendfile:]" + fits);
}

TEST(ListEdits, ClearListEmptiesEverythingButTheDelaysAndItsOwnReservedFields) {
  auto list = std::make_unique<EmulatorList>();
  test::FillDistinctList(*list);
  // ClearList names the list after the number it is given, here "CLEARED 7".
  ClearList(*list, 7);
  EXPECT_EQ(list->name, "CLEARED 7");
  for (const EmulatorRequest& q : list->requests) {
    EXPECT_EQ(q.length, 0u);
    EXPECT_FALSE(q.used || q.hex);
    EXPECT_TRUE(q.reserve == EmulatorCellReserve{});
    for (const EmulatorAnswer& a : q.answers) {
      EXPECT_EQ(a.text, "");
      EXPECT_EQ(a.tail, "$0D");
      EXPECT_FALSE(a.enabled || a.hex);
      EXPECT_TRUE(a.reserve == EmulatorCellReserve{});
    }
  }
  // Offsets from DistinctListBytes: 149084 and 149085 held the marks 0x21 and 0x22, and
  // 220080..220087 held the reserved pair. Clearing sets the marks to 0 and 1 and zeroes the pair,
  // while the delays and the byte after the requests keep their values.
  const Bytes bytes = EncodedList(*list);
  EXPECT_EQ(bytes[149084], 0);
  EXPECT_EQ(bytes[149085], 1);
  for (std::size_t k = 220080; k < 220088; ++k) EXPECT_EQ(bytes[k], 0) << k;
  EXPECT_EQ(list->delayMinMs, 1234);
  EXPECT_EQ(list->delayMaxMs, 5678);
  EXPECT_EQ(list->reservedAfterRequests, 0x5A);
}

TEST(ListEdits, ClearNoUseCmdAndNoUseAnsTouchOnlyWhatIsOff) {
  auto list = std::make_unique<EmulatorList>();
  test::FillDistinctList(*list);  // requests 1, 4, 7, ... used
  auto cmd = std::make_unique<EmulatorList>(*list);
  // Request i + 1 is used when i is divisible by 3, so request 1 stays identical and request 2 is
  // cleared with all its answers; the list name is not touched.
  ClearUnusedRequests(*cmd);
  EXPECT_TRUE(cmd->Request(1) == list->Request(1));
  EXPECT_EQ(cmd->Request(2).length, 0u);
  EXPECT_EQ(cmd->Answer(2, 2).text, "");  // every answer of it, enabled or not
  EXPECT_EQ(cmd->Answer(2, 2).tail, "$0D");
  EXPECT_EQ(cmd->name, list->name);

  auto ans = std::make_unique<EmulatorList>(*list);
  // Only answers whose enabled flag is off are reset to empty text, tail "$0D" and ASCII; the
  // request bytes stay as they were.
  ClearDisabledAnswers(*ans);
  for (int i = 1; i <= 16; ++i)
    for (int j = 1; j <= 16; ++j) {
      const EmulatorAnswer& before = list->Answer(i, j);
      const EmulatorAnswer& after = ans->Answer(i, j);
      if (before.enabled) {
        EXPECT_TRUE(after == before);
      } else {
        EXPECT_EQ(after.text, "");
        EXPECT_EQ(after.tail, "$0D");
        EXPECT_FALSE(after.hex);
      }
    }
  EXPECT_TRUE(ans->Request(2).bytes == list->Request(2).bytes);
}

TEST(DelayFields, StepsGrowWithTheValue) {
  const struct {
    int32_t from, up, down;
  } cases[] = {{0, 1, 0},           {1, 2, 0},           {49, 50, 48},       {50, 60, 49},
               {490, 500, 480},     {500, 600, 490},     {4900, 5000, 4800}, {5000, 5200, 4900},
               {9900, 10000, 9700}, {10000, 10000, 9800}};
  // From the table, the step is 1 below 50, 10 below 500, 100 below 5000 and 200 above that.
  // Stepping down from a boundary uses the smaller step, so 50 goes to 49 and 5000 to 4900, and
  // 10000 does not go higher.
  for (const auto& c : cases) {
    EXPECT_EQ(DelayStepUp(c.from), c.up) << c.from;
    EXPECT_EQ(DelayStepDown(c.from), c.down) << c.from;
  }
}

TEST(DelayFields, MinimumAndMaximumPushEachOther) {
  EmulatorList list;
  // Minimum and maximum stay ordered by moving the other value: a minimum of 300 over a maximum of
  // 100 lifts the maximum to 300, a maximum of 40 lowers the minimum to 40, and stepping the
  // minimum up to 41 takes the maximum along. 10001 and -1 are refused and change nothing.
  EXPECT_EQ(SetDelayMaximum(list, 100), EditOutcome::kStored);
  EXPECT_EQ(SetDelayMinimum(list, 300), EditOutcome::kStored);
  EXPECT_EQ(list.delayMaxMs, 300);  // raised with the minimum
  EXPECT_EQ(SetDelayMaximum(list, 40), EditOutcome::kStored);
  EXPECT_EQ(list.delayMinMs, 40);  // lowered with the maximum
  DelayMinimumUp(list);
  EXPECT_EQ(list.delayMinMs, 41);
  EXPECT_EQ(list.delayMaxMs, 41);
  EXPECT_EQ(SetDelayMinimum(list, 10001), EditOutcome::kRefused);
  EXPECT_EQ(SetDelayMaximum(list, -1), EditOutcome::kRefused);
  EXPECT_EQ(list.delayMinMs, 41);
  ZeroDelays(list);
  EXPECT_EQ(list.delayMinMs + list.delayMaxMs, 0);
}

// Emulator and editor share the fixture's manual clock, scripted random source and recording
// sender; the editor works on whatever list the emulator shows.
class EditorTest : public ::testing::Test {
 protected:
  ManualClock clock;
  test::ScriptedRandomSource random;
  test::RecordingAnswerSender sender;
  AnswerEmulator emulator{{clock, random, sender}};
  EmulatorEditor editor{emulator};
};

TEST_F(EditorTest, ClearNoUseCmdThenCancelActionRestoresTheListExactly) {
  emulator.ShowList(3);
  test::FillDistinctList(emulator.CurrentList());
  const Bytes before = EncodedList(emulator.CurrentList());
  // Clearing keeps a backup of the list; restoring it brings back the exact encoded bytes and uses
  // the backup up.
  editor.ClearUnusedRequests();
  ASSERT_NE(EncodedList(emulator.CurrentList()), before);
  EXPECT_TRUE(editor.CanRestoreListBackup());
  editor.RestoreListBackup();
  EXPECT_EQ(EncodedList(emulator.CurrentList()), before);
  EXPECT_FALSE(editor.CanRestoreListBackup());
}

TEST_F(EditorTest, CancelActionRestoresOnlyIntoTheListTheBackupCameFrom) {
  emulator.ShowList(2);
  editor.ClearCurrentList();
  emulator.ShowList(5);
  // The backup belongs to list 2, so a restore while list 5 is shown changes neither list and
  // discards the backup; a later restore in list 2 then does nothing.
  editor.RestoreListBackup();
  EXPECT_EQ(emulator.List(5).name, "List 5");
  EXPECT_EQ(emulator.List(2).name, "CLEARED 2");
  EXPECT_FALSE(editor.CanRestoreListBackup());
  emulator.ShowList(2);
  editor.RestoreListBackup();  // disabled: nothing happens
  EXPECT_EQ(emulator.List(2).name, "CLEARED 2");
}

TEST_F(EditorTest, ListAndAnswerClipboards) {
  // With an empty clipboard, pasting leaves list 1 as it is.
  editor.PasteList();  // nothing copied yet
  EXPECT_EQ(emulator.CurrentList().name, "List 1");
  editor.CopyList();
  emulator.ShowList(4);
  // Pasting replaces the shown list whole and keeps the old list as the backup.
  editor.PasteList();
  EXPECT_TRUE(emulator.List(4) == emulator.List(1));
  editor.RestoreListBackup();  // pasting kept the list as the backup
  EXPECT_EQ(emulator.List(4).name, "List 4");

  emulator.SelectRequest(2);
  // Setting a reserve value before copying shows that the answer clipboard carries the reserve
  // blocks too; PasteAnswers keeps the target's request bytes, which still hold the default
  // "Cmd_6_9".
  emulator.SelectedRequest().answers[0].reserve.value = 77;
  editor.CopyAnswers();
  emulator.ShowList(6);
  emulator.SelectRequest(9);
  editor.PasteAnswers();
  EXPECT_TRUE(emulator.List(6).Request(9).answers == emulator.List(4).Request(2).answers);
  EXPECT_EQ(emulator.List(6).Answer(9, 1).reserve.value, 77u);
  EXPECT_EQ(Text(emulator.List(6).Request(9).Bytes()), "Cmd_6_9");  // the request stays
}

TEST_F(EditorTest, TemplateBlockCopiesBetweenLists) {
  editor.SetTemplateText(1, "#");
  editor.SetTemplateOn(1, true);
  editor.SetReplacementText(1, 2, "two");
  editor.SetReplacementOn(1, 2, true);
  // A replacement text of 256 characters is refused.
  EXPECT_EQ(editor.SetReplacementText(1, 3, std::string(256, 'r')), EditOutcome::kRefused);
  editor.CopyTemplates();
  emulator.ShowList(20);
  editor.PasteTemplates();
  EXPECT_TRUE(emulator.Templates().List(20) == emulator.Templates().List(1));
  EXPECT_EQ(emulator.Templates().List(20).Template(1).Replacement(2).text, "two");
}

TEST_F(EditorTest, BoxesSwitchAllRowsAlternately) {
  // ToggleAllRequestsUsed flips every request together; the answer toggles act only on the
  // selected request, so request 4 keeps its answers off.
  editor.ToggleAllRequestsUsed();
  for (const EmulatorRequest& q : emulator.CurrentList().requests) EXPECT_TRUE(q.used);
  editor.ToggleAllRequestsUsed();
  for (const EmulatorRequest& q : emulator.CurrentList().requests) EXPECT_FALSE(q.used);
  emulator.SelectRequest(5);
  editor.ToggleAllAnswersEnabled();
  editor.SetAllAnswersHex(true);
  for (const EmulatorAnswer& a : emulator.CurrentList().Request(5).answers) {
    EXPECT_TRUE(a.enabled);
    EXPECT_TRUE(a.hex);
  }
  EXPECT_FALSE(emulator.CurrentList().Answer(4, 1).enabled);
}

TEST_F(EditorTest, RequestModeChangesTheShownTextNotTheBytes) {
  // The request bytes stay as stored: "AT" shows as "41 54 " in hex, and hex input "01 0d" shows
  // as two raw bytes once the mode is ASCII again.
  ASSERT_EQ(editor.SetRequestText(3, "AT"), EditOutcome::kStored);
  editor.SetRequestHex(3, true);
  EXPECT_EQ(editor.RequestText(3), "41 54 ");
  ASSERT_EQ(editor.SetRequestText(3, "01 0d"), EditOutcome::kStored);
  editor.SetAllRequestsHex(false);
  EXPECT_EQ(editor.RequestText(3), "\x01\r");
}

}  // namespace
}  // namespace lorvex
