/*
 * Backs the full macro editor window: Open copies one macro of the current set into the editor's
 * fields, the handlers write name and command straight into that macro, and Close stores the help
 * panel's lines as its help. The help lines travel through MacroHelp: the memo's lines are written
 * to the panel while typing, and the panel is read back at closing. MacroPanel supplies the
 * session and repaints the edited macro's button. Open must come first, because every handler does
 * nothing while macro_ is 0.
 */
#include "macros/macro_editor.h"

#include "core/code_page.h"
#include "send/send_pipeline.h"
#include "terminal/settings_session.h"

namespace lorvex {
namespace {

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace

std::string TextToHexPairs(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  // Each byte takes two digits plus a blank, except the first, so n bytes give 3n-1 characters.
  out.reserve(text.size() * 3);
  for (const char c : text) {
    const auto b = static_cast<uint8_t>(c);
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
  return out;
}

std::optional<std::string> HexPairsToText(std::string_view text, const DisplayTables& tables) {
  std::string out;
  // Steps of 3 read the digits at offsets 0-1, 3-4 and so on; the separator character is never
  // checked, so "41x42" converts like "41 42".
  for (std::size_t i = 0; i < text.size(); i += 3) {
    // A trailing lone digit fails: for "41 4", i=3 gives i+1=4, not less than the size 4, so
    // nothing is returned.
    if (i + 1 >= text.size() || !IsHexDigit(text[i]) || !IsHexDigit(text[i + 1])) {
      return std::nullopt;
    }
    // Two digits "0A" give 0*16+10 = 10, which is rendered through the display tables, not copied
    // as a raw byte.
    const auto b = static_cast<uint8_t>(HexDigitValue(text[i]) * 16 + HexDigitValue(text[i + 1]));
    out += tables.AsciiDisplayText(b);
  }
  return out;
}

// An invalid macro number leaves the editor closed and changes nothing.
void MacroEditor::Open(int m) {
  SettingsSession& session = panel_.session();
  const MacroEntry* e = FindMacro(session.config(), session.CurrentSet(), m);
  if (e == nullptr) return;
  macro_ = m;
  panel_.SetEditedMacro(m);
  help_.SetEditorOpen(true);
  // Stores the set name edit into the current set before editing starts.
  panel_.WriteListCmd(session.CurrentSet());
  // The lines stored at closing are those of the panel: start from the
  // macro's own, whatever the panel showed before.
  help_.ShowMacroHelp(m);
  name_ = e->name;
  command_ = e->command;
  memoLines_.assign(e->help.begin(), e->help.end());
  while (!memoLines_.empty() && memoLines_.back().empty()) memoLines_.pop_back();
  SetLineCount(memoLines_.size());
  RefreshConverter();
}

void MacroEditor::SetLineCount(std::size_t count) {
  lineCountText_ = std::string(kLineCountHead) + std::to_string(count);
  lineCountYellow_ = false;
}

// Called after every command or direction change, so the converter field always matches the
// current command.
void MacroEditor::RefreshConverter() {
  if (direction_ == ConverterDirection::kStringToHex) {
    converter_ = TextToHexPairs(command_);
    return;
  }
  const std::optional<std::string> text =
      HexPairsToText(command_, panel_.session().terminal().tables());
  // In the hex direction, a command that is not well-formed pairs shows the error text instead of
  // a partial result.
  converter_ = text ? *text : std::string(kConverterError);
}

void MacroEditor::SetName(std::string_view text) {
  if (!IsOpen()) return;
  SettingsSession& session = panel_.session();
  // name_ keeps the whole typed text, while the stored macro keeps at most kNameCapacity
  // characters.
  name_.assign(text);
  SetMacroName(session.config(), session.CurrentSet(), macro_, text);
  panel_.ShowMacro(macro_);
}

void MacroEditor::SetCommand(std::string_view text) {
  if (!IsOpen()) return;
  SettingsSession& session = panel_.session();
  command_.assign(text);
  // As with the name, only the stored copy is cut to capacity.
  SetMacroCommand(session.config(), session.CurrentSet(), macro_, text);
  RefreshConverter();
  panel_.ShowMacro(macro_);
}

void MacroEditor::SetDirection(ConverterDirection direction) {
  direction_ = direction;
  RefreshConverter();
}

// The count shows the raw line count first, and a warning then overrides it; a too-long line found
// later replaces the too-many-lines text.
void MacroEditor::SetDescription(const std::vector<std::string>& lines) {
  SetLineCount(lines.size());
  std::size_t count = lines.size();
  if (count > kHelpPanelLines) {
    lineCountText_ = kTooManyHelpLines;
    lineCountYellow_ = true;
    count = kHelpPanelLines;
  }
  // Line i of the memo is help line i; a line too long leaves its place empty.
  HelpLines help{};
  for (std::size_t i = 0; i < count; ++i) {
    if (lines[i].size() > kHelpLineLimit) {
      lineCountText_ = kHelpLineTooLong;
      lineCountYellow_ = true;
      continue;
    }
    help[i] = lines[i];
  }
  help_.SetLines(help);
}

Error MacroEditor::ChooseSendFile(std::string_view path) {
  // The path is checked before any conversion, so a refused path leaves the command untouched.
  if (!HasCp1251Form(path)) {
    return Error::Make(ErrorCode::kBadInput, std::string(kPathNotInCodePageText));
  }
  std::string command(kSendFileCommand);
  command += Utf8ToCp1251(path);
  // A cut path would send another file, or none.
  if (command.size() > MacroEntry::kCommandCapacity) {
    return Error::Make(ErrorCode::kBadInput, std::string(kSendFilePathTooLong));
  }
  SetCommand(command);
  return Error::None();
}

// Does nothing unless Open succeeded first.
void MacroEditor::Close() {
  if (!IsOpen()) return;
  SettingsSession& session = panel_.session();
  // Repainting the whole set also restores the edit fields that the editor's typing changed.
  panel_.ShowSet();
  help_.SetEditorOpen(false);
  if (MacroEntry* e = FindMacro(session.config(), session.CurrentSet(), macro_)) {
    for (std::size_t j = 0; j < kHelpPanelLines; ++j) {
      // Each of the twelve help lines is cut to the macro's help-line capacity when it is stored.
      e->help[j] = help_.Lines()[j].substr(0, MacroEntry::kHelpLineCapacity);
    }
  }
  // Marks the sets changed even if the macro can no longer be found.
  session.config().MarkSetsChanged();
  // Clears the lime button before macro_ is reset.
  panel_.SetEditedMacro(0);
  macro_ = 0;
}

}  // namespace lorvex
