#pragma once
// The emulator window's edits, named after its actions: the current list's
// name, request rows, the selected request's answers, the delays, clearing
// with its one-step undo ("Cancel action "), the list, answer and template
// clipboards, the template boxes and the ".ecfg" files. Row numbers i and j
// count from 1; numbers outside 1..16 (templates 1..5, replacements 1..10)
// are ignored.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.h"
#include "emulator/answer_emulator.h"
#include "emulator/list_editing.h"

namespace lorvex {

class EmulatorEditor {
 public:
  explicit EmulatorEditor(AnswerEmulator& emulator) : emulator_(emulator) {}

  // --- The list name ---------------------------------------------------------
  EditOutcome SetListName(std::string_view name);

  // --- Request rows ----------------------------------------------------------
  // The text request i's edit shows in its mode.
  std::string RequestText(int i) const;
  EditOutcome SetRequestText(int i, std::string_view text);
  // "A" / "H" of the row: the mode; the bytes stay, the shown text follows.
  void SetRequestHex(int i, bool hex);
  void SetRequestUsed(int i, bool used);
  // "Display in ASCII mode " / "Display in HEX mode".
  void SetAllRequestsHex(bool hex);
  // The box left of the rows: all used, then all not used, alternately.
  void ToggleAllRequestsUsed();
  bool AllRequestsMarkedUsed() const { return allUsedBox_; }

  // --- Answers of the selected request ---------------------------------------
  EditOutcome SetAnswerText(int j, std::string_view text);
  EditOutcome SetAnswerTail(int j, std::string_view tail);
  // A file chosen after a double click: "[sendfile:]" + path; refused
  // (kSendFileTooLongText) at 255 characters or more.
  EditOutcome SetAnswerSendFile(int j, std::string_view path);
  void SetAnswerHex(int j, bool hex);
  void SetAnswerEnabled(int j, bool enabled);
  // "Send in ASCII mode " / "Send in HEX mode".
  void SetAllAnswersHex(bool hex);
  // The box above the answers: all enabled, then none, alternately.
  void ToggleAllAnswersEnabled();
  bool AllAnswersMarkedEnabled() const { return allEnabledBox_; }

  // --- "Delay, ms" -----------------------------------------------------------
  EditOutcome SetDelayMinMs(int32_t ms);
  EditOutcome SetDelayMaxMs(int32_t ms);
  void StepDelayMinUp();
  void StepDelayMinDown();
  void StepDelayMaxUp();
  void StepDelayMaxDown();
  void ZeroDelays();  // "0"

  // --- Clearing and clipboards -----------------------------------------------
  // Each change of the whole list first keeps the list as the backup.
  void ClearCurrentList();
  void ClearUnusedRequests();   // "Clear no use cmd"
  void ClearDisabledAnswers();  // "Clear no use ans"
  bool CanRestoreListBackup() const { return cancelEnabled_; }
  // "Cancel action ": restores the backup when the current list is the list
  // it came from; disabled afterwards either way.
  void RestoreListBackup();
  void CopyList();   // "Copy list "
  void PasteList();  // "Insert/replace list "; nothing before a copy
  bool ListClipboardFilled() const { return listClipboard_ != nullptr; }
  void CopyAnswers();   // "Copy ans list"
  void PasteAnswers();  // "Paste ans list"; nothing before a copy
  bool AnswerClipboardFilled() const { return answerClipboard_ != nullptr; }

  // --- Templates of the current list (t 1..5, k 1..10) -----------------------
  // Texts up to 255 characters; every change is stored at once.
  EditOutcome SetTemplateText(int t, std::string_view text);
  void SetTemplateOn(int t, bool on);
  EditOutcome SetReplacementText(int t, int k, std::string_view text);
  void SetReplacementOn(int t, int k, bool on);
  void SwitchTemplatesOff();          // "CLR Flags"
  void SwitchTemplatesOnWhereText();  // "SET Flags"
  void ClearTemplates();              // "Clear List"
  void CopyTemplates();               // "Copy List"
  void PasteTemplates();              // "Paste List"; nothing before a copy

  // --- Files -----------------------------------------------------------------
  // "Load cfg...": up to 20 lists from the file into lists 1, 2, ...; list 1
  // is shown afterwards. A file that is not whole lists is refused with the
  // reason, and the lists and the list shown stay as they were.
  Error LoadConfigFile(const std::string& path);
  // "Save cfg as...": all 20 lists; savedAs is the name with ".ecfg".
  Error SaveConfigFile(std::string_view chosen, std::string& savedAs) const;

 private:
  using AnswerRow = std::array<EmulatorAnswer, kEmulatorAnswerCount>;

  void KeepBackup();
  EmulatorRequest* RequestAt(int i);
  EmulatorAnswer* AnswerAt(int j);
  AnswerTemplate* TemplateAt(int t);
  TemplateReplacement* ReplacementAt(int t, int k);

  AnswerEmulator& emulator_;
  std::unique_ptr<EmulatorList> backup_;
  int backupList_ = 0;
  bool cancelEnabled_ = false;
  std::unique_ptr<EmulatorList> listClipboard_;
  std::unique_ptr<AnswerRow> answerClipboard_;
  std::optional<ListTemplates> templateClipboard_;
  bool allUsedBox_ = false;
  bool allEnabledBox_ = false;
};

}  // namespace lorvex
