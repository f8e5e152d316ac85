#include "receive/log_window_settings.h"

#include <algorithm>

namespace lorvex {

int32_t QuietSecondsFromStored(int32_t stored) {
  return stored >= 1 && stored <= 60 ? stored : LogWindowSettings::kDefaultQuietSeconds;
}

int32_t ClampFontSize(int32_t size) {
  return std::clamp(size, LogWindowSettings::kMinFontSize, LogWindowSettings::kMaxFontSize);
}

std::optional<int32_t> ParseQuietSeconds(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 60) return std::nullopt;
  return value;
}

void LogWindowSettingsEditor::Open() {
  atOpen_ = live_;
  quietTimeText_ = std::to_string(live_.quietSeconds);
  open_ = true;
}

void LogWindowSettingsEditor::SaveAndExit() {
  if (const auto seconds = ParseQuietSeconds(quietTimeText_)) live_.quietSeconds = *seconds;
  open_ = false;
}

void LogWindowSettingsEditor::Cancel() {
  if (!open_) return;
  const int32_t quietSeconds = live_.quietSeconds;
  live_ = atOpen_;
  live_.quietSeconds = quietSeconds;
  open_ = false;
}

}  // namespace lorvex
