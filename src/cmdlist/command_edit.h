#pragma once
// The rules of the editor "Command Edit": one row's command and help text,
// each taken over only when it holds at most 250 characters, and "Send
// file..." that makes the command "[sendfile:]" + the chosen path.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/error.h"

namespace lorvex {

inline constexpr std::string_view kCommandFilePathTooLong =
    "The file path is too long for a command of the list";

struct CommandEdit {
  static constexpr std::size_t kLimit = 250;

  // A field over the limit is red and is not taken over.
  static bool TooLong(std::string_view text) { return text.size() > kLimit; }

  // "Save and exit": each text within the limit replaces the stored one.
  void SaveAndExit(std::string_view commandText, std::string_view helpText) {
    if (!TooLong(commandText)) command = commandText;
    if (!TooLong(helpText)) help = helpText;
  }

  // "Send file...": the chosen path (the file system's bytes) as the command.
  // A path without a code page form, or one the command could not hold
  // whole, is refused and the command stays: either would name another file.
  Error ChooseSendFile(std::string_view path, std::string& commandText) const;

  std::string command;  // in the code page
  std::string help;
};

}  // namespace lorvex
