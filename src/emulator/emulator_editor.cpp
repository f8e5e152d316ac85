#include "emulator/emulator_editor.h"

#include "emulator/delay_range.h"
#include "emulator/emulator_files.h"
#include "emulator/request_text.h"

namespace lorvex {
namespace {

bool InRange(int value, int count) { return value >= 1 && value <= count; }

EditOutcome StoreTemplateText(std::string& field, std::string_view text) {
  if (text.size() > TemplateStore::kTextCapacity) return EditOutcome::kRefused;
  field = text;
  return EditOutcome::kStored;
}

}  // namespace

EmulatorRequest* EmulatorEditor::RequestAt(int i) {
  return InRange(i, kEmulatorRequestCount) ? &emulator_.CurrentList().Request(i) : nullptr;
}

EmulatorAnswer* EmulatorEditor::AnswerAt(int j) {
  if (!InRange(j, kEmulatorAnswerCount)) return nullptr;
  return &emulator_.SelectedRequest().answers[static_cast<std::size_t>(j - 1)];
}

AnswerTemplate* EmulatorEditor::TemplateAt(int t) {
  return InRange(t, kTemplatesPerList) ? &emulator_.CurrentTemplates().Template(t) : nullptr;
}

TemplateReplacement* EmulatorEditor::ReplacementAt(int t, int k) {
  AnswerTemplate* tpl = TemplateAt(t);
  return tpl != nullptr && InRange(k, kReplacementsPerTemplate) ? &tpl->Replacement(k) : nullptr;
}

EditOutcome EmulatorEditor::ListNameEdit(std::string_view name) {
  return StoreListName(emulator_.CurrentList(), name);
}

std::string EmulatorEditor::RequestText(int i) const {
  if (!InRange(i, kEmulatorRequestCount)) return {};
  const EmulatorRequest& request = emulator_.CurrentList().Request(i);
  return RequestDisplayText(request.Bytes(), request.hex);
}

EditOutcome EmulatorEditor::RequestEdit(int i, std::string_view text) {
  EmulatorRequest* request = RequestAt(i);
  return request != nullptr ? StoreRequestText(*request, text) : EditOutcome::kRefused;
}

void EmulatorEditor::RequestModeClick(int i, bool hex) {
  if (EmulatorRequest* request = RequestAt(i)) request->hex = hex;
}

void EmulatorEditor::RequestUsedClick(int i, bool used) {
  if (EmulatorRequest* request = RequestAt(i)) request->used = used;
}

void EmulatorEditor::AllRequestModesClick(bool hex) {
  SetAllRequestModes(emulator_.CurrentList(), hex);
}

void EmulatorEditor::AllRequestsUsedClick() {
  allUsedBox_ = !allUsedBox_;
  SetAllRequestsUsed(emulator_.CurrentList(), allUsedBox_);
}

EditOutcome EmulatorEditor::AnswerEdit(int j, std::string_view text) {
  EmulatorAnswer* answer = AnswerAt(j);
  return answer != nullptr ? StoreAnswerText(*answer, text) : EditOutcome::kRefused;
}

EditOutcome EmulatorEditor::TailEdit(int j, std::string_view tail) {
  EmulatorAnswer* answer = AnswerAt(j);
  return answer != nullptr ? StoreAnswerTail(*answer, tail) : EditOutcome::kRefused;
}

EditOutcome EmulatorEditor::AnswerFileChosen(int j, std::string_view path) {
  EmulatorAnswer* answer = AnswerAt(j);
  return answer != nullptr ? StoreAnswerFile(*answer, path) : EditOutcome::kRefused;
}

void EmulatorEditor::AnswerModeClick(int j, bool hex) {
  if (EmulatorAnswer* answer = AnswerAt(j)) answer->hex = hex;
}

void EmulatorEditor::AnswerEnabledClick(int j, bool enabled) {
  if (EmulatorAnswer* answer = AnswerAt(j)) answer->enabled = enabled;
}

void EmulatorEditor::AllAnswerModesClick(bool hex) {
  SetAllAnswerModes(emulator_.SelectedRequest(), hex);
}

void EmulatorEditor::AllAnswersEnabledClick() {
  allEnabledBox_ = !allEnabledBox_;
  SetAllAnswersEnabled(emulator_.SelectedRequest(), allEnabledBox_);
}

EditOutcome EmulatorEditor::DelayMinEdit(int32_t ms) {
  return SetDelayMinimum(emulator_.CurrentList(), ms);
}
EditOutcome EmulatorEditor::DelayMaxEdit(int32_t ms) {
  return SetDelayMaximum(emulator_.CurrentList(), ms);
}
void EmulatorEditor::DelayMinUpClick() { DelayMinimumUp(emulator_.CurrentList()); }
void EmulatorEditor::DelayMinDownClick() { DelayMinimumDown(emulator_.CurrentList()); }
void EmulatorEditor::DelayMaxUpClick() { DelayMaximumUp(emulator_.CurrentList()); }
void EmulatorEditor::DelayMaxDownClick() { DelayMaximumDown(emulator_.CurrentList()); }
void EmulatorEditor::ZeroDelayClick() { ZeroDelays(emulator_.CurrentList()); }

void EmulatorEditor::KeepBackup() {
  if (!backup_) backup_ = std::make_unique<EmulatorList>();
  *backup_ = emulator_.CurrentList();
  backupList_ = emulator_.CurrentListNumber();
  cancelEnabled_ = true;
}

void EmulatorEditor::ClearListClick() {
  KeepBackup();
  ClearList(emulator_.CurrentList(), emulator_.CurrentListNumber());
}

void EmulatorEditor::ClearUnusedRequestsClick() {
  KeepBackup();
  ClearUnusedRequests(emulator_.CurrentList());
}

void EmulatorEditor::ClearDisabledAnswersClick() {
  KeepBackup();
  ClearDisabledAnswers(emulator_.CurrentList());
}

void EmulatorEditor::CancelActionClick() {
  if (cancelEnabled_ && backup_ && backupList_ == emulator_.CurrentListNumber())
    emulator_.CurrentList() = *backup_;
  cancelEnabled_ = false;
}

void EmulatorEditor::CopyListClick() {
  if (!listClipboard_) listClipboard_ = std::make_unique<EmulatorList>();
  *listClipboard_ = emulator_.CurrentList();
}

void EmulatorEditor::InsertListClick() {
  if (!listClipboard_) return;
  KeepBackup();
  emulator_.CurrentList() = *listClipboard_;
}

void EmulatorEditor::CopyAnswersClick() {
  if (!answerClipboard_) answerClipboard_ = std::make_unique<AnswerRow>();
  *answerClipboard_ = emulator_.SelectedRequest().answers;
}

void EmulatorEditor::PasteAnswersClick() {
  if (!answerClipboard_) return;
  KeepBackup();
  emulator_.SelectedRequest().answers = *answerClipboard_;
}

EditOutcome EmulatorEditor::TemplateEdit(int t, std::string_view text) {
  AnswerTemplate* tpl = TemplateAt(t);
  return tpl != nullptr ? StoreTemplateText(tpl->text, text) : EditOutcome::kRefused;
}

void EmulatorEditor::TemplateOnClick(int t, bool on) {
  if (AnswerTemplate* tpl = TemplateAt(t)) tpl->on = on;
}

EditOutcome EmulatorEditor::ReplacementEdit(int t, int k, std::string_view text) {
  TemplateReplacement* r = ReplacementAt(t, k);
  return r != nullptr ? StoreTemplateText(r->text, text) : EditOutcome::kRefused;
}

void EmulatorEditor::ReplacementOnClick(int t, int k, bool on) {
  if (TemplateReplacement* r = ReplacementAt(t, k)) r->on = on;
}

void EmulatorEditor::TemplateFlagsOffClick() { SwitchTemplatesOff(emulator_.CurrentTemplates()); }
void EmulatorEditor::TemplateFlagsSetClick() {
  SwitchTemplatesOnWhereText(emulator_.CurrentTemplates());
}
void EmulatorEditor::ClearTemplatesClick() { ClearTemplates(emulator_.CurrentTemplates()); }
void EmulatorEditor::CopyTemplatesClick() { templateClipboard_ = emulator_.CurrentTemplates(); }

void EmulatorEditor::PasteTemplatesClick() {
  if (templateClipboard_) emulator_.CurrentTemplates() = *templateClipboard_;
}

Error EmulatorEditor::LoadConfigFile(const std::string& path) {
  std::size_t read = 0;
  if (Error e = LoadEmulatorListFile(path, emulator_.Lists(), read); e.failed()) return e;
  emulator_.ShowList(1);
  return Error::None();
}

Error EmulatorEditor::SaveConfigFile(std::string_view chosen, std::string& savedAs) const {
  savedAs = EmulatorListFilePath(chosen);
  return WriteEmulatorListsFile(savedAs, emulator_.Lists());
}

}  // namespace lorvex
