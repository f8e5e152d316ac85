/*
 * Converts each text from Windows-1251 to UTF-8 and prints it to standard error, waiting for no
 * answer.
 */
#include "core/prompt.h"

#include <cstdio>

#include "core/code_page.h"

namespace lorvex {

void StderrPrompt::ShowMessage(const std::string& text) {
  std::fprintf(stderr, "%s\n", Cp1251ToUtf8(text).c_str());
}

bool StderrPrompt::AskYesNo(const std::string& text, bool defaultYes) {
  std::fprintf(stderr, "%s [%s]\n", Cp1251ToUtf8(text).c_str(), defaultYes ? "Yes" : "No");
  // Nobody answers, so the default is the answer.
  return defaultYes;
}

}  // namespace lorvex
