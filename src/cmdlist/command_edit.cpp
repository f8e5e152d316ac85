/*
 * Builds the "Send file..." command from a chosen path: refused when the path has no code-page
 * form or when the converted command exceeds the limit, and commandText is written only on
 * success.
 */
#include "cmdlist/command_edit.h"

#include "core/code_page.h"
#include "send/send_pipeline.h"

namespace lorvex {

Error CommandEdit::ChooseSendFile(std::string_view path, std::string& commandText) const {
  if (!HasCp1251Form(path)) {
    return Error::Make(ErrorCode::kBadInput, std::string(kPathNotInCodePageText));
  }
  std::string text(kSendFileCommand);
  text += Utf8ToCp1251(path);
  if (TooLong(text)) return Error::Make(ErrorCode::kBadInput, std::string(kCommandFilePathTooLong));
  commandText = std::move(text);
  return Error::None();
}

}  // namespace lorvex
