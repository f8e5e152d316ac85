#pragma once
// The values of the "Log window settings" window: font, line colours,
// background and the quiet-line indication. They live in the global settings
// record; the window edits the live record in place and LogWindowSettingsEditor
// decides what is kept when it closes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "receive/log_store.h"

namespace lorvex {

struct LogWindowSettings {
  static constexpr int32_t kMinFontSize = 8;
  static constexpr int32_t kMaxFontSize = 50;
  static constexpr int32_t kDefaultQuietSeconds = 2;

  // Colours as 0x00BBGGRR.
  static constexpr LogColour kDefaultReceivedColour = 0x00800000;  // navy blue
  static constexpr LogColour kDefaultSentColour = 0x000000C0;      // dark red
  static constexpr LogColour kDefaultBackgroundColour = 0x00FFFFFF;  // white
  static constexpr LogColour kDefaultQuietColour = 0x00C0FFFF;       // pale yellow

  int32_t fontSize = 10;  // 8..50, applies to both logs and both snapshot views
  bool bold = false;      // chk1 "Bold"
  LogColour sentColour = kDefaultSentColour;          // "Font color SEND"
  LogColour receivedColour = kDefaultReceivedColour;  // "Font color READ"
  LogColour backgroundColour = kDefaultBackgroundColour;
  bool quietIndication = false;  // chk2 "Indication NO DATA COMING TO THE PORT"
  int32_t quietSeconds = kDefaultQuietSeconds;  // edt1 "Time no input data, s:"
  LogColour quietColour = kDefaultQuietColour;
};

// The quiet time used at start from a stored value: 1..60 as stored, anything
// else 2 seconds.
int32_t QuietSecondsFromStored(int32_t stored);
// Font size limited to 8..50.
int32_t ClampFontSize(int32_t size);
// The quiet time field: digits only, a value of 1..60 seconds.
std::optional<int32_t> ParseQuietSeconds(std::string_view text);

// Keep/restore rules of the window. The window's controls write the live
// record at once (so the logs follow while the user tries values); the quiet
// time is held here until "Save && Exit".
class LogWindowSettingsEditor {
 public:
  explicit LogWindowSettingsEditor(LogWindowSettings& live) : live_(live) {}

  // The window opens: remembers the values to restore and fills the quiet
  // time field.
  void Open();
  bool IsOpen() const { return open_; }

  // Control handlers; each writes the live record at once.
  void SetFontSize(int32_t size) { live_.fontSize = ClampFontSize(size); }
  void SetBold(bool on) { live_.bold = on; }
  void SetSentColour(LogColour c) { live_.sentColour = c; }
  void SetReceivedColour(LogColour c) { live_.receivedColour = c; }
  void SetBackgroundColour(LogColour c) { live_.backgroundColour = c; }
  void SetQuietIndication(bool on) { live_.quietIndication = on; }
  void SetQuietColour(LogColour c) { live_.quietColour = c; }
  void SetQuietTimeText(std::string_view text) { quietTimeText_ = std::string(text); }
  const std::string& QuietTimeText() const { return quietTimeText_; }

  // "Save && Exit": keeps the changed values and takes the quiet time when the
  // field holds 1..60 seconds (otherwise the quiet time stays as it was).
  void SaveAndExit();
  // Any other way of closing: restores the values the window was opened with;
  // the quiet time is left unchanged.
  void Cancel();

  const LogWindowSettings& Live() const { return live_; }

 private:
  LogWindowSettings& live_;
  LogWindowSettings atOpen_;
  std::string quietTimeText_;
  bool open_ = false;
};

}  // namespace lorvex
