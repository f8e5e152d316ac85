/*
 * Applies the window's edits to one list, request or answer. Each text store checks its length
 * limit first and stores nothing when the text is refused. The clearing functions reset entries to
 * defaults, giving each answer the "$0D" tail.
 */
#include "emulator/list_editing.h"

#include <string>

#include "emulator/request_text.h"
#include "send/send_pipeline.h"

namespace lorvex {
namespace {

void ClearAnswer(EmulatorAnswer& answer) {
  answer = EmulatorAnswer{};
  answer.tail = kClearedTail;
}

void ClearRequest(EmulatorRequest& request) {
  request = EmulatorRequest{};
  for (EmulatorAnswer& answer : request.answers) ClearAnswer(answer);
}

}  // namespace

EditOutcome StoreListName(EmulatorList& list, std::string_view name) {
  // The limit is one below kNameCapacity; a 250-character name is refused.
  if (name.size() > kListNameEditLimit) return EditOutcome::kRefused;
  list.name = name;
  return EditOutcome::kStored;
}

EditOutcome StoreRequestText(EmulatorRequest& request, std::string_view text) {
  if (text.size() > kRequestEditLimit) return EditOutcome::kRefused;
  // Zeroed first, so bytes past a shorter new text do not survive into the record.
  request.bytes.fill(0);
  // The text is converted according to request.hex, so the mode must be set before the text.
  request.length = static_cast<uint32_t>(RequestBytesFromText(text, request.hex, request.bytes));
  return EditOutcome::kStored;
}

EditOutcome StoreAnswerText(EmulatorAnswer& answer, std::string_view text) {
  if (text.size() > kAnswerEditLimit) return EditOutcome::kRefused;
  answer.text = text;
  return EditOutcome::kStored;
}

EditOutcome StoreAnswerTail(EmulatorAnswer& answer, std::string_view tail) {
  if (tail.size() > kTailEditLimit) return EditOutcome::kRefused;
  answer.tail = tail;
  return EditOutcome::kStored;
}

EditOutcome StoreAnswerFile(EmulatorAnswer& answer, std::string_view path) {
  // The prefix counts toward the limit, so the path alone may be shorter than 255 by the prefix's
  // length.
  if (kSendFileCommand.size() + path.size() >= kSendFileCommandLimit) return EditOutcome::kRefused;
  answer.text = std::string(kSendFileCommand) + std::string(path);
  return EditOutcome::kStored;
}

void SetAllRequestModes(EmulatorList& list, bool hex) {
  for (EmulatorRequest& request : list.requests) request.hex = hex;
}

void SetAllRequestsUsed(EmulatorList& list, bool used) {
  for (EmulatorRequest& request : list.requests) request.used = used;
}

void SetAllAnswerModes(EmulatorRequest& request, bool hex) {
  for (EmulatorAnswer& answer : request.answers) answer.hex = hex;
}

void SetAllAnswersEnabled(EmulatorRequest& request, bool enabled) {
  for (EmulatorAnswer& answer : request.answers) answer.enabled = enabled;
}

void ClearList(EmulatorList& list, int number) {
  // For example, list 3 becomes "CLEARED 3"; the delays are left untouched.
  list.name = "CLEARED " + std::to_string(number);
  for (EmulatorRequest& request : list.requests) ClearRequest(request);
  list.reservedMarks = {0, 1};
  list.reservedPair = {0, 0};
}

void ClearUnusedRequests(EmulatorList& list) {
  // Used requests keep all their answers, including the disabled ones.
  for (EmulatorRequest& request : list.requests)
    if (!request.used) ClearRequest(request);
}

void ClearDisabledAnswers(EmulatorList& list) {
  for (EmulatorRequest& request : list.requests)
    for (EmulatorAnswer& answer : request.answers)
      if (!answer.enabled) ClearAnswer(answer);
}

}  // namespace lorvex
