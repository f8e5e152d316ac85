// lorvex: the desktop terminal.
//
//   lorvex [--config-dir DIR] [--screenshot FILE]
//
// --screenshot starts up as usual, saves a PNG of the main window once it is
// shown and closes the window the normal way, so the shutdown sequence runs.
// Messages that would need an answer go to standard error and take their
// default answer, so the run waits for nobody.

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/option_table.h"
#include "config/settings_folder.h"
#include "core/clock.h"
#include "terminal/main_terminal.h"
#include "terminal/settings_session.h"
#include "ui/terminal/command_tools.h"
#include "ui/terminal/main_window.h"
#include "ui/ports/open_port_dialog.h"
#include "ui/widgets/qt_prompt.h"

namespace {

constexpr int kUsageExitCode = 2;

struct GuiOptions {
  bool help = false;
  std::optional<std::string> configDir;
  std::optional<std::string> screenshotFile;
};

using GuiOptionRow = lorvex::app::OptionRow<GuiOptions>;
using lorvex::app::OptionValue;

// clang-format off
const GuiOptionRow kGuiOptionTable[] = {
  {.name = "--config-dir", .value = "DIR", .help = "the settings folder",
   .set = [](GuiOptions& o, const OptionValue& v) {
     o.configDir = v.text;
     return lorvex::Error{};
   }},
  {.name = "--screenshot", .value = "FILE",
   .help = "save a picture of the window once shown, then close it",
   .set = [](GuiOptions& o, const OptionValue& v) {
     o.screenshotFile = v.text;
     return lorvex::Error{};
   }},
  {.name = "--help", .help = "this text",
   .set = [](GuiOptions& o, const OptionValue&) { o.help = true; return lorvex::Error{}; },
   .alias = "-h"},
};
// clang-format on

// One line: every option but --help, in brackets.
void PrintUsage(std::FILE* out) {
  std::string line = "usage: lorvex";
  for (const GuiOptionRow& row : kGuiOptionTable) {
    if (row.name == "--help") continue;
    line += " [" + std::string(row.name);
    if (row.TakesValue()) line += " " + std::string(row.value);
    line += "]";
  }
  std::fprintf(out, "%s\n", line.c_str());
}

// Returns false (with a message on stderr) on an unknown option or a missing
// value; --help ends the parsing. Values come as "--name value" or
// "--name=value". Qt's own options have been taken out of argv by QApplication.
bool ParseOptions(int argc, char** argv, GuiOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::string_view name = arg;
    std::optional<std::string> inlineValue;
    if (const std::size_t eq = arg.find('='); eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inlineValue = std::string(arg.substr(eq + 1));
    }
    const GuiOptionRow* row =
        lorvex::app::FindOption(std::span<const GuiOptionRow>(kGuiOptionTable), name);
    if (row == nullptr || (!row->TakesValue() && inlineValue)) {
      std::fprintf(stderr, "lorvex: unknown option '%s'\n", argv[i]);
      return false;
    }
    std::string value;
    if (row->TakesValue()) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < argc) {
        value = argv[++i];
      } else {
        std::fprintf(stderr, "lorvex: option '%s' needs a value\n", argv[i]);
        return false;
      }
      if (value.empty()) {
        std::fprintf(stderr, "lorvex: option '%.*s' needs a non-empty value\n",
                     static_cast<int>(name.size()), name.data());
        return false;
      }
    }
    // The rows take every value they are given.
    (void)row->set(options, OptionValue{name, value, 0});
    if (options.help) return true;
  }
  return true;
}

// Saves the window's picture and closes it as the user would.
void TakeScreenshotAndClose(TForm1& window, const std::string& file, int& exitCode) {
  const QPixmap picture = window.grab();
  if (!picture.save(QString::fromStdString(file), "PNG")) {
    std::fprintf(stderr, "lorvex: cannot write screenshot '%s'\n", file.c_str());
    exitCode = 1;
  }
  window.close();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Lorvex");

  GuiOptions options;
  if (!ParseOptions(argc, argv, options)) {
    PrintUsage(stderr);
    return kUsageExitCode;
  }
  if (options.help) {
    PrintUsage(stdout);
    return 0;
  }

  const std::string settingsFolder =
      lorvex::ResolveSettingsFolder(lorvex::SettingsFolderInputsFromEnvironment(options.configDir));
  if (!lorvex::EnsureFolder(settingsFolder)) {
    std::fprintf(stderr, "lorvex: cannot create the settings folder '%s'\n", settingsFolder.c_str());
  }

  const bool screenshotMode = options.screenshotFile.has_value();
  lorvex::SystemClock clock;
  QtPrompt prompt(screenshotMode);
  lorvex::MainTerminal terminal(clock, prompt);

  // The settings files are read before the window exists, so the message
  // about newly created files comes before it and the window is built with
  // the loaded settings.
  lorvex::SettingsSession session(settingsFolder, terminal);
  session.StartUp();

  TForm1 window(terminal);
  prompt.SetParent(&window);
  // Shows the loaded values; closing the window saves the files.
  window.SetSettingsSession(&session);
  if (!screenshotMode) {
    TOpenPortError* openPort = window.CommandSide()->OpenPortDialog();
    terminal.SetOpenPortDialog([openPort] { return openPort->Ask(); });
  }
  // A window larger than the screen is shrunk to it.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    window.resize(window.size().boundedTo(screen->availableGeometry().size()));
  }
  window.show();

  int exitCode = 0;
  if (screenshotMode) {
    // Queued behind the first show and layout, so the picture shows the laid
    // out window.
    QTimer::singleShot(0, &window, [&window, &options, &exitCode] {
      TakeScreenshotAndClose(window, *options.screenshotFile, exitCode);
    });
  }
  const int loopResult = QApplication::exec();
  return exitCode != 0 ? exitCode : loopResult;
}
