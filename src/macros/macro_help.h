#pragma once
// The help panel of the command panel: twelve text lines STH1..STH12 that show
// a general text at start-up, a macro's help lines when the pointer is over
// its button or edit field, and the help of a control once the pointer has
// rested on it for 20 housekeeping ticks. The button BtHSBt switches between
// this panel ("S" on the button) and the statistics panel PStats ("H").

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lorvex {

class SettingsSession;

inline constexpr std::size_t kHelpPanelLines = 12;
using HelpLines = std::array<std::string, kHelpPanelLines>;

// The controls whose help appears after the pointer rests on them.
enum class HelpControl : uint8_t { kCommandLine, kSuffixField, kConnectButton, kOther };

// A pointer position in screen coordinates.
struct PointerPosition {
  int x = 0;
  int y = 0;
  bool operator==(const PointerPosition&) const = default;
};

// The texts of the panel.
const HelpLines& GeneralHelpLines();
const HelpLines& HelpLinesOf(HelpControl control);

// The hint of "->" when the pointer is over it: Sending "<command><suffix>".
std::string SendButtonHint(std::string_view commandLine, std::string_view suffix);

class MacroHelp {
 public:
  // 2 seconds of the 100 ms housekeeping tick.
  static constexpr int kHoverTicks = 20;

  explicit MacroHelp(SettingsSession& session) : session_(session) {}

  const HelpLines& Lines() const { return lines_; }
  void ShowGeneralText();
  // The pointer is over macro m's button or edit field, or the edit field
  // gets the focus.
  void ShowMacroHelp(int m);
  // The macro editor writes the lines of its memo here.
  void SetLines(const HelpLines& lines) { lines_ = lines; }

  // The pointer moves over the command line, the suffix field, the connect
  // button or another control of this kind: the panel is cleared and the
  // countdown starts again from the pointer's position.
  void MouseMoveOver(HelpControl control, PointerPosition pointer);
  // The housekeeping tick with the pointer's position now. Returns true when
  // the panel changed (the control's help is shown).
  bool HousekeepingTick(PointerPosition pointer);
  int HoverTicksLeft() const { return hoverTicks_; }

  // --- BtHSBt -----------------------------------------------------------------
  // The choice is the global settings' "statistics panel shown".
  bool StatisticsChosen() const;
  std::string_view PanelSwitchCaption() const { return StatisticsChosen() ? "H" : "S"; }
  // The window also hides the additional-port panel pnlSendInAdd.
  void ToggleStatisticsPanel();
  // While the macro editor is open the statistics panel is hidden, so the
  // help lines being edited are seen.
  void SetEditorOpen(bool open) { editorOpen_ = open; }
  bool StatisticsPanelVisible() const { return StatisticsChosen() && !editorOpen_; }
  bool HelpPanelVisible() const { return !StatisticsPanelVisible(); }

 private:
  SettingsSession& session_;
  HelpLines lines_{};
  HelpControl hoverControl_ = HelpControl::kOther;
  PointerPosition hoverAt_;
  int hoverTicks_ = 0;
  bool editorOpen_ = false;
};

}  // namespace lorvex
