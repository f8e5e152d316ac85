#pragma once
// The macro editor "Macros Editer" (TFormEditHelpCmd) without its widgets:
// opened modally by a double click on a macro's edit field, it edits the
// macro's name, command text and twelve help lines, converts the command to
// hexadecimal pairs and back, and builds "[sendfile:]" commands. Name and
// command are stored as they are typed; the help lines go through the help
// panel and are stored when the editor closes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/display_tables.h"
#include "core/error.h"
#include "macros/macro_help.h"
#include "macros/macro_panel.h"

namespace lorvex {

inline constexpr std::string_view kMacroEditorCaption = "Macros Editer";
inline constexpr std::string_view kConverterError = "Error converting to text";
inline constexpr std::string_view kLineCountHead = "Number of lines ";
inline constexpr std::string_view kTooManyHelpLines = "The number of lines is more than 12";
inline constexpr std::string_view kHelpLineTooLong = "String length is more than 150 characters";
inline constexpr std::string_view kSendFileCaption = "Send file...";
inline constexpr std::string_view kSendFileHint = "Specify file to send to port";
// Its first letter is the Cyrillic capital Es (0xD1 in the 8-bit code page).
inline constexpr std::string_view kCopyToClipboardCaption = "\xD1opy to clipboard";
inline constexpr std::string_view kSendFilePathTooLong =
    "The file path is too long for a macro command";

// The converter's direction: "String -> HEX" (rb1) or "HEX -> String" (rb2).
enum class ConverterDirection : uint8_t { kStringToHex, kHexToString };

// Every byte as two upper-case hexadecimal digits, pairs separated by a blank.
std::string TextToHexPairs(std::string_view text);
// The pairs of digits at positions 1, 4, 7 ... (whatever stands between
// them), each byte as its ASCII display text; nothing when a pair is
// incomplete or not hexadecimal.
std::optional<std::string> HexPairsToText(std::string_view text, const DisplayTables& tables);

class MacroEditor {
 public:
  // Help lines longer than this are not taken.
  static constexpr std::size_t kHelpLineLimit = 150;

  MacroEditor(MacroPanel& panel, MacroHelp& help) : panel_(panel), help_(help) {}

  // Before the window opens for macro m: its button lime, the statistics
  // panel hidden (the window also hides the additional-port panel), the
  // window's fields stored (WriteListCmd), the macro's help in the panel, and
  // the editor's fields filled.
  void Open(int m);
  bool IsOpen() const { return macro_ != 0; }
  int Macro() const { return macro_; }

  // --- What the fields show ------------------------------------------------------
  const std::string& CmdName() const { return name_; }        // "Name"
  const std::string& CmdData() const { return command_; }     // "Command line"
  // "Command Description" at opening: the help lines without trailing empty ones.
  const std::vector<std::string>& MemoLines() const { return memoLines_; }
  const std::string& LineCountText() const { return lineCountText_; }  // req1
  bool LineCountYellow() const { return lineCountYellow_; }
  const std::string& ConverterText() const { return converter_; }    // edt1
  ConverterDirection Direction() const { return direction_; }

  // --- Handlers ------------------------------------------------------------------
  void SetName(std::string_view text);
  void SetCommand(std::string_view text);
  void SetDirection(ConverterDirection direction);  // rb1, rb2
  // Each change of the memo: its lines go into the help panel.
  void SetDescription(const std::vector<std::string>& lines);
  // "Send file...": the chosen file (a path in the file system's bytes)
  // becomes the command "[sendfile:]" + path, as text of the code page. A
  // path too long for the command field, or with characters the code page
  // lacks, is refused and nothing changes: either would name another file.
  Error ChooseSendFile(std::string_view path);
  // "Copy to clipboard": the text the window puts on the clipboard.
  const std::string& ClipboardText() const { return converter_; }

  // After the window closed: the set shown again, the statistics panel back,
  // the help panel's lines stored as the macro's help, the button's colour back.
  void Close();

 private:
  void RefreshConverter();
  void SetLineCount(std::size_t count);

  MacroPanel& panel_;
  MacroHelp& help_;
  int macro_ = 0;
  std::string name_;
  std::string command_;
  std::vector<std::string> memoLines_;
  std::string lineCountText_;
  bool lineCountYellow_ = false;
  std::string converter_;
  ConverterDirection direction_ = ConverterDirection::kStringToHex;
};

}  // namespace lorvex
