#pragma once
// The windows a picture can be taken of (lorvex --screenshot FILE --window
// NAME): one row per window, naming it as its class does, the object name it
// carries and the button that opens it. A new window adds its row here.

#include <span>
#include <string>
#include <string_view>

struct WindowRow {
  std::string_view name;        // the class: "TFormAnsSensor"
  std::string_view objectName;  // its objectName: "FormAnsSensor"
  std::string_view button;      // the objectName of its button; empty for the main window
  // A chart: it needs --demo, the parser set up for the demo device's values
  // (PrepareDemoParser) and a moment after opening to draw them.
  bool chartOfDemoValues = false;
};

std::span<const WindowRow> ScreenshotWindows();

// The row whose name or object name is name; null when none is.
const WindowRow* FindScreenshotWindow(std::string_view name);

// "TForm1, TFormFont, ...": the names, for the message about an unknown one.
std::string ScreenshotWindowNames();
