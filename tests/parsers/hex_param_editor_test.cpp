// The parameter settings window's logic without the window: key filters,
// accepted and yellow texts, the loading guard, type and byte edits, mask,
// length, zones, source port and the clipboard buttons.
#include "parsers/hex_param_editor.h"

#include <gtest/gtest.h>

namespace lorvex {
namespace {

// Tests HexParamEditor, which is built from a parameter, an empty ParamClipboard and a dialog
// colour. Each edit call returns a FieldState (accepted, yellow or inactive), and Edited() shows
// what was actually stored. The free functions AcceptsKey, MaxLength and the Parse helpers are
// checked on their own first. BeginFill and EndFill bracket a refill of the window, during which
// edits report a state but store nothing. The enabled flag, the type and the per-field "used"
// switches decide which edits are live; the rest report kInactive.
constexpr uint32_t kDialogColour = 0x00C0C0C0;

// A default HexParameter refuses field edits (see DisabledParameterTakesOnlyTheButtons), so most
// tests start from this enabled copy.
HexParameter EnabledParameter() {
  HexParameter p;
  p.settings.enabled = true;
  return p;
}

// The default argument is evaluated on every call, so each test gets its own fresh enabled
// parameter; kDialogColour is reused later to build the expected cleared parameter.
HexParamEditor MakeEditor(const HexParameter& p = EnabledParameter()) {
  return HexParamEditor({1, 0}, p, ParamClipboard{}, kDialogColour);
}

// Backspace passes every edit, only the zone bound takes '-' (never '+'), and the name edit takes
// a non-ASCII byte such as 0xB9.
TEST(HexParamFields, KeysEachEditLetsThrough) {
  struct Case {
    HexParamEdit edit;
    const char* accepted;
    const char* refused;
    std::size_t maxLength;
  };
  // MaxLength 11 for a zone bound fits "-2147483648", and 2 for the hex mask is one byte's two
  // digits.
  const Case cases[] = {
      {HexParamEdit::kPosition, "0123456789\b", "a-+ ", 4},
      {HexParamEdit::kMultiplier, "0123456789\b", "a-.,", 9},
      {HexParamEdit::kMaskDecimal, "0123456789\b", "aF- ", 3},
      {HexParamEdit::kMaskHex, "0123456789abcdefABCDEF\b", "gG-x ", 2},
      {HexParamEdit::kFixedLength, "0123456789\b", "a-", 4},
      {HexParamEdit::kZoneBound, "0123456789-\b", "+a. ", 11},
      {HexParamEdit::kName, "aZ \xB9-.\b", "", 63},
  };
  // kName has an empty refused list, so its inner loop runs zero times.
  for (const Case& c : cases) {
    for (const char* k = c.accepted; *k; ++k) EXPECT_TRUE(AcceptsKey(c.edit, *k)) << *k;
    for (const char* k = c.refused; *k; ++k) EXPECT_FALSE(AcceptsKey(c.edit, *k)) << *k;
    EXPECT_EQ(MaxLength(c.edit), c.maxLength);
  }
}

TEST(HexParamFields, TextsToValues) {
  EXPECT_EQ(ParseMaskHex("0a"), 10);
  EXPECT_EQ(ParseMaskHex("Ff"), 255);
  // A hex mask needs exactly two hex digits, so both "1" and "abc" are refused.
  for (const char* bad : {"", "1", "1g", "abc"}) EXPECT_FALSE(ParseMaskHex(bad)) << bad;
  EXPECT_EQ(ParseMaskDecimal("255"), 255);
  // Decimal masks stop at 255, and "0255" is refused as well as out-of-range values.
  for (const char* bad : {"", "256", "300", "1a", "0255"}) EXPECT_FALSE(ParseMaskDecimal(bad)) << bad;
  EXPECT_EQ(ParseZoneBound("-2147483648"), INT32_MIN);
  EXPECT_EQ(ParseZoneBound("2147483647"), INT32_MAX);
  // Zone bounds span the full int32 range; "2147483648" overflows by one and is refused, as is a
  // leading '+'.
  for (const char* bad : {"", "-", "1-2", "--1", "2147483648", "99999999999", "+1"})
    EXPECT_FALSE(ParseZoneBound(bad)) << bad;
  // Byte text is always two upper-case digits, zero-padded.
  EXPECT_EQ(HexByteText(0x0A), "0A");
}

TEST(HexParamEditor, HexMaskEditRefusesKeysAndTakesTwoDigits) {
  HexParamEditor editor = MakeEditor();
  editor.SetMaskUsed(4, true);
  EXPECT_EQ(editor.MaskLabel(4), "00");
  // "1g" typed key by key: the "g" never reaches the edit.
  EXPECT_TRUE(AcceptsKey(HexParamEdit::kMaskHex, '1'));
  EXPECT_FALSE(AcceptsKey(HexParamEdit::kMaskHex, 'g'));
  // One digit is only a partial byte, so the field turns yellow and the stored mask stays 0.
  EXPECT_EQ(editor.EditMaskHex(4, "1"), FieldState::kYellow);
  EXPECT_EQ(editor.Edited().settings.mask[4], 0);

  // An accepted hex edit also updates the decimal text and the label: 0x0A shows as "10" and "0A".
  EXPECT_EQ(editor.EditMaskHex(4, "0a"), FieldState::kAccepted);
  EXPECT_EQ(editor.Edited().settings.mask[4], 10);
  EXPECT_EQ(editor.MaskDecimalText(4), "10");
  EXPECT_EQ(editor.MaskLabel(4), "0A");
}

TEST(HexParamEditor, DecimalMaskEditTakesValuesBelow256) {
  HexParamEditor editor = MakeEditor();
  editor.SetMaskUsed(0, true);
  EXPECT_EQ(editor.EditMaskDecimal(0, "255"), FieldState::kAccepted);
  EXPECT_EQ(editor.MaskHexText(0), "FF");
  // Neither the out-of-range "300" nor the empty text overwrites the 255 stored before.
  EXPECT_EQ(editor.EditMaskDecimal(0, "300"), FieldState::kYellow);
  EXPECT_EQ(editor.EditMaskDecimal(0, ""), FieldState::kYellow);
  EXPECT_EQ(editor.Edited().settings.mask[0], 255);
}

// A mask byte that is not in use shows "--" and an empty decimal text, and its edit is inactive.
// The stored 0x55 is kept and reappears as "85" and "55" once the byte is switched on.
TEST(HexParamEditor, UnusedMaskByteShowsDashesAndKeepsItsValue) {
  HexParameter p = EnabledParameter();
  p.settings.mask[2] = 0x55;
  HexParamEditor editor = MakeEditor(p);
  EXPECT_EQ(editor.MaskLabel(2), "--");
  EXPECT_EQ(editor.MaskDecimalText(2), "");
  EXPECT_EQ(editor.EditMaskDecimal(2, ""), FieldState::kInactive);
  editor.SetMaskUsed(2, true);
  EXPECT_EQ(editor.MaskDecimalText(2), "85");
  EXPECT_EQ(editor.MaskHexText(2), "55");
  // An out-of-range index such as -1 also labels as "--".
  EXPECT_EQ(editor.MaskLabel(-1), "--");
}

// Types 0–1 edit one position, 2–3 two, 4–6 all four and 7 three; only type 6 shows the
// multiplier. Type 8 is refused and leaves type 7 stored.
TEST(HexParamEditor, TypeDecidesWhichBytesAreEdited) {
  using Active = std::array<bool, 4>;
  const Active expected[] = {
      {true, false, false, false}, {true, false, false, false}, {true, true, false, false},
      {true, true, false, false},  {true, true, true, true},     {true, true, true, true},
      {true, true, true, true},    {true, true, true, false},
  };
  HexParamEditor editor = MakeEditor();
  for (uint8_t type = 0; type < 8; ++type) {
    ASSERT_TRUE(editor.SetType(type));
    EXPECT_EQ(editor.ActiveBytes(), expected[type]) << int{type};
    EXPECT_EQ(editor.MultiplierShown(), type == 6);
  }
  EXPECT_FALSE(editor.SetType(8));
  EXPECT_EQ(editor.Edited().settings.type, 7);
}

TEST(HexParamEditor, NarrowerTypeKeepsTheHigherPositionsStored) {
  HexParameter p = EnabledParameter();
  p.settings.type = static_cast<uint8_t>(HexValueType::kUint32);
  p.settings.positions = {3, 4, 5, 6};
  HexParamEditor editor = MakeEditor(p);
  // Narrowing from four positions to one only changes what is shown.
  editor.SetType(static_cast<uint8_t>(HexValueType::kUint8));
  // The window refills: the disabled byte edits are emptied.
  editor.BeginFill();
  // The refill feeds each PositionText back through EditPosition, as the window would. Inside the
  // fill nothing is stored, so the empty texts of the disabled bytes cannot erase positions 4, 5
  // and 6.
  for (int k = 0; k < 4; ++k) editor.EditPosition(k, editor.PositionText(k));
  editor.EndFill();
  EXPECT_EQ(editor.PositionText(0), "3");
  EXPECT_EQ(editor.PositionText(1), "");
  EXPECT_EQ(editor.EditPosition(1, ""), FieldState::kInactive);
  EXPECT_EQ(editor.Edited().settings.positions, (std::array<int32_t, 4>{3, 4, 5, 6}));
  // Widening to two bytes shows the kept position 4 again.
  editor.SetType(static_cast<uint8_t>(HexValueType::kUint16));
  EXPECT_EQ(editor.PositionText(1), "4");
}

TEST(HexParamEditor, PositionAndLengthTexts) {
  HexParamEditor editor = MakeEditor();
  struct Case {
    const char* text;
    FieldState state;
    int32_t stored;
  };
  // "12345" exceeds MaxLength 4 and "1a" is not a number, so both stay yellow and keep 1234. An
  // empty position is accepted and stores 0.
  for (const Case& c : {Case{"1234", FieldState::kAccepted, 1234}, Case{"12345", FieldState::kYellow, 1234},
                        Case{"1a", FieldState::kYellow, 1234}, Case{"", FieldState::kAccepted, 0}}) {
    EXPECT_EQ(editor.EditPosition(0, c.text), c.state) << c.text;
    EXPECT_EQ(editor.Edited().settings.positions[0], c.stored) << c.text;
  }
  EXPECT_EQ(editor.EditFixedLength("12"), FieldState::kInactive);  // "Any"
  editor.SetFixedLength(true);
  // Unlike a position, an empty fixed length is yellow once the option is on.
  EXPECT_EQ(editor.EditFixedLength(""), FieldState::kYellow);
  EXPECT_EQ(editor.EditFixedLength("12"), FieldState::kAccepted);
  EXPECT_EQ(editor.EditFixedLength("12345"), FieldState::kYellow);
  // The yellow "12345" left the last accepted value, 12, in place.
  EXPECT_EQ(editor.Edited().settings.length, 12);
  EXPECT_EQ(editor.FixedLengthText(), "12");
}

TEST(HexParamEditor, MultiplierIsNeverZero) {
  HexParameter p = EnabledParameter();
  // A stored multiplier of 0 is the case under test.
  p.settings.multiplier = 0;
  HexParamEditor editor = MakeEditor(p);
  EXPECT_EQ(editor.EditMultiplier("5"), FieldState::kInactive);  // not a float
  editor.BeginFill();
  // An empty fill cycle is enough to turn the stored 0 into 1.
  editor.EndFill();
  EXPECT_EQ(editor.Edited().settings.multiplier, 1);
  editor.SetType(static_cast<uint8_t>(HexValueType::kFloat));
  struct Case {
    const char* text;
    FieldState state;
    int32_t stored;
  };
  // "0" is accepted but stored as 1, ten digits exceed MaxLength 9 and stay yellow, and an empty
  // text stores 1.
  for (const Case& c : {Case{"123456789", FieldState::kAccepted, 123456789}, Case{"0", FieldState::kAccepted, 1},
                        Case{"1234567890", FieldState::kYellow, 1}, Case{"", FieldState::kAccepted, 1}}) {
    EXPECT_EQ(editor.EditMultiplier(c.text), c.state) << c.text;
    EXPECT_EQ(editor.Edited().settings.multiplier, c.stored) << c.text;
  }
  EXPECT_EQ(editor.MultiplierText(), "1");
}

TEST(HexParamEditor, LoadingGuardStoresNothing) {
  HexParameter p = EnabledParameter();
  p.settings.maskUsed[1] = true;
  p.settings.mask[1] = 9;
  p.settings.positions[0] = 44;
  p.settings.fixedLength = true;
  p.settings.length = 8;
  HexParamEditor editor = MakeEditor(p);
  // While filling, each edit still reports its state, but none of them store a value.
  editor.BeginFill();
  EXPECT_EQ(editor.EditMaskDecimal(1, ""), FieldState::kYellow);
  EXPECT_EQ(editor.EditMaskHex(1, "AB"), FieldState::kAccepted);
  EXPECT_EQ(editor.EditPosition(0, ""), FieldState::kAccepted);
  EXPECT_EQ(editor.EditFixedLength("99"), FieldState::kAccepted);
  EXPECT_EQ(editor.SetSourcePort(3), std::nullopt);  // no feed switched while filling
  editor.EndFill();
  EXPECT_EQ(editor.Edited().settings.mask[1], 9);
  EXPECT_EQ(editor.Edited().settings.positions[0], 44);
  EXPECT_EQ(editor.Edited().settings.length, 8);
}

TEST(HexParamEditor, ZoneBoundsAndTheirFlagBits) {
  HexParamEditor editor = MakeEditor();
  // Bound edits are inactive until that bound is switched on.
  EXPECT_EQ(editor.EditZoneBound(2, ZoneBound::kLower, "5").state, FieldState::kInactive);
  editor.SetZoneBoundUsed(2, ZoneBound::kLower, true);
  editor.SetZoneBoundUsed(2, ZoneBound::kUpper, true);
  editor.SetZoneExpand(2, true);
  // For zone 2, lower-used sets bit 2, upper-used sets bit 6 and expand sets bit 10.
  EXPECT_EQ(editor.Edited().settings.zoneFlags, (1 << 2) | (1 << 6) | (1 << 10));

  EXPECT_EQ(editor.EditZoneBound(2, ZoneBound::kLower, "-12").state, FieldState::kAccepted);
  const ZoneBoundEdit bad = editor.EditZoneBound(2, ZoneBound::kLower, "1-2");
  EXPECT_EQ(bad.state, FieldState::kYellow);
  // A malformed bound leaves the text as typed (no replaceText) and keeps -12 stored.
  EXPECT_FALSE(bad.replaceText);
  EXPECT_EQ(editor.Edited().settings.zones[2].lower, -12);
  EXPECT_EQ(editor.EditZoneBound(2, ZoneBound::kLower, "-").state, FieldState::kYellow);

  EXPECT_EQ(editor.EditZoneBound(2, ZoneBound::kUpper, "7").state, FieldState::kAccepted);
  // Emptying a bound stores 0 and returns "0" for the window to put back into the edit.
  const ZoneBoundEdit emptied = editor.EditZoneBound(2, ZoneBound::kUpper, "");
  EXPECT_EQ(emptied.replaceText, "0");
  EXPECT_EQ(editor.Edited().settings.zones[2].upper, 0);
  EXPECT_EQ(editor.ZoneBoundText(2, ZoneBound::kLower), "-12");

  // Switching the lower bound off clears only bit 2; the upper bound and expand bits stay set.
  editor.SetZoneBoundUsed(2, ZoneBound::kLower, false);
  EXPECT_EQ(editor.Edited().settings.zoneFlags, (1 << 6) | (1 << 10));
  EXPECT_TRUE(editor.ZoneExpand(2));
}

TEST(HexParamEditor, ChangeColourButtonFollowsItsOption) {
  HexParamEditor editor = MakeEditor();
  // The colour button is off while the change option is off, and a colour picked then is not
  // stored (0xFFFFFF stays).
  EXPECT_FALSE(editor.ChangeColourButtonEnabled());
  editor.SetChangeColour(0x0000FF);
  EXPECT_EQ(editor.Edited().change.changeColour, 0xFFFFFFu);
  editor.SetChangeColourOn(true);
  editor.SetChangeColour(0x0000FF);
  editor.SetExpandOnChange(true);
  EXPECT_EQ(editor.Edited().change, (ParamChangeOptions{true, true, 0x0000FF}));
}

TEST(HexParamEditor, SourcePortNamesTheFeedToSwitchOn) {
  const std::vector<std::string> items = HexParamEditor::SourcePortItems();
  // There are 19 items: index 0 is MAIN, 1–2 are PortA 1–2 and 3–18 are PortB 1–16.
  ASSERT_EQ(items.size(), 19u);
  EXPECT_EQ(items[0], "Port MAIN");
  EXPECT_EQ(items[2], "PortA 2");
  EXPECT_EQ(items[3], "PortB 1");
  EXPECT_EQ(items[18], "PortB 16");

  HexParamEditor editor = MakeEditor();
  // Valid indices return the port whose feed the caller switches on; 0 and 19 return nullopt.
  EXPECT_EQ(editor.SetSourcePort(5), PortNumber{5});
  EXPECT_EQ(editor.SetSourcePort(1), PortNumber{1});
  EXPECT_EQ(editor.SetSourcePort(0), std::nullopt);
  EXPECT_EQ(editor.SetSourcePort(19), std::nullopt);
  EXPECT_EQ(editor.Edited().settings.sourcePort, 0);
}

TEST(HexParamEditor, DisabledParameterTakesOnlyTheButtons) {
  // With the parameter disabled, the name, mask use, type, position and source port are all
  // ignored, leaving Edited() equal to the default.
  HexParamEditor editor = MakeEditor(HexParameter{});
  editor.SetName("x");
  editor.SetMaskUsed(0, true);
  EXPECT_FALSE(editor.SetType(2));
  EXPECT_EQ(editor.EditPosition(0, "5"), FieldState::kInactive);
  EXPECT_EQ(editor.SetSourcePort(4), std::nullopt);
  EXPECT_EQ(editor.Edited(), HexParameter{});

  editor.SetEnabled(true);
  // Once enabled, a 70-character name is cut to the kName MaxLength of 63.
  editor.SetName(std::string(70, 'n'));
  EXPECT_EQ(editor.Edited().settings.name, std::string(63, 'n'));
}

TEST(HexParamEditor, CopyPasteAndClear) {
  HexParamEditor editor = MakeEditor();
  EXPECT_FALSE(editor.CopyUsed());
  editor.SetName("level");
  editor.SetRowColour(0x00FF00);
  editor.Copy();
  EXPECT_TRUE(editor.CopyUsed());
  // The paste hint is "Insert: " followed by the copied name.
  EXPECT_EQ(editor.PasteHint(), "Insert: level");

  editor.Clear();
  HexParameter cleared = EnabledParameter();
  ClearParameter(cleared, ParamClearKind::kSettingsWindow, kDialogColour);
  // Clear matches ClearParameter with kSettingsWindow and the dialog colour on an enabled
  // parameter, including graphUpper set to 99'999'999.
  EXPECT_EQ(editor.Edited(), cleared);
  EXPECT_EQ(editor.Edited().settings.graphUpper, 99'999'999);

  editor.Paste();
  EXPECT_EQ(editor.Edited().settings.name, "level");
  EXPECT_EQ(editor.Edited().settings.rowColour, 0x00FF00u);
  // Saved stays false after edits and paste, until SaveAndExit.
  EXPECT_FALSE(editor.Saved());
  editor.SaveAndExit();
  EXPECT_TRUE(editor.Saved());
}

}  // namespace
}  // namespace lorvex
