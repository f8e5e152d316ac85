#pragma once
// A locale that writes numbers with a decimal comma, switched on for one test:
// the numbers the program writes to logs, files and the status line must not
// follow it (the window's toolkit switches to the user's locale at start).
//
// It takes an installed comma locale (scripts/deps.sh generates de_DE.UTF-8)
// or, failing that, generates de_DE.UTF-8 with localedef into a temporary
// folder named by LOCPATH. Active() is false only when neither works; the
// test then skips with SkipReason().

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

#include "support/pty_pair.h"

namespace lorvex::test {

class CommaLocale {
 public:
  CommaLocale() {
    if (const char* current = std::setlocale(LC_ALL, nullptr)) previous_ = current;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
      if (Switch(name)) return;
    }
    Generate();
  }
  ~CommaLocale() {
    if (generated_) unsetenv("LOCPATH");
    std::setlocale(LC_ALL, previous_.c_str());
  }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  bool Active() const { return !name_.empty(); }
  const std::string& Name() const { return name_; }
  static const char* SkipReason() {
    return "no locale with a decimal comma: install the package 'locales' and run "
           "scripts/deps.sh (it generates de_DE.UTF-8)";
  }

 private:
  bool Switch(const char* name) {
    if (std::setlocale(LC_ALL, name) == nullptr) return false;
    const std::lconv* conv = std::localeconv();
    if (conv != nullptr && std::string(conv->decimal_point) == ",") {
      name_ = name;
      return true;
    }
    std::setlocale(LC_ALL, previous_.c_str());
    return false;
  }

  void Generate() {
    folder_ = std::make_unique<TempDir>();
    const std::string command = "localedef -i de_DE -f UTF-8 '" + folder_->File("de_DE.UTF-8") +
                                "' >/dev/null 2>&1";
    // localedef may warn and still write the locale: its exit code does not decide.
    (void)std::system(command.c_str());
    setenv("LOCPATH", folder_->Path().c_str(), 1);
    generated_ = true;
    Switch("de_DE.UTF-8");
  }

  std::string previous_ = "C";
  std::string name_;
  std::unique_ptr<TempDir> folder_;
  bool generated_ = false;
};

}  // namespace lorvex::test
