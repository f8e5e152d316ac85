/*
 * With --text-parser, loads the TEXT parser lists from the settings folder without writing them
 * back and reports every load note and error on standard error. It then hands the lists to the
 * terminal's parser and switches the parser on.
 */
#include "app/cli_text_parser.h"

#include <cstdio>

#include "config/settings_folder.h"
#include "core/code_page.h"
#include "parsers/text_parser_settings_store.h"

namespace lorvex::cli {

void StartTextParser(const CliOptions& options, MainTerminal& terminal) {
  if (!options.textParser) return;
  TextParserSettingsStore store(
      ResolveSettingsFolder(SettingsFolderInputsFromEnvironment(options.configDir)));
  const SettingsFileLoadReport report = store.LoadReadOnly();
  for (const std::string& note : report.notes)
    std::fprintf(stderr, "lorvex-cli: %s\n", Cp1251ToUtf8(note).c_str());
  for (const Error& e : report.errors)
    std::fprintf(stderr, "lorvex-cli: %s\n", Cp1251ToUtf8(e.message).c_str());
  TextParser& parser = terminal.textParser();
  parser.SetLists(store.Lists());
  parser.SetResultLogging(true);  // ">" pressed
  terminal.SetTextParserOn(true);
}

}  // namespace lorvex::cli
