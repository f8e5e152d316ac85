/*
 * Asks how to record into a chosen file and maps the answer to a LogFile open mode.
 */
#include "logfiles/file_recording_method.h"

#include <string>
#include <vector>

namespace lorvex {

RecordingMethod AskRecordingMethod(Prompt& prompt, std::string_view fileName) {
  static const std::vector<PromptButton> kButtons = {
      {"Overwrite", true}, {"Append", true}, {"Change mind", true}};
  const int answer = prompt.AskChoice(std::string(kFileRecordingMethodCaption),
                                      std::string(fileName), kButtons, -1);
  // AskChoice gives the pressed button's index in kButtons order; any other value becomes kNone.
  switch (answer) {
    case 0:
      return RecordingMethod::kOverwrite;
    case 1:
      return RecordingMethod::kAppend;
    case 2:
      return RecordingMethod::kChangeMind;
    default:
      return RecordingMethod::kNone;
  }
}

std::optional<LogFileMode> RecordingOpenMode(RecordingMethod method) {
  switch (method) {
    case RecordingMethod::kOverwrite:
      return LogFileMode::kReplace;
    case RecordingMethod::kAppend:
      return LogFileMode::kAppend;
    case RecordingMethod::kNone:
    // Both kNone and kChangeMind leave the recording off.
    case RecordingMethod::kChangeMind:
      break;
  }
  return std::nullopt;
}

}  // namespace lorvex
