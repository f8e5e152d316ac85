/*
 * Applies the emulator window's edits to the emulator's current list, its selected request and the
 * current list's templates, reading which list and request are current at the time of each call.
 * Indexes are 1-based; the ...At helpers turn an out-of-range index into null, so the setters
 * answer kRefused or do nothing. Clearing and pasting first copy the whole current list into a
 * one-level backup tagged with its list number, which RestoreListBackup can put back once. The
 * list and answer clipboards are made on the first copy and stay across list switches, so content
 * can be copied from one list to another.
 */
#include "emulator/emulator_editor.h"

#include "emulator/delay_range.h"
#include "emulator/emulator_files.h"
#include "emulator/request_text.h"

namespace lorvex {
namespace {

// Closed range 1..count: with count 16, 16 passes and 0 or 17 fail.
bool InRange(int value, int count) { return value >= 1 && value <= count; }

// A text of exactly kTextCapacity bytes is stored; one byte more is refused and the field keeps
// its old text.
EditOutcome StoreTemplateText(std::string& field, std::string_view text) {
  if (text.size() > TemplateStore::kTextCapacity) return EditOutcome::kRefused;
  field = text;
  return EditOutcome::kStored;
}

}  // namespace

EmulatorRequest* EmulatorEditor::RequestAt(int i) {
  return InRange(i, kEmulatorRequestCount) ? &emulator_.CurrentList().Request(i) : nullptr;
}

// Answers belong to the selected request of the current list, so answer j always refers to the
// request that SelectRequest chose last.
EmulatorAnswer* EmulatorEditor::AnswerAt(int j) {
  if (!InRange(j, kEmulatorAnswerCount)) return nullptr;
  return &emulator_.SelectedRequest().answers[static_cast<std::size_t>(j - 1)];
}

AnswerTemplate* EmulatorEditor::TemplateAt(int t) {
  return InRange(t, kTemplatesPerList) ? &emulator_.CurrentTemplates().Template(t) : nullptr;
}

// Null unless both numbers are in range; the template is checked first, so k is not looked at when
// t is bad.
TemplateReplacement* EmulatorEditor::ReplacementAt(int t, int k) {
  AnswerTemplate* tpl = TemplateAt(t);
  return tpl != nullptr && InRange(k, kReplacementsPerTemplate) ? &tpl->Replacement(k) : nullptr;
}

EditOutcome EmulatorEditor::SetListName(std::string_view name) {
  return StoreListName(emulator_.CurrentList(), name);
}

std::string EmulatorEditor::RequestText(int i) const {
  if (!InRange(i, kEmulatorRequestCount)) return {};
  const EmulatorRequest& request = emulator_.CurrentList().Request(i);
  return RequestDisplayText(request.Bytes(), request.hex);
}

EditOutcome EmulatorEditor::SetRequestText(int i, std::string_view text) {
  EmulatorRequest* request = RequestAt(i);
  return request != nullptr ? StoreRequestText(*request, text) : EditOutcome::kRefused;
}

void EmulatorEditor::SetRequestHex(int i, bool hex) {
  if (EmulatorRequest* request = RequestAt(i)) request->hex = hex;
}

void EmulatorEditor::SetRequestUsed(int i, bool used) {
  if (EmulatorRequest* request = RequestAt(i)) request->used = used;
}

void EmulatorEditor::SetAllRequestsHex(bool hex) {
  SetAllRequestModes(emulator_.CurrentList(), hex);
}

// The box state is kept here rather than read back from the requests, so each call flips it and
// applies it to the whole current list, even when the user ticked requests one by one.
void EmulatorEditor::ToggleAllRequestsUsed() {
  allUsedBox_ = !allUsedBox_;
  SetAllRequestsUsed(emulator_.CurrentList(), allUsedBox_);
}

EditOutcome EmulatorEditor::SetAnswerText(int j, std::string_view text) {
  EmulatorAnswer* answer = AnswerAt(j);
  return answer != nullptr ? StoreAnswerText(*answer, text) : EditOutcome::kRefused;
}

EditOutcome EmulatorEditor::SetAnswerTail(int j, std::string_view tail) {
  EmulatorAnswer* answer = AnswerAt(j);
  return answer != nullptr ? StoreAnswerTail(*answer, tail) : EditOutcome::kRefused;
}

EditOutcome EmulatorEditor::SetAnswerSendFile(int j, std::string_view path) {
  EmulatorAnswer* answer = AnswerAt(j);
  return answer != nullptr ? StoreAnswerFile(*answer, path) : EditOutcome::kRefused;
}

void EmulatorEditor::SetAnswerHex(int j, bool hex) {
  if (EmulatorAnswer* answer = AnswerAt(j)) answer->hex = hex;
}

void EmulatorEditor::SetAnswerEnabled(int j, bool enabled) {
  if (EmulatorAnswer* answer = AnswerAt(j)) answer->enabled = enabled;
}

void EmulatorEditor::SetAllAnswersHex(bool hex) {
  SetAllAnswerModes(emulator_.SelectedRequest(), hex);
}

void EmulatorEditor::ToggleAllAnswersEnabled() {
  allEnabledBox_ = !allEnabledBox_;
  SetAllAnswersEnabled(emulator_.SelectedRequest(), allEnabledBox_);
}

EditOutcome EmulatorEditor::SetDelayMinMs(int32_t ms) {
  return SetDelayMinimum(emulator_.CurrentList(), ms);
}
EditOutcome EmulatorEditor::SetDelayMaxMs(int32_t ms) {
  return SetDelayMaximum(emulator_.CurrentList(), ms);
}
void EmulatorEditor::StepDelayMinUp() { DelayMinimumUp(emulator_.CurrentList()); }
void EmulatorEditor::StepDelayMinDown() { DelayMinimumDown(emulator_.CurrentList()); }
void EmulatorEditor::StepDelayMaxUp() { DelayMaximumUp(emulator_.CurrentList()); }
void EmulatorEditor::StepDelayMaxDown() { DelayMaximumDown(emulator_.CurrentList()); }
void EmulatorEditor::ZeroDelays() { lorvex::ZeroDelays(emulator_.CurrentList()); }

// One level only: each call overwrites the previous backup, records which list it came from and
// enables Cancel.
void EmulatorEditor::KeepBackup() {
  if (!backup_) backup_ = std::make_unique<EmulatorList>();
  *backup_ = emulator_.CurrentList();
  backupList_ = emulator_.CurrentListNumber();
  cancelEnabled_ = true;
}

void EmulatorEditor::ClearCurrentList() {
  KeepBackup();
  ClearList(emulator_.CurrentList(), emulator_.CurrentListNumber());
}

void EmulatorEditor::ClearUnusedRequests() {
  KeepBackup();
  lorvex::ClearUnusedRequests(emulator_.CurrentList());
}

void EmulatorEditor::ClearDisabledAnswers() {
  KeepBackup();
  lorvex::ClearDisabledAnswers(emulator_.CurrentList());
}

// Restores only when the backup came from the list now shown: a backup kept on list 3 and
// cancelled while list 5 is shown restores nothing, yet Cancel is still disabled, so a backup is
// used at most once.
void EmulatorEditor::RestoreListBackup() {
  if (cancelEnabled_ && backup_ && backupList_ == emulator_.CurrentListNumber())
    emulator_.CurrentList() = *backup_;
  cancelEnabled_ = false;
}

void EmulatorEditor::CopyList() {
  if (!listClipboard_) listClipboard_ = std::make_unique<EmulatorList>();
  *listClipboard_ = emulator_.CurrentList();
}

void EmulatorEditor::PasteList() {
  if (!listClipboard_) return;
  KeepBackup();
  emulator_.CurrentList() = *listClipboard_;
}

void EmulatorEditor::CopyAnswers() {
  if (!answerClipboard_) answerClipboard_ = std::make_unique<AnswerRow>();
  *answerClipboard_ = emulator_.SelectedRequest().answers;
}

// The answer row lives inside the current list, so the whole-list backup kept first also undoes
// this paste.
void EmulatorEditor::PasteAnswers() {
  if (!answerClipboard_) return;
  KeepBackup();
  emulator_.SelectedRequest().answers = *answerClipboard_;
}

EditOutcome EmulatorEditor::SetTemplateText(int t, std::string_view text) {
  AnswerTemplate* tpl = TemplateAt(t);
  return tpl != nullptr ? StoreTemplateText(tpl->text, text) : EditOutcome::kRefused;
}

void EmulatorEditor::SetTemplateOn(int t, bool on) {
  if (AnswerTemplate* tpl = TemplateAt(t)) tpl->on = on;
}

EditOutcome EmulatorEditor::SetReplacementText(int t, int k, std::string_view text) {
  TemplateReplacement* r = ReplacementAt(t, k);
  return r != nullptr ? StoreTemplateText(r->text, text) : EditOutcome::kRefused;
}

void EmulatorEditor::SetReplacementOn(int t, int k, bool on) {
  if (TemplateReplacement* r = ReplacementAt(t, k)) r->on = on;
}

void EmulatorEditor::SwitchTemplatesOff() {
  lorvex::SwitchTemplatesOff(emulator_.CurrentTemplates());
}
void EmulatorEditor::SwitchTemplatesOnWhereText() {
  lorvex::SwitchTemplatesOnWhereText(emulator_.CurrentTemplates());
}
void EmulatorEditor::ClearTemplates() { lorvex::ClearTemplates(emulator_.CurrentTemplates()); }
void EmulatorEditor::CopyTemplates() { templateClipboard_ = emulator_.CurrentTemplates(); }

void EmulatorEditor::PasteTemplates() {
  if (templateClipboard_) emulator_.CurrentTemplates() = *templateClipboard_;
}

// A failed load returns its error without changing which list is shown; on success list 1 becomes
// current with request 1 selected.
Error EmulatorEditor::LoadConfigFile(const std::string& path) {
  std::size_t read = 0;
  if (Error e = LoadEmulatorListFile(path, emulator_.Lists(), read); e.failed()) return e;
  emulator_.ShowList(1);
  return Error::None();
}

// savedAs is set before writing, so the caller gets the derived path even when the write fails.
Error EmulatorEditor::SaveConfigFile(std::string_view chosen, std::string& savedAs) const {
  savedAs = EmulatorListFilePath(chosen);
  return WriteEmulatorListsFile(savedAs, emulator_.Lists());
}

}  // namespace lorvex
