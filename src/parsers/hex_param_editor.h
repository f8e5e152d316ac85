#pragma once
// The logic of the parameter settings window ("Parser HEX setting"): it edits
// a copy of one parameter and its change options, which the parser settings
// store takes back only when the window was left with "Save and exit". The
// window binds each control to one call here and paints edits by the returned
// FieldState; the texts it shows come from the accessors.
//
// Filling: the window calls BeginFill before it sets its controls from the
// copy and EndFill afterwards. In between, change calls only report how an
// edit is to be painted and store nothing, so the emptied edits of unused
// bytes never overwrite positions (the loading guard).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/port_identity.h"
#include "parsers/hex_param_fields.h"
#include "parsers/hex_param_settings.h"

namespace lorvex {

// The parameter being edited: list 1..200, parameter 0..15.
struct HexParamTarget {
  int list = 1;
  int param = 0;

  bool operator==(const HexParamTarget&) const = default;
};

// A bound edit after a change; `replaceText` is set when the edit must show
// another text (an emptied bound edit shows "0").
struct ZoneBoundEdit {
  FieldState state = FieldState::kAccepted;
  std::optional<std::string> replaceText;
};

class HexParamEditor {
 public:
  // `settingsWindowColour` is the window's own colour, which "Clear" gives
  // as the change colour.
  HexParamEditor(HexParamTarget target, const HexParameter& edited, const ParamClipboard& clipboard,
                 uint32_t settingsWindowColour);

  HexParamTarget Target() const { return target_; }
  const HexParameter& Edited() const { return edited_; }

  // Loading guard. BeginFill also shows and stores a multiplier of 0 as 1.
  void BeginFill();
  void EndFill();

  // "Use this parser": while off, every other editing call is ignored
  // (its controls are disabled); Copy, Paste, Clear and Save stay usable.
  void SetEnabled(bool enabled);
  bool ControlsEnabled() const { return edited_.settings.enabled; }
  // "Name:", cut to 63 characters of the code page.
  void SetName(std::string_view name);
  // The row colour from the colour button.
  void SetRowColour(uint32_t colour);

  // "Type of the resulting variable": 0..7; other values are refused.
  bool SetType(uint8_t type);
  // Which of "Byte 0".."Byte 3" are enabled for the type (SetActiveBytes).
  std::array<bool, HexParamSettings::kPositions> ActiveBytes() const;
  // The "X" label and the multiplier edit are shown for "float" only.
  bool MultiplierShown() const;
  // The position an enabled byte edit shows; "" for the others.
  std::string PositionText(int byte) const;
  FieldState EditPosition(int byte, std::string_view text);
  FieldState EditMultiplier(std::string_view text);
  // What the multiplier edit shows, also on leaving it.
  std::string MultiplierText() const;

  // "Packet comparison mask on the first 16 bytes", byte i = 0..15.
  void SetMaskUsed(int i, bool used);
  bool MaskUsed(int i) const;
  // The label above the group: two hex digits, or "--" when the byte is not used.
  std::string MaskLabel(int i) const;
  // The "#" and "$" edits: the stored byte while used, empty otherwise.
  std::string MaskDecimalText(int i) const;
  std::string MaskHexText(int i) const;
  FieldState EditMaskDecimal(int i, std::string_view text);
  FieldState EditMaskHex(int i, std::string_view text);

  // "Packet length": "Any" (false) or "Fixed:" (true) with its edit.
  void SetFixedLength(bool fixed);
  FieldState EditFixedLength(std::string_view text);
  std::string FixedLengthText() const;

  // "Colors", zones 0..3.
  void SetZoneBoundUsed(int zone, ZoneBound bound, bool used);
  bool ZoneBoundUsed(int zone, ZoneBound bound) const;
  void SetZoneExpand(int zone, bool expand);
  bool ZoneExpand(int zone) const;
  ZoneBoundEdit EditZoneBound(int zone, ZoneBound bound, std::string_view text);
  std::string ZoneBoundText(int zone, ZoneBound bound) const;

  // "Change color when parameter value changes", its colour button (enabled
  // only while the option is on) and "Expand parser window on any parameter change".
  void SetChangeColourOn(bool on);
  bool ChangeColourButtonEnabled() const;
  void SetChangeColour(uint32_t colour);
  void SetExpandOnChange(bool expand);

  // "Data source:": the 19 item texts and the choice of port 0..18. Gives the
  // port whose parser feed the caller must switch on (none for the main port,
  // a refused number or while filling).
  static std::vector<std::string> SourcePortItems();
  std::optional<PortNumber> SetSourcePort(int port);

  // "Copy", "Paste" (with its hint "Insert: " + name), "Clear". Paste and
  // Clear change the whole copy: the window fills its controls again.
  void Copy();
  void Paste();
  void Clear();
  std::string PasteHint() const;
  bool CopyUsed() const { return copyUsed_; }
  const ParamClipboard& Clipboard() const { return clipboard_; }

  // "Save and exit": the store takes the copy when the window has closed.
  void SaveAndExit() { saved_ = true; }
  bool Saved() const { return saved_; }

 private:
  bool Writable() const { return ControlsEnabled() && !filling_; }
  bool ByteActive(int byte) const;
  int32_t& BoundOf(int zone, ZoneBound bound);
  int32_t BoundOf(int zone, ZoneBound bound) const;
  void ApplyFillRules();

  HexParamTarget target_;
  HexParameter edited_;
  ParamClipboard clipboard_;
  uint32_t settingsWindowColour_;
  bool filling_ = false;
  bool copyUsed_ = false;
  bool saved_ = false;
};

}  // namespace lorvex
