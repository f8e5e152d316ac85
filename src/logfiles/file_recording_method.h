#pragma once
// The "File recording method" question (TActFileLog) that the additional
// ports ask before they record into a chosen file: overwrite it, append to it
// or change one's mind.

#include <optional>
#include <string_view>

#include "core/prompt.h"
#include "logfiles/log_file.h"

namespace lorvex {

inline constexpr std::string_view kFileRecordingMethodCaption = "File recording method";

enum class RecordingMethod {
  kNone,  // the window was closed without pressing a button
  kOverwrite,
  kAppend,
  kChangeMind,
};

// Shows the question with the file name (FileName) and its three buttons.
RecordingMethod AskRecordingMethod(Prompt& prompt, std::string_view fileName);

// How to open the file for the answer; nothing means the recording stays off
// (closing the window counts as "Change mind").
std::optional<LogFileMode> RecordingOpenMode(RecordingMethod method);

}  // namespace lorvex
