#pragma once
// The HEX parser's settings for the whole run: 200 lists with their options,
// "Sync. with terminal list" and the current list, the editing commands of the
// parser window and the clipboards they share.
//
// When: the store is loaded once, when the parser window is created at program
// start (Load: convert an older file, read "ParserCfgHex" or create it). It is
// saved when the parser window closes (Save) and at program end (SaveAtExit,
// which writes only over an existing, non-empty file). Nothing else reads or
// writes the files; the parser engine reads the lists through this object.

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "parsers/hex_param_editor.h"
#include "parsers/hex_parser_file.h"

namespace lorvex {

inline constexpr std::string_view kHexParserFileName = "ParserCfgHex";
inline constexpr std::string_view kOldShortHexParserFileName = "ParserHex_Cfg";  // 100 lists
inline constexpr std::string_view kOldLongHexParserFileName = "ParserHexCfg";    // 200 lists

enum class HexParserLoadSource {
  kCurrentFile,        // "ParserCfgHex" was read
  kOldShortFile,       // converted from "ParserHex_Cfg"
  kOldLongFile,        // converted from "ParserHexCfg"
  kDefaults,           // no usable file: every list at its defaults
};

struct HexParserLoadReport {
  HexParserLoadSource source = HexParserLoadSource::kDefaults;
  bool fileWritten = false;        // "ParserCfgHex" was written during loading
  std::vector<std::string> notes;  // repaired or ignored things worth an event line
  std::vector<Error> errors;       // failed reads, writes and deletes
};

// Parameters whose saved or pasted settings re-arm the engine's alert of
// (parameter, list).
class HexNotifyRequests {
 public:
  void Set(int list, int param);
  bool Test(int list, int param) const;
  bool Any() const { return bits_.any(); }

 private:
  static constexpr std::size_t kParams = HexListSettings::kParamCount;
  std::bitset<HexParserConfig::kListCount * kParams> bits_;
};

class HexParserSettingsStore {
 public:
  static constexpr int kListCount = HexParserConfig::kListCount;
  static constexpr int kParamCount = static_cast<int>(HexListSettings::kParamCount);

  // `folder` is the settings folder; `settingsWindowColour` the colour the
  // cleared clipboard gets as its change colour.
  HexParserSettingsStore(std::string folder, uint32_t settingsWindowColour);

  std::string PathOf(std::string_view fileName) const;

  // --- Files ---
  HexParserLoadReport Load();
  // The command-line program: reads "ParserCfgHex" only and writes nothing;
  // a missing file gives the defaults, a short one its complete records and
  // defaults for the rest (with a note).
  HexParserLoadReport LoadReadOnly();
  // The parser window closes: writes "ParserCfgHex" whole.
  Error Save();
  // Program end: writes only when "ParserCfgHex" exists and is not empty.
  Error SaveAtExit();

  // --- What the engine and the windows read ---
  const HexParserConfig& Config() const { return config_; }
  // Changes whenever a parameter's settings may have changed, so the engine
  // knows when to remake what it keeps of them.
  uint64_t ParamRevision() const { return paramRevision_; }
  // List 1..200; any other number gives list 1.
  // Inline: the engine reads them for every list of every packet.
  const HexListSettings& List(int number) const { return config_.lists[ListSlot(number)]; }
  const HexListOptions& Options(int number) const { return config_.options[ListSlot(number)]; }
  // Writable options: counted as a change of the lists' options.
  HexListOptions& Options(int number) {
    ++optionsRevision_;
    return config_.options[ListSlot(number)];
  }
  // Changes whenever a list's options (its "Enable this list" among them) may
  // have changed.
  uint64_t OptionsRevision() const { return optionsRevision_; }
  int CurrentList() const { return config_.currentList; }
  bool SyncWithTerminal() const { return config_.syncWithTerminal; }
  void SetSyncWithTerminal(bool on) { config_.syncWithTerminal = on; }
  // The terminal settings set changed to n: with sync on and n in 1..200,
  // list n becomes current. True when it did.
  bool FollowTerminalSet(int n);
  // Hands the requests over to the engine and forgets them.
  HexNotifyRequests TakeNotifyRequests();

  // --- Rows of the current list (parameter 0..15) ---
  const ParamClipboard& Clipboard() const { return clipboard_; }
  HexParameter Parameter(int param) const;
  // "Copy": the row into the clipboard.
  void CopyRow(int param);
  // "Paste": the clipboard into the row; re-arms its alert.
  void PasteRow(int param);
  // "Del": clears the row with the +-2,147,483,647 graph bounds.
  void DeleteRow(int param, uint32_t settingsWindowColour);
  // The number button: a settings window copy of the row and the clipboard.
  HexParamEditor OpenParameter(int param, uint32_t settingsWindowColour) const;
  // The settings window has closed: takes its clipboard when "Copy" was
  // used and its copy when "Save and exit" was pressed (re-arming the alert).
  void CloseParameter(const HexParamEditor& editor);
  // The bar chart of a row has closed: its centre (only when it fits 32
  // bits) and its step index (bits 16..23 of multigraph word 3, bits 0..15
  // kept, 24..31 cleared) go back into the row.
  void StoreBarChart(int list, int param, int64_t centre, int stepIndex);

  // The multigraph has closed: the channel of (list, param) goes back into
  // the row; the source port and the bar chart's step index stay.
  void StoreMultigraphChannel(int list, int param, const HexMultigraphChannel& channel);

  // --- The current list ---
  // The list name edit, cut to 63 characters of the code page.
  void SetCurrentListName(std::string_view name);
  // A loaded buffer file's list settings become the current list's (names
  // longer than the edits take are kept: the file holds up to 64 characters).
  void ReplaceCurrentList(const HexListSettings& settings);
  // The bounds the graph window leaves a parameter of the current list with.
  void SetGraphBounds(int param, int64_t upper, int64_t lower);
  // Picking from the drop-down list; numbers outside 1..200 are refused.
  bool SelectList(int number);
  // "<<" (-1) and ">>" (+1), within 1..200.
  void StepList(int delta);
  bool CanStepBack() const { return config_.currentList > 1; }
  bool CanStepForward() const { return config_.currentList < kListCount; }
  // The 200 drop-down entries: "001.Parser № 1" (code page bytes).
  std::vector<std::string> ListChoiceTexts() const;
  // "Enable this list".
  void SetCurrentListEnabled(bool enabled);
  bool CurrentListEnabled() const { return Options(config_.currentList).enabled; }

  // "Disable other lists" / "Enable other lists": every list, the current one
  // included, to the opposite of the last press; the first press disables.
  void ToggleOtherLists();
  std::string OtherListsButtonText() const;
  // The parser log window has closed: its background colour becomes that of
  // every list.
  void SetParserLogBackground(uint32_t colour);

  // "Reset ALL" of the output group: "Main", "Secondary" and "Parser" off
  // and the log colour green in every list.
  void ResetAllLogTargets();

  // "CLEAR List" works only after its safety radio button was clicked.
  void ArmClearList() { clearArmed_ = true; }
  bool ClearListEnabled() const { return clearArmed_; }
  // The current list's settings and options back to their defaults; disarms
  // itself and disables "COPY List". False when not armed.
  bool ClearList();

  // "COPY List" / "PASTE List": the list settings only, never the options.
  bool CopyListEnabled() const { return copyListEnabled_; }
  bool CopyList();
  bool PasteListEnabled() const { return pasteListEnabled_; }
  // "Paste list \"NAME\"", the hint of "PASTE List".
  std::string PasteListHint() const;
  bool PasteList();

 private:
  bool ValidParam(int param) const { return param >= 0 && param < kParamCount; }
  static std::size_t ListSlot(int number) {
    return static_cast<std::size_t>(number >= 1 && number <= kListCount ? number - 1 : 0);
  }
  HexListSettings& CurrentListSettings();
  HexListOptions& CurrentOptions();
  void StoreParameter(int list, int param, const HexParameter& parameter);
  void LoadCurrentFile(HexParserLoadReport& report);
  void ConvertOldFile(std::string_view fileName, int listCount, HexParserLoadReport& report);
  void CreateDefaults(HexParserLoadReport& report);
  void WriteDuringLoad(HexParserLoadReport& report);
  bool KeepDamagedFile(std::string_view fileName, HexParserLoadReport& report);
  void ClampCurrentList(HexParserLoadReport& report);

  std::string folder_;
  HexParserConfig config_;
  uint64_t paramRevision_ = 0;  // bumped by every path that writes config_.lists
  uint64_t optionsRevision_ = 0;  // bumped by every path that writes config_.options
  HexNotifyRequests notify_;
  ParamClipboard clipboard_;
  HexListSettings listClipboard_;
  bool otherListsEnabled_ = true;  // state set by the last "Disable/Enable other lists"
  bool clearArmed_ = false;
  bool copyListEnabled_ = true;
  bool pasteListEnabled_ = false;
};

}  // namespace lorvex
