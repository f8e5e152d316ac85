// lorvex: the desktop terminal.
//
//   lorvex [--config-dir DIR] [--demo] [--screenshot FILE [--window NAME]
//          [--screenshot-delay MS]]
//
// --screenshot starts up as usual, saves a PNG of the main window once it is
// shown and closes the window the normal way, so the shutdown sequence runs.
// Messages that would need an answer go to standard error and take their
// default answer, so the run waits for nobody. With --window it opens that
// window as its button does and takes the picture of it instead. The chart
// windows (TFormGraph, TfrmBarChart) go with --demo: the current parser list
// is set up for the demo device's telemetry first (and saved with the
// settings at the end, so a scratch --config-dir suits them).
//
// --demo chooses "Demo device" in the port list and connects, as a user
// would, so the window shows traffic at once.

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/gui_demo_parser.h"
#include "app/gui_windows.h"
#include "app/option_table.h"
#include "config/settings_folder.h"
#include "core/clock.h"
#include "demo/demo_device.h"
#include "platform/thread_scheduling.h"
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
  std::optional<std::string> windowName;
  int screenshotDelayMs = 0;
  bool demo = false;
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
  {.name = "--window", .value = "NAME",
   .help = "with --screenshot: the window to open and picture (TFormAnsSensor)",
   .set = [](GuiOptions& o, const OptionValue& v) {
     o.windowName = v.text;
     return lorvex::Error{};
   }},
  {.name = "--screenshot-delay", .value = "MS",
   .help = "with --screenshot: wait this long before the picture",
   .set = [](GuiOptions& o, const OptionValue& v) {
     o.screenshotDelayMs = static_cast<int>(v.number);
     return lorvex::Error{};
   }, .min = 0, .max = 600'000},
  {.name = "--demo", .help = "start connected to the built-in demo device",
   .set = [](GuiOptions& o, const OptionValue&) { o.demo = true; return lorvex::Error{}; }},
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
    int64_t number = 0;
    if (const lorvex::Error e = lorvex::app::CheckOptionValue(*row, name, value, number);
        e.failed()) {
      std::fprintf(stderr, "lorvex: %s\n", e.message.c_str());
      return false;
    }
    // The rows take every value they pass the check with.
    (void)row->set(options, OptionValue{name, value, number});
    if (options.help) return true;
  }
  return true;
}

// Saves the picture of shown (the main window or one of its windows), closes
// that window and then the main window as the user would.
void TakeScreenshotAndClose(TForm1& window, QWidget& shown, const std::string& file,
                            int& exitCode) {
  const QPixmap picture = shown.grab();
  if (!picture.save(QString::fromStdString(file), "PNG")) {
    std::fprintf(stderr, "lorvex: cannot write screenshot '%s'\n", file.c_str());
    exitCode = 1;
  }
  if (&shown != &window) shown.close();
  window.close();
}

// The window of row among the main window's; null when it is not there.
QWidget* FindWindow(TForm1& window, const WindowRow& row) {
  if (row.button.empty()) return &window;
  return window.findChild<QWidget*>(QString::fromUtf8(row.objectName.data(),
                                                      static_cast<int>(row.objectName.size())));
}

// Opens the window of row as its button does, then takes its picture. A
// modal window's button returns only once the window closes: the picture is
// queued before the click, so it is taken while the window shows.
void ScreenshotOfWindow(TForm1& window, const WindowRow& row, const std::string& file,
                        int& exitCode) {
  QWidget* shown = FindWindow(window, row);
  auto* button = row.button.empty() ? nullptr
                                    : window.findChild<QPushButton*>(QString::fromUtf8(
                                          row.button.data(), static_cast<int>(row.button.size())));
  if (shown == nullptr || (!row.button.empty() && button == nullptr)) {
    std::fprintf(stderr, "lorvex: the window %.*s cannot be opened\n",
                 static_cast<int>(row.name.size()), row.name.data());
    exitCode = 1;
    window.close();
    return;
  }
  // A chart draws what the buffers hold once its delayed redraw has run.
  const int pictureDelayMs = row.chartOfDemoValues ? 1000 : 100;
  QTimer::singleShot(pictureDelayMs, &window, [&window, shown, file, &exitCode] {
    TakeScreenshotAndClose(window, *shown, file, exitCode);
  });
  if (button != nullptr) button->click();
  if (row.chartOfDemoValues) ShowDemoChart(*shown);
}

// Chooses "Demo device" in the port list and presses "Connect".
void ConnectToDemoDevice(TForm1& window) {
  auto* ports = window.findChild<QComboBox*>("ComPort");
  auto* connect = window.findChild<QPushButton*>("BTConnect");
  if (ports == nullptr || connect == nullptr) {
    std::fprintf(stderr, "lorvex: the window has no port list or connect button\n");
    return;
  }
  const std::string_view demo = lorvex::kDemoPortName;
  const int index =
      ports->findText(QString::fromUtf8(demo.data(), static_cast<int>(demo.size())));
  if (index < 0) {
    std::fprintf(stderr, "lorvex: the port list offers no demo device\n");
    return;
  }
  // The connection at start-up of the settings would come after ours and end it.
  if (auto* atStart = window.findChild<QTimer*>("tmrAutoConnect")) atStart->stop();
  ports->setCurrentIndex(index);
  if (connect->text() == "Connect") connect->click();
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
  // This thread cuts, renders and paints the packets; the ports' readers
  // come first.
  if (const lorvex::Error e = lorvex::ScheduleAsBulkWork(); e.failed()) {
    std::fprintf(stderr, "lorvex: %s\n", e.message.c_str());
  }
  if ((options.windowName || options.screenshotDelayMs > 0) && !options.screenshotFile) {
    std::fprintf(stderr, "lorvex: --window and --screenshot-delay go with --screenshot\n");
    return kUsageExitCode;
  }
  const WindowRow* windowRow = FindScreenshotWindow("TForm1");
  if (options.windowName) {
    windowRow = FindScreenshotWindow(*options.windowName);
    if (windowRow == nullptr) {
      std::fprintf(stderr, "lorvex: unknown window '%s'; the windows are: %s\n",
                   options.windowName->c_str(), ScreenshotWindowNames().c_str());
      return kUsageExitCode;
    }
    if (windowRow->chartOfDemoValues && !options.demo) {
      std::fprintf(stderr, "lorvex: --window %s goes with --demo (it charts the demo's values)\n",
                   options.windowName->c_str());
      return kUsageExitCode;
    }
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
  if (options.demo) ConnectToDemoDevice(window);
  if (windowRow->chartOfDemoValues && !PrepareDemoParser(window, session.hexParser())) {
    return 1;
  }

  int exitCode = 0;
  if (screenshotMode) {
    // Queued behind the first show and layout, so the picture shows the laid
    // out window.
    QTimer::singleShot(options.screenshotDelayMs, &window, [&window, &options, windowRow,
                                                            &exitCode] {
      ScreenshotOfWindow(window, *windowRow, *options.screenshotFile, exitCode);
    });
  }
  const int loopResult = QApplication::exec();
  return exitCode != 0 ? exitCode : loopResult;
}
