// The editing commands of the parser window on the store: rows, the
// parameter settings window's copy, and the list commands.
#include <cstdint>
#include <cstdio>

#include "parsers/hex_parser_settings_store.h"

namespace lorvex {
namespace {

// Numbers outside 1..kListCount fall back to slot 0, so 0 or 201 address list 1 rather than
// reading past the array.
std::size_t ListIndex(int number) {
  const bool valid = number >= 1 && number <= HexParserConfig::kListCount;
  return static_cast<std::size_t>(valid ? number - 1 : 0);
}

// There is no range check here, because every caller tests ValidParam first.
std::size_t ParamIndex(int param) { return static_cast<std::size_t>(param); }

}  // namespace

// Every call counts as a change of the lists, because the caller gets a writable reference.
// CopyList only reads through it, yet it still bumps the revision.
HexListSettings& HexParserSettingsStore::CurrentListSettings() {
  ++paramRevision_;
  return config_.lists[ListIndex(config_.currentList)];
}

HexListOptions& HexParserSettingsStore::CurrentOptions() { return Options(config_.currentList); }

// With sync off, or with n outside 1..200, the current list stays as it was.
bool HexParserSettingsStore::FollowTerminalSet(int n) {
  if (!config_.syncWithTerminal || n < 1 || n > kListCount) return false;
  config_.currentList = n;
  return true;
}

// The requests are copied and then reset, so each request reaches the engine once.
HexNotifyRequests HexParserSettingsStore::TakeNotifyRequests() {
  HexNotifyRequests taken = notify_;
  notify_ = HexNotifyRequests{};
  return taken;
}

// An invalid row gives a default HexParameter. Otherwise the result is the current list's row
// settings paired with that row's change options.
HexParameter HexParserSettingsStore::Parameter(int param) const {
  if (!ValidParam(param)) return {};
  const int list = config_.currentList;
  return {List(list).params[ParamIndex(param)], ChangeOptionsOf(Options(list), ParamIndex(param))};
}

// Writes both the settings and the change options. Options(list) also bumps the options revision.
void HexParserSettingsStore::StoreParameter(int list, int param, const HexParameter& parameter) {
  if (!ValidParam(param) || list < 1 || list > kListCount) return;
  ++paramRevision_;
  config_.lists[ListIndex(list)].params[ParamIndex(param)] = parameter.settings;
  SetChangeOptions(Options(list), ParamIndex(param), parameter.change);
}

void HexParserSettingsStore::CopyRow(int param) {
  if (ValidParam(param)) clipboard_ = Parameter(param);
}

void HexParserSettingsStore::PasteRow(int param) {
  if (!ValidParam(param)) return;
  StoreParameter(config_.currentList, param, clipboard_);
  notify_.Set(config_.currentList, param);
  // Pasting re-enables "COPY List", which ClearList turns off.
  copyListEnabled_ = true;
}

void HexParserSettingsStore::DeleteRow(int param, uint32_t settingsWindowColour) {
  if (!ValidParam(param)) return;
  HexParameter parameter = Parameter(param);
  ClearParameter(parameter, ParamClearKind::kRowDelete, settingsWindowColour);
  // Unlike paste and save, deleting a row sets no notify request.
  StoreParameter(config_.currentList, param, parameter);
}

HexParamEditor HexParserSettingsStore::OpenParameter(int param, uint32_t settingsWindowColour) const {
  // An invalid row number opens row 0.
  const int valid = ValidParam(param) ? param : 0;
  return HexParamEditor({config_.currentList, valid}, Parameter(valid), clipboard_, settingsWindowColour);
}

void HexParserSettingsStore::CloseParameter(const HexParamEditor& editor) {
  // The clipboard is taken even when the window was left without saving. The target is the one
  // fixed at opening, so the row is stored there even if the current list changed meanwhile.
  if (editor.CopyUsed()) clipboard_ = editor.Clipboard();
  if (!editor.Saved()) return;
  const HexParamTarget target = editor.Target();
  StoreParameter(target.list, target.param, editor.Edited());
  notify_.Set(target.list, target.param);
  copyListEnabled_ = true;
}

void HexParserSettingsStore::StoreBarChart(int list, int param, int64_t centre, int stepIndex) {
  if (!ValidParam(param) || list < 1 || list > kListCount) return;
  HexParamSettings& p = config_.lists[ListIndex(list)].params[ParamIndex(param)];
  // A centre outside 32 bits leaves the old centre in place.
  if (centre >= INT32_MIN && centre <= INT32_MAX) p.barCentre = static_cast<int32_t>(centre);
  const auto word = static_cast<uint32_t>(p.multigraph[3]);
  const uint32_t step = static_cast<uint32_t>(stepIndex) & 0xFFu;
  // Example: word 0x12345678 with stepIndex 0x1AB gives step 0xAB, and the word becomes
  // 0x00AB5678.
  p.multigraph[3] = static_cast<int32_t>((word & 0xFFFFu) | (step << 16));
}

void HexParserSettingsStore::StoreMultigraphChannel(int list, int param,
                                                    const HexMultigraphChannel& channel) {
  if (!ValidParam(param) || list < 1 || list > kListCount) return;
  SetMultigraphChannel(config_.lists[ListIndex(list)].params[ParamIndex(param)], channel);
}

void HexParserSettingsStore::SetCurrentListName(std::string_view name) {
  // Longer names are cut to kNameEditLimit characters; shorter ones are kept whole.
  CurrentListSettings().name = std::string(name.substr(0, HexListSettings::kNameEditLimit));
}

void HexParserSettingsStore::ReplaceCurrentList(const HexListSettings& settings) {
  // The whole settings are replaced, name included, without the name cut that SetCurrentListName
  // applies.
  CurrentListSettings() = settings;
}

void HexParserSettingsStore::SetGraphBounds(int param, int64_t upper, int64_t lower) {
  if (!ValidParam(param)) return;
  HexParamSettings& p = CurrentListSettings().params[static_cast<std::size_t>(param)];
  p.graphUpper = upper;
  p.graphLower = lower;
}

bool HexParserSettingsStore::SelectList(int number) {
  if (number < 1 || number > kListCount) return false;
  config_.currentList = number;
  return true;
}

void HexParserSettingsStore::StepList(int delta) {
  const int next = config_.currentList + delta;
  // The result is clamped, so 200 + 1 stays 200 and 1 - 1 stays 1.
  config_.currentList = next < 1 ? 1 : (next > kListCount ? kListCount : next);
  copyListEnabled_ = true;
}

std::vector<std::string> HexParserSettingsStore::ListChoiceTexts() const {
  std::vector<std::string> texts;
  texts.reserve(kListCount);
  for (int n = 1; n <= kListCount; ++n) {
    char number[8];
    // The number is zero-padded to three digits, so 7 gives "007.". The 8-byte buffer holds "200."
    // and its terminator.
    std::snprintf(number, sizeof number, "%03d.", n);
    texts.push_back(number + List(n).name);
  }
  return texts;
}

void HexParserSettingsStore::SetCurrentListEnabled(bool enabled) { CurrentOptions().enabled = enabled; }

void HexParserSettingsStore::ToggleOtherLists() {
  // The flag flips first and every list follows it. It starts true, so the first press disables
  // all lists, the current one included.
  otherListsEnabled_ = !otherListsEnabled_;
  ++optionsRevision_;
  for (HexListOptions& options : config_.options) options.enabled = otherListsEnabled_;
}

void HexParserSettingsStore::ResetAllLogTargets() {
  ++optionsRevision_;
  for (HexListOptions& options : config_.options) {
    options.logMain = false;
    options.logSecondary = false;
    options.logParser = false;
    options.logColour = HexListOptions::kDefaultLogColour;
  }
}

std::string HexParserSettingsStore::OtherListsButtonText() const {
  return otherListsEnabled_ ? "Disable other lists" : "Enable other lists";
}

void HexParserSettingsStore::SetParserLogBackground(uint32_t colour) {
  ++optionsRevision_;
  for (HexListOptions& options : config_.options) options.parserLogBackground = colour;
}

bool HexParserSettingsStore::ClearList() {
  // One arming allows only one clear.
  if (!clearArmed_) return false;
  clearArmed_ = false;
  copyListEnabled_ = false;
  CurrentListSettings() = DefaultHexList(config_.currentList);
  // Options are reset through CurrentOptions, which bumps the options revision as well.
  CurrentOptions() = HexListOptions{};
  return true;
}

bool HexParserSettingsStore::CopyList() {
  if (!copyListEnabled_) return false;
  listClipboard_ = CurrentListSettings();
  // A successful copy enables "PASTE List".
  pasteListEnabled_ = true;
  return true;
}

std::string HexParserSettingsStore::PasteListHint() const {
  // Uses the list clipboard's name even before any copy has been made.
  return "Paste list \"" + listClipboard_.name + "\"";
}

bool HexParserSettingsStore::PasteList() {
  if (!pasteListEnabled_) return false;
  CurrentListSettings() = listClipboard_;
  copyListEnabled_ = true;
  return true;
}

}  // namespace lorvex
