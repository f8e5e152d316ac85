/*
 * Edits one copy of a HEX parameter, its settings plus change options, behind a dialog. It
 * validates each field's text and reports the field as inactive, yellow (rejected) or accepted.
 * Setters do nothing unless ControlsEnabled. Between BeginFill and EndFill, filling_ is set, and
 * text edits are then validated but not stored, so loading the controls cannot overwrite the
 * parameter. Copy and Paste move the whole parameter between edited_ and clipboard_, and Clear
 * resets it using the settings window colour.
 */
#include "parsers/hex_param_editor.h"

#include <string>

namespace lorvex {
namespace {

bool ValidMaskIndex(int i) { return i >= 0 && i < static_cast<int>(HexParamSettings::kMaskBytes); }
bool ValidZone(int zone) { return zone >= 0 && zone < static_cast<int>(HexParamSettings::kZones); }

std::size_t Index(int i) { return static_cast<std::size_t>(i); }

void SetBit(int32_t& flags, int32_t bit, bool on) {
  flags = on ? (flags | bit) : (flags & ~bit);
}

}  // namespace

HexParamEditor::HexParamEditor(HexParamTarget target, const HexParameter& edited,
                               const ParamClipboard& clipboard, uint32_t settingsWindowColour)
    : target_(target), edited_(edited), clipboard_(clipboard), settingsWindowColour_(settingsWindowColour) {}

// Fill rules run before filling, so a multiplier of 0 read in is shown as 1.
void HexParamEditor::BeginFill() {
  filling_ = true;
  ApplyFillRules();
}

void HexParamEditor::EndFill() { filling_ = false; }

void HexParamEditor::ApplyFillRules() {
  // A multiplier of 0 would make every float value 0, so it becomes 1, the same rule
  // EditMultiplier keeps.
  if (edited_.settings.multiplier == 0) edited_.settings.multiplier = 1;
}

// Not gated by ControlsEnabled, unlike the other setters.
void HexParamEditor::SetEnabled(bool enabled) { edited_.settings.enabled = enabled; }

void HexParamEditor::SetName(std::string_view name) {
  if (!ControlsEnabled()) return;
  // A longer name is cut to kNameEditLimit characters rather than rejected.
  edited_.settings.name = std::string(name.substr(0, HexParamSettings::kNameEditLimit));
}

void HexParamEditor::SetRowColour(uint32_t colour) {
  if (ControlsEnabled()) edited_.settings.rowColour = colour;
}

bool HexParamEditor::SetType(uint8_t type) {
  // Types at or beyond kHexValueTypeCount are refused, and the type is left unchanged.
  if (!ControlsEnabled() || type >= kHexValueTypeCount) return false;
  edited_.settings.type = type;
  return true;
}

// Positions 0..used-1 are active. Example: a 2-byte type makes bytes 0 and 1 true and the rest
// false.
std::array<bool, HexParamSettings::kPositions> HexParamEditor::ActiveBytes() const {
  std::array<bool, HexParamSettings::kPositions> active{};
  const int used = BytesUsedByType(edited_.settings.type);
  for (int k = 0; k < used; ++k) active[Index(k)] = true;
  return active;
}

bool HexParamEditor::ByteActive(int byte) const {
  return byte >= 0 && byte < BytesUsedByType(edited_.settings.type);
}

bool HexParamEditor::MultiplierShown() const {
  return edited_.settings.type == static_cast<uint8_t>(HexValueType::kFloat);
}

// An inactive byte shows empty text rather than the position still stored for it.
std::string HexParamEditor::PositionText(int byte) const {
  if (!ByteActive(byte)) return {};
  return std::to_string(edited_.settings.positions[Index(byte)]);
}

FieldState HexParamEditor::EditPosition(int byte, std::string_view text) {
  if (!ControlsEnabled() || !ByteActive(byte)) return FieldState::kInactive;
  // An empty field stores position 0; a parse failure shows yellow and keeps the old value.
  const auto value = text.empty() ? std::optional<int32_t>(0)
                                  : ParseDigits(text, MaxLength(HexParamEdit::kPosition));
  if (!value) return FieldState::kYellow;
  if (!filling_) edited_.settings.positions[Index(byte)] = *value;
  return FieldState::kAccepted;
}

FieldState HexParamEditor::EditMultiplier(std::string_view text) {
  if (!ControlsEnabled() || !MultiplierShown()) return FieldState::kInactive;
  // An empty edit counts as 0, which the multiplier never is: it becomes 1.
  const auto value = text.empty() ? std::optional<int32_t>(0)
                                  : ParseDigits(text, MaxLength(HexParamEdit::kMultiplier));
  if (!value) return FieldState::kYellow;
  // Example: text "0" stores 1, and text "25" stores 25.
  if (!filling_) edited_.settings.multiplier = *value == 0 ? 1 : *value;
  return FieldState::kAccepted;
}

std::string HexParamEditor::MultiplierText() const {
  return std::to_string(edited_.settings.multiplier);
}

void HexParamEditor::SetMaskUsed(int i, bool used) {
  if (ControlsEnabled() && ValidMaskIndex(i)) edited_.settings.maskUsed[Index(i)] = used;
}

bool HexParamEditor::MaskUsed(int i) const {
  return ValidMaskIndex(i) && edited_.settings.maskUsed[Index(i)];
}

std::string HexParamEditor::MaskLabel(int i) const {
  // An unused mask byte shows "--" and empty edit texts, while its old value stays stored.
  return MaskUsed(i) ? HexByteText(edited_.settings.mask[Index(i)]) : "--";
}

std::string HexParamEditor::MaskDecimalText(int i) const {
  return MaskUsed(i) ? std::to_string(edited_.settings.mask[Index(i)]) : std::string();
}

std::string HexParamEditor::MaskHexText(int i) const {
  return MaskUsed(i) ? HexByteText(edited_.settings.mask[Index(i)]) : std::string();
}

FieldState HexParamEditor::EditMaskDecimal(int i, std::string_view text) {
  // Editing needs the mask byte to be in use; ParseMaskDecimal decides which texts are accepted.
  if (!ControlsEnabled() || !MaskUsed(i)) return FieldState::kInactive;
  const auto value = ParseMaskDecimal(text);
  if (!value) return FieldState::kYellow;
  if (!filling_) edited_.settings.mask[Index(i)] = *value;
  return FieldState::kAccepted;
}

FieldState HexParamEditor::EditMaskHex(int i, std::string_view text) {
  if (!ControlsEnabled() || !MaskUsed(i)) return FieldState::kInactive;
  const auto value = ParseMaskHex(text);
  if (!value) return FieldState::kYellow;
  if (!filling_) edited_.settings.mask[Index(i)] = *value;
  return FieldState::kAccepted;
}

void HexParamEditor::SetFixedLength(bool fixed) {
  if (ControlsEnabled()) edited_.settings.fixedLength = fixed;
}

FieldState HexParamEditor::EditFixedLength(std::string_view text) {
  // Unlike positions, an empty length text is not turned into 0; it is passed to ParseDigits as it
  // is.
  if (!ControlsEnabled() || !edited_.settings.fixedLength) return FieldState::kInactive;
  const auto value = ParseDigits(text, MaxLength(HexParamEdit::kFixedLength));
  if (!value) return FieldState::kYellow;
  if (!filling_) edited_.settings.length = *value;
  return FieldState::kAccepted;
}

std::string HexParamEditor::FixedLengthText() const { return std::to_string(edited_.settings.length); }

void HexParamEditor::SetZoneBoundUsed(int zone, ZoneBound bound, bool used) {
  // The zone is checked here because ZoneBoundBit receives it directly.
  if (ControlsEnabled() && ValidZone(zone))
    SetBit(edited_.settings.zoneFlags, ZoneBoundBit(zone, bound), used);
}

bool HexParamEditor::ZoneBoundUsed(int zone, ZoneBound bound) const {
  return ValidZone(zone) && (edited_.settings.zoneFlags & ZoneBoundBit(zone, bound)) != 0;
}

void HexParamEditor::SetZoneExpand(int zone, bool expand) {
  if (ControlsEnabled() && ValidZone(zone)) SetBit(edited_.settings.zoneFlags, ZoneExpandBit(zone), expand);
}

bool HexParamEditor::ZoneExpand(int zone) const {
  return ValidZone(zone) && (edited_.settings.zoneFlags & ZoneExpandBit(zone)) != 0;
}

// Has no zone check: EditZoneBound first passes ZoneBoundUsed, and ZoneBoundText checks ValidZone.
int32_t& HexParamEditor::BoundOf(int zone, ZoneBound bound) {
  HexZone& z = edited_.settings.zones[Index(zone)];
  return bound == ZoneBound::kLower ? z.lower : z.upper;
}

int32_t HexParamEditor::BoundOf(int zone, ZoneBound bound) const {
  const HexZone& z = edited_.settings.zones[Index(zone)];
  return bound == ZoneBound::kLower ? z.lower : z.upper;
}

ZoneBoundEdit HexParamEditor::EditZoneBound(int zone, ZoneBound bound, std::string_view text) {
  if (!ControlsEnabled() || !ZoneBoundUsed(zone, bound)) return {FieldState::kInactive, std::nullopt};
  // An empty bound stores 0 and returns the text "0" for the control to show, even while filling.
  if (text.empty()) {
    if (!filling_) BoundOf(zone, bound) = 0;
    return {FieldState::kAccepted, std::string("0")};
  }
  const auto value = ParseZoneBound(text);
  if (!value) return {FieldState::kYellow, std::nullopt};
  if (!filling_) BoundOf(zone, bound) = *value;
  return {FieldState::kAccepted, std::nullopt};
}

std::string HexParamEditor::ZoneBoundText(int zone, ZoneBound bound) const {
  return ValidZone(zone) ? std::to_string(BoundOf(zone, bound)) : std::string();
}

void HexParamEditor::SetChangeColourOn(bool on) {
  if (ControlsEnabled()) edited_.change.changeColourOn = on;
}

bool HexParamEditor::ChangeColourButtonEnabled() const {
  return ControlsEnabled() && edited_.change.changeColourOn;
}

void HexParamEditor::SetChangeColour(uint32_t colour) {
  // A colour is ignored unless the change-colour option is on.
  if (ChangeColourButtonEnabled()) edited_.change.changeColour = colour;
}

void HexParamEditor::SetExpandOnChange(bool expand) {
  if (ControlsEnabled()) edited_.change.expandOnChange = expand;
}

std::vector<std::string> HexParamEditor::SourcePortItems() {
  std::vector<std::string> items;
  // Item i is port kMainPort + i, so a list index maps straight to a port number.
  for (int port = kMainPort; port <= kLastBPort; ++port)
    items.push_back(PortDisplayName(static_cast<PortNumber>(port)));
  return items;
}

std::optional<PortNumber> HexParamEditor::SetSourcePort(int port) {
  if (!ControlsEnabled() || port < kMainPort || port > kLastBPort) return std::nullopt;
  const auto number = static_cast<PortNumber>(port);
  edited_.settings.sourcePort = number;
  // Every accepted port is stored, but only a non-main port chosen outside filling is returned for
  // the caller to act on.
  if (filling_ || number == kMainPort) return std::nullopt;
  return number;
}

void HexParamEditor::Copy() {
  // copyUsed_ records that this editor has written the clipboard.
  clipboard_ = edited_;
  copyUsed_ = true;
}

// Paste replaces settings and change options as a whole, with no ControlsEnabled check.
void HexParamEditor::Paste() { edited_ = clipboard_; }

void HexParamEditor::Clear() {
  ClearParameter(edited_, ParamClearKind::kSettingsWindow, settingsWindowColour_);
}

// The hint names the parameter currently on the clipboard.
std::string HexParamEditor::PasteHint() const { return "Insert: " + clipboard_.settings.name; }

}  // namespace lorvex
